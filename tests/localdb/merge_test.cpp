// MERGE and INSERT ALL / INSERT FIRST through the engine: the rows they
// leave, the count Oracle reports, and Oracle's errors.

#include <string>
#include <vector>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

// STAFF holds three people; CHANGES updates two of them (BEA up, CRIS down)
// and brings two more.
class MergeFixture : public ScottDatabaseTest {
  protected:
    // Runs the base fixture's SetUp before building the tables. STAFF has a primary key on id,
    // while CHANGES has none and so may hold repeated ids. CHANGES matches STAFF on ids 2 and 3
    // and leaves ids 4 and 5 unmatched. LOW and HIGH start empty and receive the multi-table
    // inserts.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        runAll({"create table staff (id number primary key, name varchar2(10), sal number, dept number)",
                "insert into staff values (1, 'ANA', 1000, 10)",
                "insert into staff values (2, 'BEA', 2000, 10)",
                "insert into staff values (3, 'CRIS', 3000, 20)",
                "create table changes (id number, name varchar2(10), sal number, dept number)",
                "insert into changes values (2, 'BEA', 2500, 10)",
                "insert into changes values (3, 'CRIS', 500, 20)",
                "insert into changes values (4, 'DANI', 1500, 30)",
                "insert into changes values (5, 'EVA', 800, 30)", "create table low (id number, sal number)",
                "create table high (id number, sal number)"});
    }

    // Rows as "a,b;c,d", NULL as "~".
    std::string joined(const std::string& sql) {
        // Rows are separated by ";" and columns by ",". A cell that rows() reports as "<null>" is
        // written as "~". A query that returns no rows gives an empty string.
        std::string out;
        for (const auto& row : rows(sql)) {
            if (!out.empty()) out += ";";
            for (std::size_t c = 0; c < row.size(); ++c)
                out += (c ? "," : "") + (row[c] == "<null>" ? std::string("~") : row[c]);
        }
        return out;
    }
};

// One parameterised write: the statement, the count it must report in rowsProcessed, and a query
// whose joined() text must equal rows afterwards. The name becomes the gtest case suffix.
struct WriteCase {
    const char* name;
    const char* sql;
    long long count;
    const char* query;  // what to read afterwards
    const char* rows;
};

class MergeTest : public MergeFixture, public ::testing::WithParamInterface<WriteCase> {};

// Compares the reported count first, then the table contents. Each failure message carries the
// statement so the failing case can be found.
TEST_P(MergeTest, LeavesOracleRows) {
    const WriteCase& c = GetParam();
    oracle::StatementResult result = run(c.sql);
    EXPECT_EQ(result.rowsProcessed, c.count) << c.sql;
    EXPECT_EQ(joined(c.query), c.rows) << c.sql;
}

// Ordering by id makes the joined text deterministic for every case that reads STAFF.
const char* const kStaff = "select id, name, sal, dept from staff order by id";

// Worked counts: UpdateAndInsert updates ids 2 and 3 and inserts 4 and 5, giving 4. In UpdateWhere
// only BEA qualifies, since 2500 > 2000 but 500 < 3000. DeleteWhere updates CRIS to 500, then
// deletes it by that new value, yet still counts 2. EVA is inserted at 800 and survives, because
// DELETE WHERE applies only to updated rows. In the last case UNION ALL doubles CHANGES to 8 rows,
// and none of them finds a match in the empty LOW, so all 8 are inserted.
const WriteCase mergeCases[] = {
    {"UpdateAndInsert",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal "
     "when not matched then insert (id, name, sal, dept) values (c.id, c.name, c.sal, c.dept)",
     4, kStaff, "1,ANA,1000,10;2,BEA,2500,10;3,CRIS,500,20;4,DANI,1500,30;5,EVA,800,30"},
    {"UpdateWhere",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal "
     "where c.sal > t.sal",
     1, kStaff, "1,ANA,1000,10;2,BEA,2500,10;3,CRIS,3000,20"},
    {"UpdateReadsTheTarget",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set sal = t.sal + c.sal",
     2, kStaff, "1,ANA,1000,10;2,BEA,4500,10;3,CRIS,3500,20"},
    {"InsertWhere",
     "merge into staff t using changes c on (t.id = c.id) "
     "when not matched then insert values (c.id, c.name, c.sal, c.dept) where c.sal > 1000",
     1, kStaff, "1,ANA,1000,10;2,BEA,2000,10;3,CRIS,3000,20;4,DANI,1500,30"},
    {"DeleteWhereReadsTheUpdatedValues",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal "
     "delete where t.sal < 1000",
     2, kStaff, "1,ANA,1000,10;2,BEA,2500,10"},
    {"DeleteWhereLeavesInsertedRows",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal "
     "delete where t.sal < 1000 when not matched then insert values (c.id, c.name, c.sal, c.dept)",
     4, kStaff, "1,ANA,1000,10;2,BEA,2500,10;4,DANI,1500,30;5,EVA,800,30"},
    {"DeleteWhereOnlyWhereTheUpdateWent",
     "merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal "
     "where c.dept = 10 delete where t.dept = 20",
     1, kStaff, "1,ANA,1000,10;2,BEA,2500,10;3,CRIS,3000,20"},
    {"SubquerySource",
     "merge into staff t using (select id, sal * 2 sal from changes where dept = 30) c on (t.id = c.id) "
     "when not matched then insert (id, sal) values (c.id, c.sal)",
     2, "select id, sal from staff where id > 3 order by id", "4,3000;5,1600"},
    {"TablesWithoutAliases",
     "merge into staff using changes on (staff.id = changes.id) "
     "when matched then update set name = lower(changes.name)",
     2, "select name from staff order by id", "ANA;bea;cris"},
    {"SourceRowsMatchTheTargetAsItWasBefore",
     "merge into low l using (select id, sal from changes union all select id, sal from changes) c "
     "on (l.id = c.id) when not matched then insert values (c.id, c.sal)",
     8, "select count(*), count(distinct id) from low", "8,4"},
};

// Uses each case's name as the test name.
INSTANTIATE_TEST_SUITE_P(Merge, MergeTest, ::testing::ValuesIn(mergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 'L' or 'H' tag shows which table a row came from. Ordering by the tag descending puts LOW
// before HIGH, then by id.
const char* const kLowHigh =
    "select 'L', id, sal from low union all select 'H', id, sal from high order by 1 desc, 2";

// Worked counts: Unconditional puts 4 rows into each table for 8, and HIGH gets no sal, so
// count(sal) is 4. ConditionalAll sends 500 and 800 to LOW and 500, 1500 and 800 to HIGH, for 5.
// First stops at the first true WHEN, and 2500 matches neither, for 3. Else sends 2500 to HIGH. In
// NullConditionIsNotTrue, id 2 gets a NULL dept, so dept = 30 is not true and the row falls to
// ELSE.
const WriteCase multiInsertCases[] = {
    {"Unconditional",
     "insert all into low values (id, sal) into high (id) values (id) select id, sal from changes", 8,
     "select count(*), count(sal) from (select sal from low union all select sal from high)", "8,4"},
    {"WithoutValues", "insert all into low into high select id, sal from changes where id = 4", 2, kLowHigh,
     "L,4,1500;H,4,1500"},
    {"ConditionalAll",
     "insert all when sal < 1000 then into low values (id, sal) when sal < 2000 then into high values (id, "
     "sal) "
     "select id, sal from changes",
     5, kLowHigh, "L,3,500;L,5,800;H,3,500;H,4,1500;H,5,800"},
    {"First",
     "insert first when sal < 1000 then into low values (id, sal) when sal < 2000 then into high values (id, "
     "sal) "
     "select id, sal from changes",
     3, kLowHigh, "L,3,500;L,5,800;H,4,1500"},
    {"Else",
     "insert first when sal < 1000 then into low values (id, sal) else into high values (id, sal) "
     "select id, sal from changes",
     4, kLowHigh, "L,3,500;L,5,800;H,2,2500;H,4,1500"},
    {"NullConditionIsNotTrue",
     "insert all when dept = 30 then into low values (id, sal) else into high values (id, sal) "
     "select id, sal, case when id > 2 then dept end dept from changes",
     4, kLowHigh, "L,4,1500;L,5,800;H,2,2500;H,3,500"},
};

INSTANTIATE_TEST_SUITE_P(MultiInsert, MergeTest, ::testing::ValuesIn(multiInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One statement that must fail, with the Oracle error number it must raise.
struct WriteErrorCase {
    const char* sql;
    int code;
    const char* message;  // empty: not checked
};

class MergeErrorTest : public MergeFixture, public ::testing::WithParamInterface<WriteErrorCase> {};

// Besides the error, checks that STAFF still holds its original rows and LOW is empty. A failing
// statement must leave none of its changes behind.
TEST_P(MergeErrorTest, RaisesOracleErrorAndChangesNothing) {
    const WriteErrorCase& c = GetParam();
    oracle::OracleError error = errorOf(c.sql);
    EXPECT_EQ(error.code(), c.code) << c.sql << "\n" << error.message();
    if (*c.message) {
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(joined(kStaff), "1,ANA,1000,10;2,BEA,2000,10;3,CRIS,3000,20");
    EXPECT_EQ(joined("select count(*) from low"), "0");
}

// Cases, in order: id 2 appears twice in the source, so one target row is matched twice (30926).
// The ON column is updated (38104). With c.id + 1, c.id 3 is unmatched and inserts id 3 again,
// breaking the primary key (1). ON lacks parentheses (906). There is no WHEN clause (905). The
// source table is unknown (942). The column is unknown (904). INSERT FIRST has no WHEN (905). Too
// few values are given (947). The last case fails in to_number after other rows reached LOW.
const WriteErrorCase mergeErrorCases[] = {
    {"merge into staff t using (select id, sal from changes union all select 2, 1 from dual) c "
     "on (t.id = c.id) when matched then update set t.sal = c.sal",
     30926, "ORA-30926: unable to get a stable set of rows in the source tables"},
    {"merge into staff t using changes c on (t.id = c.id) when matched then update set t.sal = c.sal, id = 9",
     38104, "ORA-38104: Columns referenced in the ON Clause cannot be updated: \"T\".\"ID\""},
    {"merge into staff t using changes c on (t.id = c.id + 1) "
     "when not matched then insert values (c.id, c.name, c.sal, c.dept)",
     1, ""},
    {"merge into staff t using changes c on t.id = c.id when matched then update set t.sal = 1", 906, ""},
    {"merge into staff t using changes c on (t.id = c.id)", 905, ""},
    {"merge into staff t using nothing c on (t.id = c.id) when matched then update set t.sal = 1", 942, ""},
    {"merge into staff t using changes c on (t.id = c.id) when matched then update set t.nope = 1", 904, ""},
    {"insert first into low select id, sal from changes", 905, ""},
    {"insert all into low values (id) select id, sal from changes", 947, ""},
    {"insert all into low values (id, sal) into high values (id, sal) select id, sal from changes "
     "union all select 1, to_number('x') from dual",
     1722, ""},
};

// No name generator here, so gtest numbers these cases.
INSTANTIATE_TEST_SUITE_P(Merge, MergeErrorTest, ::testing::ValuesIn(mergeErrorCases));

// Privileges as the other DML checks them: INSERT and UPDATE on the target
// for the clauses given, SELECT on the source.
TEST_F(MergeFixture, ChecksTheObjectPrivileges) {
    // BOB starts with CREATE SESSION only and no object privileges.
    run(*sys, "CREATE USER BOB IDENTIFIED BY pw");
    run(*sys, "GRANT CREATE SESSION TO BOB");
    auto bob = connect({"BOB", "pw", path, oracle::ConnectAs::Normal});
    const std::string update =
        "merge into scott.staff t using scott.changes c on (t.id = c.id) "
        "when matched then update set t.sal = c.sal";
    const std::string insert =
        "merge into scott.staff t using scott.changes c on (t.id = c.id) "
        "when not matched then insert (id) values (c.id)";
    // Commits the fixture's inserted rows so that BOB's session sees them and its update can match
    // two rows.
    run("commit");
    // Without any privilege on them, the objects are reported as not existing (942) rather than as
    // forbidden.
    EXPECT_EQ(errorOf(*bob, update).code(), 942);
    run("grant update on staff to bob");
    // UPDATE on the target alone is not enough, because the source still needs SELECT.
    EXPECT_EQ(errorOf(*bob, update).code(), 942) << "no SELECT on the source";
    run("grant select on changes to bob");
    // Matches ids 2 and 3.
    EXPECT_EQ(run(*bob, update).rowsProcessed, 2);
    run(*bob, "commit");
    // Once BOB can see the objects, the missing INSERT privilege gives 1031 instead of 942.
    EXPECT_EQ(errorOf(*bob, insert).code(), 1031);
    run("grant insert on staff to bob");
    // Inserts ids 4 and 5, the two source rows with no match.
    EXPECT_EQ(run(*bob, insert).rowsProcessed, 2);
    run(*bob, "commit");
    // A DELETE WHERE clause needs DELETE on the target, which BOB never gets.
    EXPECT_EQ(errorOf(*bob, update + " delete where t.sal < 0").code(), 1031);
}

// Bind names are given in upper case while the SQL uses :raise and :limit. Both binds are used in
// the update, the delete and the insert steps.
TEST_F(MergeFixture, BindVariablesReachEveryStep) {
    std::vector<oracle::BindVariable> binds = {{"RAISE", oracle::BindVariable::Type::Integer, "100"},
                                               {"LIMIT", oracle::BindVariable::Type::Integer, "1000"}};
    auto result = scott->execute(
        "merge into staff t using changes c on (t.id = c.id) "
        "when matched then update set t.sal = t.sal + :raise delete where t.sal > 3000 "
        "when not matched then insert (id, sal) values (c.id, c.sal + :raise) "
        "where c.sal < :limit",
        binds);
    EXPECT_EQ(result.command, "MERGE");
    // Trace: BEA becomes 2100 and stays. CRIS becomes 3100, which is over 3000, so it is deleted.
    // DANI's 1500 fails c.sal < :limit. EVA is inserted at 900. That gives 2 updates plus 1
    // insert, for 3.
    EXPECT_EQ(result.rowsProcessed, 3);
    EXPECT_EQ(joined("select id, sal from staff order by id"), "1,1000;2,2100;5,900");
}

}  // namespace
}  // namespace orv::localdb
