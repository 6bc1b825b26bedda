// Queries whose answer Oracle defines exactly, where an engine on SQLite is
// tempted to give a plausible one instead: scalar subqueries with several
// rows, set operators over columns of different types, CHAR's blank padding.
// Each case is the SQL and Oracle's rows (joined by ';', columns by ',') or
// the ORA code it raises.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scott_database_test.h"

namespace orv::localdb {

namespace {

struct AnswerCase {
    const char* name;
    const char* sql;
    const char* expected;  // rows joined by ';', columns by ','; or "ORA-nnnnn"
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Two small tables in SCOTT's schema, D (departments) and E (employees).
class AnswerTables : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // The cases depend on these rows: department 20 has two employees, so a subquery over it
        // returns two rows, and department 30 has none. In the CHAR(5) column CODE, 'K', 'SC' and
        // 'AD ' are all stored blank-padded to five characters.
        runAll({"CREATE TABLE D (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))",
                "INSERT INTO D VALUES (10, 'ACCOUNTING')", "INSERT INTO D VALUES (20, 'RESEARCH')",
                "INSERT INTO D VALUES (30, 'SALES')",
                "CREATE TABLE E (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), DEPTNO NUMBER(2),"
                " HIRED DATE, CODE CHAR(5))",
                "INSERT INTO E VALUES (1, 'KING', 10, DATE '1981-11-17', 'K')",
                "INSERT INTO E VALUES (2, 'SCOTT', 20, DATE '1987-04-19', 'SC')",
                "INSERT INTO E VALUES (3, 'ADAMS', 20, DATE '1987-05-23', 'AD ')"});
    }

    // Turns a result into the expected-string form. Columns are joined by ',' and rows by ';'. For
    // example, rows (KING, ACCOUNTING) and (SCOTT, RESEARCH) give
    // "KING,ACCOUNTING;SCOTT,RESEARCH", and a query with no rows gives "".
    std::string answer(const std::string& sql) {
        std::string got;
        try {
            for (const auto& row : rows(sql)) {
                std::string line;
                for (std::size_t c = 0; c < row.size(); ++c)
                    line += (c ? "," : "") + row[c];
                got += (got.empty() ? "" : ";") + line;
            }
        } catch (const oracle::OracleError& e) {
            // Any rows gathered before the error are thrown away. Only the first nine characters
            // are kept: "ORA-" plus five digits, so the text that follows the code is never
            // compared.
            got = e.message().substr(0, 9);
        }
        return got;
    }
};

// Joins the tables to a parameter. Each INSTANTIATE_TEST_SUITE_P below supplies a list of
// AnswerCase values, and every value runs as its own test against fresh tables.
class OracleAnswers : public AnswerTables, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OracleAnswers, AsOracleGivesThem) {
    // The SQL is streamed into the failure message, so a mismatch shows the query along with the
    // two strings.
    EXPECT_EQ(answer(GetParam().sql), GetParam().expected) << GetParam().sql;
}

// ORA-01427 wherever a scalar subquery stands; one row or none is a value.
INSTANTIATE_TEST_SUITE_P(
    SingleRowSubqueries, OracleAnswers,
    ::testing::Values(
        AnswerCase{"SelectListOneRow",
                   "select ename, (select dname from d where d.deptno = e.deptno) from e order by empno",
                   "KING,ACCOUNTING;SCOTT,RESEARCH;ADAMS,RESEARCH"},
        AnswerCase{"SelectListNoRowIsNull", "select (select dname from d where deptno = 99) from dual",
                   "<null>"},
        AnswerCase{"SelectListTwoRows", "select (select ename from e where deptno = 20) from dual",
                   "ORA-01427"},
        AnswerCase{"CorrelatedTwoRows",
                   "select dname, (select ename from e where e.deptno = d.deptno) from d", "ORA-01427"},
        AnswerCase{"WhereEqualsTwoRows", "select dname from d where deptno = (select deptno from e)",
                   "ORA-01427"},
        AnswerCase{"WhereLessThanTwoRows", "select dname from d where deptno < (select deptno from e)",
                   "ORA-01427"},
        AnswerCase{"WhereEqualsOneRow",
                   "select dname from d where deptno = (select deptno from e where empno = 1)", "ACCOUNTING"},
        AnswerCase{"AggregateIsOneRow",
                   "select ename from e where empno = (select max(empno) from e where deptno = 20)", "ADAMS"},
        AnswerCase{"InTakesManyRows",
                   "select dname from d where deptno in (select deptno from e) order by deptno",
                   "ACCOUNTING;RESEARCH"},
        AnswerCase{"DistinctMakesOneRow",
                   "select (select distinct deptno from e where deptno = 20) from dual", "20"},
        AnswerCase{"DistinctTwoRows", "select (select distinct deptno from e) from dual", "ORA-01427"},
        AnswerCase{"RownumLimitsToOne",
                   "select (select ename from e where empno = 2 and rownum = 1) from dual", "SCOTT"},
        AnswerCase{"RownumLimitsToTwo", "select (select ename from e where rownum <= 2) from dual",
                   "ORA-01427"},
        AnswerCase{"GroupedTwoRows", "select (select count(*) from e group by deptno) from dual",
                   "ORA-01427"},
        AnswerCase{"UnionOneRow", "select (select 1 from dual union select 1 from dual) from dual", "1"},
        AnswerCase{"UnionTwoRows", "select (select 1 from dual union select 2 from dual) from dual",
                   "ORA-01427"},
        AnswerCase{"AnalyticOneRow", "select (select count(*) over () from e where empno = 1) from dual",
                   "1"},
        AnswerCase{"AnalyticTwoRows", "select (select count(*) over () from e) from dual", "ORA-01427"},
        AnswerCase{"HavingWithoutGroupBy",
                   "select nvl((select max(empno) from e having count(*) > 5), -1) from dual", "-1"},
        AnswerCase{"KeepsTheNumberType", "select (select deptno from d where dname = 'SALES') + 1 from dual",
                   "31"}));

// An UPDATE whose subquery gives several rows changes nothing.
TEST_F(AnswerTables, UpdateFromSubqueryTakesOneRow) {
    // One UPDATE and its result. After each statement, row 1 is read back to show whether the
    // update changed it.
    struct Case {
        const char* sql;
        const char* error;  // "" when it runs
        const char* after;  // E's row 1 as ENAME,DEPTNO
    };
    const Case cases[] = {
        {"update e set ename = (select dname from d) where empno = 1", "ORA-01427", "KING,10"},
        {"update e set ename = (select dname from d where d.deptno = e.deptno)", "", "ACCOUNTING,10"},
        {"update e set (ename, deptno) = (select dname, deptno from d where deptno > 10) where empno = 1",
         "ORA-01427", "KING,10"},
        {"update e set (ename, deptno) = (select dname, deptno from d where deptno = 30) where empno = 1", "",
         "SALES,30"},
        {"update e set (ename, deptno) = (select dname, deptno from d where deptno = 99) where empno = 1", "",
         "<null>,<null>"},
    };
    // Each case must start from the three rows that SetUp inserted, whatever the previous case
    // changed.
    for (const Case& c : cases) {
        // The savepoint marks the state before the statement, so the rollback at the end of the
        // iteration can undo a successful update.
        run("SAVEPOINT BEFORE_CASE");
        // As in answer, only the leading nine characters are compared: the length of an ORA code.
        std::string error = errorOf(c.sql).message().substr(0, 9);
        EXPECT_EQ(error, c.error) << c.sql;
        // Row 1 is read while the statement's effect is still in place. A failed update must leave
        // KING,10. The correlated update has no WHERE, so it sets every row; row 1 gets
        // ACCOUNTING. A subquery with no row sets both columns to NULL.
        EXPECT_EQ(answer("select ename, deptno from e where empno = 1"), c.after) << c.sql;
        // This restores row 1 to KING,10 before the next case runs.
        run("ROLLBACK TO SAVEPOINT BEFORE_CASE");
    }
}

// Set operators pair columns of one type family; NULL pairs with any.
INSTANTIATE_TEST_SUITE_P(
    SetOperatorTypes, OracleAnswers,
    ::testing::Values(
        AnswerCase{"NumberWithText", "select deptno from d union select dname from d", "ORA-01790"},
        AnswerCase{"TextWithNumberUnionAll", "select 'x' from dual union all select 1 from dual",
                   "ORA-01790"},
        AnswerCase{"DateWithNumberMinus", "select hired from e minus select empno from e", "ORA-01790"},
        AnswerCase{"NumberWithDateIntersect", "select 1 from dual intersect select sysdate from dual",
                   "ORA-01790"},
        AnswerCase{"SecondColumnChecked", "select empno, ename from e union select deptno, deptno from d",
                   "ORA-01790"},
        AnswerCase{"LaterMemberChecked",
                   "select null from dual union select 1 from dual union select 'a' from dual", "ORA-01790"},
        AnswerCase{"CharWithVarchar2", "select ename from e where empno = 1 union select 'K' from dual",
                   "K;KING"},
        AnswerCase{"NullMatchesAny",
                   "select count(*) from (select null, 1 from dual union all select hired, empno from e)",
                   "4"},
        AnswerCase{"DateWithTimestamp",
                   "select count(*) from (select hired from e union all select systimestamp from dual)",
                   "4"}));

// CHAR values compare blank-padded with CHAR values and text literals;
// VARCHAR2 values compare as they are. E.CODE is CHAR(5).
INSTANTIATE_TEST_SUITE_P(
    CharSemantics, OracleAnswers,
    ::testing::Values(
        AnswerCase{"StoredPadded", "select code || '|', length(code) from e where empno = 3", "AD   |,5"},
        AnswerCase{"EqualsShorterLiteral", "select ename from e where code = 'SC'", "SCOTT"},
        AnswerCase{"EqualsLiteralWithBlanks", "select ename from e where code = 'SC '", "SCOTT"},
        AnswerCase{"EqualsLiteralLongerThanColumn", "select ename from e where code = 'SC        '", "SCOTT"},
        AnswerCase{"LiteralOnTheLeft", "select ename from e where 'AD' = code", "ADAMS"},
        AnswerCase{"PrefixIsNotEqual", "select count(*) from e where code = 'S'", "0"},
        AnswerCase{"NotEqual", "select ename from e where code <> 'K ' order by empno", "SCOTT;ADAMS"},
        AnswerCase{"GreaterIgnoresPadding", "select ename from e where code > 'K'", "SCOTT"},
        AnswerCase{"LessOrEqualIgnoresPadding", "select ename from e where code <= 'K  ' order by empno",
                   "KING;ADAMS"},
        AnswerCase{"InList", "select ename from e where code in ('K ', 'AD') order by empno", "KING;ADAMS"},
        AnswerCase{"NotInList", "select ename from e where code not in ('K') order by empno", "SCOTT;ADAMS"},
        AnswerCase{"TwoLiterals", "select count(*) from dual where 'a ' = 'a'", "1"},
        AnswerCase{"Varchar2IsNotPadded", "select count(*) from e where ename = 'KING '", "0"},
        AnswerCase{"Varchar2ExpressionIsNotPadded", "select count(*) from e where rtrim(code) = 'K '", "0"}));

}  // namespace

}  // namespace orv::localdb
