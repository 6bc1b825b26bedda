// The statements that steer the session and its transaction: COMMIT,
// ROLLBACK [TO SAVEPOINT], SAVEPOINT, SET TRANSACTION and ALTER SESSION.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "base/scope_guard.h"
#include "localdb/catalog/catalog.h"
#include "localdb/functions/date_format.h"
#include "localdb/session/local_connection.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;
using oracle::oraError;
using oracle::StatementResult;

namespace {

// ORA-00933 carrying the offending token's line.
OracleError notProperlyEnded(const Token& at) {
    return oraError(933, {}, at.line);
}

// The savepoint as SQLite knows it: a prefix keeps user names apart from the
// engine's own savepoints.
std::string sqliteSavepointName(const std::string& name) {
    return quoteIdentifier("U$" + name);
}

// A Transaction-kind result that carries only the command text; the other fields keep their
// defaults.
StatementResult transactionResult(const char* command) {
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = command;
    return result;
}

// ---------------------------------------------------------------------------
// The NLS parameters ALTER SESSION sets

// The value of one "NAME = value" of ALTER SESSION SET.
struct NlsValue {
    // A reference into the caller's token vector, so an NlsValue must not outlive the tokens it
    // was built from.
    const Token& token;
    std::string upper;
    int line;
};

OracleError invalidNlsValue(int line) {
    return oraError(12705, {}, line);
}

// The value in upper case when it is one of the allowed ones; ORA-12705 otherwise.
std::string oneOf(const NlsValue& v, std::initializer_list<std::string_view> allowed) {
    // Compares the folded value exactly, so the allowed values must be listed in upper case.
    if (std::find(allowed.begin(), allowed.end(), v.upper) == allowed.end()) throw invalidNlsValue(v.line);
    return v.upper;
}

// A date model is refused when it is set, not at the first query that shows a date.
std::string dateModel(const NlsValue& v, const NlsSettings& nls, std::string_view sample) {
    // The model must be a string literal, otherwise ORA-00922. It is proved by formatting a fixed
    // sample with it, any error being rethrown at the statement's line. The working nls is passed,
    // so a date language set earlier in the same statement applies to the check.
    if (v.token.kind != Token::Kind::String) throw oraError(922, {}, v.line);
    try {
        formatDate(sample, v.token.value, nls);
    } catch (const OracleError& e) {
        throw e.withLine(v.line);
    }
    return v.token.value;
}

// What a territory brings with it, as in Oracle: its formats and currencies.
struct Territory {
    std::string_view name;
    std::string_view dateFormat;
    std::string_view timestampFormat;
    std::string_view timestampTzFormat;
    std::string_view timeFormat;
    std::string_view timeTzFormat;
    std::string_view numericCharacters;
    std::string_view currency;
};

// Each entry gives a territory's date, timestamp and time models, its numeric characters and its
// currency symbol.
constexpr Territory kTerritories[] = {
    {"SPAIN", "DD/MM/RR", "DD/MM/RR HH24:MI:SSXFF", "DD/MM/RR HH24:MI:SSXFF TZR", "HH24:MI:SSXFF",
     "HH24:MI:SSXFF TZR", ",.", "€"},
    {"AMERICA", "DD-MON-RR", "DD-MON-RR HH.MI.SSXFF AM", "DD-MON-RR HH.MI.SSXFF AM TZR", "HH.MI.SSXFF AM",
     "HH.MI.SSXFF AM TZR", ".,", "$"},
};

// Overwrites every format, the numeric characters and all three currencies at once. The ISO
// currency becomes the territory's own name, one of the values NLS_ISO_CURRENCY accepts. A later
// NLS_TERRITORY in the same ALTER SESSION therefore replaces an NLS_DATE_FORMAT set before it.
void setTerritory(NlsSettings& nls, const NlsValue& v) {
    auto found = std::find_if(std::begin(kTerritories), std::end(kTerritories),
                              [&](const Territory& t) { return t.name == v.upper; });
    if (found == std::end(kTerritories)) throw invalidNlsValue(v.line);
    nls.territory = found->name;
    nls.dateFormat = found->dateFormat;
    nls.timestampFormat = found->timestampFormat;
    nls.timestampTzFormat = found->timestampTzFormat;
    nls.timeFormat = found->timeFormat;
    nls.timeTzFormat = found->timeTzFormat;
    nls.numericCharacters = found->numericCharacters;
    nls.currency = found->currency;
    nls.isoCurrency = found->name;
    nls.dualCurrency = found->currency;
}

// Two different characters, neither a digit nor one of + - < >.
void setNumericCharacters(NlsSettings& nls, const NlsValue& v) {
    // Checks the raw token text, not the folded one, e.g. ",." as SPAIN uses; "1.", ".." and ",-"
    // are refused.
    const std::string& value = v.token.value;
    auto allowed = [](char c) {
        return !std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '<' && c != '>';
    };
    if (value.size() != 2 || value[0] == value[1] || !allowed(value[0]) || !allowed(value[1]))
        throw invalidNlsValue(v.line);
    nls.numericCharacters = value;
}

void setLanguage(NlsSettings& nls, const NlsValue& v) {
    // Date language follows the language, and the sort becomes SPANISH for SPANISH and BINARY for
    // the other two.
    nls.language = oneOf(v, {"SPANISH", "AMERICAN", "ENGLISH"});
    nls.dateLanguage = nls.language;
    nls.sort = nls.language == "SPANISH" ? "SPANISH" : "BINARY";
}

using NlsSetter = void (*)(NlsSettings&, const NlsValue&);

struct NlsParameter {
    std::string_view name;
    NlsSetter set;
};

// Every NLS parameter the session accepts and how its value is checked.
constexpr NlsParameter kNlsParameters[] = {
    {"NLS_DATE_FORMAT",
     [](NlsSettings& n, const NlsValue& v) { n.dateFormat = dateModel(v, n, "2000-01-01 00:00:00"); }},
    {"NLS_TIMESTAMP_FORMAT",
     [](NlsSettings& n, const NlsValue& v) {
         // The sample carries six fractional digits, so models using fractional seconds can be
         // proved.
         n.timestampFormat = dateModel(v, n, "2000-01-01 00:00:00.000000");
     }},
    {"NLS_TIMESTAMP_TZ_FORMAT",
     [](NlsSettings& n, const NlsValue& v) { n.timestampTzFormat = v.token.value; }},
    {"NLS_TIME_FORMAT", [](NlsSettings& n, const NlsValue& v) { n.timeFormat = v.token.value; }},
    {"NLS_TIME_TZ_FORMAT", [](NlsSettings& n, const NlsValue& v) { n.timeTzFormat = v.token.value; }},
    {"NLS_DATE_LANGUAGE",
     [](NlsSettings& n, const NlsValue& v) {
         n.dateLanguage = oneOf(v, {"SPANISH", "AMERICAN", "ENGLISH"});
     }},
    {"NLS_LANGUAGE", &setLanguage},
    {"NLS_TERRITORY", &setTerritory},
    {"NLS_NUMERIC_CHARACTERS", &setNumericCharacters},
    {"NLS_SORT",
     [](NlsSettings& n, const NlsValue& v) {
         n.sort = oneOf(v, {"BINARY", "SPANISH", "XSPANISH", "WEST_EUROPEAN"});
     }},
    {"NLS_COMP",
     [](NlsSettings& n, const NlsValue& v) {
         n.comp = oneOf(v, {"BINARY", "LINGUISTIC", "ANSI"});
     }},
    {"NLS_CURRENCY", [](NlsSettings& n, const NlsValue& v) { n.currency = v.token.value; }},
    {"NLS_DUAL_CURRENCY", [](NlsSettings& n, const NlsValue& v) { n.dualCurrency = v.token.value; }},
    {"NLS_ISO_CURRENCY",
     [](NlsSettings& n, const NlsValue& v) {
         // The accepted values are the names in kTerritories.
         n.isoCurrency = oneOf(v, {"SPAIN", "AMERICA"});
     }},
    {"NLS_CALENDAR", [](NlsSettings& n, const NlsValue& v) { n.calendar = oneOf(v, {"GREGORIAN"}); }},
    {"NLS_LENGTH_SEMANTICS",
     [](NlsSettings& n, const NlsValue& v) {
         n.lengthSemantics = oneOf(v, {"BYTE", "CHAR"});
     }},
    {"NLS_NCHAR_CONV_EXCP",
     [](NlsSettings& n, const NlsValue& v) {
         // A value other than TRUE or FALSE is reported as ORA-00922, not ORA-12705.
         if (v.upper != "TRUE" && v.upper != "FALSE") throw oraError(922, {}, v.line);
         n.ncharConvExcp = v.upper;
     }},
};

// Exact, case-sensitive comparison of names; nullptr lets the caller try CURRENT_SCHEMA and then
// ORA-02248.
const NlsParameter* nlsParameter(std::string_view name) {
    for (const NlsParameter& p : kNlsParameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Transactions

StatementResult LocalConnection::runCommit(const std::vector<Token>& tokens) {
    // tokens[0] is COMMIT. WORK, COMMENT 'text' and WRITE with any run of WAIT, NOWAIT, IMMEDIATE
    // or BATCH are accepted and have no effect. The trailing End token stops each check.
    std::size_t i = 1;
    if (tokens[i].isWord("WORK")) ++i;
    if (tokens[i].isWord("COMMENT")) {
        ++i;
        if (tokens[i].kind != Token::Kind::String) throw notProperlyEnded(tokens[i]);
        ++i;
    }
    if (tokens[i].isWord("WRITE")) {
        ++i;
        while (tokens[i].isWord("WAIT") || tokens[i].isWord("NOWAIT") || tokens[i].isWord("IMMEDIATE") ||
               tokens[i].isWord("BATCH"))
            ++i;
    }
    if (tokens[i].kind != Token::Kind::End) throw notProperlyEnded(tokens[i]);
    // When this throws, commitTransaction is never reached and nothing is committed.
    refuseCommitOfLostWork();
    std::optional<OracleError> refreshFailure = commitTransaction();
    StatementResult result = transactionResult("COMMIT");
    // A failure reported by commitTransaction does not fail the COMMIT; it rides on the result as
    // a warning.
    result.warning = std::move(refreshFailure);
    return result;
}

StatementResult LocalConnection::runRollback(const std::vector<Token>& tokens, StatementScope* scope) {
    std::size_t i = 1;
    if (tokens[i].isWord("WORK")) ++i;
    // A plain ROLLBACK closes the statement scope first, then undoes the whole transaction.
    if (tokens[i].kind == Token::Kind::End) {
        if (scope) endScope(*scope, true);
        rollbackTransaction();
        return transactionResult("ROLLBACK");
    }
    if (!tokens[i].isWord("TO")) throw notProperlyEnded(tokens[i]);
    ++i;
    if (tokens[i].isWord("SAVEPOINT")) ++i;
    if (!tokens[i].isName()) {
        // A missing savepoint name gives ORA-00905; any other non-name gives ORA-00933.
        if (tokens[i].kind == Token::Kind::End) throw oraError(905, {}, tokens[i].line);
        throw notProperlyEnded(tokens[i]);
    }
    const std::string name = tokens[i].value;
    if (tokens[i + 1].kind != Token::Kind::End) throw notProperlyEnded(tokens[i + 1]);

    auto found = std::find_if(savepoints_.rbegin(), savepoints_.rend(),
                              [&](const UserSavepoint& s) { return s.name == name; });
    // ORA-01086 names the unknown savepoint, and nothing has been rolled back yet.
    if (found == savepoints_.rend()) throw oraError(1086, {name});
    if (scope) endScope(*scope, true);
    // Turns the reverse iterator into a forward index: with three savepoints and a match at
    // rbegin, rend minus found is 3, so the index is 2.
    const std::size_t index = static_cast<std::size_t>(savepoints_.rend() - found) - 1;
    // A savepoint taken outside a transaction undoes the whole transaction begun since, if one
    // began.
    if (savepoints_[index].beforeTransaction) {
        if (inTransaction()) exec("ROLLBACK");
    } else {
        exec(("ROLLBACK TO " + sqliteSavepointName(name)).c_str());
    }
    // The savepoint itself is kept and only later ones are dropped, so it can be rolled back to
    // again.
    savepoints_.resize(index + 1);
    return transactionResult("ROLLBACK");
}

StatementResult LocalConnection::runSavepoint(const std::vector<Token>& tokens, StatementScope* scope) {
    // tokens[1] must be the savepoint name and tokens[2] the End token.
    if (!tokens[1].isName()) {
        if (tokens[1].kind == Token::Kind::End) throw oraError(905, {}, tokens[1].line);
        throw notProperlyEnded(tokens[1]);
    }
    if (tokens[2].kind != Token::Kind::End) throw notProperlyEnded(tokens[2]);
    const std::string name = tokens[1].value;
    if (scope) endScope(*scope, true);
    // A savepoint set again under the same name moves: the earlier one is gone.
    std::erase_if(savepoints_, [&](const UserSavepoint& s) { return s.name == name; });
    // Inside a transaction, SQLite gets a real savepoint under the prefixed name.
    if (inTransaction()) {
        exec(("SAVEPOINT " + sqliteSavepointName(name)).c_str());
        savepoints_.push_back({name, false});
    } else {
        // No change to undo yet: rolling back to it undoes the whole
        // transaction that follows, without holding a lock now.
        savepoints_.push_back({name, true});
    }
    return transactionResult("SAVEPOINT");
}

// Must open the transaction: any open transaction gives ORA-01453. Index 2 skips SET TRANSACTION.
// READ WRITE, ISOLATION LEVEL SERIALIZABLE or READ COMMITTED, and an optional NAME 'text' are
// parsed but change nothing; READ ONLY gives ORA-03001.
StatementResult LocalConnection::runSetTransaction(const std::vector<Token>& tokens) {
    if (inTransaction()) throw oraError(1453);
    std::size_t i = 2;
    if (tokens[i].isWord("READ") && tokens[i + 1].isWord("WRITE")) {
        i += 2;
    } else if (tokens[i].isWord("READ") && tokens[i + 1].isWord("ONLY")) {
        throw oraError(3001, {}, tokens[i].line);
    } else if (tokens[i].isWord("ISOLATION") && tokens[i + 1].isWord("LEVEL")) {
        i += 2;
        if (tokens[i].isWord("SERIALIZABLE")) {
            i += 1;
        } else if (tokens[i].isWord("READ") && tokens[i + 1].isWord("COMMITTED")) {
            i += 2;
        } else {
            throw oraError(905, {}, tokens[i].line);
        }
    } else if (!tokens[i].isWord("NAME")) {
        throw oraError(905, {}, tokens[i].line);
    }
    if (tokens[i].isWord("NAME")) {
        if (tokens[i + 1].kind != Token::Kind::String) throw oraError(905, {}, tokens[i].line);
        i += 2;
    }
    if (tokens[i].kind != Token::Kind::End) throw notProperlyEnded(tokens[i]);
    return transactionResult("SET TRANSACTION");
}

// ---------------------------------------------------------------------------
// ALTER SESSION

StatementResult LocalConnection::runAlterSession(const std::vector<Token>& tokens) {
    // The token after ALTER SESSION must be SET: End gives ORA-00922 and any other word ORA-03001.
    if (!tokens[2].isWord("SET"))
        throw oraError(tokens[2].kind == Token::Kind::End ? 922 : 3001, {}, tokens[2].line);
    // Every parameter is checked before any takes effect.
    NlsSettings nls = session_.nls;
    std::string schema = session_.currentSchema;
    std::size_t i = 3;
    if (tokens[i].kind == Token::Kind::End) throw oraError(922, {}, tokens[i].line);
    // Assignments come as bare NAME = value triples with no separator, so each pass advances by
    // three. An empty list gives ORA-00922.
    while (tokens[i].kind != Token::Kind::End) {
        const Token& nameToken = tokens[i];
        if (nameToken.kind != Token::Kind::Identifier) throw oraError(922, {}, nameToken.line);
        if (!tokens[i + 1].isOp("=")) throw oraError(922, {}, tokens[i + 1].line);
        const Token& valueToken = tokens[i + 2];
        if (valueToken.kind != Token::Kind::String && !valueToken.isName() &&
            valueToken.kind != Token::Kind::Number) {
            throw oraError(922, {}, valueToken.line);
        }
        // upper folds the value for the checks; the raw token value stays available for formats
        // and symbols.
        const NlsValue value{valueToken, foldUnquoted(valueToken.value), valueToken.line};
        if (const NlsParameter* parameter = nlsParameter(nameToken.value)) {
            parameter->set(nls, value);
        } else if (nameToken.value == "CURRENT_SCHEMA") {
            if (!valueToken.isName()) throw oraError(922, {}, value.line);
            if (!catalog_->userExists(valueToken.value)) throw oraError(1435, {}, value.line);
            schema = valueToken.value;
        } else {
            throw oraError(2248, {}, nameToken.line);
        }
        i += 3;
    }
    // Both changes land only after every assignment has passed, so any error leaves the session
    // untouched.
    session_.nls = std::move(nls);
    session_.currentSchema = std::move(schema);
    StatementResult result;
    result.kind = StatementResult::Kind::SessionControl;
    result.command = "ALTER SESSION";
    return result;
}

}  // namespace orv::localdb
