#pragma once

// A PL/SQL exception in flight: what a RAISE, a failed statement or a failed
// value operation throws inside a running block, until a handler takes it or
// the block ends with it as an Oracle error.

#include <optional>
#include <string>

#include "oracle/oracle_error.h"

namespace orv::localdb::plsql {

struct Raised {
    int code = 0;                // Oracle error number, positive; 1 for a user-defined exception
    std::string message;         // "ORA-01403: no data found" (the full stack text)
    const void* user = nullptr;  // the declaration of a user-defined exception
    std::string userName;
    int line = 0;  // where it was raised
    // The "ORA-06512: at ..." lines of the calls it has left, innermost first,
    // each after a line feed.
    std::string stack;
};

struct PlsqlException {
    Raised raised;
};

Raised fromOracleError(const oracle::OracleError& e);

// Raises ORA-code with its text.
[[noreturn]] void raiseError(int code, const std::string& text);
// Raises ORA-code with Oracle's text.
[[noreturn]] void raiseError(int code);

// ORA-06502 "PL/SQL: numeric or value error", with ": detail" when given.
[[noreturn]] void valueError(const std::string& detail = {});

// The error a predefined exception of package STANDARD stands for
// (NO_DATA_FOUND: 1403); the name may be qualified with "STANDARD.".
std::optional<int> predefinedException(const std::string& name);

}  // namespace orv::localdb::plsql
