#pragma once

#include "oracle/oracle_error.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace orv::oracle {

// One table of Oracle's error texts, so that a code is raised with the same
// words wherever it is raised: `throw oraError(942);`,
// `throw oraError(1918, {name});` for "user '%s' does not exist".

// The text of an ORA code as the table holds it ("%s" where arguments go);
// empty for a code the table does not know.
std::string_view errorText(int code);

// The text with each "%s" replaced by the next argument.
std::string errorMessageText(int code, std::initializer_list<std::string_view> arguments = {});

// The error "ORA-nnnnn: " + the text, at the given 1-based line (0: no place).
OracleError oraError(int code, std::initializer_list<std::string_view> arguments = {}, int line = 0);

}  // namespace orv::oracle
