#pragma once

#include <sqlite3.h>

#include <new>
#include <string>
#include <string_view>

#include "localdb/functions/date_format.h"
#include "localdb/session/session_state.h"
#include "oracle/oracle_error.h"

// Helpers shared by the SQL functions registered on a connection: reading
// arguments with Oracle's conversions and returning results with Oracle's
// rules (the empty string is NULL, integral numbers are integers).
namespace orv::localdb::sqlfn {

using oracle::OracleError;

[[noreturn]] inline void fail(int code, const std::string& text) {
    throw OracleError::ora(code, text);
}
[[noreturn]] inline void invalidNumber() {
    fail(1722, "invalid number");
}

inline SessionState& session(sqlite3_context* ctx) {
    return *static_cast<SessionState*>(sqlite3_user_data(ctx));
}

// NULL, or text of length zero: Oracle's NULL.
inline bool isNull(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

inline bool isNumeric(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

inline std::string_view rawText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view();
}

// A text value that is a valid canonical DATE or TIMESTAMP.
inline bool isDateValue(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const int n = sqlite3_value_bytes(v);
    if (n < 19 || n > 29) return false;
    DateTime dt;
    return readCanonical(rawText(v), dt);
}

// A number as Oracle's NUMBER sees it: exact while it is a 64-bit integer.
struct Number {
    bool isInteger = true;
    long long i = 0;
    double d = 0;
    double value() const { return isInteger ? static_cast<double>(i) : d; }
    static Number of(long long v) { return Number{true, v, 0}; }
    static Number of(double v) { return Number{false, 0, v}; }
};

// Converts a non-NULL argument to a number (ORA-01722 for text that is not one).
Number toNumber(sqlite3_value* v);
double toDouble(sqlite3_value* v);
// The argument truncated to an integer (positions, lengths, counts).
long long toInteger(sqlite3_value* v);

// A text argument: numbers in Oracle's canonical text, dates in the session's
// display format (when asked), RAW as hexadecimal.
class TextArg {
  public:
    TextArg(sqlite3_value* v, const NlsSettings& nls, bool showDates = true);
    bool null() const { return null_; }
    std::string_view str() const { return owned_ ? std::string_view(storage_) : view_; }

  private:
    bool null_ = false;
    bool owned_ = false;
    std::string_view view_;
    std::string storage_;
};

// A DATE argument: canonical text as it is, other text through the session's
// NLS_DATE_FORMAT; a number is ORA-00932.
DateTime toDateTime(sqlite3_value* v, const SessionState& s);

// Now, as the session sees it (its statement time when set).
DateTime sessionNow(const SessionState& s);
// The statement time for parseDate: a pointer to `storage` holding it, or
// nullptr (parseDate then reads the clock only if the text needs it).
const DateTime* statementNow(const SessionState& s, DateTime& storage);

void resultText(sqlite3_context* ctx, std::string_view text);
void resultNumber(sqlite3_context* ctx, double value);
void resultNumber(sqlite3_context* ctx, const Number& n);

// Rounds to 15 significant digits, so that 0.1 + 0.2 gives 0.3 as decimal arithmetic would.
double snapDecimal(double value);

// ROUND / TRUNC of a number to `places` decimals (negative: left of the
// point), half away from zero on its decimal digits.
double roundDecimal(double value, long long places, bool truncate);

std::string hexOf(const void* data, int size);

using FunctionBody = void (*)(sqlite3_context*, int, sqlite3_value**);

// Calls the body and turns an exception into the SQL function's error.
template <FunctionBody Body>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        Body(ctx, argc, argv);
    } catch (const OracleError& e) {
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Registration of the function groups (one file each).
void registerScalarFunctions(sqlite3* db, SessionState* session);
void registerStoreCoercions(sqlite3* db, SessionState* session);
void registerAggregates(sqlite3* db, SessionState* session);
void registerSingleRowAggregate(sqlite3* db);
void registerRegexpFunctions(sqlite3* db, SessionState* session);

}  // namespace orv::localdb::sqlfn
