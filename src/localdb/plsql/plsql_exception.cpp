/*
 * Maps the names of package STANDARD's predefined exceptions to their Oracle error numbers, and
 * builds the PlsqlException that a raise throws. Each raise first makes an OracleError and copies
 * its code and message into a Raised, so a PL/SQL error text reads the same as an error from the
 * engine.
 */
#include "localdb/plsql/plsql_exception.h"

#include <utility>

#include "oracle/error_texts.h"

namespace orv::localdb::plsql {

namespace {

// The predefined exceptions of package STANDARD and the errors they stand for.
const std::pair<const char*, int> kPredefinedExceptions[] = {
    {"NO_DATA_FOUND", 1403},      {"TOO_MANY_ROWS", 1422},          {"ZERO_DIVIDE", 1476},
    {"VALUE_ERROR", 6502},        {"DUP_VAL_ON_INDEX", 1},          {"INVALID_NUMBER", 1722},
    {"INVALID_CURSOR", 1001},     {"CURSOR_ALREADY_OPEN", 6511},    {"LOGIN_DENIED", 1017},
    {"NOT_LOGGED_ON", 1012},      {"PROGRAM_ERROR", 6501},          {"STORAGE_ERROR", 6500},
    {"TIMEOUT_ON_RESOURCE", 51},  {"ROWTYPE_MISMATCH", 6504},       {"CASE_NOT_FOUND", 6592},
    {"COLLECTION_IS_NULL", 6531}, {"SUBSCRIPT_BEYOND_COUNT", 6533}, {"SUBSCRIPT_OUTSIDE_LIMIT", 6532},
    {"SELF_IS_NULL", 30625},      {"SYS_INVALID_ROWID", 1410},      {"ACCESS_INTO_NULL", 6530}};

}  // namespace

// Only a leading "STANDARD." is stripped, and the match is exact and case-sensitive:
// "STANDARD.ZERO_DIVIDE" gives 1476, while "zero_divide" and any name not in the table give
// nullopt.
std::optional<int> predefinedException(const std::string& name) {
    std::string n = name.rfind("STANDARD.", 0) == 0 ? name.substr(9) : name;
    for (const auto& [word, code] : kPredefinedExceptions)
        if (n == word) return code;
    return std::nullopt;
}

// Only the code and message are copied; user, userName, line and stack keep their defaults, so
// this is an Oracle error and not a user-defined exception.
Raised fromOracleError(const oracle::OracleError& e) {
    Raised r;
    r.code = e.code();
    r.message = e.message();
    return r;
}

void raiseError(int code, const std::string& text) {
    throw PlsqlException{fromOracleError(oracle::OracleError::ora(code, text))};
}

void raiseError(int code) {
    throw PlsqlException{fromOracleError(oracle::oraError(code))};
}

// valueError("x") raises "PL/SQL: numeric or value error: x"; with an empty detail the text ends
// without a colon.
void valueError(const std::string& detail) {
    raiseError(6502, "PL/SQL: numeric or value error" + (detail.empty() ? std::string() : ": " + detail));
}

}  // namespace orv::localdb::plsql
