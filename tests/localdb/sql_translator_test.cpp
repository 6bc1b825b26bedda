/*
 * Tests the Oracle-to-SQLite SQL translator at three levels: the result column names and Oracle
 * types it reports, pieces of the SQLite text it emits, and the Oracle errors (code, line,
 * message) it raises. Names resolve through FakeResolver, a fixed in-memory catalog with SCOTT as
 * the current schema. The execution tests prepare each translation on an in-memory SQLite database
 * where registerOracleFunctions supplies the ORA_ functions. They load SCOTT-like rows, bind
 * parameters in the translation's bindNames order and compare rows as text. CHECK conditions and
 * DEFAULT expressions go through translateCondition and translateExpression over a range of
 * tokens.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "localdb/functions/oracle_functions.h"
#include "localdb/lex/token.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

// Builds a catalog column whose length serves as both byte and character length; precision and
// scale stay unset unless given, as for a plain NUMBER or VARCHAR2.
ColumnDesc column(const std::string& name, const std::string& type, int length = 0,
                  std::optional<int> precision = std::nullopt, std::optional<int> scale = std::nullopt) {
    ColumnDesc c;
    c.name = name;
    c.dataType = type;
    c.dataLength = length;
    c.charLength = length;
    c.precision = precision;
    c.scale = scale;
    return c;
}

// A catalog of a few SCOTT tables, a view, a table of another schema and a
// public synonym, resolved as the catalog does.
class FakeResolver : public NameResolver {
  public:
    // EMP exists in both SCOTT and HR, so an unqualified EMP must resolve to SCOTT's. The object
    // ids appear in translated SQL, as in ORA_ROWID(101, ...) for EMP. T's CREATED and STATUS
    // carry defaults for the INSERT tests, and its other columns have none.
    FakeResolver() {
        add("SCOTT", "EMP", "TABLE", 101,
            {column("EMPNO", "NUMBER", 22, 4, 0), column("ENAME", "VARCHAR2", 10),
             column("JOB", "VARCHAR2", 9), column("MGR", "NUMBER", 22, 4, 0), column("HIREDATE", "DATE", 7),
             column("SAL", "NUMBER", 22, 7, 2), column("COMM", "NUMBER", 22, 7, 2),
             column("DEPTNO", "NUMBER", 22, 2, 0)});
        add("SCOTT", "DEPT", "TABLE", 102,
            {column("DEPTNO", "NUMBER", 22, 2, 0), column("DNAME", "VARCHAR2", 14),
             column("LOC", "VARCHAR2", 13)});
        ColumnDesc created = column("CREATED", "DATE", 7);
        created.defaultText = "SYSDATE";
        ColumnDesc status = column("STATUS", "CHAR", 1);
        status.defaultText = "'N'";
        add("SCOTT", "T", "TABLE", 103,
            {column("ID", "NUMBER", 22), created, status, column("NOTE", "CLOB", 4000),
             column("TS", "TIMESTAMP(6)", 11)});
        add("SCOTT", "EMP_V", "VIEW", 104, {column("ENAME", "VARCHAR2", 10), column("SAL", "NUMBER", 22)});
        add("HR", "EMP", "TABLE", 201, {column("ID", "NUMBER", 22), column("NAME", "VARCHAR2", 20)});
        add("SYS", "DUAL", "TABLE", 1, {column("DUMMY", "VARCHAR2", 1)});
        // DUAL is reachable unqualified only through this synonym, since resolve looks in SCOTT
        // first.
        publicSynonyms_["DUAL"] = {"SYS", "DUAL"};
    }

    // Looks up OWNER.NAME, using SCOTT when no owner is given, and only an unqualified miss falls
    // back to the public synonyms. resolve(nullopt, "DUAL") misses SCOTT.DUAL and follows the
    // synonym to SYS.DUAL, while resolve("SCOTT", "DUAL") returns nullopt.
    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                     const std::string& name) const override {
        std::string schema = owner ? *owner : "SCOTT";
        auto it = objects_.find(schema + "." + name);
        if (it != objects_.end()) return it->second;
        if (!owner) {
            auto syn = publicSynonyms_.find(name);
            if (syn != publicSynonyms_.end())
                return objects_.at(syn->second.first + "." + syn->second.second);
        }
        return std::nullopt;
    }
    std::string currentSchema() const override { return "SCOTT"; }

  private:
    // Registers an object under OWNER.NAME. Its physical name has the same form and matches the
    // quoted SQLite table names, such as "SCOTT.EMP", that the execution fixture creates. A second
    // add with the same key replaces the first.
    void add(const std::string& owner, const std::string& name, const std::string& type, long long id,
             std::vector<ColumnDesc> columns) {
        ObjectRef ref;
        ref.owner = owner;
        ref.name = name;
        ref.objectType = type;
        ref.physicalName = owner + "." + name;
        ref.objectId = id;
        ref.columns = std::move(columns);
        objects_[owner + "." + name] = ref;
    }
    // Objects keyed by OWNER.NAME.
    std::map<std::string, ObjectRef> objects_;
    // Maps a public synonym name to the owner and name it points at.
    std::map<std::string, std::pair<std::string, std::string>> publicSynonyms_;
};

// Tokenizes and translates one statement against a single static FakeResolver; resolve is const,
// so sharing it carries nothing from one test to the next.
Translation translate(const std::string& sql) {
    static FakeResolver resolver;
    return translateStatement(tokenize(sql), resolver);
}

// Joins the result column names with |, for example DEPTNO|DNAME|LOC.
std::string names(const Translation& t) {
    std::string out;
    for (const ResultColumn& c : t.columns)
        out += (out.empty() ? "" : "|") + c.name;
    return out;
}

// Joins the Oracle types the same way; a column with no type leaves an empty field, as NULL does
// in CHAR|NUMBER||DATE.
std::string types(const Translation& t) {
    std::string out;
    for (const ResultColumn& c : t.columns)
        out += (out.empty() ? "" : "|") + c.oracleType;
    return out;
}

// ---- result columns as Oracle names and types them ----

struct ColumnsCase {
    const char* sql;
    const char* names;
    const char* types;
};

class ResultColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

// Every case must also be classed as a SELECT, set operations included.
TEST_P(ResultColumnsTest, NamesAndTypes) {
    Translation t = translate(GetParam().sql);
    EXPECT_EQ(names(t), GetParam().names) << t.sql;
    EXPECT_EQ(types(t), GetParam().types) << t.sql;
    EXPECT_EQ(t.command, "SELECT");
}

// An unaliased column is named by its expression text, upper-cased with spaces dropped, so sum(sal
// * 12) becomes SUM(SAL*12). An unquoted alias is upper-cased and a quoted one is kept as written.
// A string literal is typed CHAR, NULL gets no type, date minus date is NUMBER while date plus
// number stays DATE, and TIMESTAMP(6) is reported as TIMESTAMP. A set operation takes its names
// from the first branch.
const ColumnsCase columnsCases[] = {
    {"select * from dept", "DEPTNO|DNAME|LOC", "NUMBER|VARCHAR2|VARCHAR2"},
    {"select d.*, e.ename from dept d, emp e", "DEPTNO|DNAME|LOC|ENAME", "NUMBER|VARCHAR2|VARCHAR2|VARCHAR2"},
    {"select scott.dept.* from scott.dept", "DEPTNO|DNAME|LOC", "NUMBER|VARCHAR2|VARCHAR2"},
    {"select count(*), sum(sal * 12), Sum(Sal+Comm) from emp", "COUNT(*)|SUM(SAL*12)|SUM(SAL+COMM)",
     "NUMBER|NUMBER|NUMBER"},
    {"select sal * 12, Sal+Comm from emp", "SAL*12|SAL+COMM", "NUMBER|NUMBER"},
    {"select ename nombre, ename as \"Nombre Mixto\", e.job from emp e", "NOMBRE|Nombre Mixto|JOB",
     "VARCHAR2|VARCHAR2|VARCHAR2"},
    {"select sysdate, user, hiredate + 1, hiredate - hiredate, to_char(sal) from emp",
     "SYSDATE|USER|HIREDATE+1|HIREDATE-HIREDATE|TO_CHAR(SAL)", "DATE|VARCHAR2|DATE|NUMBER|VARCHAR2"},
    {"select nvl(comm, 0), trunc(hiredate), round(sal), greatest(hiredate, sysdate), rowid, rownum from emp",
     "NVL(COMM,0)|TRUNC(HIREDATE)|ROUND(SAL)|GREATEST(HIREDATE,SYSDATE)|ROWID|ROWNUM",
     "NUMBER|DATE|NUMBER|DATE|ROWID|NUMBER"},
    {"select max(hiredate), min(ename) from emp", "MAX(HIREDATE)|MIN(ENAME)", "DATE|VARCHAR2"},
    {"select 'abc', 1, null, date '2024-01-15' from dual", "'ABC'|1|NULL|DATE'2024-01-15'",
     "CHAR|NUMBER||DATE"},
    {"select userenv('SESSIONID') \"ID_SESION\" from dual", "ID_SESION", "NUMBER"},
    {"select deptno from emp union select deptno from dept order by deptno", "DEPTNO", "NUMBER"},
    {"select ts from t", "TS", "TIMESTAMP"},
};

INSTANTIATE_TEST_SUITE_P(SqlTranslator, ResultColumnsTest, ::testing::ValuesIn(columnsCases));

// ---- rewrites whose SQL text matters ----

struct TextCase {
    const char* sql;
    const char* expected;  // a piece the translation must contain
};

class TranslationTextTest : public ::testing::TestWithParam<TextCase> {};

// Only a substring is checked, so each case names the part that matters; the whole SQL is printed
// on failure.
TEST_P(TranslationTextTest, ContainsTheRewrite) {
    Translation t = translate(GetParam().sql);
    EXPECT_NE(t.sql.find(GetParam().expected), std::string::npos) << t.sql;
}

// A ROWNUM limit becomes LIMIT n counted from its bound: <= 5 gives 5, < 5 gives 4, 3 >= ROWNUM
// gives 3, = 1 gives 1 and > 1 gives 0. A selected ROWNUM becomes row_number(). An empty literal
// becomes NULL, -5 stays a literal while -sal goes through ORA_NEG, an ORDER BY alias becomes its
// position, and a selected rowid is wrapped with EMP's object id 101.
const TextCase textCases[] = {
    // Physical names quoted and aliased so that qualifiers keep working.
    {"select e.ename from emp e", "FROM \"SCOTT.EMP\" AS \"E\""},
    {"select ename from emp", "\"EMP\".\"ENAME\" AS \"ENAME\" FROM \"SCOTT.EMP\" AS \"EMP\""},
    {"select name from hr.emp", "FROM \"HR.EMP\" AS \"EMP\""},
    {"select dummy from dual", "FROM \"SYS.DUAL\" AS \"DUAL\""},
    // Operators and literals.
    {"select sal / 2 from emp", "ORA_DIV(\"EMP\".\"SAL\", 2)"},
    {"select -sal, -5 from emp", "ORA_NEG(\"EMP\".\"SAL\") AS \"-SAL\", -5 AS"},
    {"select ename || 'x' from emp", "ORA_CONCAT(\"EMP\".\"ENAME\", 'x')"},
    {"select 'it''s', '' from dual", "'it''s' AS \"'IT''S'\", NULL AS"},
    {"select timestamp '2024-01-15 10:00:00' from dual", "ORA_TIMESTAMP_LITERAL('2024-01-15 10:00:00')"},
    {"select trim(ename), trim(leading '0' from job) from emp",
     "ORA_TRIM('BOTH', NULL, \"EMP\".\"ENAME\") AS \"TRIM(ENAME)\", ORA_TRIM('LEADING', '0', "
     "\"EMP\".\"JOB\")"},
    {"select decode(deptno, 10, 'A', 'B') from emp", "ORA_DECODE(\"EMP\".\"DEPTNO\", 10, 'A', 'B')"},
    // A string compared with a DATE is converted with the session's format.
    {"select 1 from emp where hiredate >= '01-ENE-81'", "(\"EMP\".\"HIREDATE\" >= ORA_TO_DATE('01-ENE-81'))"},
    {"select 1 from emp where :d < hiredate", "(ORA_TO_DATE(?1) < \"EMP\".\"HIREDATE\")"},
    {"select 1 from emp where hiredate between '01-ENE-81' and :h",
     "BETWEEN ORA_TO_DATE('01-ENE-81') AND ORA_TO_DATE(?1)"},
    // Default order of NULLs is Oracle's.
    {"select ename from emp order by comm, sal desc, mgr nulls first",
     "ORDER BY \"EMP\".\"COMM\" NULLS LAST, \"EMP\".\"SAL\" DESC NULLS FIRST, \"EMP\".\"MGR\" NULLS FIRST"},
    {"select ename x from emp order by x desc nulls last", "ORDER BY 1 DESC NULLS LAST"},
    {"select deptno from emp minus select deptno from dept", " EXCEPT "},
    {"select deptno from emp intersect select deptno from dept", " INTERSECT "},
    // Binds: numbered in order of first use, a repeated name reuses its number.
    {"select 1 from emp where empno = :id or mgr = :ID or deptno = :2",
     "= ?1) OR (\"EMP\".\"MGR\" = ?1) OR (\"EMP\".\"DEPTNO\" = ?2)"},
    {"select 1 from emp where ename like 'A\\_%' escape '\\'", "LIKE 'A\\_%' ESCAPE '\\'"},
    {"select rowid from emp where rowid = :r", "(\"EMP\".rowid = ORA_ROWID_ROW(?1))"},
    {"select e.rowid from emp e", "ORA_ROWID(101, \"E\".rowid)"},
    {"select ename from emp where rownum <= 5", "LIMIT 5"},
    {"select ename from emp where rownum < 5", "LIMIT 4"},
    {"select ename from emp where 3 >= rownum and deptno = 10", "LIMIT 3"},
    {"select ename from emp where rownum = 1", "LIMIT 1"},
    {"select ename from emp where rownum > 1", "LIMIT 0"},
    {"select rownum, ename from emp", "row_number() OVER () AS \"ROWNUM\""},
};

INSTANTIATE_TEST_SUITE_P(SqlTranslator, TranslationTextTest, ::testing::ValuesIn(textCases));

// Bind names are upper-cased, so :b and :B are one bind, listed at its first use ahead of :a.
TEST(SqlTranslatorTest, BindNamesInOrderOfFirstUse) {
    Translation t = translate("select 1 from emp where ename = :b and empno = :a and job = :B");
    EXPECT_EQ(t.bindNames, (std::vector<std::string>{"B", "A"}));
}

// A final semicolon is accepted, and the command is still read as SELECT.
TEST(SqlTranslatorTest, TrailingSemicolonIgnored) {
    EXPECT_EQ(translate("select 1 from dual;").command, "SELECT");
}

// DML reports its command and the resolved target. DELETE without FROM is accepted, and an owner
// prefix carries into the target.
TEST(SqlTranslatorTest, DmlTargetsAndCommands) {
    Translation i = translate("insert into emp (empno) values (1)");
    EXPECT_EQ(i.command, "INSERT");
    ASSERT_TRUE(i.target.has_value());
    EXPECT_EQ(i.target->name, "EMP");
    EXPECT_EQ(translate("update hr.emp set name = 'x'").target->owner, "HR");
    EXPECT_EQ(translate("delete emp").command, "DELETE");
}

// Each inserted value is wrapped in a store function for its column. NUMBER gets the column's
// precision and scale, (4, 0) for EMPNO and (7, 2) for SAL. VARCHAR2 gets its length 10 and the
// quoted column name that its size error reports. DATE wraps SYSDATE.
TEST(SqlTranslatorTest, InsertCoercesEveryValueByColumnType) {
    Translation t = translate("insert into emp (empno, ename, hiredate, sal) values (1, 'X', sysdate, 2)");
    EXPECT_NE(t.sql.find("ORA_STORE_NUMBER(1, 4, 0)"), std::string::npos) << t.sql;
    EXPECT_NE(t.sql.find("ORA_STORE_VARCHAR2('X', 10, 0, '\"SCOTT\".\"EMP\".\"ENAME\"')"), std::string::npos);
    EXPECT_NE(t.sql.find("ORA_STORE_DATE(ORA_SYSDATE())"), std::string::npos);
    EXPECT_NE(t.sql.find("ORA_STORE_NUMBER(2, 7, 2)"), std::string::npos);
}

// Omitted columns that have a default are appended to the column list with their stored default;
// NOTE and TS have none and stay out. The DEFAULT keyword takes the same default text.
TEST(SqlTranslatorTest, OmittedColumnsTakeTheirDefaults) {
    Translation t = translate("insert into t (id) values (1)");
    EXPECT_NE(t.sql.find("(\"ID\", \"CREATED\", \"STATUS\")"), std::string::npos) << t.sql;
    EXPECT_NE(t.sql.find("ORA_STORE_DATE(ORA_SYSDATE())"), std::string::npos) << t.sql;
    EXPECT_NE(t.sql.find("ORA_STORE_CHAR('N', 1, 0, '\"SCOTT\".\"T\".\"STATUS\"')"), std::string::npos)
        << t.sql;
    Translation explicitDefault = translate("insert into t (id, status) values (1, default)");
    EXPECT_NE(explicitDefault.sql.find("ORA_STORE_CHAR('N'"), std::string::npos) << explicitDefault.sql;
}

// ---- errors: code and line ----

struct ErrorCase {
    const char* sql;
    int code;
    // The line of the statement the error points at, counting from 1.
    int line;
    const char* message;  // empty: not checked
};

class TranslationErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// A translation that does not throw fails the case and prints the SQL it produced.
TEST_P(TranslationErrorTest, RaisesOracleError) {
    const ErrorCase& c = GetParam();
    try {
        Translation t = translate(c.sql);
        FAIL() << "no error; got " << t.sql;
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.code(), c.code) << e.message();
        EXPECT_EQ(e.line(), c.line) << e.message();
        if (*c.message) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

const ErrorCase errorCases[] = {
    {"select * from nothing", 942, 1, "ORA-00942: table or view does not exist"},
    {"select *\nfrom emp,\n  nothing", 942, 3, ""},
    {"select xyz from emp", 904, 1, "ORA-00904: \"XYZ\": invalid identifier"},
    {"select e.foo\nfrom emp e", 904, 1, "ORA-00904: \"E\".\"FOO\": invalid identifier"},
    {"select ename\nfrom emp\nwhere \"ename\" = 'x'", 904, 3, "ORA-00904: \"ename\": invalid identifier"},
    {"select x.* from emp", 904, 1, ""},
    {"select deptno from emp, dept", 918, 1, "ORA-00918: column ambiguously defined"},
    {"select ename from emp where", 936, 1, "ORA-00936: missing expression"},
    {"select ename,\n from emp", 936, 2, ""},
    {"select ename from emp where (sal > 1", 907, 1, "ORA-00907: missing right parenthesis"},
    {"select ename emp from", 903, 1, ""},
    {"select ename sal job from emp", 923, 1, "ORA-00923: FROM keyword not found where expected"},
    {"select 1", 923, 1, ""},
    {"select ename from emp\nwhere sal > 1\nxyz abc", 933, 3, "ORA-00933: SQL command not properly ended"},
    {"insert into emp (empno, ename) values (1, 'a', 3)", 913, 1, "ORA-00913: too many values"},
    {"insert into emp (empno, ename)\nvalues (1)", 947, 1, "ORA-00947: not enough values"},
    {"insert into emp (empno, bogus) values (1, 2)", 904, 1, "ORA-00904: \"BOGUS\": invalid identifier"},
    {"insert into emp (empno, empno) values (1, 2)", 957, 1, ""},
    {"insert into emp select * from dept", 947, 1, ""},
    {"update emp set nope = 1", 904, 1, ""},
    {"update emp_v set sal = 1", 1732, 1, ""},
    {"delete from nothing", 942, 1, ""},
    {"select deptno from emp union select deptno, dname from dept", 1789, 1, ""},
    {"select ename from emp order by 3", 1785, 1, ""},
    {"select level from emp", 1788, 1, ""},
    {"select ename from emp where deptno in (select deptno, dname from dept)", 913, 1, ""},
    {"select ename from emp e, dept d where e.deptno(+) = d.deptno(+)", 1468, 1, ""},
    {"select deptno, count(*) from emp", 937, 1, "ORA-00937: not a single-group group function"},
    {"select deptno, job, count(*)\nfrom emp\ngroup by deptno", 979, 1,
     "ORA-00979: not a GROUP BY expression"},
    {"select deptno from emp group by deptno having sum(sal) > 1 order by\n job", 979, 2, ""},
    {"select * from emp group by deptno", 979, 1, ""},
    {"create table x (a number)", 900, 1, ""},
    {"select 'abc from dual", 1756, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(SqlTranslator, TranslationErrorTest, ::testing::ValuesIn(errorCases));

// ---- CHECK conditions and DEFAULT expressions ----

ObjectRef empTable() {
    // A fresh resolver on each call, separate from translate's static one, supplies EMP to the
    // condition tests.
    FakeResolver resolver;
    return *resolver.resolve(std::nullopt, "EMP");
}

// Translates the whole text as a condition over EMP, with columns read through the row name NEW.
// Token ranges are half-open, as the [9, 12) case below shows, so size() - 1 leaves out the last
// token that tokenize returns.
std::string condition(const std::string& text) {
    std::vector<Token> tokens = tokenize(text);
    return translateCondition(tokens, 0, tokens.size() - 1, empTable(), "NEW");
}

// Columns become NEW."COL", a string compared with a DATE goes through ORA_TO_DATE, and each
// comparison and each AND is parenthesized.
TEST(SqlTranslatorTest, CheckConditionReadsTheNewRow) {
    EXPECT_EQ(condition("sal > 0"), "(NEW.\"SAL\" > 0)");
    EXPECT_EQ(condition("\"ENAME\" IS NOT NULL"), "(NEW.\"ENAME\" IS NOT NULL)");
    EXPECT_EQ(condition("hiredate > '01-ENE-80'"), "(NEW.\"HIREDATE\" > ORA_TO_DATE('01-ENE-80'))");
    EXPECT_EQ(condition("job in ('A', 'B') and comm between 0 and 10"),
              "((NEW.\"JOB\" IN ('A', 'B')) AND (NEW.\"COMM\" BETWEEN 0 AND 10))");
}

TEST(SqlTranslatorTest, CheckConditionWithinALargerStatement) {
    std::vector<Token> tokens = tokenize("create table x (a number,\n check (nope > 1))");
    // The condition is tokens [9, 12): nope > 1
    try {
        translateCondition(tokens, 9, 12, empTable(), "NEW");
        FAIL();
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.code(), 904);
        EXPECT_EQ(e.line(), 2);
    }
}

// A DEFAULT expression is translated with an empty row name; constants and functions pass, but a
// column reference such as sal fails with 984.
TEST(SqlTranslatorTest, DefaultExpressionRejectsColumns) {
    std::vector<Token> ok = tokenize("sysdate + 1");
    EXPECT_EQ(translateExpression(ok, 0, ok.size() - 1, empTable(), ""), "ORA_ADD(ORA_SYSDATE(), 1)");
    std::vector<Token> bad = tokenize("sal * 2");
    try {
        translateExpression(bad, 0, bad.size() - 1, empTable(), "");
        FAIL();
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.code(), 984);
    }
}

// ---- execution: the translations run on SQLite with the Oracle functions ----

class TranslatedExecutionTest : public ::testing::Test {
  protected:
    // statementTime fixes the value SYSDATE gives in this session, so the CREATED default reads
    // 2024-01-15 10:30:00 in the store test. session_ is a member, so the pointer given to
    // registerOracleFunctions stays valid until TearDown closes db_.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        session_.user = "SCOTT";
        session_.currentSchema = "SCOTT";
        session_.statementTime = "2024-01-15 10:30:00.000000";
        registerOracleFunctions(db_, &session_);
        // LIKE must be case-sensitive as in Oracle, so 's%' matches none of the upper-case names.
        exec("PRAGMA case_sensitive_like = ON");
        // Tables use the physical names the resolver gives, "OWNER.NAME" in quotes, so translated
        // SQL finds them.
        exec(
            "CREATE TABLE \"SCOTT.EMP\" (\"EMPNO\" NUMBER(4), \"ENAME\" VARCHAR2(10), \"JOB\" VARCHAR2(9), "
            "\"MGR\" NUMBER(4), \"HIREDATE\" DATE, \"SAL\" NUMBER(7,2), \"COMM\" NUMBER(7,2), \"DEPTNO\" "
            "NUMBER(2))");
        exec(
            "CREATE TABLE \"SCOTT.DEPT\" (\"DEPTNO\" NUMBER(2), \"DNAME\" VARCHAR2(14), \"LOC\" "
            "VARCHAR2(13))");
        exec("CREATE TABLE \"SYS.DUAL\" (\"DUMMY\" VARCHAR2(1))");
        exec(
            "CREATE TABLE \"SCOTT.T\" (\"ID\" NUMBER, \"CREATED\" DATE, \"STATUS\" CHAR(1), \"NOTE\" CLOB, "
            "\"TS\" TIMESTAMP(6))");
        exec("CREATE TABLE \"HR.EMP\" (\"ID\" NUMBER, \"NAME\" VARCHAR2(20))");
        exec("INSERT INTO \"SYS.DUAL\" VALUES ('X')");
        exec(
            "INSERT INTO \"SCOTT.DEPT\" VALUES (10,'ACCOUNTING','NEW YORK'),(20,'RESEARCH','DALLAS'),"
            "(30,'SALES','CHICAGO'),(40,'OPERATIONS','BOSTON')");
        // Dates are stored as YYYY-MM-DD HH:MM:SS text, the form the translated queries compare
        // and print.
        exec(
            "INSERT INTO \"SCOTT.EMP\" VALUES "
            "(7369,'SMITH','CLERK',7902,'1980-12-17 00:00:00',800,NULL,20),"
            "(7499,'ALLEN','SALESMAN',7698,'1981-02-20 00:00:00',1600,300,30),"
            "(7521,'WARD','SALESMAN',7698,'1981-02-22 00:00:00',1250,500,30),"
            "(7566,'JONES','MANAGER',7839,'1981-04-02 00:00:00',2975,NULL,20),"
            "(7654,'MARTIN','SALESMAN',7698,'1981-09-28 00:00:00',1250,1400,30),"
            "(7698,'BLAKE','MANAGER',7839,'1981-05-01 00:00:00',2850,NULL,30),"
            "(7782,'CLARK','MANAGER',7839,'1981-06-09 00:00:00',2450,NULL,10),"
            "(7788,'SCOTT','ANALYST',7566,'1987-04-19 00:00:00',3000,NULL,20),"
            "(7839,'KING','PRESIDENT',NULL,'1981-11-17 00:00:00',5000,NULL,10),"
            "(7844,'TURNER','SALESMAN',7698,'1981-09-08 00:00:00',1500,0,30),"
            "(7876,'ADAMS','CLERK',7788,'1987-05-23 00:00:00',1100,NULL,20),"
            "(7900,'JAMES','CLERK',7698,'1981-12-03 00:00:00',950,NULL,30),"
            "(7902,'FORD','ANALYST',7566,'1981-12-03 00:00:00',3000,NULL,20),"
            "(7934,'MILLER','CLERK',7782,'1982-01-23 00:00:00',1300,NULL,10)");
    }
    // Closes the database after each test, so every test starts from the data SetUp loads.
    void TearDown() override { sqlite3_close(db_); }

    // A failing ASSERT here returns only from exec, so SetUp goes on after a failed statement
    // while the failure is still recorded.
    void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }

    // Runs Oracle SQL; rows as "a,b,c" lines joined by ";". Binds by name.
    std::string run(const std::string& oracleSql, const std::map<std::string, std::string>& binds = {}) {
        Translation t = translate(oracleSql);
        sqlite3_stmt* stmt = nullptr;
        // A statement SQLite will not prepare is recorded as a failure and also returned as text,
        // so the comparison still runs.
        if (sqlite3_prepare_v2(db_, t.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::string error = sqlite3_errmsg(db_);
            ADD_FAILURE() << error << "\n" << t.sql;
            return "prepare failed: " + error;
        }
        // Translation parameters are ?1, ?2 and so on in bindNames order, so name i binds to index
        // i + 1. A name missing from binds stays unbound, which SQLite reads as NULL.
        // SQLITE_TRANSIENT makes SQLite copy the text.
        for (std::size_t i = 0; i < t.bindNames.size(); ++i) {
            auto it = binds.find(t.bindNames[i]);
            if (it != binds.end())
                sqlite3_bind_text(stmt, static_cast<int>(i + 1), it->second.c_str(), -1, SQLITE_TRANSIENT);
        }
        std::string out;
        int rc;
        // Columns are joined by commas and rows by semicolons, with NULL shown as ~; a statement
        // with no rows, such as DML, yields an empty string.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out.empty()) out += ";";
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c) out += ",";
                const unsigned char* text = sqlite3_column_text(stmt, c);
                out += text ? reinterpret_cast<const char*>(text) : "~";
            }
        }
        // A step error replaces any rows already read with the SQLite message, which carries the
        // ORA- text a store function raised.
        if (rc != SQLITE_DONE) out = std::string("error: ") + sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return out;
    }

    sqlite3* db_ = nullptr;
    // Session values the Oracle functions read, set in SetUp.
    SessionState session_;
};

struct RunCase {
    // Used as the instance name of the parameterized test.
    const char* name;
    const char* sql;
    const char* rows;
};

// Combines the execution fixture with a parameter, so each query case runs on a freshly loaded
// database.
class QueryExecutionTest : public TranslatedExecutionTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(QueryExecutionTest, GivesOracleRows) {
    EXPECT_EQ(run(GetParam().sql), GetParam().rows) << GetParam().sql;
}

// Expected rows follow from the fixture data. In RownumBeforeOrderBy, ROWNUM keeps the first three
// rows stored, SMITH, ALLEN and WARD, before the descending sort. In Pagination, the sorted names
// ADAMS, ALLEN, BLAKE, CLARK, FORD, JAMES give rn 4 to 6. In RunningSum, department 10 above 2000
// is 2450 + 5000 = 7450, and department 20 adds 2975 + 3000 + 3000 for 16425. Department 30 has
// commissions 0, 300, 500, 1400 and two NULLs, placed last ascending and first descending. A NULL
// in the list makes every ALL comparison fail.
const RunCase queryCases[] = {
    {"Dual", "select dummy from dual", "X"},
    {"OwnerQualified", "select scott.dept.dname from scott.dept where scott.dept.deptno = 10", "ACCOUNTING"},
    {"CommaJoin", "select e.ename, d.loc from emp e, dept d where e.deptno = d.deptno and e.empno = 7839",
     "KING,NEW YORK"},
    {"AnsiJoin",
     "select ename, dname from emp join dept on emp.deptno = dept.deptno where sal >= 3000 order by ename",
     "FORD,RESEARCH;KING,ACCOUNTING;SCOTT,RESEARCH"},
    {"UsingColumnUnqualified",
     "select deptno, count(*) from emp join dept using (deptno) group by deptno order by 1",
     "10,3;20,5;30,6"},
    {"OracleOuterJoin",
     "select d.dname, count(e.empno) from dept d, emp e where d.deptno = e.deptno(+) group by d.dname order "
     "by 1",
     "ACCOUNTING,3;OPERATIONS,0;RESEARCH,5;SALES,6"},
    {"OracleOuterJoinWithConstant",
     "select d.deptno, e.ename from dept d, emp e where e.deptno(+) = d.deptno and e.job(+) = 'PRESIDENT' "
     "order by 1",
     "10,KING;20,~;30,~;40,~"},
    {"AnsiLeftJoin",
     "select d.deptno, e.ename from dept d left outer join emp e on e.deptno = d.deptno and e.sal > 2900 "
     "order by 1, 2",
     "10,KING;20,FORD;20,JONES;20,SCOTT;30,~;40,~"},
    {"NullsLastByDefault", "select comm from emp where deptno = 30 order by comm", "0;300;500;1400;~;~"},
    {"NullsFirstWhenDescending", "select comm from emp where deptno = 30 order by comm desc",
     "~;~;1400;500;300;0"},
    {"NullsFirstExplicit", "select comm from emp where deptno = 30 order by comm nulls first",
     "~;~;0;300;500;1400"},
    {"Minus", "select deptno from dept minus select deptno from emp", "40"},
    {"UnionAllOrderByName",
     "select ename from emp where sal > 4000 union all select dname from dept where deptno = 10 "
     "order by ename desc",
     "KING;ACCOUNTING"},
    {"IntersectParenthesized",
     "(select deptno from emp) intersect (select deptno from dept where deptno < 30)", "10;20"},
    {"RownumLimit", "select count(*) from (select * from emp where rownum <= 4)", "4"},
    {"RownumLimitBeforeAggregate", "select count(*) from emp where rownum <= 3", "3"},
    {"RownumBeforeOrderBy", "select ename from emp where rownum <= 3 order by ename desc",
     "WARD;SMITH;ALLEN"},
    {"TopN", "select ename from (select ename from emp order by sal desc, ename) where rownum <= 3",
     "KING;FORD;SCOTT"},
    {"Pagination",
     "select ename from (select a.*, rownum rn from (select ename from emp order by ename) a where rownum <= "
     "6) "
     "where rn > 3",
     "CLARK;FORD;JAMES"},
    {"RownumEqualsTwoFindsNothing", "select ename from emp where rownum = 2", ""},
    {"SelectRownum",
     "select rownum, dname from (select dname from dept order by dname desc) where rownum < 3",
     "1,SALES;2,RESEARCH"},
    {"Hierarchy",
     "select lpad(' ', 2 * (level - 1)) || ename, level from emp start with mgr is null "
     "connect by prior empno = mgr order siblings by ename",
     "KING,1;  BLAKE,2;    ALLEN,3;    JAMES,3;    MARTIN,3;    TURNER,3;    WARD,3;  CLARK,2;    MILLER,3;"
     "  JONES,2;    FORD,3;      SMITH,4;    SCOTT,3;      ADAMS,4"},
    {"HierarchyPathAndWhere",
     "select sys_connect_by_path(ename, '/') from emp where job = 'CLERK' start with ename = 'JONES' "
     "connect by mgr = prior empno order by 1",
     "/JONES/FORD/SMITH;/JONES/SCOTT/ADAMS"},
    {"HierarchyRootPriorLeaf",
     "select ename, connect_by_root ename, prior ename, connect_by_isleaf from emp where level = 3 and "
     "deptno = 10 "
     "start with mgr is null connect by prior empno = mgr",
     "MILLER,KING,CLARK,1"},
    {"LevelGenerator", "select level from dual connect by level <= 4", "1;2;3;4"},
    {"NoCycleStops",
     "select count(*) from emp start with empno = 7839 "
     "connect by nocycle prior empno = mgr or (prior empno = 7934 and empno = 7839)",
     "14"},
    {"RankPartitioned",
     "select ename, rank() over (partition by deptno order by sal desc) from emp where deptno = 20 order by "
     "2, 1",
     "FORD,1;SCOTT,1;JONES,3;ADAMS,4;SMITH,5"},
    {"RunningSum",
     "select deptno, sum(sal) over (order by deptno) from dept join emp using (deptno) "
     "where deptno < 30 and sal > 2000 order by 1, 2",
     "10,7450;10,7450;20,16425;20,16425;20,16425"},
    {"ExistsCorrelated",
     "select dname from dept d where not exists (select 1 from emp e where e.deptno = d.deptno)",
     "OPERATIONS"},
    {"InSubqueryAndBetween",
     "select ename from emp where deptno in (select deptno from dept where loc = 'DALLAS') "
     "and sal between 1000 and 2000",
     "ADAMS"},
    {"ScalarSubquery", "select (select max(sal) from emp) - min(sal) from emp", "4200"},
    {"GroupedExpressions",
     "select deptno * 2, upper(job), count(*) from emp group by deptno * 2, upper(job) "
     "having upper(job) = 'CLERK' order by 1",
     "20,CLERK,1;40,CLERK,2;60,CLERK,1"},
    {"CorrelatedColumnInGroupedSubquery",
     "select dname, (select count(*) from emp e where e.deptno = d.deptno) from dept d order by 1",
     "ACCOUNTING,3;OPERATIONS,0;RESEARCH,5;SALES,6"},
    {"GroupByHaving", "select job, count(*) from emp group by job having count(*) > 3 order by job",
     "CLERK,4;SALESMAN,4"},
    {"CaseExpression",
     "select ename, case when sal > 2900 then 'ALTO' when sal > 1500 then 'MEDIO' else 'BAJO' end from emp "
     "where deptno = 10 order by ename",
     "CLARK,MEDIO;KING,ALTO;MILLER,BAJO"},
    {"LikeIsCaseSensitive", "select count(*) from emp where ename like 's%'", "0"},
    {"LikeEscape", "select count(*) from dual where 'A_B' like 'A\\_%' escape '\\'", "1"},
    {"DateStringComparison", "select count(*) from emp where hiredate > '01-ENE-82'", "3"},
    {"DateLiteral", "select ename from emp where hiredate = date '1981-11-17'", "KING"},
    {"DateArithmetic", "select hiredate + 1 from emp where empno = 7839", "1981-11-18 00:00:00"},
    {"EmptyStringIsNull", "select count(*) from dual where '' is null", "1"},
    {"ConcatKeepsOtherSide", "select ename || comm || '!' from emp where empno = 7839", "KING!"},
    {"RealDivision", "select 7 / 2 from dual", "3.5"},
    {"WithClause",
     "with t1 as (select deptno, count(*) n from emp group by deptno) "
     "select dname, n from dept, t1 where dept.deptno = t1.deptno and n > 3 order by n",
     "RESEARCH,5;SALES,6"},
    {"SubqueryInFromWithoutAlias", "select count(*) from (select ename from emp where deptno = 10)", "3"},
    {"SelectAliasInOrderBy", "select ename nombre from emp where deptno = 10 order by nombre desc",
     "MILLER;KING;CLARK"},
    {"Distinct", "select distinct job from emp where deptno = 20 order by job", "ANALYST;CLERK;MANAGER"},
    {"CountDistinct", "select count(distinct job) from emp", "5"},
    {"NvlAndFunctions",
     "select nvl(comm, -1), upper(lower(ename)), substr(job, 1, 3) from emp where empno = 7369",
     "-1,SMITH,CLE"},
    {"AnyAndAllOverSubqueries",
     "select ename from emp where sal > all (select sal from emp where deptno = 20) or "
     "sal = any (select min(sal) from emp)",
     "SMITH;KING"},
    {"AllFailsOnNull", "select count(*) from emp where sal > all (select comm from emp where deptno = 30)",
     "0"},
    {"AnyOverList",
     "select count(*) from emp where job = any ('CLERK', 'ANALYST') and sal >= all (1000, 1100)", "4"},
    {"CommentsQuotesAndForUpdate",
     "select /* hint */ q'[it's]' -- trailing\n from dual where dummy = 'X' for update nowait", "it's"},
    {"ParenthesizedJoinAndConnectByFirst",
     "select count(*) from (emp e join dept d on e.deptno = d.deptno) connect by prior e.empno = e.mgr "
     "start with e.mgr is null",
     "14"},
    {"RightAndFullJoins",
     "select d.deptno, count(e.empno) from emp e right join dept d on e.deptno = d.deptno group by d.deptno "
     "order by 1",
     "10,3;20,5;30,6;40,0"},
    {"ChainedOuterJoins",
     "select d.dname, e.ename, m.ename from dept d, emp e, emp m where e.deptno(+) = d.deptno "
     "and m.empno(+) = e.mgr and d.deptno in (10, 40) order by 1, 2",
     "ACCOUNTING,CLARK,KING;ACCOUNTING,KING,~;ACCOUNTING,MILLER,CLARK;OPERATIONS,~,~"},
    {"NvlConvertsToTheFirstType", "select count(*) from emp where nvl(hiredate, '01-ENE-90') > '01-ENE-87'",
     "2"},
    {"HierarchyWithRownum",
     "select ename from emp where rownum <= 2 start with mgr is null "
     "connect by prior empno = mgr order siblings by ename",
     "KING;BLAKE"},
    {"TupleIn", "select ename from emp where (deptno, job) in (select 10, 'PRESIDENT' from dual)", "KING"},
    {"RowidRoundTrip", "select count(*) from emp where rowid = (select rowid from emp where empno = 7788)",
     "1"},
};

// Names each instance after its case, for example RownumBeforeOrderBy, instead of a number.
INSTANTIATE_TEST_SUITE_P(SqlTranslator, QueryExecutionTest, ::testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Binds are text; :FECHA is compared with a DATE and so converted with the session format, which
// leaves only SMITH, hired 1980-12-17.
TEST_F(TranslatedExecutionTest, BindVariablesByName) {
    EXPECT_EQ(run("select ename from emp where deptno = :D and job = :J order by ename",
                  {{"D", "20"}, {"J", "CLERK"}}),
              "ADAMS;SMITH");
    EXPECT_EQ(run("select count(*) from emp where hiredate < :FECHA", {{"FECHA", "01-ENE-81"}}), "1");
}

// A selected ROWID is 18 characters of text that find the same row again in both a query and an
// UPDATE.
TEST_F(TranslatedExecutionTest, RowidFindsTheRowAgain) {
    std::string rowid = run("select rowid from emp where empno = 7788");
    ASSERT_EQ(rowid.size(), 18u) << rowid;
    EXPECT_EQ(run("select ename from emp where rowid = :R", {{"R", rowid}}), "SCOTT");
    EXPECT_EQ(run("update emp set sal = 3100 where rowid = :R", {{"R", rowid}}), "");
    EXPECT_EQ(run("select sal from emp where empno = 7788"), "3100");
}

// Each DML statement yields no rows, hence the empty strings.
TEST_F(TranslatedExecutionTest, InsertUpdateDelete) {
    EXPECT_EQ(run("insert into dept values (50, 'TEST', 'MADRID')"), "");
    // The column list is out of table order and LOC is not given, so department 60 has LOC NULL,
    // shown as ~.
    EXPECT_EQ(run("insert into dept (dname, deptno) select 'COPY', deptno + 50 from dept where deptno = 10"),
              "");
    EXPECT_EQ(run("select deptno, dname, loc from dept where deptno >= 50 order by 1"),
              "50,TEST,MADRID;60,COPY,~");
    // Concatenating '' adds nothing, so LOC becomes copy.
    EXPECT_EQ(run("update dept d set loc = lower(d.dname) || '' where deptno = 60"), "");
    // Both columns are set from one subquery row.
    EXPECT_EQ(run("update dept set (dname, loc) = (select 'X', 'Y' from dual) where deptno = 50"), "");
    EXPECT_EQ(run("select deptno, dname, loc from dept where deptno >= 50 order by 1"),
              "50,X,Y;60,COPY,copy");
    EXPECT_EQ(run("delete from dept where deptno >= 50"), "");
    EXPECT_EQ(run("select count(*) from dept"), "4");
}

// The string '9001' is stored as a number, '' as NULL and '15-ENE-24' as a date through the
// session format, while 10.456 is rounded to SAL's scale 2 as 10.46.
TEST_F(TranslatedExecutionTest, StoreCoercionsApplyOracleRules) {
    EXPECT_EQ(run("insert into emp (empno, ename, hiredate, sal) values ('9001', '', '15-ENE-24', 10.456)"),
              "");
    EXPECT_EQ(run("select empno, ename, hiredate, sal from emp where empno = 9001"),
              "9001,~,2024-01-15 00:00:00,10.46");
    // A 20-character name in a VARCHAR2(10) column fails at store time with a message naming the
    // column.
    EXPECT_EQ(
        run("insert into emp (empno, ename) values (9002, 'NOMBREDEMASIADOLARGO')"),
        "error: ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 20, maximum: 10)");
    // The omitted CREATED and STATUS take SYSDATE, fixed by statementTime, and 'N'.
    EXPECT_EQ(run("insert into t (id) values (1)"), "");
    EXPECT_EQ(run("select id, created, status from t"), "1,2024-01-15 10:30:00,N");
}

}  // namespace
}  // namespace orv::localdb
