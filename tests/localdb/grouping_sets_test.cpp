// ROLLUP, CUBE, GROUPING SETS, GROUPING() and GROUPING_ID() through the
// engine, and the engine's own aggregates in grouped queries, with Oracle's
// rows and errors.

#include <string>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

// Each case is one query and the exact rows it must return. The name becomes the test instance's
// name.
struct GroupingCase {
    const char* name;
    const char* sql;
    const char* rows;  // "a,b;c,d", NULL as <null>
};

class GroupingSetsTest : public ScottDatabaseTest {
  protected:
    // The base SetUp runs first, and then the sales table is added for every test in this fixture.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // Region N holds A 10 and B 20, which totals 30. Region S holds A 5 and A 1, which totals
        // 6. Product A totals 16 and the grand total is 36. For example, S has a median of 3 (the
        // midpoint of 1 and 5), and the median of all four rows is 7.5 (the midpoint of 5 and 10).
        runAll({"create table sales (region varchar2(5), product varchar2(5), amount number)",
                "insert into sales values ('N', 'A', 10)", "insert into sales values ('N', 'B', 20)",
                "insert into sales values ('S', 'A', 5)", "insert into sales values ('S', 'A', 1)"});
    }
};

// GoogleTest builds a new fixture for each case, so each query sees only the four sales rows.
class GroupingRowsTest : public GroupingSetsTest, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(GroupingRowsTest, GivesOracleRows) {
    // The query text is printed with a failure to show which case broke.
    EXPECT_EQ(joinedRows(GetParam().sql), GetParam().rows) << GetParam().sql;
}

// In GROUPING_ID(region, product), region is bit 2 and product is bit 1. So (N, null) gives 1,
// (null, A) gives 2, and the grand total gives 3. A group whose value really is NULL has GROUPING
// 0, while the rolled-up total has 1. Naming a set twice returns its rows twice.
const GroupingCase groupingCases[] = {
    {"RollupAddsSubtotalsAndTotal",
     "select region, product, sum(amount) from sales group by rollup (region, product) order by region, "
     "product",
     "N,A,10;N,B,20;N,<null>,30;S,A,6;S,<null>,6;<null>,<null>,36"},
    {"CubeWithGroupingId",
     "select region, product, sum(amount), grouping_id(region, product) g from sales "
     "group by cube (region, product) order by g, region, product",
     "N,A,10,0;N,B,20,0;S,A,6,0;N,<null>,30,1;S,<null>,6,1;<null>,A,16,2;<null>,B,20,2;<null>,<null>,36,3"},
    {"PlainColumnTimesGroupingSets",
     "select region, product, count(*) from sales group by region, grouping sets (product, ()) "
     "order by region, product",
     "N,A,1;N,B,1;N,<null>,2;S,A,2;S,<null>,2"},
    {"CompositeColumnRollsUpTogether",
     "select region, product, sum(amount) from sales group by rollup ((region, product)) "
     "order by region, product",
     "N,A,10;N,B,20;S,A,6;<null>,<null>,36"},
    {"NestedRollupInGroupingSets",
     "select region, product, sum(amount) from sales group by grouping sets (rollup (region), product) "
     "order by region, product",
     "N,<null>,30;S,<null>,6;<null>,A,16;<null>,B,20;<null>,<null>,36"},
    {"HavingAppliesPerSet",
     "select region, sum(amount) from sales group by rollup (region) having sum(amount) > 10 order by region",
     "N,30;<null>,36"},
    {"OrderByGrouping",
     "select region, sum(amount) from sales group by rollup (region) order by grouping(region) desc, region",
     "<null>,36;N,30;S,6"},
    {"ExpressionOfARolledUpColumnIsNull",
     "select region || '*', sum(amount) from sales group by rollup (region) order by 1", "*,36;N*,30;S*,6"},
    {"GroupingTellsTheTotalFromANullValue",
     "select r, grouping(r), sum(x) from (select null r, 1 x from dual union all select 'N', 2 from dual) "
     "group by rollup (r) order by 2, 1",
     "N,0,2;<null>,0,1;<null>,1,3"},
    {"RepeatedSetRepeatsItsRows",
     "select region, sum(amount) from sales group by grouping sets (region, region) order by region",
     "N,30;N,30;S,6;S,6"},
    {"WhereFiltersBeforeGrouping",
     "select sum(amount) from sales where product = 'A' group by rollup (region) order by 1", "6;10;16"},
    {"GroupingIsZeroInAPlainGroupBy",
     "select region, grouping(region) from sales group by region order by region", "N,0;S,0"},
    {"EngineAggregatesPerGroup",
     "select region, median(amount), stddev_pop(amount), var_pop(amount), listagg(product, '/') "
     "from sales group by region order by region",
     "N,15,5,25,A/B;S,3,2,4,A/A"},
    {"EngineAggregateOverAllRows", "select median(amount), var_samp(amount) from sales where region = 'N'",
     "15,50"},
    {"EngineAggregateUnderRollup",
     "select region, median(amount) from sales group by rollup (region) order by region",
     "N,15;S,3;<null>,7.5"},
    {"RollupWordsStayUsableAsNames",
     "select cube from (select region cube from sales) group by cube order by cube", "N;S"},
};

// The lambda names each instance after its case, for example
// Grouping/GroupingRowsTest.GivesOracleRows/CubeWithGroupingId.
INSTANTIATE_TEST_SUITE_P(Grouping, GroupingRowsTest, ::testing::ValuesIn(groupingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case is a statement and the ORA error number it must raise.
struct GroupingErrorCase {
    const char* sql;
    int code;
};

class GroupingErrorTest : public GroupingSetsTest, public ::testing::WithParamInterface<GroupingErrorCase> {};

TEST_P(GroupingErrorTest, RaisesOracleError) {
    // errorOf returns the raised error, and only its code is compared here.
    EXPECT_EQ(errorOf(GetParam().sql).code(), GetParam().code) << GetParam().sql;
}

// These are Oracle's standard numbers. 979 means not a GROUP BY expression, 937 means not a
// single-group group function, 934 means a group function is not allowed here, and 909 means an
// invalid number of arguments.
const GroupingErrorCase groupingErrorCases[] = {
    {"select region, product, sum(amount) from sales group by rollup (region)", 979},
    {"select grouping(product) from sales group by rollup (region)", 979},
    {"select grouping(region) from sales", 937},
    {"select region, median(amount) from sales", 937},
    {"select region, listagg(product) from sales group by product", 979},
    {"select region from sales where grouping(region) = 0 group by rollup (region)", 934},
    {"select grouping(region, product) from sales group by cube (region, product)", 909},
};

// No name generator is given, so these instances are named by their index.
INSTANTIATE_TEST_SUITE_P(Grouping, GroupingErrorTest, ::testing::ValuesIn(groupingErrorCases));

}  // namespace
}  // namespace orv::localdb
