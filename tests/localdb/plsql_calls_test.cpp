// Calls of stored procedures and functions, standalone and in packages, and
// of subprograms declared in blocks: parameters, overloading, the package
// state a session keeps, and the errors Oracle reports for them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "plsql_test_fixture.h"

namespace orv::localdb {
namespace {

using oracle::OracleError;

// One call scenario. The statements in units are run in order before block, so the block can call
// what they create. The entries of lines are the DBMS_OUTPUT lines the session must hold
// afterwards, in order, including any lines printed while the units ran.
struct CallCase {
    const char* name;
    std::vector<std::string> units;  // created first
    const char* block;
    std::vector<std::string> lines;
};

// gtest finds this overload through argument-dependent lookup and prints a case as its name in
// failure messages, instead of as raw bytes.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the PL/SQL fixture, which provides a database holding SCOTT's DEPT and EMP with
// DBMS_OUTPUT enabled, with one CallCase parameter per instantiation.
class PlsqlCalls : public PlsqlTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(PlsqlCalls, PrintTheirLines) {
    const CallCase& c = GetParam();
    // An OracleError thrown while creating the units or running the block becomes a test failure
    // that carries Oracle's own message. FAIL() returns from the test, so the output is compared
    // only after a successful run.
    try {
        runAll(c.units);
        run(c.block);
    } catch (const OracleError& e) {
        FAIL() << e.message();
    }
    // outputLines() drains the whole session buffer. This is why PackageOverloadsAndState expects
    // "init", printed by the package initialisation on first use, ahead of the block's own lines.
    EXPECT_EQ(outputLines(), c.lines);
}

// Public state and API of the counter package. total is readable and writable from outside. c_step
// is the default argument of bump. The three describe overloads differ only in the count and types
// of their parameters, so each call must pick exactly one of them.
const char* const kCounterSpec = R"(CREATE OR REPLACE PACKAGE counter AS
  total NUMBER := 0;
  c_step CONSTANT NUMBER := 1;
  PROCEDURE bump(n NUMBER DEFAULT c_step);
  FUNCTION next_value RETURN NUMBER;
  FUNCTION describe(n NUMBER) RETURN VARCHAR2;
  FUNCTION describe(s VARCHAR2) RETURN VARCHAR2;
  FUNCTION describe(n NUMBER, s VARCHAR2) RETURN VARCHAR2;
END counter;)";

// Neither calls nor twice appears in the spec, so both stay private to the body. The
// initialisation section runs on a session's first use of the package: it sets total to 100 and
// prints "init". Each bump(n) adds twice(n), so bump with no argument adds 2.
const char* const kCounterBody = R"(CREATE OR REPLACE PACKAGE BODY counter AS
  calls PLS_INTEGER := 0;
  FUNCTION twice(n NUMBER) RETURN NUMBER IS
  BEGIN
    RETURN n * 2;
  END;
  PROCEDURE bump(n NUMBER DEFAULT c_step) IS
  BEGIN
    calls := calls + 1;
    total := total + twice(n);
  END;
  FUNCTION next_value RETURN NUMBER IS
  BEGIN
    bump;
    RETURN total;
  END;
  FUNCTION describe(n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'numero ' || n; END;
  FUNCTION describe(s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'texto ' || s; END;
  FUNCTION describe(n NUMBER, s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN n || s; END;
BEGIN
  total := 100;
  DBMS_OUTPUT.PUT_LINE('init');
END counter;)";

// Worked traces. In ParameterModes, INSTR('Ana Lopez',' ') is 4, so SUBSTR takes 3 characters to
// give "Ana", and the IN OUT value 5 becomes 6. In FunctionsInsideExpressions, add_tax(100)+1
// gives 122, ROUND(3.63) gives 4, and only SAL 800 is below 1000, giving 968. In
// PackageOverloadsAndState, total goes 100, then 102, then 112, and next_value bumps it once more
// to 114. In SubprogramsOfABlock, show's local base of 1 shadows the outer 10, giving 11, and
// add_base turns 10 into 20.
INSTANTIATE_TEST_SUITE_P(
    Calls, PlsqlCalls,
    ::testing::Values(
        CallCase{"ParameterModes",
                 {R"(CREATE PROCEDURE split_name(full_name IN VARCHAR2, first_part OUT VARCHAR2,
  counter IN OUT NUMBER) IS
BEGIN
  first_part := SUBSTR(full_name, 1, INSTR(full_name, ' ') - 1);
  counter := counter + 1;
END;)"},
                 R"(DECLARE
  f VARCHAR2(20) := 'antes';
  n NUMBER := 5;
BEGIN
  split_name('Ana Lopez', f, n);
  DBMS_OUTPUT.PUT_LINE(f || ' ' || n);
  scott.split_name(full_name => 'Luis Gil', counter => n, first_part => f);
  DBMS_OUTPUT.PUT_LINE(f || ' ' || n);
END;)",
                 {"Ana 6", "Luis 7"}},
        CallCase{
            "DefaultsAndMixedNotation",
            {R"(CREATE FUNCTION greet(who VARCHAR2, greeting VARCHAR2 := 'Hola', mark VARCHAR2 DEFAULT '!')
RETURN VARCHAR2 IS
BEGIN
  RETURN greeting || ' ' || who || mark;
END;)"},
            R"(BEGIN
  DBMS_OUTPUT.PUT_LINE(greet('Ana'));
  DBMS_OUTPUT.PUT_LINE(greet('Ana', 'Adios'));
  DBMS_OUTPUT.PUT_LINE(greet('Ana', mark => '?'));
  DBMS_OUTPUT.PUT_LINE(greet(mark => '.', who => 'Eva'));
END;)",
            {"Hola Ana!", "Adios Ana!", "Hola Ana?", "Hola Eva."}},
        CallCase{"FunctionsInsideExpressions",
                 {"CREATE FUNCTION add_tax(amount NUMBER) RETURN NUMBER IS BEGIN RETURN amount * 1.21; END;",
                  "CREATE FUNCTION is_big(amount NUMBER) RETURN BOOLEAN IS BEGIN RETURN amount > 1000; END;"},
                 R"(DECLARE
  v NUMBER;
BEGIN
  v := add_tax(100) + 1;
  DBMS_OUTPUT.PUT_LINE(v || ' ' || TO_CHAR(add_tax(200), 'FM999.00') || ' ' || ROUND(add_tax(3)));
  IF is_big(add_tax(900)) AND NOT is_big(5) THEN
    DBMS_OUTPUT.PUT_LINE('grande');
  END IF;
  FOR r IN (SELECT sal FROM emp WHERE sal < 1000) LOOP
    DBMS_OUTPUT.PUT_LINE(add_tax(r.sal));
  END LOOP;
END;)",
                 {"122 242.00 4", "grande", "968"}},
        CallCase{"RecursionAndCallsBetweenUnits",
                 {R"(CREATE FUNCTION fact(n PLS_INTEGER) RETURN NUMBER IS
BEGIN
  IF n <= 1 THEN RETURN 1; END IF;
  RETURN n * fact(n - 1);
END;)",
                  R"(CREATE PROCEDURE show_fact(n PLS_INTEGER) IS
BEGIN
  DBMS_OUTPUT.PUT_LINE(n || '! = ' || fact(n));
END;)"},
                 "BEGIN\n  show_fact(5);\n  show_fact(12);\nEND;",
                 {"5! = 120", "12! = 479001600"}},
        CallCase{"SubprogramsOfABlock",
                 {},
                 R"(DECLARE
  base NUMBER := 10;
  FUNCTION is_even(n NUMBER) RETURN BOOLEAN;
  FUNCTION is_odd(n NUMBER) RETURN BOOLEAN IS
  BEGIN
    IF n = 0 THEN RETURN FALSE; END IF;
    RETURN is_even(n - 1);
  END;
  FUNCTION is_even(n NUMBER) RETURN BOOLEAN IS
  BEGIN
    IF n = 0 THEN RETURN TRUE; END IF;
    RETURN is_odd(n - 1);
  END;
  PROCEDURE show(n NUMBER) IS
    base NUMBER := 1;
  BEGIN
    DBMS_OUTPUT.PUT_LINE(n + base);
  END;
  PROCEDURE add_base(n IN OUT NUMBER) IS
  BEGIN
    n := n + base;
  END;
BEGIN
  IF is_even(4) AND is_odd(7) THEN DBMS_OUTPUT.PUT_LINE('ok'); END IF;
  show(base);
  add_base(base);
  DBMS_OUTPUT.PUT_LINE(base);
END;)",
                 {"ok", "11", "20"}},
        CallCase{"PackageOverloadsAndState",
                 {kCounterSpec, kCounterBody},
                 R"(BEGIN
  DBMS_OUTPUT.PUT_LINE(counter.total);
  counter.bump;
  counter.bump(5);
  DBMS_OUTPUT.PUT_LINE(counter.next_value || ' ' || scott.counter.total);
  counter.total := 0;
  DBMS_OUTPUT.PUT_LINE(counter.describe(7) || ', ' || counter.describe('siete') || ', ' ||
                       counter.describe(7, 'x') || ', ' || counter.describe(s => 'y'));
END;)",
                 {"init", "100", "114 114", "numero 7, texto siete, 7x, texto y"}},
        CallCase{"SynonymsOfCode",
                 {"CREATE PROCEDURE hello IS BEGIN DBMS_OUTPUT.PUT_LINE('hola'); END;",
                  "CREATE SYNONYM saludo FOR hello"},
                 "BEGIN\n  saludo;\n  hello();\nEND;",
                 {"hola", "hola"}}));

// The state of a package lasts for the session: a second block sees what
// the first one left, and the initialisation runs once.
TEST_F(PlsqlTest, PackageStateLastsForTheSession) {
    // After initialisation, bump(1) raises total from 100 to 102 and bump(2) raises it to 106.
    // Because the second block sees 106, state survives between blocks, and "init" is printed only
    // once.
    runAll({kCounterSpec, kCounterBody});
    run("BEGIN counter.bump(1); END;");
    run("BEGIN counter.bump(2); DBMS_OUTPUT.PUT_LINE(counter.total); END;");
    EXPECT_EQ(outputLines(), (std::vector<std::string>{"init", "106"}));
    // Another session has a state of its own.
    auto other = connectScott();
    // An OUT-only bind named T with no input value. After the call its value holds the other
    // session's total as text: 100, from that session's own initialisation, untouched by SCOTT's
    // bumps.
    std::vector<oracle::BindVariable> binds = {{"T", oracle::BindVariable::Type::String, std::nullopt}};
    other->execute("BEGIN :t := counter.total; END;", binds);
    EXPECT_EQ(binds[0].value, "100");
}

// A package recompiled while the session had state: the next call fails
// once with ORA-04068 and the state starts again.
TEST_F(PlsqlTest, RecompiledPackageDiscardsItsState) {
    runAll({kCounterSpec, kCounterBody});
    run("BEGIN counter.bump(1); END;");
    auto other = connectScott();
    std::string changed = kCounterBody;
    // Replaces the 13 characters of "total := 100;" with the same statement followed by a comment.
    // This changes the source text without changing behaviour, so running it as CREATE OR REPLACE
    // recompiles the body.
    changed.replace(changed.find("total := 100;"), 13, "total := 100; -- otra vez");
    // The recompilation is run from another session, so SCOTT's session still holds state for the
    // old body.
    run(*other, changed);
    OracleError e = errorOf("BEGIN\n  counter.bump(1);\nEND;");
    EXPECT_EQ(e.code(), 4068);
    EXPECT_EQ(
        e.message(),
        "ORA-04068: existing state of packages has been discarded\nORA-04061: existing state of package "
        "body \"SCOTT.COUNTER\" has been invalidated\nORA-04065: not executed, altered or dropped package "
        "body \"SCOTT.COUNTER\"\nORA-06508: PL/SQL: could not find program unit being called: "
        "\"SCOTT.COUNTER\"\nORA-06512: at line 2");
    // The failed call discarded the old state. This call initialises the package again, printing a
    // second "init", and leaves total at 100 + 2 = 102.
    run("BEGIN counter.bump(1); DBMS_OUTPUT.PUT_LINE(counter.total); END;");
    EXPECT_EQ(outputLines(), (std::vector<std::string>{"init", "init", "102"}));
}

// A unit is compiled once per session: a loop of many calls runs the cached
// program, and a changed unit is compiled again on the next call.
TEST_F(PlsqlTest, ChangedUnitsAreCompiledAgain) {
    // The loop calls version_of 500 times, each returning 1, so the first block prints 500. After
    // CREATE OR REPLACE, the next call must run the new body and print 2, not a cached result of
    // the old one.
    run("CREATE FUNCTION version_of RETURN NUMBER IS BEGIN RETURN 1; END;");
    run("DECLARE s NUMBER := 0; BEGIN FOR i IN 1 .. 500 LOOP s := s + version_of; END LOOP; "
        "DBMS_OUTPUT.PUT_LINE(s); END;");
    run("CREATE OR REPLACE FUNCTION version_of RETURN NUMBER IS BEGIN RETURN 2; END;");
    run("BEGIN DBMS_OUTPUT.PUT_LINE(version_of); END;");
    EXPECT_EQ(outputLines(), (std::vector<std::string>{"500", "2"}));
}

struct CallErrorCase {
    const char* name;
    std::vector<std::string> units;
    const char* block;
    int code;
    const char* message;  // the whole message; null where only the code matters
};

void PrintTo(const CallErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class PlsqlCallErrors : public PlsqlTest, public ::testing::WithParamInterface<CallErrorCase> {};

// Unlike PrintTheirLines, creating the units is not wrapped in a try block, so an OracleError
// thrown there escapes and fails the test as an exception.
TEST_P(PlsqlCallErrors, AreReportedAsOracleReportsThem) {
    const CallErrorCase& c = GetParam();
    runAll(c.units);
    OracleError e = errorOf(c.block);
    // Oracle's full message is streamed on a code mismatch, so a wrong error can be read from the
    // failure output.
    EXPECT_EQ(e.code(), c.code) << e.message();
    // With a null message only the code is compared; EndlessRecursion is the one case set up that
    // way.
    if (c.message) {
        EXPECT_EQ(e.message(), c.message);
    }
}

// Both parameters lack defaults, so one argument, or an unknown named argument, matches no
// signature. Being a procedure, two can't be used as a value in an expression either.
const char* const kTwoArguments = "CREATE PROCEDURE two(a NUMBER, b VARCHAR2) IS BEGIN NULL; END;";

INSTANTIATE_TEST_SUITE_P(
    Calls, PlsqlCallErrors,
    ::testing::Values(
        CallErrorCase{
            "TooFewArguments",
            {kTwoArguments},
            "BEGIN\n  two(1);\nEND;",
            6550,
            "ORA-06550: line 2, column 3:\nPLS-00306: wrong number or types of arguments in call to "
            "'TWO'\nORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{
            "UnknownNamedArgument",
            {kTwoArguments},
            "BEGIN\n  two(1, c => 'x');\nEND;",
            6550,
            "ORA-06550: line 2, column 3:\nPLS-00306: wrong number or types of arguments in call to "
            "'TWO'\nORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{
            "LiteralForAnOutParameter",
            {"CREATE PROCEDURE give(n OUT NUMBER) IS BEGIN n := 1; END;"},
            "BEGIN\n  give(5);\nEND;",
            6550,
            "ORA-06550: line 2, column 8:\nPLS-00363: expression '5' cannot be used as an assignment "
            "target\nORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{"ProcedureUsedAsAFunction",
                      {kTwoArguments},
                      "DECLARE\n  v NUMBER;\nBEGIN\n  v := two(1, 'a');\nEND;",
                      6550,
                      "ORA-06550: line 4, column 8:\nPLS-00222: no function with name 'TWO' exists in this "
                      "scope\nORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{
            "AmbiguousOverloads",
            {"CREATE PACKAGE amb AS PROCEDURE p(a NUMBER); PROCEDURE p(b NUMBER); END;",
             "CREATE PACKAGE BODY amb AS PROCEDURE p(a NUMBER) IS BEGIN NULL; END; "
             "PROCEDURE p(b NUMBER) IS BEGIN NULL; END; END;"},
            "BEGIN\n  amb.p(1);\nEND;",
            6550,
            "ORA-06550: line 2, column 3:\nPLS-00307: too many declarations of 'P' match this call\n"
            "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{"PrivateSubprogramOfAPackage",
                      {kCounterSpec, kCounterBody},
                      "DECLARE\n  v NUMBER;\nBEGIN\n  v := counter.twice(2);\nEND;",
                      6550,
                      "ORA-06550: line 4, column 8:\nPLS-00302: component 'TWICE' must be declared\n"
                      "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{"InvalidUnit",
                      {"CREATE PROCEDURE broken IS BEGIN x := 1; END;"},
                      "BEGIN\n  broken;\nEND;",
                      6550,
                      "ORA-06550: line 2, column 3:\nPLS-00905: object SCOTT.BROKEN is invalid\n"
                      "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        CallErrorCase{"UnhandledErrorCarriesTheCallStack",
                      {R"(CREATE PROCEDURE find_emp(id NUMBER) IS
  v VARCHAR2(10);
BEGIN
  SELECT ename INTO v FROM emp
   WHERE empno = id;
END;)",
                       R"(CREATE PROCEDURE outer_call IS
BEGIN
  DBMS_OUTPUT.PUT_LINE('antes');
  find_emp(1);
END;)"},
                      "BEGIN\n  NULL;\n  outer_call;\nEND;",
                      1403,
                      "ORA-01403: no data found\nORA-06512: at \"SCOTT.FIND_EMP\", line 4\nORA-06512: at "
                      "\"SCOTT.OUTER_CALL\", line 4\nORA-06512: at line 3"},
        CallErrorCase{"FunctionWithoutAValue",
                      {"CREATE FUNCTION nothing(n NUMBER) RETURN NUMBER IS\nBEGIN\n  NULL;\nEND;"},
                      "DECLARE\n  v NUMBER;\nBEGIN\n  v := nothing(1);\nEND;",
                      6503,
                      "ORA-06503: PL/SQL: Function returned without value\nORA-06512: at \"SCOTT.NOTHING\", "
                      "line 4\nORA-06512: at line 4"},
        CallErrorCase{
            "EndlessRecursion",
            {"CREATE FUNCTION forever(n NUMBER) RETURN NUMBER IS BEGIN RETURN forever(n + 1); END;"},
            "DECLARE\n  v NUMBER;\nBEGIN\n  v := forever(1);\nEND;",
            3095,
            nullptr},
        CallErrorCase{
            "PackageWithoutBody",
            {"CREATE PACKAGE no_body AS PROCEDURE p; END;"},
            "BEGIN\n  no_body.p;\nEND;",
            4067,
            "ORA-04067: not executed, package body \"SCOTT.NO_BODY\" does not exist\nORA-06508: "
            "PL/SQL: could not find program unit being called: \"SCOTT.NO_BODY\"\nORA-06512: at line 2"},
        CallErrorCase{
            "HandledInTheCaller",
            {"CREATE PROCEDURE fail_now IS BEGIN RAISE_APPLICATION_ERROR(-20001, 'falla'); END;"},
            "BEGIN\n  fail_now;\nEXCEPTION\n  WHEN OTHERS THEN\n    RAISE_APPLICATION_ERROR(-20002, "
            "SQLERRM);\nEND;",
            20002,
            "ORA-20002: ORA-20001: falla\nORA-06512: at line 5"}));

}  // namespace
}  // namespace orv::localdb

namespace orv::localdb {
namespace {

// Another user calls SCOTT's code only with EXECUTE on it; the code then
// reads SCOTT's tables with SCOTT's rights and names, unless it runs with
// the caller's (AUTHID CURRENT_USER).
TEST_F(PlsqlTest, ExecutePrivilegeAndDefinersRights) {
    // emp_count runs with its owner's rights. callers_count is declared AUTHID CURRENT_USER, so it
    // resolves EMP and checks access for whoever calls it.
    runAll(
        {"CREATE FUNCTION emp_count RETURN NUMBER IS n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM emp; "
         "RETURN n; END;",
         "CREATE FUNCTION callers_count RETURN NUMBER AUTHID CURRENT_USER IS n NUMBER; "
         "BEGIN SELECT COUNT(*) INTO n FROM emp; RETURN n; END;"});
    // ANA gets only CREATE SESSION, so every access to SCOTT's objects depends on the grants made
    // later in this test.
    run(*sys, "CREATE USER ANA IDENTIFIED BY ana_pw");
    run(*sys, "GRANT CREATE SESSION TO ANA");
    // The public synonym gives ANA a name for the function, but no right to execute it.
    run(*sys, "CREATE PUBLIC SYNONYM contar_emp FOR scott.emp_count");
    auto ana = connect({"ANA", "ana_pw", path, oracle::ConnectAs::Normal});
    // Runs ":n := expression" as ANA and returns the bound result as text, or "<null>" when no
    // value comes back.
    auto call = [&](const std::string& expression) {
        std::vector<oracle::BindVariable> binds = {{"N", oracle::BindVariable::Type::String, std::nullopt}};
        ana->execute("BEGIN\n  :n := " + expression + ";\nEND;", binds);
        return binds[0].value.value_or("<null>");
    };
    // Without EXECUTE, SCOTT's schema is not visible to ANA at all. Column 9 of "  :n :=
    // scott.emp_count;" is the s of scott.
    OracleError refused = errorOf(*ana, "BEGIN\n  :n := scott.emp_count;\nEND;");
    EXPECT_EQ(refused.message(),
              "ORA-06550: line 2, column 9:\nPLS-00201: identifier 'SCOTT' must be declared\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");
    run("GRANT EXECUTE ON emp_count TO ana");
    run("GRANT EXECUTE ON callers_count TO ana");
    // The fixture inserts three EMP rows, so 3 shows that the definer's-rights function reads
    // SCOTT's table.
    EXPECT_EQ(call("scott.emp_count"), "3");
    EXPECT_EQ(call("contar_emp"), "3");
    // The EXECUTE grants lend nothing outside the function: ANA still can't query SCOTT.EMP
    // directly.
    EXPECT_EQ(errorOf(*ana, "SELECT COUNT(*) FROM scott.emp").code(), 942);
    // The invoker's-rights function reads EMP with ANA's privileges, so it fails exactly as ANA's
    // own SELECT did.
    OracleError invoker = errorOf(*ana, "BEGIN\n  :n := scott.callers_count;\nEND;");
    EXPECT_EQ(invoker.code(), 942) << invoker.message();
}

}  // namespace
}  // namespace orv::localdb
