// Constructs of Oracle's queries that the engine does not run are refused
// with ORA-03001 naming them, not with a misleading error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/sql/sql_parser.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

// sql places the refused word at the start of its second line, and message is the full error text
// the parser must raise.
struct UnsupportedCase {
    const char* sql;
    const char* message;
};

class UnsupportedSqlTest : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedSqlTest, NamesTheConstruct) {
    // Each case runs only the tokenizer and the parser, with no database, so the refusal must come
    // at parse time.
    std::vector<Token> tokens = tokenize(GetParam().sql);
    SqlParser parser(tokens, 0, tokens.size() - 1);
    try {
        parser.parseQueryStatement();
        // Reached only when parsing succeeded, which is a failure because every case here must be
        // refused.
        FAIL() << "accepted: " << GetParam().sql;
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.message(), GetParam().message) << GetParam().sql;
        EXPECT_EQ(e.line(), 2) << GetParam().sql;
    }
}

// Each entry is one refused construct, including the recursive-WITH SEARCH and CYCLE clauses and a
// WITH FUNCTION declaration.
const UnsupportedCase unsupportedCases[] = {
    {"select * from emp\npivot (sum(sal) for deptno in (10, 20))", "ORA-03001: unimplemented feature: PIVOT"},
    {"select * from emp e\npivot (sum(sal) for deptno in (10, 20))",
     "ORA-03001: unimplemented feature: PIVOT"},
    {"select * from (select job, sal from emp)\nunpivot include nulls (v for k in (sal))",
     "ORA-03001: unimplemented feature: UNPIVOT"},
    {"select * from emp\nmatch_recognize (order by sal pattern (a) define a as 1 = 1)",
     "ORA-03001: unimplemented feature: MATCH_RECOGNIZE"},
    {"select * from emp\nas of timestamp sysdate - 1",
     "ORA-03001: unimplemented feature: flashback query (AS OF)"},
    {"select * from emp\nversions between scn minvalue and maxvalue",
     "ORA-03001: unimplemented feature: flashback version query (VERSIONS)"},
    {"select * from emp\nsample (10)", "ORA-03001: unimplemented feature: SAMPLE"},
    {"select * from emp\npartition (p1)", "ORA-03001: unimplemented feature: partition extension clause"},
    {"select * from emp e\npartition by (deptno) right join dept d on e.deptno = d.deptno",
     "ORA-03001: unimplemented feature: partitioned outer join (PARTITION BY)"},
    {"select * from dept\ncross apply (select * from emp)", "ORA-03001: unimplemented feature: CROSS APPLY"},
    {"select * from dept d,\nlateral (select * from emp e where e.deptno = d.deptno)",
     "ORA-03001: unimplemented feature: LATERAL"},
    {"select * from\ntable(f())", "ORA-03001: unimplemented feature: TABLE collection expression"},
    {"select listagg(ename, ',')\nwithin group (order by ename) from emp",
     "ORA-03001: unimplemented feature: WITHIN GROUP"},
    {"select max(sal)\nkeep (dense_rank first order by hiredate) from emp",
     "ORA-03001: unimplemented feature: KEEP (DENSE_RANK FIRST|LAST)"},
    {"select deptno, sal from emp\nmodel dimension by (deptno) measures (sal) rules ()",
     "ORA-03001: unimplemented feature: MODEL clause"},
    {"with t (n) as (select 1 from dual union all select n + 1 from t where n < 3)\nsearch depth first by n "
     "set o "
     "select * from t",
     "ORA-03001: unimplemented feature: SEARCH clause of recursive WITH"},
    {"with t (n) as (select 1 from dual union all select n + 1 from t where n < 3)\ncycle n set c to 'Y' "
     "default "
     "'N' select * from t",
     "ORA-03001: unimplemented feature: CYCLE clause of recursive WITH"},
    {"with\nfunction f return number is begin return 1; end; select f from dual",
     "ORA-03001: unimplemented feature: PL/SQL declarations in WITH"},
};

INSTANTIATE_TEST_SUITE_P(UnsupportedSql, UnsupportedSqlTest, ::testing::ValuesIn(unsupportedCases));

// The words stay names where no such clause follows.
TEST(UnsupportedSqlTest, WordsStayAliases) {
    // Each word appears as an alias or a table name with no clause after it, for example pivot
    // with no parenthesis and function naming a WITH subquery; each statement must parse.
    for (const char* sql :
         {"select pivot.sal from emp pivot", "select sample.sal from emp sample where 1 = 1",
          "select * from emp model", "with function as (select 1 x from dual) select x from function"}) {
        std::vector<Token> tokens = tokenize(sql);
        SqlParser parser(tokens, 0, tokens.size() - 1);
        EXPECT_NO_THROW(parser.parseQueryStatement()) << sql;
    }
}

}  // namespace
}  // namespace orv::localdb
