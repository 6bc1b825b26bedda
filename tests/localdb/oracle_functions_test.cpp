/*
 * Checks the Oracle-style SQL functions once they are registered on a plain in-memory SQLite
 * connection. Every test builds a SELECT, steps it with the sqlite3 API, and compares a text form
 * of the first result column with Oracle's answer or with the full ORA error message. The fixture
 * fills a SessionState before registering the functions and passes them a pointer to it, so a
 * later change to a session field shows up in the next call. Dates travel as text in 'YYYY-MM-DD
 * HH:MI:SS' form, with a six-digit fraction for timestamps.
 */
#include "localdb/functions/oracle_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "localdb/session/session_state.h"
#include "localdb/sql/rowid.h"
#include "oracle/oracle_error.h"

namespace {

using orv::localdb::SessionState;

struct Case {
    const char* expression;
    const char* expected;
};

// One in-memory connection with the Oracle functions of a SCOTT session whose
// clock is fixed at 2024-06-10 12:00:00.
class OracleFunctions : public ::testing::Test {
  protected:
    // The session is filled in before registration. USER, UID, USERENV, SYS_CONTEXT, SYSDATE and
    // SYSTIMESTAMP expect these exact values. The statement time carries .25 s: SYSDATE drops it,
    // and SYSTIMESTAMP keeps it.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        session_.user = "SCOTT";
        session_.currentSchema = "SCOTT";
        session_.userId = 54;
        session_.sessionId = 4711;
        session_.terminal = "pc01";
        session_.statementTime = "2024-06-10 12:00:00.250000";
        // The functions keep the address of session_, which lives as long as the fixture. For that
        // reason the tests can change its fields between calls without registering again.
        orv::localdb::registerOracleFunctions(db_, &session_);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The first column of the first row: NULL, 42 (integer), 3.5 or 3.0 (real),
    // 'text', x'0AFF' (blob), or the error message.
    std::string query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // A statement that fails to compile reports SQLite's message instead of a value.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        std::string out;
        // Only the first row is read. An error raised by a function during the step is returned as
        // sqlite3_errmsg, and that is how the "ORA-..." texts reach the expectations.
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = describe(stmt, 0);
        } else if (rc != SQLITE_DONE) {
            out = sqlite3_errmsg(db_);
        } else {
            // A query that yields no row gets a marker that differs from "NULL".
            out = "<no row>";
        }
        sqlite3_finalize(stmt);
        return out;
    }

    // A SELECT with no FROM yields exactly one row, so the expression's value is the first column
    // of that row.
    std::string eval(const std::string& expression) { return query("SELECT " + expression); }

    // EXPECT_EQ keeps going after a mismatch, so one run reports every failing case. Each failure
    // names its expression.
    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    }

    // For statements whose success is a precondition. The ASSERT only leaves this helper, so the
    // calling test goes on after a failure.
    void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }

    // Collects the first column of every row. If stepping stops on an error, the message is
    // appended after the rows already read. A statement that fails to prepare yields just its
    // message.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return {sqlite3_errmsg(db_)};
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values.push_back(describe(stmt, 0));
        if (rc != SQLITE_DONE) values.push_back(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return values;
    }

    // Gives each storage class a distinct spelling, so an expectation also fixes the type: 3 is an
    // integer, 3.0 a real, '3' text, and x'03' a blob.
    static std::string describe(sqlite3_stmt* stmt, int i) {
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                return "NULL";
            case SQLITE_INTEGER:
                return std::to_string(sqlite3_column_int64(stmt, i));
            case SQLITE_FLOAT: {
                const double d = sqlite3_column_double(stmt, i);
                char buffer[40];
                // A whole real below 1e15 keeps one decimal, so 3.0 stays apart from the integer
                // 3. Every other real uses 15 significant digits: 2^64 prints as
                // 1.84467440737096e+19, and 5/3 as 1.66666666666667.
                std::snprintf(buffer, sizeof buffer,
                              d == std::trunc(d) && std::fabs(d) < 1e15 ? "%.1f" : "%.15g", d);
                return buffer;
            }
            case SQLITE_BLOB: {
                std::string out = "x'";
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
                // Two uppercase hex digits plus the terminator fit in four bytes. The blob 0x0A
                // 0xFF is written as x'0AFF'.
                char hex[4];
                for (int k = 0; k < sqlite3_column_bytes(stmt, i); ++k) {
                    std::snprintf(hex, sizeof hex, "%02X", bytes[k]);
                    out += hex;
                }
                return out + "'";
            }
            default:
                // Text is put in single quotes, so the string '5' and the number 5 can never
                // compare equal.
                return "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))) + "'";
        }
    }

    sqlite3* db_ = nullptr;
    SessionState session_;
};

// An empty string counts as NULL, as in NVL('', '') giving NULL. DECODE matches NULL with NULL and
// converts a search value to the type of the first argument: '10' equals 10, and 'x' raises
// ORA-01722. The default 2 comes back as text '2', the type of the first result 'a'. GREATEST
// compares as numbers when its first argument is a number, and as text otherwise, where '2' beats
// '10'.
TEST_F(OracleFunctions, NullHandlingAndChoice) {
    const std::vector<Case> cases = {
        {"ORA_NVL(NULL, 5)", "5"},
        {"ORA_NVL('', 'x')", "'x'"},
        {"ORA_NVL('a', 'x')", "'a'"},
        {"ORA_NVL('', '')", "NULL"},
        {"ORA_NVL2(NULL, 1, 2)", "2"},
        {"ORA_NVL2('', 1, 2)", "2"},
        {"ORA_NVL2('a', 1, 2)", "1"},
        {"ORA_COALESCE(NULL, '', 3, 4)", "3"},
        {"ORA_NULLIF(5, 5)", "NULL"},
        {"ORA_NULLIF(5, 6)", "5"},
        {"ORA_DECODE(NULL, NULL, 'nulo', 'otro')", "'nulo'"},
        {"ORA_DECODE('', NULL, 'nulo', 'otro')", "'nulo'"},
        {"ORA_DECODE(2, 1, 'uno', 2, 'dos')", "'dos'"},
        {"ORA_DECODE(3, 1, 'uno')", "NULL"},
        {"ORA_DECODE(3, 1, 'uno', 'otro')", "'otro'"},
        {"ORA_DECODE('10', 10, 'diez')", "'diez'"},
        {"ORA_DECODE(10.0, 10, 'diez')", "'diez'"},
        {"ORA_DECODE('x', 10, 'diez')", "ORA-01722: invalid number"},
        {"ORA_DECODE(1, 1, 'a', 2)", "'a'"},
        {"ORA_DECODE(2, 1, 'a', 2)", "'2'"},
        {"ORA_GREATEST(1, 5, 3)", "5"},
        {"ORA_GREATEST(2, '10')", "10"},
        {"ORA_GREATEST('2', '10')", "'2'"},
        {"ORA_LEAST('b', 'a', 'c')", "'a'"},
        {"ORA_LEAST(1, NULL, 3)", "NULL"},
    };
    expectAll(cases);
}

// Text operands are parsed as numbers and may have blanks around them. 0.1 + 0.2 = 0.3 must hold
// exactly. Past the 64-bit range, results turn into reals. A date plus a number adds days: 0.5 is
// 12:00, and 1/24 is one hour. A date minus a date gives days, such as 29 across February 2024,
// and 1.25 for one day and six hours.
TEST_F(OracleFunctions, ArithmeticOperators) {
    const std::vector<Case> cases = {
        {"ORA_ADD(1, 2)", "3"},
        {"ORA_ADD('1', 2)", "3"},
        {"ORA_ADD(' 1.5 ', 2)", "3.5"},
        {"ORA_ADD('x', 2)", "ORA-01722: invalid number"},
        {"ORA_ADD(NULL, 2)", "NULL"},
        {"ORA_ADD('', 2)", "NULL"},
        {"ORA_ADD(0.1, 0.2) = 0.3", "1"},
        {"ORA_SUB(0.3, 0.1)", "0.2"},
        {"ORA_MUL(1.1, 3)", "3.3"},
        {"ORA_MUL(9223372036854775807, 2)", "1.84467440737096e+19"},
        {"ORA_ADD(9223372036854775807, 1)", "9.22337203685478e+18"},
        {"ORA_DIV(7, 2)", "3.5"},
        {"ORA_DIV(6, 2)", "3"},
        {"ORA_DIV(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"ORA_DIV(1, 0.0)", "ORA-01476: divisor is equal to zero"},
        {"ORA_NEG(5)", "-5"},
        {"ORA_NEG('-2.5')", "2.5"},
        {"ORA_ADD('2024-01-31 10:00:00', 1)", "'2024-02-01 10:00:00'"},
        {"ORA_ADD(1, '2024-01-31 10:00:00')", "'2024-02-01 10:00:00'"},
        {"ORA_ADD('2024-01-01 00:00:00', 0.5)", "'2024-01-01 12:00:00'"},
        {"ORA_ADD('2024-01-01 00:00:00', ORA_DIV(1, 24))", "'2024-01-01 01:00:00'"},
        {"ORA_SUB('2024-03-01 00:00:00', 1)", "'2024-02-29 00:00:00'"},
        {"ORA_SUB('2024-03-01 00:00:00', '2024-02-01 00:00:00')", "29"},
        {"ORA_SUB('2024-01-02 06:00:00', '2024-01-01 00:00:00')", "1.25"},
        {"ORA_SUB('2024-01-01 00:00:00', '2024-01-02 06:00:00')", "-1.25"},
        {"ORA_ADD('2024-01-01 00:00:00', '2024-01-01 00:00:00')", "ORA-00975: date + date not allowed"},
        {"ORA_MUL('2024-01-01 00:00:00', 2)", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"ORA_SUB(1, '2024-01-01 00:00:00')", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"ORA_ADD('9999-12-31 00:00:00', 1)",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    };
    expectAll(cases);
}

// Halves round away from zero, so -2.5 becomes -3, and 2.675 must reach 2.68. MOD keeps the
// dividend's sign and returns the dividend for a zero divisor. REMAINDER(7, 4) is 7 -
// 4*round(1.75) = -1. An argument outside the domain appears in the message without a leading
// zero, as '.5'.
TEST_F(OracleFunctions, NumericFunctions) {
    const std::vector<Case> cases = {
        {"ORA_ROUND(2.675, 2)", "2.68"},
        {"ORA_ROUND(-2.5)", "-3"},
        {"ORA_ROUND(2.5)", "3"},
        {"ORA_ROUND(1234.5678, -2)", "1200"},
        {"ORA_ROUND('1.25', 1)", "1.3"},
        {"ORA_TRUNC(-2.7)", "-2"},
        {"ORA_TRUNC(1234.5678, 2)", "1234.56"},
        {"ORA_TRUNC(15.79, -1)", "10"},
        {"ORA_TRUNC(15, NULL)", "NULL"},
        {"ORA_MOD(-7, 3)", "-1"},
        {"ORA_MOD(7, -3)", "1"},
        {"ORA_MOD(7, 0)", "7"},
        {"ORA_MOD(7.5, 2)", "1.5"},
        {"ORA_REMAINDER(7, 4)", "-1"},
        {"ORA_ABS(-3)", "3"},
        {"ORA_SIGN(-0.5)", "-1"},
        {"ORA_CEIL(1.2)", "2"},
        {"ORA_CEIL(-1.2)", "-1"},
        {"ORA_FLOOR(-1.2)", "-2"},
        {"ORA_POWER(2, 10)", "1024"},
        {"ORA_POWER(-8, 0.5)", "ORA-01428: argument '.5' is out of range"},
        {"ORA_SQRT(16)", "4"},
        {"ORA_SQRT(-1)", "ORA-01428: argument '-1' is out of range"},
        {"ORA_LN(0)", "ORA-01428: argument '0' is out of range"},
        {"ORA_LOG(10, 1000)", "3"},
        {"ORA_BITAND(6, 3)", "2"},
        {"ORA_ABS('abc')", "ORA-01722: invalid number"},
    };
    expectAll(cases);
}

// The dates are measured from the fixed clock. 2024-05-17 is a Friday, and both 'DAY' and 'IW' go
// back to Monday the 13th. 'CC' gives 2001-01-01. Rounding moves up from noon, from the 16th of a
// month, from July 1 for a year, and from the middle of a quarter. ADD_MONTHS keeps the last day
// of a month (Jan 31 becomes Feb 29), and it truncates 1.9 to 1. MONTHS_BETWEEN counts spare days
// over 31: Feb 16 minus Jan 1 is 1 + 15/31 = 1.48387096774194.
TEST_F(OracleFunctions, DateFunctions) {
    const std::vector<Case> cases = {
        {"ORA_SYSDATE()", "'2024-06-10 12:00:00'"},
        {"ORA_SYSTIMESTAMP()", "'2024-06-10 12:00:00.250000'"},
        {"ORA_TRUNC('2024-05-17 13:45:10')", "'2024-05-17 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'MM')", "'2024-05-01 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'mon')", "'2024-05-01 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'YYYY')", "'2024-01-01 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'Q')", "'2024-04-01 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'DAY')", "'2024-05-13 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'IW')", "'2024-05-13 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'HH')", "'2024-05-17 13:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'MI')", "'2024-05-17 13:45:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'CC')", "'2001-01-01 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10.5', 'DD')", "'2024-05-17 00:00:00'"},
        {"ORA_TRUNC('2024-05-17 13:45:10', 'XX')", "ORA-01821: date format not recognized"},
        {"ORA_ROUND('2024-05-17 13:45:10')", "'2024-05-18 00:00:00'"},
        {"ORA_ROUND('2024-05-17 11:45:10')", "'2024-05-17 00:00:00'"},
        {"ORA_ROUND('2024-05-16 00:00:00', 'MM')", "'2024-06-01 00:00:00'"},
        {"ORA_ROUND('2024-05-15 23:00:00', 'MM')", "'2024-05-01 00:00:00'"},
        {"ORA_ROUND('2024-07-01 00:00:00', 'YYYY')", "'2025-01-01 00:00:00'"},
        {"ORA_ROUND('2024-06-30 23:59:59', 'YYYY')", "'2024-01-01 00:00:00'"},
        {"ORA_ROUND('2024-05-16 00:00:00', 'Q')", "'2024-07-01 00:00:00'"},
        {"ORA_ROUND('2024-05-17 13:45:10', 'HH')", "'2024-05-17 14:00:00'"},
        {"ORA_ADD_MONTHS('2024-01-31 10:00:00', 1)", "'2024-02-29 10:00:00'"},
        {"ORA_ADD_MONTHS('2024-02-29 00:00:00', 1)", "'2024-03-31 00:00:00'"},
        {"ORA_ADD_MONTHS('2024-01-15 00:00:00', -13)", "'2022-12-15 00:00:00'"},
        {"ORA_ADD_MONTHS('2024-01-15 00:00:00', 1.9)", "'2024-02-15 00:00:00'"},
        {"ORA_ADD_MONTHS('15-ENE-24', 1)", "'2024-02-15 00:00:00'"},
        {"ORA_ADD_MONTHS(5, 1)", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"ORA_MONTHS_BETWEEN('2024-03-31 00:00:00', '2024-02-29 00:00:00')", "1"},
        {"ORA_MONTHS_BETWEEN('2024-03-15 10:00:00', '2024-01-15 00:00:00')", "2"},
        {"ORA_MONTHS_BETWEEN('2024-02-16 00:00:00', '2024-01-01 00:00:00')", "1.48387096774194"},
        {"ORA_MONTHS_BETWEEN('2024-01-01 00:00:00', '2024-02-16 00:00:00')", "-1.48387096774194"},
        {"ORA_MONTHS_BETWEEN('2024-01-02 12:00:00', '2024-01-01 00:00:00')", "0.0483870967741935"},
        {"ORA_LAST_DAY('2024-02-10 08:00:00')", "'2024-02-29 08:00:00'"},
        {"ORA_LAST_DAY('2023-02-10 08:00:00')", "'2023-02-28 08:00:00'"},
        {"ORA_NEXT_DAY('2024-01-15 09:00:00', 'VIERNES')", "'2024-01-19 09:00:00'"},
        {"ORA_NEXT_DAY('2024-01-15 09:00:00', 'lunes')", "'2024-01-22 09:00:00'"},
        {"ORA_NEXT_DAY('2024-01-15 09:00:00', 'MI\xC3\x89')", "'2024-01-17 09:00:00'"},
        {"ORA_NEXT_DAY('2024-01-15 09:00:00', 'XYZ')", "ORA-01846: not a valid day of the week"},
        {"ORA_EXTRACT('YEAR', '2024-01-15 10:30:00')", "2024"},
        {"ORA_EXTRACT('month', '2024-01-15 10:30:00')", "1"},
        {"ORA_EXTRACT('SECOND', '2024-01-15 10:30:07.5')", "7.5"},
        {"ORA_DATE_LITERAL('2024-02-29')", "'2024-02-29 00:00:00'"},
        {"ORA_DATE_LITERAL('2023-02-29')", "ORA-01839: date not valid for month specified"},
        {"ORA_TIMESTAMP_LITERAL('2024-01-15 10:30:00.5')", "'2024-01-15 10:30:00.500000'"},
        {"ORA_TIMESTAMP_LITERAL('2024-01-15 10:30:00')", "'2024-01-15 10:30:00.000000'"},
    };
    expectAll(cases);
}

// NULL and '' act as empty text in CONCAT. Numbers lose their leading zero ('.5'), and dates use
// the session's DD-MON-RR format with Spanish month names. Positions and lengths count characters,
// not bytes. SUBSTR treats position 0 as 1, counts a negative position from the end, and truncates
// fractions. In 'CORPORATE FLOOR', 'OR' starts at 2, 5 and 14. A start of -3 scans left from
// position 13, and the second hit is at 2. ASCII returns the UTF-8 bytes of é, 0xC3A9, as 50089.
TEST_F(OracleFunctions, CharacterFunctions) {
    const std::vector<Case> cases = {
        {"ORA_CONCAT('a', NULL)", "'a'"},
        {"ORA_CONCAT(NULL, 'b')", "'b'"},
        {"ORA_CONCAT(NULL, '')", "NULL"},
        {"ORA_CONCAT('v', 0.5)", "'v.5'"},
        {"ORA_CONCAT('n', 10)", "'n10'"},
        {"ORA_CONCAT('F: ', '1980-12-17 00:00:00')", "'F: 17-DIC-80'"},
        {"ORA_SUBSTR('ABCDEFG', 3, 2)", "'CD'"},
        {"ORA_SUBSTR('ABCDEFG', 0, 2)", "'AB'"},
        {"ORA_SUBSTR('ABCDEFG', -3)", "'EFG'"},
        {"ORA_SUBSTR('ABCDEFG', -3, 2)", "'EF'"},
        {"ORA_SUBSTR('ABCDEFG', 2.9, 1.9)", "'B'"},
        {"ORA_SUBSTR('ABC', 5)", "NULL"},
        {"ORA_SUBSTR('ABC', -5)", "NULL"},
        {"ORA_SUBSTR('ABC', 1, 0)", "NULL"},
        {"ORA_SUBSTR('ABC', 2, 100)", "'BC'"},
        {"ORA_SUBSTR('a\xC3\xB1o\xC3\xB1', 2, 2)", "'\xC3\xB1o'"},
        {"ORA_SUBSTR(12345, 2, 3)", "'234'"},
        {"ORA_SUBSTR('1980-12-17 00:00:00', 4, 3)", "'DIC'"},
        {"ORA_INSTR('CORPORATE FLOOR', 'OR', 3, 2)", "14"},
        {"ORA_INSTR('CORPORATE FLOOR', 'OR', -3, 2)", "2"},
        {"ORA_INSTR('CORPORATE FLOOR', 'OR')", "2"},
        {"ORA_INSTR('CORPORATE FLOOR', 'OR', -1)", "14"},
        {"ORA_INSTR('aaa', 'aa', 1, 2)", "2"},
        {"ORA_INSTR('ABC', 'X')", "0"},
        {"ORA_INSTR('ABC', 'A', 0)", "0"},
        {"ORA_INSTR('ABC', 'B', 1, 0)", "ORA-01428: argument '0' is out of range"},
        {"ORA_INSTR('\xC3\xB1"
         "abc', 'b')",
         "3"},
        {"ORA_INSTR('ABC', NULL)", "NULL"},
        {"ORA_LENGTH('')", "NULL"},
        {"ORA_LENGTH('a\xC3\xB1o')", "3"},
        {"ORA_LENGTHB('a\xC3\xB1o')", "4"},
        {"ORA_LENGTH(-1.5)", "4"},
        {"ORA_UPPER('\xC3\xB1"
         "and\xC3\xBA')",
         "'\xC3\x91"
         "AND\xC3\x9A'"},
        {"ORA_LOWER('ABC')", "'abc'"},
        {"ORA_INITCAP('hola mUNDO-feliz 2x')", "'Hola Mundo-Feliz 2x'"},
        {"ORA_LPAD('abc', 6)", "'   abc'"},
        {"ORA_LPAD('abc', 6, 'xy')", "'xyxabc'"},
        {"ORA_LPAD('abcdef', 3)", "'abc'"},
        {"ORA_LPAD('abc', 0)", "NULL"},
        {"ORA_LPAD('abc', 5, NULL)", "NULL"},
        {"ORA_RPAD('abc', 5, '*')", "'abc**'"},
        {"ORA_RPAD(7, 3, '0')", "'700'"},
        {"ORA_TRIM('BOTH', 'x', 'xxhixx')", "'hi'"},
        {"ORA_TRIM('LEADING', NULL, '  hi  ')", "'hi  '"},
        {"ORA_TRIM('TRAILING', NULL, '  hi  ')", "'  hi'"},
        {"ORA_TRIM('   ')", "NULL"},
        {"ORA_TRIM('BOTH', 'xy', 'x')", "ORA-30001: trim set should have only one character"},
        {"ORA_LTRIM('xxyhix', 'xy')", "'hix'"},
        {"ORA_RTRIM('hi   ')", "'hi'"},
        {"ORA_RTRIM('xx', 'x')", "NULL"},
        {"ORA_REPLACE('abcabc', 'b')", "'acac'"},
        {"ORA_REPLACE('abc', 'b', 'XX')", "'aXXc'"},
        {"ORA_REPLACE('abc', NULL, 'XX')", "'abc'"},
        {"ORA_REPLACE('b', 'b', NULL)", "NULL"},
        {"ORA_TRANSLATE('abcd', 'abc', 'xy')", "'xyd'"},
        {"ORA_CHR(65)", "'A'"},
        {"ORA_ASCII('A')", "65"},
        {"ORA_ASCII('\xC3\xA9')", "50089"},
        {"ORA_CHR(50089)", "'\xC3\xA9'"},
    };
    expectAll(cases);
}

// Default TO_CHAR drops the leading zero. A '9' format keeps one leading blank for the sign, and
// 'Day' without fm pads to nine characters. TO_DATE accepts other punctuation in place of the
// format's separators. A missing day and month take the first of the current month, June 2024.
// Text already in canonical date form is read as it is and ignores the format. CAST rounds to the
// target scale and pads CHAR. SQLite's length counts bytes for a blob, so the GUID is 16 bytes.
TEST_F(OracleFunctions, ConversionFunctions) {
    const std::vector<Case> cases = {
        {"ORA_TO_CHAR(1234.5)", "'1234.5'"},
        {"ORA_TO_CHAR(0.5)", "'.5'"},
        {"ORA_TO_CHAR(-0.5)", "'-.5'"},
        {"ORA_TO_CHAR(10)", "'10'"},
        {"ORA_TO_CHAR(1234.5, '9,999.99')", "' 1,234.50'"},
        {"ORA_TO_CHAR(1234.5, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS='',.''')", "'1.234,50'"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00')", "'15-ENE-24'"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00', 'DD \"de\" fmMonth \"de\" YYYY')", "'15 de Enero de 2024'"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00', 'Day', 'NLS_DATE_LANGUAGE=AMERICAN')", "'Monday   '"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00', 'DY', 'NLS_DATE_LANGUAGE = ''SPANISH''')", "'LUN'"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00', 'DY', 'NLS_BOGUS=X')",
         "ORA-12702: invalid NLS parameter string used in SQL function"},
        {"ORA_TO_CHAR('2024-01-15 10:30:00.5')", "'15-ENE-24 10:30:00.500000'"},
        {"ORA_TO_CHAR('abc')", "'abc'"},
        {"ORA_TO_CHAR('12', '999')", "'  12'"},
        {"ORA_TO_CHAR(NULL, '999')", "NULL"},
        {"ORA_TO_CHAR(5, '')", "NULL"},
        {"ORA_TO_CHAR(5, '9A')", "ORA-01481: invalid number format model"},
        {"ORA_TO_NUMBER('12.5')", "12.5"},
        {"ORA_TO_NUMBER(' 42 ')", "42"},
        {"ORA_TO_NUMBER('abc')", "ORA-01722: invalid number"},
        {"ORA_TO_NUMBER('1,234.5', '9,999.9')", "1234.5"},
        {"ORA_TO_NUMBER('')", "NULL"},
        {"ORA_TO_DATE('15-ENE-24')", "'2024-01-15 00:00:00'"},
        {"ORA_TO_DATE('15-01-1985', 'DD-MM-YYYY')", "'1985-01-15 00:00:00'"},
        {"ORA_TO_DATE('31-02-2024', 'DD-MM-YYYY')", "ORA-01839: date not valid for month specified"},
        {"ORA_TO_DATE('15-XYZ-24')", "ORA-01843: not a valid month"},
        {"ORA_TO_DATE('15-01-24 99', 'DD-MM-RR')",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"ORA_TO_DATE('xx-01-24', 'DD-MM-RR')",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"ORA_TO_DATE('15/01/24', 'DD-MM-RR')", "'2024-01-15 00:00:00'"},
        {"ORA_TO_DATE('\"15\"', '\"x\"DD')", "ORA-01861: literal does not match format string"},
        {"ORA_TO_DATE(20240115, 'YYYYMMDD')", "'2024-01-15 00:00:00'"},
        {"ORA_TO_DATE('10:30', 'HH24:MI')", "'2024-06-01 10:30:00'"},
        {"ORA_TO_DATE('15-JAN-24', 'DD-MON-RR', 'NLS_DATE_LANGUAGE=AMERICAN')", "'2024-01-15 00:00:00'"},
        {"ORA_TO_DATE('2024-01-15 10:30:00')", "'2024-01-15 10:30:00'"},
        {"ORA_TO_DATE('2024-01-15 10:30:00', 'DD/MM/YYYY')", "'2024-01-15 10:30:00'"},
        {"ORA_UPPER('2024-99-99 99:99:99')", "'2024-99-99 99:99:99'"},
        {"ORA_ADD('2024-99-99 99:99:99', 1)", "ORA-01722: invalid number"},
        {"ORA_TO_DATE('')", "NULL"},
        {"ORA_TO_TIMESTAMP('15-ENE-24 10:30:00.25')", "'2024-01-15 10:30:00.250000'"},
        {"ORA_CAST('12.345', 'NUMBER(5,2)')", "12.35"},
        {"ORA_CAST(12.5, 'NUMBER')", "12.5"},
        {"ORA_CAST(12.5, 'INTEGER')", "13"},
        {"ORA_CAST(123456, 'NUMBER(5)')",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ORA_CAST(5, 'VARCHAR2(10)')", "'5'"},
        {"ORA_CAST('ab', 'CHAR(4)')", "'ab  '"},
        {"ORA_CAST('abcdef', 'VARCHAR2(3)')", "ORA-25137: Data value out of range"},
        {"ORA_CAST('15-ENE-24', 'DATE')", "'2024-01-15 00:00:00'"},
        {"ORA_CAST('2024-01-15 10:00:00', 'TIMESTAMP')", "'2024-01-15 10:00:00.000000'"},
        {"ORA_CAST(1, 'WIDGET')", "ORA-00902: invalid datatype"},
        {"ORA_RAWTOHEX(ORA_HEXTORAW('0aff'))", "'0AFF'"},
        {"ORA_HEXTORAW('XY')", "ORA-01465: invalid hex number"},
        {"length(ORA_SYS_GUID())", "16"},
    };
    expectAll(cases);
}

// The match parameter is the sixth argument of REGEXP_INSTR and REGEXP_REPLACE. Occurrence 2
// replaces only the second 'a', while position 2 with the default occurrence replaces every 'a'
// from there onward. With return option 1, REGEXP_INSTR gives the position just after the match: 8
// + 1 = 9. Positions count characters, so the second 'a' in 'ñaña' is at 4.
TEST_F(OracleFunctions, RegularExpressions) {
    const std::vector<Case> cases = {
        {"ORA_REGEXP_LIKE('SMITH', '^S.I')", "1"},
        {"ORA_REGEXP_LIKE('smith', '^S.I')", "0"},
        {"ORA_REGEXP_LIKE('smith', '^S.I', 'i')", "1"},
        {"ORA_REGEXP_LIKE('abc123', '[[:digit:]]{3}$')", "1"},
        {"ORA_REGEXP_LIKE(NULL, 'a')", "NULL"},
        {"ORA_REGEXP_LIKE('a', '(a')", "ORA-12725: unmatched parentheses in regular expression"},
        {"ORA_REGEXP_REPLACE('500   Oracle    Parkway', ' {2,}', ' ')", "'500 Oracle Parkway'"},
        {"ORA_REGEXP_REPLACE('Juan Perez', '(\\w+) (\\w+)', '\\2, \\1')", "'Perez, Juan'"},
        {"ORA_REGEXP_REPLACE('aaa', 'a', 'b', 1, 2)", "'aba'"},
        {"ORA_REGEXP_REPLACE('aaa', 'a', 'b', 2)", "'abb'"},
        {"ORA_REGEXP_REPLACE('a1b2', '[0-9]')", "'ab'"},
        {"ORA_REGEXP_REPLACE('price', 'e$', '$')", "'pric$'"},
        {"ORA_REGEXP_SUBSTR('uno,dos,tres', '[^,]+', 1, 2)", "'dos'"},
        {"ORA_REGEXP_SUBSTR('uno,dos,tres', '[^,]+', 1, 4)", "NULL"},
        {"ORA_REGEXP_SUBSTR('ab-12', '([a-z]+)-([0-9]+)', 1, 1, NULL, 2)", "'12'"},
        {"ORA_REGEXP_INSTR('uno,dos,tres', ',', 1, 2)", "8"},
        {"ORA_REGEXP_INSTR('uno,dos,tres', ',', 1, 2, 1)", "9"},
        {"ORA_REGEXP_INSTR('\xC3\xB1"
         "a\xC3\xB1"
         "a', 'a', 1, 2)",
         "4"},
        {"ORA_REGEXP_INSTR('abc', 'x')", "0"},
        {"ORA_REGEXP_COUNT('banana', 'an')", "2"},
        {"ORA_REGEXP_COUNT('banana', 'a', 3)", "2"},
        // Match parameters: c and i (the last one counts), n lets '.' take a
        // new line, m makes ^ and $ lines, x leaves white space out.
        {"ORA_REGEXP_LIKE('ABC', 'abc', 'ic')", "0"},
        {"ORA_REGEXP_LIKE('ABC', 'abc', 'ci')", "1"},
        {"ORA_REGEXP_LIKE('a' || char(10) || 'b', 'a.b')", "0"},
        {"ORA_REGEXP_LIKE('a' || char(10) || 'b', 'a.b', 'n')", "1"},
        {"ORA_REGEXP_LIKE('ab' || char(10), 'b$')", "0"},
        {"ORA_REGEXP_INSTR('uno' || char(10) || 'dos', '^d')", "0"},
        {"ORA_REGEXP_INSTR('uno' || char(10) || 'dos', '^d', 1, 1, 0, 'm')", "5"},
        {"ORA_REGEXP_REPLACE('ab c', 'a b', 'X', 1, 0, 'x')", "'X c'"},
        {"ORA_REGEXP_LIKE('a', 'a', 'q')", "ORA-01760: illegal argument for function"},
        // POSIX classes, also for letters beyond ASCII.
        {"ORA_REGEXP_LIKE('Ñandú', '^[[:alpha:]]+$')", "1"},
        {"ORA_REGEXP_COUNT('a1 b2\tc3', '[[:digit:]][[:space:]]')", "2"},
        {"ORA_REGEXP_REPLACE('A-b_C', '[^[:upper:]]')", "'AC'"},
        {"ORA_REGEXP_LIKE('x', '[[:letra:]]')", "ORA-12729: invalid character class in regular expression"},
        {"ORA_REGEXP_LIKE('x', '[x')", "ORA-12726: unmatched bracket in regular expression"},
        {"ORA_REGEXP_LIKE('x', 'x)')", "ORA-12725: unmatched parentheses in regular expression"},
        // Empty matches: every place between characters, stepping over whole characters.
        {"ORA_REGEXP_REPLACE('abc', 'x*', '-')", "'-a-b-c-'"},
        {"ORA_REGEXP_REPLACE('ññ', 'x*', '-')", "'-ñ-ñ-'"},
        {"ORA_REGEXP_COUNT('ññ', 'x*')", "3"},
        // Backtracking without end gives up with an error instead of holding the session.
        {"ORA_REGEXP_LIKE(ORA_RPAD('a', 30, 'a') || 'b', '^(a+)+$')",
         "ORA-12722: regular expression internal error"},
        {"ORA_REGEXP_LIKE(ORA_RPAD('a', 4000, 'a') || '!', '^(\\w+\\s?)*$')",
         "ORA-12722: regular expression internal error"},
        // A long subject does not recurse once per character.
        {"ORA_REGEXP_LIKE(ORA_RPAD('ab', 32000, 'ab'), '^(ab|a)*$')", "1"},
        {"ORA_REGEXP_COUNT(ORA_RPAD('a', 32000, 'a'), '(a|b)')", "32000"},
    };
    expectAll(cases);
}

// USERENV names are not case sensitive. SYS_CONTEXT returns the session id as text '4711', while
// USERENV returns the number 4711. An unknown name inside USERENV raises ORA-02003, but an unknown
// namespace gives NULL.
TEST_F(OracleFunctions, SessionInformation) {
    const std::vector<Case> cases = {
        {"ORA_USER()", "'SCOTT'"},
        {"ORA_SESSION_USER()", "'SCOTT'"},
        {"ORA_UID()", "54"},
        {"ORA_USERENV('SESSIONID')", "4711"},
        {"ORA_USERENV('sessionid')", "4711"},
        {"ORA_USERENV('TERMINAL')", "'pc01'"},
        {"ORA_USERENV('LANGUAGE')", "'SPANISH_SPAIN.AL32UTF8'"},
        {"ORA_USERENV('LANG')", "'E'"},
        {"ORA_USERENV('ISDBA')", "'FALSE'"},
        {"ORA_USERENV('BOGUS')", "ORA-02003: invalid USERENV parameter"},
        {"ORA_SYS_CONTEXT('USERENV', 'SESSION_USER')", "'SCOTT'"},
        {"ORA_SYS_CONTEXT('userenv', 'current_schema')", "'SCOTT'"},
        {"ORA_SYS_CONTEXT('USERENV', 'SESSIONID')", "'4711'"},
        {"ORA_SYS_CONTEXT('USERENV', 'NLS_DATE_FORMAT')", "'DD-MON-RR'"},
        {"ORA_SYS_CONTEXT('USERENV', 'NOPE')", "ORA-02003: invalid USERENV parameter"},
        {"ORA_SYS_CONTEXT('OTRO', 'X')", "NULL"},
    };
    expectAll(cases);
}

// These assignments change no registration. The next call reads the new fields through the stored
// pointer.
TEST_F(OracleFunctions, SessionChangesApplyToTheNextCall) {
    EXPECT_EQ(eval("ORA_TO_CHAR('2024-01-15 10:30:00')"), "'15-ENE-24'");
    session_.nls.dateFormat = "YYYY/MM/DD HH24:MI";
    session_.nls.dateLanguage = "AMERICAN";
    EXPECT_EQ(eval("ORA_TO_CHAR('2024-01-15 10:30:00')"), "'2024/01/15 10:30'");
    EXPECT_EQ(eval("ORA_TO_DATE('2024/01/15 10:30')"), "'2024-01-15 10:30:00'");
    EXPECT_EQ(eval("ORA_STORE_DATE('2024/01/15 10:30')"), "'2024-01-15 10:30:00'");
    session_.user = "SYSTEM";
    EXPECT_EQ(eval("ORA_USER()"), "'SYSTEM'");
    // With ",." the comma becomes the decimal mark and the period the group separator. From then
    // on, '1.5' is no longer a number, and G/D in a format print '.' and ','.
    session_.nls.numericCharacters = ",.";
    EXPECT_EQ(eval("ORA_TO_CHAR(1.5)"), "'1,5'");
    EXPECT_EQ(eval("ORA_CONCAT('x', 1.5)"), "'x1,5'");
    EXPECT_EQ(eval("ORA_TO_NUMBER('1,5')"), "1.5");
    EXPECT_EQ(eval("ORA_TO_NUMBER('1.5')"), "ORA-01722: invalid number");
    EXPECT_EQ(eval("ORA_TO_CHAR(1234.5, '9G999D99')"), "' 1.234,50'");
}

// For NUMBER(p, s), the value is rounded to s places and must then fit p digits. With (5, 2),
// 999.994 becomes 999.99, while 999.995 rounds to 1000.00, which is too large. A scale of -2
// rounds 1250 to 1300. (2, 3) allows only values below 0.1. A missing scale with a precision means
// 0, so 12.5 becomes 13. For VARCHAR2, a third argument of 1 measures characters and 0 measures
// bytes: 'ñññ' is 3 characters but 6 bytes.
TEST_F(OracleFunctions, StoreCoercions) {
    const std::vector<Case> cases = {
        {"ORA_STORE_NUMBER('12.345', 5, 2)", "12.35"},
        {"ORA_STORE_NUMBER(12.345, NULL, NULL)", "12.345"},
        {"ORA_STORE_NUMBER(12.5, 4, NULL)", "13"},
        {"ORA_STORE_NUMBER(99999, 5, NULL)", "99999"},
        {"ORA_STORE_NUMBER(-99999, 5, 0)", "-99999"},
        {"ORA_STORE_NUMBER(123456, 5, 0)",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ORA_STORE_NUMBER(999.995, 5, 2)",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ORA_STORE_NUMBER(999.994, 5, 2)", "999.99"},
        {"ORA_STORE_NUMBER(1250, 5, -2)", "1300"},
        {"ORA_STORE_NUMBER(0.012, 2, 3)", "0.012"},
        {"ORA_STORE_NUMBER(1, 2, 3)",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ORA_STORE_NUMBER('7', 2, 0)", "7"},
        {"ORA_STORE_NUMBER('abc', NULL, NULL)", "ORA-01722: invalid number"},
        {"ORA_STORE_NUMBER('', 5, 0)", "NULL"},
        {"ORA_STORE_NUMBER('2024-01-15 00:00:00', NULL, NULL)",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"ORA_STORE_VARCHAR2('abcdefghijkl', 10, 0, '\"SCOTT\".\"EMP\".\"ENAME\"')",
         "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 12, maximum: 10)"},
        {"ORA_STORE_VARCHAR2('abcdefghij', 10, 0, 'x')", "'abcdefghij'"},
        {"ORA_STORE_VARCHAR2('\xC3\xB1\xC3\xB1\xC3\xB1', 3, 1, 'x')", "'\xC3\xB1\xC3\xB1\xC3\xB1'"},
        {"ORA_STORE_VARCHAR2('\xC3\xB1\xC3\xB1\xC3\xB1', 3, 0, '\"S\".\"T\".\"C\"')",
         "ORA-12899: value too large for column \"S\".\"T\".\"C\" (actual: 6, maximum: 3)"},
        {"ORA_STORE_VARCHAR2(12.5, 10, 0, 'x')", "'12.5'"},
        {"ORA_STORE_VARCHAR2(123456, 3, 0, '\"S\".\"T\".\"C\"')",
         "ORA-12899: value too large for column \"S\".\"T\".\"C\" (actual: 6, maximum: 3)"},
        {"ORA_STORE_VARCHAR2('', 10, 0, 'x')", "NULL"},
        {"ORA_STORE_CHAR('ab', 4, 0, 'x')", "'ab  '"},
        {"ORA_STORE_CHAR('abcde', 4, 0, '\"S\".\"T\".\"C\"')",
         "ORA-12899: value too large for column \"S\".\"T\".\"C\" (actual: 5, maximum: 4)"},
        {"ORA_STORE_DATE('15-ENE-24')", "'2024-01-15 00:00:00'"},
        {"ORA_STORE_DATE('2024-01-15 10:00:00')", "'2024-01-15 10:00:00'"},
        {"ORA_STORE_DATE('2024-01-15 10:00:00.5')", "'2024-01-15 10:00:00'"},
        {"ORA_STORE_DATE('15-XXX-24')", "ORA-01843: not a valid month"},
        {"ORA_STORE_DATE('hola')",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"ORA_STORE_DATE('15-ENE-24 x')",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"ORA_STORE_DATE(5)", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"ORA_STORE_DATE('')", "NULL"},
        {"ORA_STORE_TIMESTAMP('2024-01-15 10:00:00')", "'2024-01-15 10:00:00.000000'"},
        {"ORA_STORE_TIMESTAMP('2024-01-15 10:00:00.123456789', 3)", "'2024-01-15 10:00:00.123000'"},
        {"ORA_STORE_TIMESTAMP('15-ENE-24 10:00:00.5')", "'2024-01-15 10:00:00.500000'"},
        {"ORA_STORE_RAW('0AFF')", "x'0AFF'"},
        {"ORA_STORE_RAW('XYZ')", "ORA-01465: invalid hex number"},
        {"ORA_STORE_RAW('0A0B0C', 2, '\"S\".\"T\".\"R\"')",
         "ORA-12899: value too large for column \"S\".\"T\".\"R\" (actual: 3, maximum: 2)"},
        {"ORA_STORE_CLOB(0.5)", "'.5'"},
    };
    expectAll(cases);
}

// An error raised by a function inside a BEFORE INSERT trigger aborts the INSERT. query() is used
// so that the message comes back without failing an assertion.
TEST_F(OracleFunctions, CoercionErrorsStopAnInsertThroughATrigger) {
    exec("CREATE TABLE t (n, s)");
    exec(
        "CREATE TRIGGER t_check BEFORE INSERT ON t BEGIN "
        "SELECT ORA_STORE_NUMBER(NEW.n, 3, 0), ORA_STORE_VARCHAR2(NEW.s, 2, 0, '\"S\".\"T\".\"S\"'); END");
    exec("CREATE VIEW v AS SELECT ORA_UPPER(s) AS u, ORA_TO_CHAR(n, '000') AS f FROM t");
    exec("INSERT INTO t VALUES (7, 'ab')");
    EXPECT_EQ(query("INSERT INTO t VALUES (1000, 'ab')"),
              "ORA-01438: value larger than specified precision allowed for this column");
    EXPECT_EQ(query("INSERT INTO t VALUES (1, 'abc')"),
              "ORA-12899: value too large for column \"S\".\"T\".\"S\" (actual: 3, maximum: 2)");
    // Only the first row reached the table. TO_CHAR(7, '000') gives ' 007' with a sign blank, so
    // the concatenation is 'AB 007'.
    EXPECT_EQ(column("SELECT u || f FROM v"), std::vector<std::string>{"'AB 007'"});
}

TEST_F(OracleFunctions, Aggregates) {
    exec("CREATE TABLE t (g, x)");
    exec("INSERT INTO t VALUES (1, 1), (1, 2), (1, 3), (1, 4), (2, 5), (2, NULL), (3, NULL)");
    // Group 1 holds 1 through 4, with mean 2.5. The sample variance is 5/3, its root is
    // 1.29099444873581, and the population variance is 5/4.
    EXPECT_EQ(column("SELECT ORA_STDDEV(x) FROM t WHERE g = 1"),
              std::vector<std::string>{"1.29099444873581"});
    EXPECT_EQ(column("SELECT ORA_VARIANCE(x) FROM t WHERE g = 1"),
              std::vector<std::string>{"1.66666666666667"});
    EXPECT_EQ(column("SELECT ORA_VAR_POP(x) FROM t WHERE g = 1"), std::vector<std::string>{"1.25"});
    EXPECT_EQ(column("SELECT ORA_MEDIAN(x) FROM t WHERE g = 1"), std::vector<std::string>{"2.5"});
    EXPECT_EQ(column("SELECT ORA_LISTAGG(x, ',') FROM t WHERE g = 1"), std::vector<std::string>{"'1,2,3,4'"});
    EXPECT_EQ(column("SELECT ORA_LISTAGG(x) FROM t WHERE g = 1"), std::vector<std::string>{"'1234'"});
    // One value: VARIANCE and STDDEV give 0, the _SAMP forms NULL; no value: NULL.
    EXPECT_EQ(column("SELECT ORA_VARIANCE(x), ORA_STDDEV_SAMP(x) FROM t WHERE g = 2"),
              std::vector<std::string>{"0"});
    // column() reads only the first column, so STDDEV_SAMP of the single value 5 is checked in a
    // query of its own. The NULL in group 2 is not counted.
    EXPECT_EQ(column("SELECT ORA_STDDEV_SAMP(x) FROM t WHERE g = 2"), std::vector<std::string>{"NULL"});
    EXPECT_EQ(column("SELECT ORA_MEDIAN(x) FROM t WHERE g = 3"), std::vector<std::string>{"NULL"});
    EXPECT_EQ(column("SELECT ORA_LISTAGG(x, ',') FROM t WHERE g = 3"), std::vector<std::string>{"NULL"});
    // No row matches, so the aggregate sees no value.
    EXPECT_EQ(column("SELECT ORA_STDDEV(g) FROM t WHERE x IS NULL AND g = 9"),
              std::vector<std::string>{"NULL"});
    // The bad argument is reported during stepping, so the message is the only element of the
    // result.
    EXPECT_EQ(column("SELECT ORA_STDDEV('abc') FROM t"),
              std::vector<std::string>{"ORA-01722: invalid number"});
    // Each frame holds the current row and the one before it: {1}, {1,2}, {2,3}, {3,4}. That gives
    // the medians 1, 1.5, 2.5, 3.5 and the population variances 0 then 0.25.
    EXPECT_EQ(column("SELECT ORA_LISTAGG(x, '-') OVER (ORDER BY x ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
                     "FROM t WHERE g = 1 ORDER BY x"),
              (std::vector<std::string>{"'1'", "'1-2'", "'2-3'", "'3-4'"}));
    EXPECT_EQ(column("SELECT ORA_MEDIAN(x) OVER (ORDER BY x ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
                     "FROM t WHERE g = 1 ORDER BY x"),
              (std::vector<std::string>{"1", "1.5", "2.5", "3.5"}));
    EXPECT_EQ(column("SELECT ORA_VAR_POP(x) OVER (ORDER BY x ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
                     "FROM t WHERE g = 1 ORDER BY x"),
              (std::vector<std::string>{"0", "0.25", "0.25", "0.25"}));
}

TEST_F(OracleFunctions, RowidTextFindsTheRowAgain) {
    // A rowid is 18 characters long, and object 73196 fills the first six of them.
    EXPECT_EQ(eval("length(ORA_ROWID(73196, 151))"), "18");
    EXPECT_EQ(eval("substr(ORA_ROWID(73196, 151), 1, 6)"), "'AAAR3s'");
    // The values cover a small row number, 4095 and 4096 on either side of a power of two, 2^40,
    // and the largest 64-bit integer. All of them must decode back to both parts, through SQL and
    // through encodeRowid/decodeRowid.
    const long long rowids[] = {1, 151, 4095, 4096, 1LL << 40, 9223372036854775807LL};
    for (long long rowid : rowids) {
        const std::string n = std::to_string(rowid);
        EXPECT_EQ(eval("ORA_ROWID_ROW(ORA_ROWID(73196, " + n + "))"), n);
        EXPECT_EQ(eval("ORA_ROWID_OBJECT(ORA_ROWID(73196, " + n + "))"), "73196");
        const auto decoded = orv::localdb::decodeRowid(orv::localdb::encodeRowid(12, rowid));
        EXPECT_EQ(decoded.rowid, rowid);
        EXPECT_EQ(decoded.objectId, 12);
    }
    // Each of these must be rejected as ORA-01410: a string of the wrong length, an 18-character
    // string containing '!', and a number instead of text.
    EXPECT_EQ(eval("ORA_ROWID_ROW('bad')"), "ORA-01410: invalid ROWID");
    EXPECT_EQ(eval("ORA_ROWID_ROW('AAAR3sAAEAAAACX!AA')"), "ORA-01410: invalid ROWID");
    EXPECT_EQ(eval("ORA_ROWID_ROW(12)"), "ORA-01410: invalid ROWID");
    EXPECT_EQ(eval("ORA_CHARTOROWID('AAAR3sAAEAAAACXAAA')"), "'AAAR3sAAEAAAACXAAA'");

    exec("CREATE TABLE t (x)");
    exec("INSERT INTO t VALUES ('a'), ('b'), ('c')");
    // The inner query builds a rowid from the SQLite rowid of 'b'. ORA_ROWID_ROW must return that
    // same rowid, so exactly row 'b' comes back.
    EXPECT_EQ(
        column(
            "SELECT x FROM t WHERE rowid = ORA_ROWID_ROW((SELECT ORA_ROWID(5, rowid) FROM t WHERE x = 'b'))"),
        std::vector<std::string>{"'b'"});
}

TEST(OracleFunctionsWithoutSession, UseDefaultSettings) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // With a null session, the defaults apply: the date format prints '15-ENE-24', and USER is
    // NULL.
    orv::localdb::registerOracleFunctions(db, nullptr);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT ORA_TO_CHAR('2024-01-15 00:00:00'), ORA_USER()", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "15-ENE-24");
    EXPECT_EQ(sqlite3_column_type(stmt, 1), SQLITE_NULL);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(OracleFunctions, WrongArgumentCountsAreOracleErrors) {
    // Calls with the wrong number of arguments report Oracle codes. Four arguments are too many
    // for TO_CHAR, and DECODE needs at least three.
    EXPECT_EQ(eval("ORA_TO_CHAR(1, '9', 'NLS_DATE_LANGUAGE=SPANISH', 4)"),
              "ORA-00939: too many arguments for function");
    EXPECT_EQ(eval("ORA_DECODE(1, 2)"), "ORA-00938: not enough arguments for function");
}

}  // namespace
