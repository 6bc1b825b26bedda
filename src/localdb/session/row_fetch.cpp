/*
 * Binds a call's variables into prepared SQLite statements, then steps queries and turns each row
 * into Oracle-style text or typed PL/SQL values. fetchAll and streamAll share one path: one
 * sqlite3_step, then fetchShape settles column types from that first row, then fetchInto walks the
 * rows under the connection mutex and feeds either a ResultSet or a StreamedRows sink. fetchValues
 * steps on its own and converts cells through cellValue for PL/SQL. Every fetch resets the
 * statement when it ends, and a failed step becomes an Oracle error through stepError, which asks
 * the catalog to name violated constraints.
 */
#include "localdb/session/row_fetch.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

#include "localdb/catalog/catalog.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/session/sqlite_error_map.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::FieldInfo;
using oracle::FieldType;
using oracle::OracleError;
using oracle::ResultSet;

namespace {

// Exact names are tried over the whole list first; only when none matches does a second pass strip
// one leading colon and fold the name with foldUnquoted. An exact match therefore beats a folded
// one, the first match in vector order wins among duplicates, and nullptr means no variable fits.
const BindVariable* findBind(const std::vector<BindVariable>& binds, const std::string& name) {
    for (const BindVariable& b : binds) {
        if (b.name == name) return &b;
    }
    for (const BindVariable& b : binds) {
        std::string_view n = b.name;
        if (!n.empty() && n.front() == ':') n.remove_prefix(1);
        if (foldUnquoted(n) == name) return &b;
    }
    return nullptr;
}

// A missing or empty value binds NULL whatever its declared type. An Integer binds as int64 only
// when the whole text parses, so "42" binds 42 while "4.2", " 42" or an overflowing value binds as
// text and is left to SQLite's column affinity. Any bind failure is thrown as the mapped Oracle
// error.
void bindValue(sqlite3_stmt* stmt, int index, const BindVariable& b) {
    int rc = SQLITE_OK;
    if (!b.value || b.value->empty()) {
        rc = sqlite3_bind_null(stmt, index);  // Oracle's empty string is NULL
    } else {
        const std::string& v = *b.value;
        const char* first = v.data();
        const char* last = v.data() + v.size();
        switch (b.type) {
            case BindVariable::Type::Integer: {
                long long n = 0;
                auto [ptr, ec] = std::from_chars(first, last, n);
                if (ec == std::errc() && ptr == last) {
                    rc = sqlite3_bind_int64(stmt, index, n);
                    break;
                }
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound text does not depend
                // on the variable's string staying alive.
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            case BindVariable::Type::Float: {
                double d = 0;
                auto [ptr, ec] = std::from_chars(first, last, d);
                if (ec == std::errc() && ptr == last) {
                    // A real with no fractional part inside about ±9.2e18 binds as int64, so "3.0"
                    // is stored and compared as integer 3; "3.5" or 1e19 bind as double.
                    if (d == static_cast<double>(static_cast<long long>(d)) && d > -9.2e18 && d < 9.2e18) {
                        rc = sqlite3_bind_int64(stmt, index, static_cast<long long>(d));
                    } else {
                        rc = sqlite3_bind_double(stmt, index, d);
                    }
                    break;
                }
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            case BindVariable::Type::String:
            case BindVariable::Type::Date:
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
        }
    }
    if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errstr(rc));
}

// The canonical text of a real that is a short decimal (at most 15
// significant digits, at most 6 after the point): the same text as
// numberToText() gives, written without building a decimal expansion. 0 when
// the value is of another kind.
std::size_t shortRealText(double value, char* buffer) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr long long kIntegerPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double magnitude = std::fabs(value);
    // Magnitudes of 1e15 or more, infinities and NaN all give 0, which sends the caller to
    // numberToText.
    if (!(magnitude < 1e15)) return 0;  // also NaN
    char* out = buffer;
    // Whole values print as plain integers, so -42.0 gives "-42".
    if (magnitude == std::trunc(magnitude)) {
        out = std::to_chars(out, out + 24, static_cast<long long>(value)).ptr;
        return static_cast<std::size_t>(out - buffer);
    }
    // The smallest number of decimals k (1 to 6) whose scaled value rounds back exactly to the
    // magnitude is used. For 0.125: k=1 gives 1, k=2 gives 13, and k=3 gives 125, which divided by
    // 1000 equals 0.125. So whole is 0 and fraction is 125.
    for (int k = 1; k <= 6; ++k) {
        const double scaled = magnitude * kPowers[k];
        if (!(scaled < 1e15)) return 0;
        const long long n = std::llround(scaled);
        if (static_cast<double>(n) / kPowers[k] != magnitude) continue;
        const long long whole = n / kIntegerPowers[k];
        long long fraction = n % kIntegerPowers[k];
        if (value < 0) *out++ = '-';
        // A zero whole part writes no digit, so 0.125 becomes ".125" and -0.5 becomes "-.5".
        if (whole > 0) out = std::to_chars(out, out + 24, whole).ptr;
        *out++ = '.';
        int digits = k;
        // Trailing zeros of the fraction are dropped, so digits counts only the fractional digits
        // still to print.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        // Digits are filled right to left, keeping leading zeros: 0.05 has k=2, n=5, digits 2, and
        // gives ".05".
        for (int d = digits - 1; d >= 0; --d) {
            out[d] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += digits;
        return static_cast<std::size_t>(out - buffer);
    }
    return 0;
}

}  // namespace

// Integers go through to_chars and reals through numberToText. Blobs become uppercase hex, two
// characters per byte, so bytes 0x0A 0xFF give "0AFF". The default case takes text. A zero-length
// blob or text gives nullopt, the same as NULL.
std::optional<std::string> cellText(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER: {
            char buffer[32];
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_int64(stmt, col));
            return std::string(buffer, ptr);
        }
        case SQLITE_FLOAT:
            return numberToText(sqlite3_column_double(stmt, col));
        case SQLITE_BLOB: {
            static const char digits[] = "0123456789ABCDEF";
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, col));
            int size = sqlite3_column_bytes(stmt, col);
            if (size == 0) return std::nullopt;
            std::string hex;
            hex.reserve(static_cast<std::size_t>(size) * 2);
            for (int i = 0; i < size; ++i) {
                hex += digits[data[i] >> 4];
                hex += digits[data[i] & 0xf];
            }
            return hex;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            int size = sqlite3_column_bytes(stmt, col);
            if (size == 0) return std::nullopt;
            return std::string(text, static_cast<std::size_t>(size));
        }
    }
}

// Name i of the translation's bindNames is SQLite parameter i+1. Each name is looked up on its
// own, so one variable can fill several indexes. A missing variable throws ORA-01008 at that name,
// and the indexes before it stay bound.
void bindVariables(PreparedStatement& prepared, const std::vector<BindVariable>& binds) {
    const auto& names = prepared.translation.bindNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const BindVariable* bind = findBind(binds, names[i]);
        if (!bind) throw oracle::oraError(1008);
        const int index = static_cast<int>(i) + 1;
        // The main statement may be null, in which case only the steps are bound. A step takes an
        // index only when it has at least that many parameters.
        if (prepared.stmt) bindValue(prepared.stmt, index, *bind);
        // Each step takes the variables it names.
        for (sqlite3_stmt* step : prepared.steps)
            if (index <= sqlite3_bind_parameter_count(step)) bindValue(step, index, *bind);
    }
}

// sqlite3_errmsg is read for the connection. (rc & 0xff) reduces an extended code such as
// SQLITE_CONSTRAINT_UNIQUE to SQLITE_CONSTRAINT. Only constraint failures whose message is not
// already Oracle-formed are offered to the catalog. Everything else is mapped generically, with
// storageSite naming the written object when one is given.
OracleError stepError(sqlite3* db, const Catalog& catalog, int rc, const ObjectRef* written) {
    std::string message = sqlite3_errmsg(db);
    if (!isOracleMessage(message) && (rc & 0xff) == SQLITE_CONSTRAINT) {
        if (auto mapped = catalog.mapConstraintError(message)) return *mapped;
    }
    return oracleErrorFromSqlite(rc, message, 0, storageSite(db, written));
}

namespace {

// A query's columns as its first step shows them, and how its dates are shown.
struct FetchShape {
    std::vector<FieldInfo> fields;
    ResultSet::DateFormatter dateFormatter;  // empty when no column holds dates
};

// Starts from a copy of prepared.fields and only fills in Unknown types. When the query returned
// no row, those columns become Varchar2. Numeric storage becomes Number with size 22, and a blob
// becomes Raw. A date formatter is built only when some column is Date or Timestamp.
FetchShape fetchShape(sqlite3_stmt* stmt, int rc, const PreparedStatement& prepared, const NlsSettings& nls) {
    FetchShape shape{prepared.fields, {}};
    bool hasDates = false;
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        FieldInfo& f = shape.fields[i];
        if (f.type == FieldType::Unknown) {
            // Neither the translation nor the declaration tell: the first
            // row's value does.
            int type = rc == SQLITE_ROW ? sqlite3_column_type(stmt, static_cast<int>(i)) : SQLITE_TEXT;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                f.type = FieldType::Number;
                f.size = 22;
            } else if (type == SQLITE_BLOB) {
                f.type = FieldType::Raw;
            } else {
                f.type = FieldType::Varchar2;
            }
        }
        hasDates = hasDates || f.type == FieldType::Date || f.type == FieldType::Timestamp;
    }
    if (hasDates) {
        // The formatter captures a copy of nls, so rows are formatted with the settings in force
        // when the fetch began.
        shape.dateFormatter = [nls = nls](std::string_view canonical) -> std::string {
            try {
                // Canonical text longer than 19 characters is a timestamp: "2000-01-01 00:00:00"
                // (19) uses dateFormat, while "2000-01-01 00:00:00.000000" (26) uses
                // timestampFormat.
                return formatDate(canonical, canonical.size() > 19 ? nls.timestampFormat : nls.dateFormat,
                                  nls);
            } catch (const OracleError&) {
                return std::string(canonical);  // not a date after all: shown as stored
            }
        };
    }
    return shape;
}

// Steps the query from the row rc holds to its end, writing each row to rows
// (a ResultSet or a stream of them, by their building calls). The step's last
// result code is returned.
template <typename Rows>
int fetchInto(sqlite3* db, sqlite3_stmt* stmt, int rc, int count, Rows& rows,
              oracle::FetchProgress* progress) {
    // Holding the connection's lock for the whole fetch lets the values
    // of a row be read without taking it again for every cell.
    struct Lock {
        sqlite3_mutex* mutex;
        explicit Lock(sqlite3_mutex* m) : mutex(m) { sqlite3_mutex_enter(mutex); }
        ~Lock() { sqlite3_mutex_leave(mutex); }
    } lock(sqlite3_db_mutex(db));
    // rc must already hold the first step's result. The loop stops at the first code other than
    // SQLITE_ROW and hands it back.
    while (rc == SQLITE_ROW) {
        rows.beginRow();
        for (int i = 0; i < count; ++i) {
            sqlite3_value* value = sqlite3_column_value(stmt, i);
            switch (sqlite3_value_type(value)) {
                case SQLITE_NULL:
                    rows.appendNull();
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                    int size = sqlite3_value_bytes(value);
                    // Empty text is appended as NULL, as cellText also treats it.
                    if (size == 0) {
                        rows.appendNull();
                    } else {
                        rows.appendValue(std::string_view(text, static_cast<std::size_t>(size)));
                    }
                    break;
                }
                case SQLITE_INTEGER: {
                    char buffer[32];
                    auto [ptr, ec] =
                        std::to_chars(buffer, buffer + sizeof buffer, sqlite3_value_int64(value));
                    rows.appendValue(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
                    break;
                }
                case SQLITE_FLOAT: {
                    char buffer[64];
                    const double real = sqlite3_value_double(value);
                    // Short decimals take the fast path; anything else goes through numberToText.
                    if (std::size_t size = shortRealText(real, buffer)) {
                        rows.appendValue(std::string_view(buffer, size));
                    } else {
                        rows.appendValue(numberToText(real));
                    }
                    break;
                }
                default: {
                    // Only blobs reach this case. Their hex comes from cellText, and a zero-length
                    // blob is appended as NULL.
                    std::optional<std::string> text = cellText(stmt, i);
                    if (text)
                        rows.appendValue(*text);
                    else
                        rows.appendNull();
                    break;
                }
            }
        }
        rows.endRow();
        // Progress hears of a row only after endRow has completed it.
        if (progress) progress->rowFetched();
        rc = sqlite3_step(stmt);
    }
    return rc;
}

}  // namespace

// The first step happens before the shape is built, so the first row both decides the Unknown
// column types and is the first row kept. The ResultSet takes over the fields and the optional
// date formatter before any row is appended.
std::shared_ptr<ResultSet> fetchAll(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared,
                                    const NlsSettings& nls, oracle::FetchProgress* progress) {
    sqlite3_stmt* stmt = prepared.stmt;
    int rc = sqlite3_step(stmt);
    FetchShape shape = fetchShape(stmt, rc, prepared, nls);
    const int count = static_cast<int>(shape.fields.size());
    auto rows = std::make_shared<ResultSet>(std::move(shape.fields));
    if (shape.dateFormatter) rows->setDateFormatter(std::move(shape.dateFormatter));
    if (progress) progress->start();
    rc = fetchInto(db, stmt, rc, count, *rows, progress);
    // The compaction runs before the result code is checked, so the partial rows kept on failure
    // are compacted too.
    rows->shrinkToFit();
    if (rc != SQLITE_DONE) {
        // The error is captured before sqlite3_reset, because the reset can replace the
        // connection's error message. The partial rows then go to progress->leave before the
        // throw.
        OracleError error = stepError(db, catalog, rc);
        sqlite3_reset(stmt);
        if (progress) progress->leave(std::move(rows));
        throw error;
    }
    sqlite3_reset(stmt);
    return rows;
}

// The fetch path is the same as fetchAll, but rows go to sink through StreamedRows and are not
// held. The Reset guard is declared before rows, so it resets the statement on every exit,
// including a throw from the sink or from stepError.
std::size_t streamAll(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared,
                      const NlsSettings& nls, oracle::RowSink& sink, oracle::FetchProgress* progress) {
    sqlite3_stmt* stmt = prepared.stmt;
    int rc = sqlite3_step(stmt);
    FetchShape shape = fetchShape(stmt, rc, prepared, nls);
    const int count = static_cast<int>(shape.fields.size());
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    oracle::StreamedRows rows(sink, std::move(shape.fields), std::move(shape.dateFormatter));
    if (progress) progress->start();
    rc = fetchInto(db, stmt, rc, count, rows, progress);
    if (rc != SQLITE_DONE) throw stepError(db, catalog, rc);
    return rows.rowCount();
}

namespace {

// A column of the current row as a PL/SQL value of the column's type.
plsql::Value cellValue(sqlite3_stmt* stmt, int col, FieldType field) {
    // The storage class is read before cellText converts the column.
    const int type = sqlite3_column_type(stmt, col);
    std::optional<std::string> text = cellText(stmt, col);
    if (!text) return plsql::Value::null();
    if (field == FieldType::Date || field == FieldType::Timestamp) {
        return isCanonicalDate(*text) || isCanonicalTimestamp(*text)
                   ? plsql::Value::date(std::move(*text))
                   : plsql::Value::textValue(std::move(*text));
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        return field == FieldType::Varchar2 || field == FieldType::Char
                   ? plsql::Value::textValue(std::move(*text))
                   : plsql::Value::number(std::move(*text));
    }
    if (field == FieldType::Number) {
        std::optional<double> n = parseNumberText(*text);
        return n ? plsql::Value::number(numberToText(*n)) : plsql::Value::textValue(std::move(*text));
    }
    if (field == FieldType::Unknown && (isCanonicalDate(*text) || isCanonicalTimestamp(*text)))
        return plsql::Value::date(std::move(*text));
    return plsql::Value::textValue(std::move(*text));
}

}  // namespace

// Column names come from prepared.fields. The row limit is checked before each step, so no row
// past maxRows is stepped. With maxRows 1, the first SQLITE_ROW is kept and the loop stops with rc
// still SQLITE_ROW, which counts as success.
plsql::SqlRows fetchValues(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared,
                           std::size_t maxRows) {
    sqlite3_stmt* stmt = prepared.stmt;
    plsql::SqlRows out;
    for (const FieldInfo& f : prepared.fields)
        out.columns.push_back(f.name);
    const int count = static_cast<int>(prepared.fields.size());
    int rc = SQLITE_DONE;
    while ((maxRows == 0 || out.rows.size() < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<plsql::Value> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            row.push_back(cellValue(stmt, i, prepared.fields[static_cast<std::size_t>(i)].type));
        out.rows.push_back(std::move(row));
    }
    // SQLITE_ROW here means the limit ended the loop, not a failure.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        OracleError error = stepError(db, catalog, rc);
        sqlite3_reset(stmt);
        throw error;
    }
    sqlite3_reset(stmt);
    return out;
}

}  // namespace orv::localdb
