/*
 * Builds OracleError values: the constructor keeps code, message and line as given, and ora() puts
 * the zero-padded ORA code in front of the text.
 */
#include "oracle/oracle_error.h"

#include <cstdio>

namespace orv::oracle {

OracleError::OracleError(int code, const std::string& message, int line)
    : std::runtime_error(message), code_(code), message_(message), line_(line) {}

OracleError OracleError::ora(int code, const std::string& text, int line) {
    char prefix[16];
    // With %05d, code 942 gives "ORA-00942: ".
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    std::string message(prefix);
    message += text;
    return OracleError(code, message, line);
}

}  // namespace orv::oracle
