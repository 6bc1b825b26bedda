// NUMBER ends below 1E126 and PLS_INTEGER holds 32 bits: beyond them Oracle
// raises ORA-01426 (numeric overflow) instead of giving Inf or wrapping, and
// a FOR loop's index, a PLS_INTEGER, never wraps at its bounds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scott_database_test.h"

namespace orv::localdb {

namespace {

// One overflow case, named in test output through PrintTo.
struct LimitCase {
    const char* name;
    const char* sql;       // a query, or a block that leaves its answer in R
    const char* expected;  // the first value, or "ORA-nnnnn"
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class NumericLimits : public ScottDatabaseTest, public ::testing::WithParamInterface<LimitCase> {};

// Each case gets an empty R. A statement starting with "select" is read directly; anything else
// runs as a block and its value is read from R.
TEST_P(NumericLimits, OverflowRaisesOra01426) {
    runAll({"CREATE TABLE R (X NUMBER)"});
    const std::string sql = GetParam().sql;
    std::string got;
    try {
        if (sql.rfind("select", 0) == 0) {
            got = scalar(sql);
        } else {
            run(sql);
            got = scalar("select x from r");
        }
    } catch (const oracle::OracleError& e) {
        got = e.message().substr(0, 9);
    }
    // An OracleError is compared by its first 9 characters, the "ORA-nnnnn" code.
    EXPECT_EQ(got, GetParam().expected);
}

// Worked edges: 9.99e125 is still below 1E126 and divides to 9.99. -2147483648 is the lowest
// PLS_INTEGER, so reaching it is allowed. INTEGER is not held to 32 bits. Summing -2147483648 and
// -2147483647 gives -4294967295. The reverse loop at 2147483647 runs twice without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Engine, NumericLimits,
    ::testing::Values(
        LimitCase{"HugeLiteral", "select 1e999999999 from dual", "ORA-01426"},
        LimitCase{"NegativeHugeLiteral", "select -1e126 from dual", "ORA-01426"},
        LimitCase{"LargestLiteral", "select 9.99e125 / 1e125 from dual", "9.99"},
        LimitCase{"ProductBeyondNumber", "select 1e125 * 10 from dual", "ORA-01426"},
        LimitCase{"PowerBeyondNumber", "select power(10, 130) from dual", "ORA-01426"},
        LimitCase{"ConversionBeyondNumber", "select to_number('1e200') from dual", "ORA-01426"},
        LimitCase{"PlsIntegerAddition",
                  "declare x pls_integer := 2147483647; begin x := x + 1; insert into r values (x); end;",
                  "ORA-01426"},
        LimitCase{"PlsIntegerBelowItsRange",
                  "declare x binary_integer; begin x := -2147483649; insert into r values (x); end;",
                  "ORA-01426"},
        LimitCase{"PlsIntegerAtItsEdge",
                  "declare x pls_integer := -2147483647; begin x := x - 1; insert into r values (x); end;",
                  "-2147483648"},
        LimitCase{"IntegerIsNoPlsInteger",
                  "declare x integer := 2147483647; begin x := x + 1; insert into r values (x); end;",
                  "2147483648"},
        LimitCase{
            "LoopBoundsBeyondPlsInteger",
            "begin for i in reverse 9223372036854775806 .. 9223372036854775807 loop null; end loop; end;",
            "ORA-01426"},
        LimitCase{"LoopUpperBoundBeyondPlsInteger", "begin for i in 1 .. 1e10 loop null; end loop; end;",
                  "ORA-01426"},
        LimitCase{"ReverseLoopAtTheTopEdge",
                  "declare n number := 0; begin for i in reverse 2147483646 .. 2147483647 loop n := n + 1; "
                  "end loop; insert into r values (n); end;",
                  "2"},
        LimitCase{
            "LoopAtTheBottomEdge",
            "declare n number := 0; begin for i in -2147483648 .. -2147483647 loop n := n + i; end loop; "
            "insert into r values (n); end;",
            "-4294967295"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace orv::localdb
