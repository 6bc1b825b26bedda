#pragma once

#include <stdexcept>
#include <string>

namespace orv::oracle {

// An error raised by the database, as Oracle raises it: the ORA code and the
// full message text ("ORA-00942: table or view does not exist"), plus the
// 1-based line of the SQL text where the error lies (0 when it has no place).
class OracleError : public std::runtime_error {
public:
    OracleError(int code, const std::string& message, int line = 0);

    // Builds the message "ORA-%05d: " + text.
    static OracleError ora(int code, const std::string& text, int line = 0);

    int code() const { return code_; }
    const std::string& message() const { return message_; }
    int line() const { return line_; }
    OracleError withLine(int line) const { return OracleError(code_, message_, line); }

private:
    int code_;
    std::string message_;
    int line_;
};

// The error of a call broken by Connection::cancel.
inline constexpr int kCancelledCode = 1013;
inline constexpr const char* kCancelledText = "user requested cancel of current operation";
inline OracleError cancelledError() {
    return OracleError::ora(kCancelledCode, kCancelledText);
}

// A failure of the access layer itself rather than of the server, such as
// using a session that is not connected. Deliberately not an OracleError.
class AccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orv::oracle
