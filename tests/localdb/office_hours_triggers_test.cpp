// An HR-style schema's triggers on the local database, with the engine's
// clock fixed by the test: a change of an employee's job or department writes
// its JOB_HISTORY row, and no change is allowed outside office hours.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "localdb/functions/fixed_clock.h"
#include "scott_database_test.h"

namespace orv::localdb {
namespace {

using oracle::OracleError;

// One timed statement with the JOB_HISTORY rows and the error text it must leave.
struct OfficeCase {
    const char* name;
    int hour;  // of Wednesday 2026-03-18, when the statement runs
    std::string statement;
    std::vector<std::vector<std::string>> history;  // JOB_HISTORY afterwards
    std::string error;                              // the statement's error; empty when it succeeds
};

void PrintTo(const OfficeCase& c, std::ostream* os) {
    *os << c.name;
}

class OfficeHours : public ScottDatabaseTest, public ::testing::WithParamInterface<OfficeCase> {
  protected:
    // The row trigger fires only when job_id or department_id is updated, and records the old
    // values with sysdate as end date. The statement trigger compares TO_CHAR(SYSDATE, 'HH24:MI')
    // as text against '08:00' to '18:00'. Each case runs at minute 30, so hour 17 gives '17:30',
    // inside the range, and hour 7 gives '07:30', outside it.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        for (const char* sql :
             {"CREATE TABLE employees (employee_id NUMBER(6) PRIMARY KEY, last_name VARCHAR2(25) NOT NULL,"
              " salary NUMBER(8,2), hire_date DATE NOT NULL, job_id VARCHAR2(10) NOT NULL,"
              " department_id NUMBER(4))",
              "CREATE TABLE job_history (employee_id NUMBER(6) NOT NULL, start_date DATE NOT NULL,"
              " end_date DATE NOT NULL, job_id VARCHAR2(10) NOT NULL, department_id NUMBER(4))",
              "INSERT INTO employees VALUES (101, 'Kochhar', 17000, DATE '2005-09-21', 'AD_VP', 90)",
              "INSERT INTO employees VALUES (102, 'De Haan', 17000, DATE '2001-01-13', 'AD_VP', 90)",
              "COMMIT",
              "CREATE OR REPLACE TRIGGER update_job_history\n"
              "  AFTER UPDATE OF job_id, department_id ON employees\n"
              "  FOR EACH ROW\n"
              "BEGIN\n"
              "  INSERT INTO job_history (employee_id, start_date, end_date, job_id, department_id)\n"
              "  VALUES (:old.employee_id, :old.hire_date, sysdate, :old.job_id, :old.department_id);\n"
              "END;",
              "CREATE OR REPLACE TRIGGER secure_employees\n"
              "  BEFORE INSERT OR UPDATE OR DELETE ON employees\n"
              "BEGIN\n"
              "  IF TO_CHAR(SYSDATE, 'HH24:MI') NOT BETWEEN '08:00' AND '18:00' THEN\n"
              "    RAISE_APPLICATION_ERROR(-20205, 'You may only make changes during normal office hours');\n"
              "  END IF;\n"
              "END;"})
            run(sql);
    }
    // Clears the fixed clock before the base teardown so that later tests do not run on this
    // test's time.
    void TearDown() override {
        setFixedClock(std::nullopt);
        ScottDatabaseTest::TearDown();
    }
};

TEST_P(OfficeHours, WritesHistoryOrRefuses) {
    const OfficeCase& c = GetParam();
    // The clock must be fixed before the statement, because both triggers read sysdate.
    setFixedClock(DateTime{2026, 3, 18, c.hour, 30, 0, 0});
    // A snapshot taken so that a refused statement can be shown to have changed nothing.
    const Rows before = rows("SELECT * FROM employees ORDER BY employee_id");
    std::string error;
    try {
        run(c.statement);
    } catch (const OracleError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, c.error);
    // Rows must be unchanged only on refusal; a successful update is checked through JOB_HISTORY
    // instead.
    if (!error.empty()) {
        EXPECT_EQ(rows("SELECT * FROM employees ORDER BY employee_id"), before);
    }
    EXPECT_EQ(
        rows("SELECT employee_id, TO_CHAR(start_date, 'YYYY-MM-DD'), TO_CHAR(end_date, 'YYYY-MM-DD HH24:MI'),"
             " job_id, department_id FROM job_history ORDER BY employee_id"),
        c.history);
}

// The department update has no WHERE, so it writes one history row per employee, each with old
// department 90. The salary update fires the office-hours check but not the history trigger. A
// refusal reports ORA-20205 wrapped in ORA-06512 and ORA-04088.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfficeHours,
    ::testing::Values(OfficeCase{"JobChangeWritesHistory",
                                 10,
                                 "UPDATE employees SET job_id = 'IT_PROG' WHERE employee_id = 102",
                                 {{"102", "2001-01-13", "2026-03-18 10:30", "AD_VP", "90"}},
                                 ""},
                      OfficeCase{"DepartmentChangeOfTwoWritesTwo",
                                 17,
                                 "UPDATE employees SET department_id = 60",
                                 {{"101", "2005-09-21", "2026-03-18 17:30", "AD_VP", "90"},
                                  {"102", "2001-01-13", "2026-03-18 17:30", "AD_VP", "90"}},
                                 ""},
                      OfficeCase{
                          "SalaryChangeWritesNone", 9, "UPDATE employees SET salary = salary + 1", {}, ""},
                      OfficeCase{"NoChangeAfterHours",
                                 21,
                                 "UPDATE employees SET job_id = 'IT_PROG' WHERE employee_id = 102",
                                 {},
                                 "ORA-20205: You may only make changes during normal office hours\n"
                                 "ORA-06512: at \"SCOTT.SECURE_EMPLOYEES\", line 3\n"
                                 "ORA-04088: error during execution of trigger 'SCOTT.SECURE_EMPLOYEES'"},
                      OfficeCase{"NoDeleteBeforeHours",
                                 7,
                                 "DELETE FROM employees",
                                 {},
                                 "ORA-20205: You may only make changes during normal office hours\n"
                                 "ORA-06512: at \"SCOTT.SECURE_EMPLOYEES\", line 3\n"
                                 "ORA-04088: error during execution of trigger 'SCOTT.SECURE_EMPLOYEES'"}));

}  // namespace
}  // namespace orv::localdb
