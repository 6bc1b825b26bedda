/*
 * Turns a failed SQLite call into the OracleError the user sees. oracleErrorFromSqlite first keeps
 * any message already in ORA- form, then maps the primary result code for storage, resource and
 * limit faults, using a StorageSite to fill in the file, table and tablespace. After that it maps
 * constraint failures, then SQLite's message texts for errors in the SQL itself. Whatever is left
 * falls back to ORA-00900 for a plain SQLITE_ERROR and to ORA-00600 otherwise. The anonymous
 * helpers cut names out of SQLite messages and requote them the way Oracle prints identifiers.
 */
#include "localdb/session/sqlite_error_map.h"

#include <sqlite3.h>

#include <cctype>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/table_store.h"
#include "localdb/lex/nesting_depth.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;
using oracle::oraError;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The name after a "prefix: " in a SQLite message, without a leading schema
// qualifier that SQLite adds ("main.") and with Oracle's identifier quoting.
std::string nameAfter(std::string_view message, std::string_view prefix) {
    // Every caller checks startsWith with the same prefix first, so the message is never shorter
    // than the prefix and substr cannot throw.
    std::string_view name = message.substr(prefix.size());
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    // Only the "main." qualifier is dropped: "main.EMP" becomes "EMP", while any other schema
    // qualifier stays in the name.
    if (startsWith(name, "main.")) name.remove_prefix(5);
    return std::string(name);
}

// The identifier of a "no such column" message as ORA-00904 shows it: the
// qualifier and the name each in double quotes ("E"."FOO").
std::string quotedColumnReference(const std::string& name) {
    std::string out;
    std::size_t start = 0;
    // Splits at every dot and strips existing double quotes from each part before requoting, so
    // quotes are not doubled: E.FOO gives "E"."FOO", and "E".FOO gives the same.
    while (true) {
        std::size_t dot = name.find('.', start);
        std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
            part = part.substr(1, part.size() - 2);
        if (!out.empty()) out += '.';
        out += '"' + part + '"';
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

// "UNIQUE constraint failed: SCOTT.EMP.EMPNO" names the physical table
// "SCOTT.EMP" and the column; the NOT NULL message has the same shape.
std::string quotedPhysicalColumn(const std::string& reference) {
    // The column follows the last dot and the owner comes before the first dot of what remains:
    // "SCOTT.EMP.EMPNO" gives "SCOTT"."EMP"."EMPNO", "EMP.EMPNO" gives "EMP"."EMPNO", and a name
    // with no dot gives just "EMPNO" in quotes.
    std::size_t last = reference.rfind('.');
    if (last == std::string::npos) return '"' + reference + '"';
    std::string table = reference.substr(0, last);
    std::string column = reference.substr(last + 1);
    std::size_t ownerDot = table.find('.');
    if (ownerDot == std::string::npos) return "\"" + table + "\".\"" + column + "\"";
    return "\"" + table.substr(0, ownerDot) + "\".\"" + table.substr(ownerDot + 1) + "\".\"" + column + "\"";
}

}  // namespace

bool isOracleMessage(std::string_view message) {
    // Positions 4 to 8 must all be digits, so "ORA-1" or "ORA-0172x" do not count, while
    // "ORA-01722: invalid number" does.
    if (message.size() < 9 || !startsWith(message, "ORA-")) return false;
    for (std::size_t i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(message[i]))) return false;
    }
    return true;
}

StorageSite storageSite(sqlite3* db, const ObjectRef* written) {
    StorageSite site;
    // A null connection, or a null or empty file name, leaves the "?" default in place.
    if (const char* file = db ? sqlite3_db_filename(db, "main") : nullptr; file && *file) site.file = file;
    if (written) {
        site.owner = written->owner;
        site.table = written->name;
        // The catalog is consulted only when a written table is given; if tablespaceOf finds
        // nothing, the tablespace stays "?".
        Catalog catalog(db);
        if (std::optional<std::string> tablespace = TableStore(catalog).tablespaceOf(written->objectId))
            site.tablespace = *tablespace;
    }
    return site;
}

OracleError resourceBusyError() {
    return oraError(54);
}

OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line) {
    return oracleErrorFromSqlite(rc, message, line, StorageSite{});
}

OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line, const StorageSite& site) {
    if (isOracleMessage(message)) {
        // The five digits become the code ("01722" gives 1722), and the whole message, prefix
        // included, is kept as the error text.
        int code = std::stoi(std::string(message.substr(4, 5)));
        return OracleError(code, std::string(message), line);
    }
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT (517) & 0xff
    // is 5, SQLITE_BUSY, so it also becomes ORA-00054.
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return resourceBusyError();
        case SQLITE_READONLY:
            return oraError(16000);
        case SQLITE_NOTADB:
            return oraError(1507);
        case SQLITE_CORRUPT:
            // The local database has no blocks, so the block number is always "0".
            return oraError(1578, {site.file, "0"});
        case SQLITE_FULL:
            return oraError(1653, {site.owner, site.table, "1", site.tablespace});
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return oraError(1115, {site.file, "0"});
        case SQLITE_NOMEM:
            return OracleError::ora(4030, "out of process memory");
        case SQLITE_INTERRUPT:
            return oraError(1013);
        case SQLITE_TOOBIG:
            return oraError(1489);
        case SQLITE_RANGE:
            return oraError(1006);
        default:
            break;
    }

    // Every constraint failure returns inside this block; a message that matches none of the
    // prefixes is reported as ORA-00001.
    if (primary == SQLITE_CONSTRAINT) {
        if (startsWith(message, "NOT NULL constraint failed:")) {
            return oraError(1400, {quotedPhysicalColumn(nameAfter(message, "NOT NULL constraint failed:"))});
        }
        if (startsWith(message, "CHECK constraint failed:")) {
            return oraError(2290, {nameAfter(message, "CHECK constraint failed:")});
        }
        if (startsWith(message, "FOREIGN KEY constraint failed")) {
            return OracleError::ora(2291, "integrity constraint violated - parent key not found");
        }
        if (startsWith(message, "UNIQUE constraint failed:") || startsWith(message, "PRIMARY KEY")) {
            return OracleError::ora(1, "unique constraint violated");
        }
        return OracleError::ora(1, "unique constraint violated");
    }

    // Errors of the SQL text itself, met when a statement is prepared.
    if (startsWith(message, "no such table:")) return oraError(942, {}, line);
    if (startsWith(message, "no such view:")) return oraError(942, {}, line);
    if (startsWith(message, "no such column:")) {
        return oraError(904, {quotedColumnReference(nameAfter(message, "no such column:"))}, line);
    }
    if (startsWith(message, "no such function:")) {
        std::string name = upperCase(nameAfter(message, "no such function:"));
        // The name is uppercased before the prefix check, so "ora_foo" becomes "ORA_FOO" and is
        // reported as "FOO".
        if (startsWith(name, "ORA_")) name = name.substr(4);
        return oraError(904, {"\"" + name + "\""}, line);
    }
    if (message.find("wrong number of arguments to function") != std::string_view::npos) {
        return oraError(909, {}, line);
    }
    if (startsWith(message, "misuse of aggregate") || startsWith(message, "misuse of window function")) {
        return oraError(934, {}, line);
    }
    if (startsWith(message, "ambiguous column name:")) return oraError(918, {}, line);
    if (message.find("do not have the same number of result columns") != std::string_view::npos) {
        return oraError(1789, {}, line);
    }
    if (startsWith(message, "incomplete input")) return oraError(921, {}, line);
    // A syntax error near a closing parenthesis is taken as a missing expression (ORA-00936); any
    // other syntax error becomes ORA-00933.
    if (message.find("syntax error") != std::string_view::npos) {
        if (message.find("near \")\"") != std::string_view::npos) {
            return oraError(936, {}, line);
        }
        return oraError(933, {}, line);
    }
    if (startsWith(message, "unrecognized token")) return oraError(911, {}, line);
    if (startsWith(message, "too many SQL variables")) return oraError(1745, {}, line);
    if (startsWith(message, "table") && message.find("already exists") != std::string_view::npos) {
        return oraError(955, {}, line);
    }
    if (startsWith(message, "cannot modify") || startsWith(message, "cannot DELETE from view") ||
        startsWith(message, "cannot INSERT into view") || startsWith(message, "cannot UPDATE view")) {
        return oraError(1732, {}, line);
    }
    if (startsWith(message, "parser stack overflow") || startsWith(message, "Expression tree is too large")) {
        // SQLite nests less deep than the engine's own parsers allow.
        return oraError(3095, {std::to_string(kMaxNestingDepth)}, line);
    }
    if (startsWith(message, "integer overflow")) return oraError(1426);
    if (startsWith(message, "string or blob too big")) {
        return oraError(1489);
    }
    if (primary == SQLITE_MISMATCH) return oraError(932);
    // The message tests above must stay ahead of this catch-all, because most SQL-text errors
    // arrive as SQLITE_ERROR and would otherwise all become ORA-00900.
    if (primary == SQLITE_ERROR) return oraError(900, {}, line);
    // Anything else is a fault of the engine: an internal error as Oracle
    // reports one, with SQLite's result code but not its text.
    return oraError(600, {"[localdb], [" + std::to_string(rc) + "]"});
}

}  // namespace orv::localdb
