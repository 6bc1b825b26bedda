// Hierarchical queries whose CONNECT BY closes a loop: Oracle refuses them
// with ORA-01436 unless NOCYCLE is given, and a CONNECT BY that is no
// condition with ORA-00920. None of them may run for ever.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scott_database_test.h"

namespace orv::localdb {

namespace {

struct LoopCase {
    const char* name;
    const char* sql;
    // The first nine characters of an error message are exactly "ORA-" plus the five-digit code.
    const char* expected;  // the rows joined by ';', or "ORA-nnnnn"
};

// gtest shows the case name instead of the struct's raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectByLoops : public ScottDatabaseTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(ConnectByLoops, AreRefusedOrCut) {
    // The rows form the chain KING, then JONES, FORD and SMITH, each one's MGR being the row
    // before.
    runAll({"CREATE TABLE E (EMPNO NUMBER(4), ENAME VARCHAR2(10), MGR NUMBER(4))",
            "INSERT INTO E VALUES (1, 'KING', NULL)", "INSERT INTO E VALUES (2, 'JONES', 1)",
            "INSERT INTO E VALUES (3, 'FORD', 2)", "INSERT INTO E VALUES (4, 'SMITH', 3)"});
    std::string got;
    try {
        for (const auto& row : rows(GetParam().sql))
            got += (got.empty() ? "" : ";") + row[0];
    } catch (const oracle::OracleError& e) {
        // Only the error code is kept, so the wording of the message can change without breaking
        // the test.
        got = e.message().substr(0, 9);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Engine, ConnectByLoops,
    ::testing::Values(
        LoopCase{"Tree", "select ename from e start with mgr is null connect by prior empno = mgr",
                 "KING;JONES;FORD;SMITH"},
        LoopCase{"NotEqual", "select ename from e start with mgr is null connect by prior empno <> mgr",
                 "ORA-01436"},
        LoopCase{"AlwaysTrue", "select ename from e start with mgr is null connect by prior 1 = 1",
                 "ORA-01436"},
        LoopCase{"RowIsItsOwnChild", "select ename from e connect by prior empno = empno", "ORA-01436"},
        LoopCase{"DualAlwaysTrue", "select level from dual connect by prior 1 = 1", "ORA-01436"},
        LoopCase{"NoCycleCutsTheLoop",
                 "select ename from e start with empno = 1 connect by nocycle prior empno = mgr or (prior "
                 "empno = 4 "
                 "and empno = 1)",
                 "KING;JONES;FORD;SMITH"},
        LoopCase{
            "LoopInTheData",
            "select ename from e start with empno = 1 connect by prior empno = mgr or (prior empno = 4 and "
            "empno = 1)",
            "ORA-01436"},
        LoopCase{"LevelGeneratorHasNoPrior", "select level from dual connect by level <= 3", "1;2;3"},
        LoopCase{"NotACondition", "select ename from e connect by prior empno", "ORA-00920"},
        LoopCase{"ArithmeticIsNoCondition", "select ename from e connect by prior empno + 1", "ORA-00920"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace orv::localdb
