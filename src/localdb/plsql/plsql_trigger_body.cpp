/*
 * Compiles and runs one DML trigger body for one kind of firing. Before compiling, bindPredicates
 * replaces INSERTING, UPDATING, UPDATING('col') and DELETING with TRUE or FALSE for the firing.
 * bindCorrelationNames turns NEW.col and OLD.col into bind variables named by correlationBind, and
 * the caller fills those binds and reads them back after run. A compile failure (ORA-06550) is
 * reraised as ORA-04098, and a runtime error comes back with the trigger's name on its last
 * ORA-06512 frame and ORA-04088 appended. keyOf groups firings that can share one compiled body.
 */
#include "localdb/plsql/plsql_trigger_body.h"

#include <algorithm>

#include "localdb/plsql/plsql_interpreter.h"
#include "oracle/error_texts.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

// The new token keeps the text, offset and line of the token it replaces, so a later error on it
// still points at the original place in the body.
Token replacement(const Token& first, Token::Kind kind, std::string value) {
    Token t;
    t.kind = kind;
    t.value = std::move(value);
    t.text = first.text;
    t.offset = first.offset;
    t.line = first.line;
    return t;
}

bool namesColumn(const std::vector<std::string>& columns, const std::string& name) {
    // A name matches either as written or in the form foldUnquoted gives, so UPDATING('sal') can
    // match a SET column stored as SAL.
    std::string upper = foldUnquoted(name);
    return std::any_of(columns.begin(), columns.end(),
                       [&](const std::string& c) { return c == name || c == upper; });
}

// INSERTING, UPDATING, UPDATING('col') and DELETING as TRUE or FALSE.
std::vector<Token> bindPredicates(const std::vector<Token>& tokens, const TriggerFiring& firing) {
    std::vector<Token> out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A predicate word after "." is part of a qualified name such as pkg.UPDATING and passes
        // through untouched.
        const bool qualified = i > 0 && tokens[i - 1].isOp(".");
        if (qualified || t.kind != Token::Kind::Identifier ||
            (t.value != "INSERTING" && t.value != "UPDATING" && t.value != "DELETING")) {
            out.push_back(t);
            continue;
        }
        bool holds = (t.value == "INSERTING" && firing.event == TriggerEvent::Insert) ||
                     (t.value == "UPDATING" && firing.event == TriggerEvent::Update) ||
                     (t.value == "DELETING" && firing.event == TriggerEvent::Delete);
        // UPDATING('col') is taken only when the parentheses hold exactly one string literal. The
        // four tokens become one constant, and i += 3 skips the parentheses and the string. For
        // UPDATE ... SET SAL, UPDATING ( 'SAL' ) becomes a single TRUE.
        if (t.value == "UPDATING" && i + 3 < tokens.size() && tokens[i + 1].isOp("(") &&
            tokens[i + 2].kind == Token::Kind::String && tokens[i + 3].isOp(")")) {
            // If no column list was given, UPDATING('x') is FALSE even when the event is an
            // UPDATE.
            holds =
                holds && firing.updatedColumns && namesColumn(*firing.updatedColumns, tokens[i + 2].value);
            i += 3;
        }
        out.push_back(replacement(t, Token::Kind::Identifier, holds ? "TRUE" : "FALSE"));
    }
    return out;
}

// "ORA-06512: at line N" of the body's own frame names the trigger.
std::string withTriggerFrame(std::string message, const std::string& qualifiedName) {
    static const std::string kAtLine = "\nORA-06512: at line ";
    std::size_t at = message.rfind(kAtLine);
    if (at != std::string::npos)
        message.replace(at, kAtLine.size(), "\nORA-06512: at \"" + qualifiedName + "\", line ");
    // ORA-04088 is appended even when the message has no ORA-06512 line to rewrite.
    return message + "\nORA-04088: " + oracle::errorMessageText(4088, {qualifiedName});
}

}  // namespace

std::string correlationBind(bool newRow, const std::string& column) {
    // The bind name carries no colon and keeps the column as written, so column SAL of the new row
    // is "NEW.SAL".
    return (newRow ? "NEW." : "OLD.") + column;
}

std::vector<Token> bindCorrelationNames(const std::vector<Token>& tokens, const TriggerFiring& firing,
                                        bool withColon) {
    // In a body the correlation name arrives as a bind-variable token (":NEW"), and in a WHEN
    // condition as a plain identifier.
    const Token::Kind nameKind = withColon ? Token::Kind::BindVariable : Token::Kind::Identifier;
    std::vector<Token> out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // The name must equal the firing's new or old name and be followed by "." and a name.
        // Without a colon it must also not follow a ".", so x.NEW.col is left alone. Tokens NEW .
        // SAL become one bind token.
        const bool correlation = t.kind == nameKind &&
                                 (t.value == firing.newName || t.value == firing.oldName) &&
                                 i + 2 < tokens.size() && tokens[i + 1].isOp(".") && tokens[i + 2].isName() &&
                                 (withColon || i == 0 || !tokens[i - 1].isOp("."));
        if (!correlation) {
            out.push_back(t);
            continue;
        }
        // The prefix depends only on which name matched. With REFERENCING NEW AS N, N.SAL still
        // binds as "NEW.SAL", so callers always supply NEW./OLD. binds.
        out.push_back(replacement(t, Token::Kind::BindVariable,
                                  correlationBind(t.value == firing.newName, tokens[i + 2].value)));
        i += 2;
    }
    return out;
}

TriggerBody::TriggerBody(Host& host, const std::vector<Token>& body, std::string_view sql,
                         const TriggerFiring& firing)
    : block_(compile(host, body, sql, firing)) {}

CompiledBlock TriggerBody::compile(Host& host, const std::vector<Token>& body, std::string_view sql,
                                   const TriggerFiring& firing) {
    try {
        return CompiledBlock(host, bindPredicates(body, firing), sql);
    } catch (const OracleError& e) {
        // Only compile errors (6550) become ORA-04098 naming the trigger; any other OracleError is
        // rethrown unchanged.
        if (e.code() == 6550) throw oracle::oraError(4098, {firing.qualifiedName});
        throw;
    }
}

void TriggerBody::run(Host& host, const TriggerFiring& firing, std::vector<BindVariable>& binds) const {
    try {
        // binds go by reference, so values the body assigns to NEW.col come back to the caller.
        block_.run(host, binds);
    } catch (const OracleError& e) {
        // The error code is kept and only the message text gains the trigger frame.
        throw OracleError(e.code(), withTriggerFrame(e.message(), firing.qualifiedName), 0);
    }
}

// The key is 'I', 'U' or 'D'. For an UPDATE, each SET column follows, prefixed by the \x1f
// separator: SET A, B gives "U\x1fA\x1fB". Column order matters, and columns are ignored for the
// other events.
std::string TriggerBody::keyOf(const TriggerFiring& firing) {
    std::string key(1, firing.event == TriggerEvent::Insert   ? 'I'
                       : firing.event == TriggerEvent::Update ? 'U'
                                                              : 'D');
    if (firing.event == TriggerEvent::Update && firing.updatedColumns)
        for (const std::string& c : *firing.updatedColumns) {
            key += '\x1f';
            key += c;
        }
    return key;
}

}  // namespace orv::localdb::plsql
