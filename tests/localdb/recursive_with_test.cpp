// Common tables that read themselves, with Oracle's rows and errors.

#include <string>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

// Each case becomes one test, and the generator below turns `name` into its test name, so every
// name must be unique and made only of letters, digits and underscores.
struct RecursiveCase {
    const char* name;
    const char* sql;
    // Expected text in the form `outcome` produces: rows joined by `joinedRows`, with NULL written
    // as "<null>", or an error code padded to five digits.
    const char* rows;  // "a,b;c,d"; an error as "ORA-nnnnn"
};

// ANA leads BEA and CRIS; BEA leads DANI, who leads EVA.
class RecursiveWithTest : public ScottDatabaseTest, public ::testing::WithParamInterface<RecursiveCase> {
  protected:
    // The base `SetUp` must run first because it creates the `scott` session that `runAll` uses;
    // `org` then belongs to SCOTT and is rebuilt for every case.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        runAll({"create table org (id number, boss number, name varchar2(10))",
                "insert into org values (1, null, 'ANA')", "insert into org values (2, 1, 'BEA')",
                "insert into org values (3, 1, 'CRIS')", "insert into org values (4, 2, 'DANI')",
                "insert into org values (5, 4, 'EVA')"});
    }

    // Gives either the error the statement raises or its rows, so one string can hold both kinds
    // of expectation. Code 32039 becomes "ORA-32039", and a shorter code such as 905 is padded to
    // "ORA-00905".
    std::string outcome(const std::string& sql) {
        oracle::OracleError error = errorOf(sql);
        if (error.code() != 0) {
            std::string code = std::to_string(error.code());
            return "ORA-" + std::string(5 - code.size(), '0') + code;
        }
        // When no error is raised the statement runs a second time to fetch its rows, so every
        // case must be a query that changes nothing.
        return joinedRows(sql);
    }
};

// Streaming the SQL names the failing statement in the failure message, beside the test name taken
// from the case.
TEST_P(RecursiveWithTest, GivesOracleRowsOrError) {
    EXPECT_EQ(outcome(GetParam().sql), GetParam().rows) << GetParam().sql;
}

// In TreeLevels, ANA is level 1, BEA and CRIS reach 2 through boss 1, DANI reaches 3 and EVA 4,
// which gives the expected rows. The cases at the end pair each broken rule named by the case with
// the code Oracle raises for it.
const RecursiveCase recursiveCases[] = {
    {"Counter",
     "with n (x) as (select 1 from dual union all select x + 1 from n where x < 5) select x from n order by "
     "x",
     "1;2;3;4;5"},
    {"TreeLevels",
     "with t (id, name, lvl) as (select id, name, 1 from org where boss is null "
     "union all select o.id, o.name, t.lvl + 1 from org o join t on o.boss = t.id) "
     "select name, lvl from t order by lvl, name",
     "ANA,1;BEA,2;CRIS,2;DANI,3;EVA,4"},
    {"PathBuiltDownTheTree",
     "with t (id, path) as (select id, name from org where id = 1 "
     "union all select o.id, t.path || '/' || o.name from t, org o where o.boss = t.id) "
     "select path from t where id = 5",
     "ANA/BEA/DANI/EVA"},
    {"StarGivesTheNamedColumns",
     "with t (n, sq) as (select 1, 1 from dual union all select n + 1, (n + 1) * (n + 1) from t where n < 3) "
     "select * from t order by n",
     "1,1;2,4;3,9"},
    {"ReadsAnEarlierCommonTable",
     "with roots as (select id from org where boss is null), "
     "t (id) as (select id from roots union all select o.id from org o join t on o.boss = t.id) "
     "select count(*) from t",
     "5"},
    {"SeveralInitializationBranches",
     "with t (id) as (select 2 from dual union all select 3 from dual "
     "union all select o.id from org o, t where o.boss = t.id) select id from t order by id",
     "2;3;4;5"},
    {"InASubquery",
     "select name from org where id in (with t (id) as (select 4 from dual union all "
     "select o.id from org o join t on o.boss = t.id) select id from t) order by name",
     "DANI;EVA"},
    {"NoColumnList",
     "with t as (select 1 x from dual union all select x + 1 from t where x < 3) select * from t",
     "ORA-32039"},
    {"Union", "with t (x) as (select 1 from dual union select x + 1 from t where x < 3) select * from t",
     "ORA-32040"},
    {"NoUnion", "with t (x) as (select x + 1 from t) select * from t", "ORA-32040"},
    {"NoInitializationBranch",
     "with t (x) as (select x + 1 from t where x < 3 union all select 1 from dual) select * from t",
     "ORA-32043"},
    {"TwoRecursiveBranches",
     "with t (x) as (select 1 from dual union all select x + 1 from t where x < 3 "
     "union all select x + 2 from t where x < 3) select * from t",
     "ORA-32041"},
    {"ColumnCount",
     "with t (x, y) as (select 1 from dual union all select x + 1 from t where x < 3) select * from t",
     "ORA-32038"},
    {"ColumnCountWithoutRecursion", "with t (x, y) as (select 1 from dual) select * from t", "ORA-32038"},
};

// Test names come out as RecursiveWith/RecursiveWithTest.GivesOracleRowsOrError/Counter and so on.
INSTANTIATE_TEST_SUITE_P(RecursiveWith, RecursiveWithTest, ::testing::ValuesIn(recursiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv::localdb
