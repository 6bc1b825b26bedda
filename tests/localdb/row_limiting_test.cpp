// OFFSET and FETCH FIRST through the engine, with Oracle's rows and errors.

#include <string>
#include <vector>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

// One row-limiting query together with the text `joined` should produce for it.
struct LimitCase {
    const char* name;
    const char* sql;
    // Fields are separated by commas and rows by semicolons, built from the raw stored values; an
    // empty string means no rows.
    const char* rows;  // "a,b;c,d"
};

// Seven people; pays with ties (2000, 1500) and a null.
class RowLimitingTest : public ScottDatabaseTest, public ::testing::WithParamInterface<LimitCase> {
  protected:
    // Pays are 3000, 2000 twice, 1500 twice, 1000 and null, so FETCH ... WITH TIES and NULLS
    // FIRST/LAST have ties and a null to act on. GIL has a null department as well.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        runAll(
            {"create table staff (id number, name varchar2(10), dept number, pay number)",
             "insert into staff values (1, 'ANA', 10, 3000)", "insert into staff values (2, 'BEA', 10, 2000)",
             "insert into staff values (3, 'CRIS', 20, 2000)",
             "insert into staff values (4, 'DANI', 20, 1500)",
             "insert into staff values (5, 'EVA', 30, 1500)", "insert into staff values (6, 'FER', 30, 1000)",
             "insert into staff values (7, 'GIL', null, null)"});
    }

    // Runs the statement on the SCOTT session with the given binds, which `joinedRows` cannot do.
    // It reads `raw` for each field without checking `isNull`, unlike the base helper.
    std::string joined(const std::string& sql, std::vector<oracle::BindVariable> binds = {}) {
        auto result = scott->execute(sql, binds);
        std::string out;
        // Checking `result.rows` in the loop condition makes a statement that returns no row set
        // give "", the same as a query that returns no rows.
        for (std::size_t r = 0; result.rows && r < result.rows->rowCount(); ++r) {
            if (r) out += ";";
            for (int c = 0; c < result.rows->fieldCount(); ++c)
                out += (c ? "," : "") + std::string(result.rows->raw(r, c));
        }
        return out;
    }
};

// Failure output repeats the SQL so the broken case can be seen.
TEST_P(RowLimitingTest, GivesOracleRows) {
    EXPECT_EQ(joined(GetParam().sql), GetParam().rows) << GetParam().sql;
}

// Rows that tie are compared in a sorted outer query: Oracle returns them in no set order.
const LimitCase limitCases[] = {
    {"FirstRows", "select name from staff order by pay desc nulls last, id fetch first 3 rows only",
     "ANA;BEA;CRIS"},
    {"WithTiesTakesThePeersOfTheLastRow",
     "select name from (select name from staff order by pay desc nulls last fetch first 2 rows with ties) "
     "order by name",
     "ANA;BEA;CRIS"},
    {"WithTiesWithoutOrderIsOnly", "select count(*) from (select * from staff fetch first 2 rows with ties)",
     "2"},
    {"OffsetAlone", "select name from staff order by id offset 5 rows", "FER;GIL"},
    {"OffsetThenNext", "select name from staff order by id offset 2 rows fetch next 2 rows only",
     "CRIS;DANI"},
    {"OffsetPastTheEnd", "select name from staff order by id offset 9 rows", ""},
    {"PercentRoundsUp", "select name from staff order by id fetch first 30 percent rows only",
     "ANA;BEA;CRIS"},
    {"PercentCountsAllRowsAfterTheOffset",
     "select name from staff order by id offset 5 rows fetch first 50 percent rows only", "FER;GIL"},
    {"PercentWithTies",
     "select name from (select name from staff order by pay desc nulls last fetch first 20 percent rows with "
     "ties) order by name",
     "ANA;BEA;CRIS"},
    {"NoCountIsOneRow", "select name from staff order by id desc fetch first row only", "GIL"},
    {"FractionIsTruncated", "select name from staff order by id fetch first 2.9 rows only", "ANA;BEA"},
    {"NegativeCountIsZero", "select name from staff order by id fetch first -1 rows only", ""},
    {"NegativeOffsetIsZero", "select name from staff order by id offset -3 rows fetch next 1 row only",
     "ANA"},
    {"NullOffsetGivesNoRows", "select name from staff order by id offset null rows", ""},
    {"NullCountGivesNoRows", "select name from staff order by id fetch first null rows only", ""},
    {"ExpressionCount", "select name from staff order by id fetch first 1 + 1 rows only", "ANA;BEA"},
    {"OrderByAlias", "select name n from staff order by n desc fetch first 1 row only", "GIL"},
    {"OrderByUnselectedColumn", "select name from staff order by pay nulls first, id fetch first 2 rows only",
     "GIL;FER"},
    {"Grouped",
     "select dept, count(*) from staff group by dept order by sum(pay) desc nulls last fetch first 1 row "
     "only",
     "10,2"},
    {"Distinct",
     "select distinct pay from staff order by pay desc nulls last offset 1 row fetch first 2 rows only",
     "2000;1500"},
    {"SetOperator",
     "select name from staff where dept = 10 union all select name from staff where dept = 30 "
     "order by 1 desc fetch first 2 rows only",
     "FER;EVA"},
    {"InFromSubquery", "select count(*) from (select * from staff order by id fetch first 4 rows only)", "4"},
    {"InInSubquery",
     "select name from staff where id in (select id from staff order by pay, id fetch first 2 rows only) "
     "order by name",
     "DANI;FER"},
    {"CorrelatedSubquery",
     "select name from staff s where pay = (select pay from staff t where t.dept = s.dept "
     "order by pay desc fetch first 1 row only) order by name",
     "ANA;CRIS;EVA"},
    {"InWithClause",
     "with firsts as (select * from staff order by id fetch first 2 rows only) select name from firsts "
     "order by name",
     "ANA;BEA"},
    {"OffsetIsStillAnAlias", "select offset.name from staff offset where offset.id = 1", "ANA"},
};

// The name generator gives each case its `name`, for example
// RowLimiting/RowLimitingTest.GivesOracleRows/FirstRows.
INSTANTIATE_TEST_SUITE_P(RowLimiting, RowLimitingTest, ::testing::ValuesIn(limitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A subclass with no parameters, so TEST_F cases reuse the staff rows and `joined`; they never
// call `GetParam`.
class RowLimitingFixture : public RowLimitingTest {};

// Bind names are given in upper case and without the colon. Here skip=1 and n=2 pass over id 1 and
// take ids 2 and 3, which gives "BEA;CRIS".
TEST_F(RowLimitingFixture, BoundsTakeBindVariables) {
    using oracle::BindVariable;
    EXPECT_EQ(joined("select name from staff order by id offset :skip rows fetch next :n rows only",
                     {{"SKIP", BindVariable::Type::Integer, "1"}, {"N", BindVariable::Type::Integer, "2"}}),
              "BEA;CRIS");
    // A null bind for the count gives no rows, the same result as the literal null count case.
    EXPECT_EQ(joined("select name from staff order by id fetch first :n rows only",
                     {{"N", BindVariable::Type::String, std::nullopt}}),
              "");
}

// Checks that the limit is applied before the insert: ORDER BY id DESC with FETCH FIRST 2 keeps
// ids 7 and 6, which are then read back in ascending order.
TEST_F(RowLimitingFixture, InsertSelectStoresTheLimitedRows) {
    // `runAll` asserts that each statement succeeds, so a failed insert stops the test before the
    // comparison.
    runAll({"create table firsts (id number, name varchar2(10))",
            "insert into firsts select id, name from staff order by id desc fetch first 2 rows only"});
    EXPECT_EQ(joined("select id, name from firsts order by id"), "6,FER;7,GIL");
}

// `code` is the bare number that `OracleError::code()` returns, with no "ORA-" prefix.
struct LimitErrorCase {
    const char* sql;
    int code;
};

// Derives from the base fixture rather than `RowLimitingTest`, so the staff table and its seven
// rows are not set up here.
class RowLimitingErrorTest : public ScottDatabaseTest,
                             public ::testing::WithParamInterface<LimitErrorCase> {};

TEST_P(RowLimitingErrorTest, RaisesOracleError) {
    // Each case creates a two-column staff table with no rows. Every statement is expected to fail
    // while it is checked, so data is not needed, and `order by 2` points past the single selected
    // column.
    run("create table staff (id number, name varchar2(10))");
    // A statement that succeeds unexpectedly reports code 0, so the comparison still fails and the
    // SQL is shown.
    EXPECT_EQ(errorOf(GetParam().sql).code(), GetParam().code) << GetParam().sql;
}

const LimitErrorCase limitErrorCases[] = {
    {"select name from staff fetch first 2 rows", 905},
    {"select name from staff fetch next 2 only", 905},
    {"select name from staff fetch first 2 rows with", 905},
    {"select name from staff order by id offset 2", 905},
    {"select name from staff fetch first 1 row only union select name from staff", 933},
    {"select name from staff order by id fetch first 1 row only order by name", 933},
    {"select name from staff fetch first id rows only", 904},
    {"select name from staff order by 2 fetch first 1 row only", 1785},
};

// Without a name generator, gtest numbers these cases 0 to 7 in the order they appear in the
// array.
INSTANTIATE_TEST_SUITE_P(RowLimiting, RowLimitingErrorTest, ::testing::ValuesIn(limitErrorCases));

}  // namespace
}  // namespace orv::localdb
