// The syntax check of stored PL/SQL units: sources that compile and sources
// with the error Oracle reports, placed within the unit's own text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "localdb/plsql/plsql_unit_check.h"

namespace orv::localdb {
namespace {

// One unit source and the error expected from it. A line of 0 means the source must compile.
// position is the 1-based column on that line, and text need only be a prefix of the reported
// message.
struct UnitCase {
    const char* name;
    const char* source;
    int line = 0;  // 0: the unit compiles
    int position = 0;
    const char* text = "";  // the start of the message
};

// Printing the name gives each instantiated case a readable label in gtest output.
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitCheck : public ::testing::TestWithParam<UnitCase> {};

// Each source begins at the unit keyword itself, such as PROCEDURE, PACKAGE BODY, TRIGGER or TYPE,
// and checkPlsqlUnit returns the syntax errors it finds.
TEST_P(UnitCheck, FindsTheFirstSyntaxError) {
    const UnitCase& c = GetParam();
    std::vector<PlsqlUnitError> errors = checkPlsqlUnit(c.source);
    if (c.line == 0) {
        // gtest evaluates the streamed text only when the expectation fails, so errors.front() is
        // read only when the vector is non-empty.
        EXPECT_TRUE(errors.empty()) << errors.front().line << ":" << errors.front().position << " "
                                    << errors.front().text;
        return;
    }
    // Exactly one error is expected per bad source. The check stops at the first syntax error
    // instead of reporting later ones.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, c.line) << errors[0].text;
    EXPECT_EQ(errors[0].position, c.position) << errors[0].text;
    // rfind anchored at position 0 returns 0 only when the message starts with c.text, which makes
    // this a prefix test.
    EXPECT_EQ(errors[0].text.rfind(c.text, 0), 0u) << errors[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Units, UnitCheck,
    ::testing::Values(
        UnitCase{"Procedure",
                 "PROCEDURE raise_salary (p_empno IN NUMBER, p_pct IN OUT NUMBER, p_msg OUT VARCHAR2) IS\n"
                 "  v_sal emp.sal%TYPE;\n"
                 "  r emp%ROWTYPE;\n"
                 "BEGIN\n"
                 "  SELECT sal INTO v_sal FROM emp WHERE empno = p_empno;\n"
                 "  UPDATE emp SET sal = v_sal * (1 + p_pct / 100) WHERE empno = p_empno;\n"
                 "  p_msg := 'ok';\n"
                 "  log_change(p_empno);\n"
                 "EXCEPTION\n"
                 "  WHEN NO_DATA_FOUND THEN p_msg := 'no';\n"
                 "END raise_salary;"},
        UnitCase{"ProcedureWithoutParameters", "PROCEDURE p AS BEGIN NULL; END;"},
        UnitCase{"Function",
                 "FUNCTION total_sal(p_dept NUMBER DEFAULT 10) RETURN NUMBER DETERMINISTIC IS\n"
                 "  v NUMBER := 0;\n"
                 "  TYPE t_tab IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                 "  l t_tab;\n"
                 "BEGIN\n"
                 "  FOR r IN (SELECT sal FROM emp WHERE deptno = p_dept) LOOP v := v + r.sal; END LOOP;\n"
                 "  l(1) := v;\n"
                 "  EXECUTE IMMEDIATE 'SELECT 1 FROM DUAL' INTO v;\n"
                 "  RETURN l(1);\n"
                 "END;\n/"},
        UnitCase{"PackageSpec",
                 "PACKAGE emp_api AUTHID DEFINER AS\n"
                 "  c_max CONSTANT NUMBER := 10;\n"
                 "  e_bad EXCEPTION;\n"
                 "  TYPE r_emp IS RECORD (id NUMBER, name VARCHAR2(30));\n"
                 "  CURSOR c_all RETURN emp%ROWTYPE;\n"
                 "  PROCEDURE hire(p_name VARCHAR2, p_dept NUMBER);\n"
                 "  FUNCTION count_emps RETURN NUMBER;\n"
                 "END emp_api;"},
        UnitCase{"PackageBody",
                 "PACKAGE BODY emp_api AS\n"
                 "  g_calls NUMBER := 0;\n"
                 "  PROCEDURE hire(p_name VARCHAR2, p_dept NUMBER) IS\n"
                 "  BEGIN\n"
                 "    INSERT INTO emp (empno, ename, deptno) VALUES (emp_seq.NEXTVAL, p_name, p_dept);\n"
                 "  END hire;\n"
                 "  FUNCTION count_emps RETURN NUMBER IS n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM emp; "
                 "RETURN n; END;\n"
                 "BEGIN\n"
                 "  g_calls := 1;\n"
                 "END emp_api;"},
        UnitCase{"RowTrigger",
                 "TRIGGER emp_audit BEFORE INSERT OR UPDATE OF sal, comm OR DELETE ON scott.emp\n"
                 "REFERENCING NEW AS n OLD AS o\n"
                 "FOR EACH ROW WHEN (n.sal > 1000)\n"
                 "DECLARE\n"
                 "  v NUMBER;\n"
                 "BEGIN\n"
                 "  IF INSERTING THEN :n.comm := 0; END IF;\n"
                 "END;"},
        UnitCase{"InsteadOfTrigger", "TRIGGER v_ins INSTEAD OF INSERT ON emp_view BEGIN NULL; END;"},
        UnitCase{"ObjectType",
                 "TYPE address_t AS OBJECT (\n"
                 "  street VARCHAR2(40),\n"
                 "  city VARCHAR2(20),\n"
                 "  MEMBER FUNCTION label RETURN VARCHAR2\n"
                 ") NOT FINAL;"},
        UnitCase{"TableAndVarrayTypes", "TYPE num_list AS TABLE OF NUMBER;"},
        UnitCase{"Varray", "TYPE names_t IS VARRAY(10) OF VARCHAR2(30)"},
        UnitCase{"TypeBody",
                 "TYPE BODY address_t AS\n"
                 "  MEMBER FUNCTION label RETURN VARCHAR2 IS\n"
                 "  BEGIN\n"
                 "    RETURN street || ', ' || city;\n"
                 "  END;\n"
                 "END;"},
        UnitCase{"MissingSemicolon", "PROCEDURE p IS\nBEGIN\n  x := 1\nEND;", 4, 1,
                 "PLS-00103: Encountered the symbol \"END\" when expecting one of the following:"},
        UnitCase{"MissingEndIf", "PROCEDURE p IS\nBEGIN\n  IF 1 = 1 THEN NULL;\n  END;\nEND;", 4, 6,
                 "PLS-00103: Encountered the symbol \";\" when expecting one of the following: if"},
        UnitCase{"FunctionWithoutReturn", "FUNCTION f (a NUMBER) IS\nBEGIN\n  RETURN 1;\nEND;", 1, 23,
                 "PLS-00103: Encountered the symbol \"IS\" when expecting one of the following: ( return"},
        UnitCase{"BadParameterMode", "PROCEDURE p (a INOUT NUMBER) IS BEGIN NULL; END;", 1, 22,
                 "PLS-00103: Encountered the symbol \"NUMBER\""},
        UnitCase{"EmptyBody", "PROCEDURE p IS\nBEGIN\nEND;", 3, 1,
                 "PLS-00103: Encountered the symbol \"END\""},
        UnitCase{"TriggerWithoutTiming", "TRIGGER t ON emp BEGIN NULL; END;", 1, 11,
                 "PLS-00103: Encountered the symbol \"ON\" when expecting one of the following: before after "
                 "instead"},
        UnitCase{"UnterminatedString", "PROCEDURE p IS\nBEGIN\n  x := 'abc;\nEND;", 3, 1,
                 "PLS-00103: Encountered the symbol \"end-of-file\""},
        UnitCase{"TextAfterTheUnit", "PROCEDURE p IS BEGIN NULL; END; garbage", 1, 33,
                 "PLS-00103: Encountered the symbol \"GARBAGE\""}));

}  // namespace
}  // namespace orv::localdb
