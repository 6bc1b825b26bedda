#pragma once

// The local database with SCOTT's DEPT and EMP and DBMS_OUTPUT enabled, for
// the tests of PL/SQL blocks and stored code.

#include <string>
#include <vector>

#include "scott_database_test.h"

namespace orv::localdb {

class PlsqlTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        runAll({"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14), LOC VARCHAR2(13))",
                "INSERT INTO DEPT VALUES (10, 'ACCOUNTING', 'NEW YORK')",
                "INSERT INTO DEPT VALUES (20, 'RESEARCH', 'DALLAS')",
                "INSERT INTO DEPT VALUES (30, 'SALES', 'CHICAGO')",
                "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2), "
                "HIREDATE DATE, DEPTNO NUMBER(2) REFERENCES DEPT)",
                "INSERT INTO EMP VALUES (7369, 'SMITH', 800, DATE '1980-12-17', 20)",
                "INSERT INTO EMP VALUES (7499, 'ALLEN', 1600, DATE '1981-02-20', 30)",
                "INSERT INTO EMP VALUES (7839, 'KING', 5000, DATE '1981-11-17', 10)", "COMMIT"});
        run("BEGIN DBMS_OUTPUT.ENABLE(NULL); END;");
    }

    // The lines the session's DBMS_OUTPUT holds, read as a client reads them.
    std::vector<std::string> outputLines() {
        std::vector<std::string> lines;
        while (true) {
            std::vector<oracle::BindVariable> binds = {
                {"LINE", oracle::BindVariable::Type::String, std::nullopt},
                {"STATUS", oracle::BindVariable::Type::Integer, std::nullopt}};
            scott->execute("BEGIN DBMS_OUTPUT.GET_LINE(:LINE, :STATUS); END;", binds);
            if (binds[1].value != "0") break;
            lines.push_back(binds[0].value.value_or(""));
        }
        return lines;
    }
};

}  // namespace orv::localdb
