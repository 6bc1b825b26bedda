#include "localdb/session/sqlite_error_map.h"

#include <sqlite3.h>

#include <cctype>

namespace orv::localdb {

using oracle::OracleError;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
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
    std::string_view name = message.substr(prefix.size());
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    if (startsWith(name, "main.")) name.remove_prefix(5);
    return std::string(name);
}

// The identifier of a "no such column" message as ORA-00904 shows it: the
// qualifier and the name each in double quotes ("E"."FOO").
std::string quotedColumnReference(const std::string& name) {
    std::string out;
    std::size_t start = 0;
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
    if (message.size() < 9 || !startsWith(message, "ORA-")) return false;
    for (std::size_t i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(message[i]))) return false;
    }
    return true;
}

OracleError resourceBusyError() {
    return OracleError::ora(54, "resource busy and acquire with NOWAIT specified or timeout expired");
}

OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line) {
    if (isOracleMessage(message)) {
        int code = std::stoi(std::string(message.substr(4, 5)));
        return OracleError(code, std::string(message), line);
    }
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return resourceBusyError();
        case SQLITE_READONLY:
            return OracleError::ora(16000, "database or pluggable database open for read-only access");
        case SQLITE_NOTADB:
            return OracleError::ora(1507, "database not mounted: the file is not a local database");
        case SQLITE_CORRUPT:
            return OracleError::ora(1578, "ORACLE data block corrupted: the local database file is damaged");
        case SQLITE_FULL:
            return OracleError::ora(1653, "unable to extend table: the disk is full");
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return OracleError::ora(1115, "IO error reading or writing the local database file");
        case SQLITE_NOMEM:
            return OracleError::ora(4030, "out of process memory");
        case SQLITE_INTERRUPT:
            return OracleError::ora(1013, "user requested cancel of current operation");
        case SQLITE_TOOBIG:
            return OracleError::ora(1489, "result of string concatenation is too long");
        case SQLITE_RANGE:
            return OracleError::ora(1006, "bind variable does not exist");
        default:
            break;
    }

    if (primary == SQLITE_CONSTRAINT) {
        if (startsWith(message, "NOT NULL constraint failed:")) {
            return OracleError::ora(
                1400, "cannot insert NULL into (" +
                          quotedPhysicalColumn(nameAfter(message, "NOT NULL constraint failed:")) + ")");
        }
        if (startsWith(message, "CHECK constraint failed:")) {
            return OracleError::ora(
                2290, "check constraint (" + nameAfter(message, "CHECK constraint failed:") + ") violated");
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
    if (startsWith(message, "no such table:"))
        return OracleError::ora(942, "table or view does not exist", line);
    if (startsWith(message, "no such view:"))
        return OracleError::ora(942, "table or view does not exist", line);
    if (startsWith(message, "no such column:")) {
        return OracleError::ora(
            904, quotedColumnReference(nameAfter(message, "no such column:")) + ": invalid identifier", line);
    }
    if (startsWith(message, "no such function:")) {
        std::string name = upperCase(nameAfter(message, "no such function:"));
        if (startsWith(name, "ORA_")) name = name.substr(4);
        return OracleError::ora(904, "\"" + name + "\": invalid identifier", line);
    }
    if (message.find("wrong number of arguments to function") != std::string_view::npos) {
        return OracleError::ora(909, "invalid number of arguments", line);
    }
    if (startsWith(message, "misuse of aggregate") || startsWith(message, "misuse of window function")) {
        return OracleError::ora(934, "group function is not allowed here", line);
    }
    if (startsWith(message, "ambiguous column name:"))
        return OracleError::ora(918, "column ambiguously defined", line);
    if (message.find("do not have the same number of result columns") != std::string_view::npos) {
        return OracleError::ora(1789, "query block has incorrect number of result columns", line);
    }
    if (startsWith(message, "incomplete input"))
        return OracleError::ora(921, "unexpected end of SQL command", line);
    if (message.find("syntax error") != std::string_view::npos) {
        if (message.find("near \")\"") != std::string_view::npos) {
            return OracleError::ora(936, "missing expression", line);
        }
        return OracleError::ora(933, "SQL command not properly ended", line);
    }
    if (startsWith(message, "unrecognized token")) return OracleError::ora(911, "invalid character", line);
    if (startsWith(message, "too many SQL variables"))
        return OracleError::ora(1745, "invalid host/bind variable name", line);
    if (startsWith(message, "table") && message.find("already exists") != std::string_view::npos) {
        return OracleError::ora(955, "name is already used by an existing object", line);
    }
    if (startsWith(message, "cannot modify") || startsWith(message, "cannot DELETE from view") ||
        startsWith(message, "cannot INSERT into view") || startsWith(message, "cannot UPDATE view")) {
        return OracleError::ora(1732, "data manipulation operation not legal on this view", line);
    }
    if (startsWith(message, "integer overflow")) return OracleError::ora(1426, "numeric overflow");
    if (startsWith(message, "string or blob too big")) {
        return OracleError::ora(1489, "result of string concatenation is too long");
    }
    if (primary == SQLITE_MISMATCH) return OracleError::ora(932, "inconsistent datatypes");
    if (primary == SQLITE_ERROR) return OracleError::ora(900, "invalid SQL statement", line);
    // Anything else is a fault of the engine: an internal error as Oracle
    // reports one, with SQLite's result code but not its text.
    return OracleError::ora(600, "internal error code, arguments: [localdb], [" + std::to_string(rc) + "]");
}

}  // namespace orv::localdb
