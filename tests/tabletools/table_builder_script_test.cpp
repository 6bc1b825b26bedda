// The table builder's script and the checks made before it runs.
#include <gtest/gtest.h>

#include "session/logic/session_runner.h"
#include "tabletools/logic/reconstruction_text.h"
#include "tabletools/logic/table_builder_script.h"
#include "tabletools/reconstruction_database.h"

namespace orv::tabletools {
namespace {

using Lines = std::vector<std::string>;

// Column fields: name, type, length, not null, unique, default. Key fields: name, type, columns,
// referenced table, referenced columns, enabled. Check fields: name, condition, enabled.
TableDesign exampleDesign() {
    TableDesign d;
    d.owner = "SCOTT";
    d.table = "EMPLEADOS";
    d.comment = "Plantilla";
    d.tablespace = "USERS";
    // An empty length writes the type with no parentheses, as in "ALTA DATE".
    d.columns = {{"ID", "NUMBER", "6", true, false, ""},
                 {"NOMBRE", "VARCHAR2", "30", false, false, "N/A"},
                 {"ALTA", "DATE", "", false, false, ""}};
    // PK_EMP is also the name of the demo EMP's key, which the run on the demo database relies on.
    d.keys = {{"PK_EMP", "PRIMARY KEY", "ID", "", "", true}};
    d.checks = {{"CK_ID", "ID > 0", true}};
    return d;
}

TEST(TableBuilderScript, WorkedExample) {
    // Each column line is name, type, optional DEFAULT, UNIQUE and NOT NULL parts separated by
    // single spaces, so absent parts leave runs of blanks. Every column but the last ends with
    // ",", and the last closes the list with " )". The blank line after "PCTUSED 40;" opens the
    // comment section.
    EXPECT_EQ(tableScriptLines(exampleDesign()), (Lines{
                                                     "Create table SCOTT.EMPLEADOS (",
                                                     "ID NUMBER(6)   NOT NULL,",
                                                     "NOMBRE VARCHAR2(30) DEFAULT 'N/A'  ,",
                                                     "ALTA DATE   )",
                                                     "",
                                                     "TABLESPACE USERS",
                                                     "PCTFREE 10",
                                                     "PCTUSED 40;",
                                                     "",
                                                     "-- A\u00F1adiendo comentarios a la tabla",
                                                     "comment on table SCOTT.EMPLEADOS",
                                                     "is 'Plantilla';",
                                                     "-- Claves primarias, unique y for\u00E1neas",
                                                     "Alter table SCOTT.EMPLEADOS",
                                                     "  add constraint PK_EMP PRIMARY KEY(ID);",
                                                     "-- Comprobaciones (Checks)",
                                                     "Alter table SCOTT.EMPLEADOS",
                                                     "  add constraint CK_ID",
                                                     "  check(ID > 0);",
                                                 }));
}

// A disabled key or check moves its semicolon onto an extra "  disable;" line. With no comment
// there is no comment section, so the keys header follows "PCTUSED 30;" directly.
TEST(TableBuilderScript, KeysAndChecksEnabledOrDisabled) {
    TableDesign d;
    d.owner = "SCOTT";
    d.table = "T";
    d.pctFree = 70;
    d.pctUsed = 30;
    // The NUMBER default 0 is written bare, while exampleDesign's VARCHAR2 default is written in
    // quotes.
    d.columns = {{"A", "NUMBER", "4", false, true, "0"}};
    // UQ_A names a column B that the design lacks, and FK_B's owner-qualified table is written as
    // typed; the script is written without checking either.
    d.keys = {{"UQ_A", "UNIQUE", "A, B", "", "", false},
              {"FK_A", "FOREIGN KEY", "A", "DEPT", "DEPTNO", true},
              {"FK_B", "FOREIGN KEY", "B", "ADAMS.P", "X", false}};
    d.checks = {{"CK_A", "A <> 1", false}};
    EXPECT_EQ(tableScriptLines(d), (Lines{
                                       "Create table SCOTT.T (",
                                       "A NUMBER(4) DEFAULT 0 UNIQUE )",
                                       "",
                                       "PCTFREE 70",
                                       "PCTUSED 30;",
                                       "-- Claves primarias, unique y for\u00E1neas",
                                       "Alter table SCOTT.T",
                                       "  add constraint UQ_A UNIQUE(A, B)",
                                       "  disable;",
                                       "Alter table SCOTT.T",
                                       "  add constraint FK_A FOREIGN KEY(A)",
                                       "  references DEPT(DEPTNO);",
                                       "Alter table SCOTT.T",
                                       "  add constraint FK_B FOREIGN KEY(B)",
                                       "  references ADAMS.P(X)",
                                       "  disable;",
                                       "-- Comprobaciones (Checks)",
                                       "Alter table SCOTT.T",
                                       "  add constraint CK_A",
                                       "  check(A <> 1)",
                                       "  disable;",
                                   }));
}

TEST(TableBuilderScript, StorageClauseOfClusterTemporaryAndPlainTables) {
    struct Case {
        const char* cluster;
        const char* clusterColumns;
        bool temporary;
        bool preserveRows;
        Lines storage;
        const char* firstLine;
    };
    // In order: a cluster replaces the storage lines; empty cluster columns still give empty
    // parentheses; a temporary table drops the cluster and, with preserveRows off, deletes rows on
    // commit; preserveRows takes effect only on a temporary table, and the plain table falls back
    // to PCTFREE 10 and PCTUSED 40.
    const Case cases[] = {
        {"DEPT_CLUSTER", "DEPTNO", false, false, {"CLUSTER DEPT_CLUSTER (DEPTNO);"}, "Create table S.X ("},
        {"DEPT_CLUSTER", "", false, false, {"CLUSTER DEPT_CLUSTER ();"}, "Create table S.X ("},
        {"DEPT_CLUSTER",
         "DEPTNO",
         true,
         false,
         {"on commit delete rows;"},
         "Create global temporary table S.X ("},
        {"", "", true, true, {"on commit preserve rows;"}, "Create global temporary table S.X ("},
        {"", "", false, true, {"PCTFREE 10", "PCTUSED 40;"}, "Create table S.X ("},
    };
    for (const Case& c : cases) {
        TableDesign d;
        d.owner = "S";
        d.table = "X";
        d.cluster = c.cluster;
        d.clusterColumns = c.clusterColumns;
        d.temporary = c.temporary;
        d.preserveRows = c.preserveRows;
        d.columns = {{"ID", "CLOB", "", false, false, ""}};
        // No tablespace is set, so no case has a TABLESPACE line before its storage lines.
        Lines expected = {c.firstLine, "ID CLOB   )", ""};
        expected.insert(expected.end(), c.storage.begin(), c.storage.end());
        // The first storage line tells which case failed.
        EXPECT_EQ(tableScriptLines(d), expected) << c.storage.front();
    }
}

// Single quotes are doubled inside literals, so the text after the comment's quote, including ";
// drop table emp; --", stays inside one string.
TEST(TableBuilderScript, QuotesTypedAsValuesAreDoubled) {
    TableDesign d = exampleDesign();
    d.comment = "Tabla de O'Brien'; drop table emp; --";
    d.columns[1].defaultValue = "l'Hospitalet";
    const Lines lines = tableScriptLines(d);
    // Index 2 is the NOMBRE column line and index 11 the "is ..." line of the worked example.
    EXPECT_EQ(lines[2], "NOMBRE VARCHAR2(30) DEFAULT 'l''Hospitalet'  ,");
    EXPECT_EQ(lines[11], "is 'Tabla de O''Brien''; drop table emp; --';");
}

// designProblem reports only the first problem, in this order: name, any column, column rows, key
// rows, check rows; row numbers count from 1.
TEST(TableBuilderScript, FirstProblemOfTheDesignInCheckingOrder) {
    const TableDesign valid = exampleDesign();
    struct Case {
        const char* what;
        void (*change)(TableDesign&);
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"valid", [](TableDesign&) {}, std::nullopt},
        {"no name", [](TableDesign& d) { d.table.clear(); }, "Debe introducir antes el nombre de la tabla."},
        {"no columns",
         [](TableDesign& d) {
             // Clearing the key name as well shows that the column message wins over a key
             // problem.
             d.columns.clear();
             d.keys[0].name.clear();
         },
         "Debe de crear antes alguna columna para la tabla."},
        {"length of NUMBER", [](TableDesign& d) { d.columns[0].length.clear(); },
         "Por favor revise las columnas. La l\u00EDnea 1 contiene campos necesarios en blanco"},
        {"type", [](TableDesign& d) { d.columns[2].type.clear(); },
         "Por favor revise las columnas. La l\u00EDnea 3 contiene campos necesarios en blanco"},
        {"unique key keeps no references",
         [](TableDesign& d) {
             // A unique key needs no referenced table or columns; those are required only of a
             // foreign key, as the next case shows.
             d.keys.push_back({"U", "UNIQUE", "ID", "", "", true});
         },
         std::nullopt},
        {"foreign key without referenced columns",
         [](TableDesign& d) {
             d.keys.push_back({"F", "FOREIGN KEY", "ID", "EMP", "", true});
         },
         "Por favor revise las claves. La l\u00EDnea 2 contiene campos necesarios en blanco"},
        {"key columns", [](TableDesign& d) { d.keys[0].columns.clear(); },
         "Por favor revise las claves. La l\u00EDnea 1 contiene campos necesarios en blanco"},
        {"check condition",
         [](TableDesign& d) {
             d.checks.push_back({"C2", "", true});
         },
         "Por favor revise las comprobaciones. La l\u00EDnea 2 contiene campos necesarios en blanco"},
    };
    for (const Case& c : cases) {
        TableDesign d = valid;
        c.change(d);
        EXPECT_EQ(designProblem(d, true), c.message) << c.what;
    }
    // With false as the second argument, a missing table name is not reported.
    TableDesign unnamed = valid;
    unnamed.table.clear();
    EXPECT_EQ(designProblem(unnamed, false), std::nullopt);
}

// Fixture whose scott_ session runs the generated script against the demo database.
class TableBuilderScriptRun : public DemoDatabaseTest {};

// The worked example on the demo database: the table EMPLEADOS is made (no
// object of the demo has that name); its key keeps the example's name PK_EMP,
// which the demo's EMP already uses, as in Oracle's own SCOTT schema.
TEST_F(TableBuilderScriptRun, WorkedExampleOnTheDemoDatabase) {
    const Lines lines = tableScriptLines(exampleDesign());
    const session::ScriptRun script = session::SessionRunner(scott_).runScript(lines);
    // The table is created, and only the key statement fails with ORA-02264, the error for a
    // constraint name already in use.
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0].message.rfind("ORA-02264", 0), 0u) << script.errors[0].message;
    // The error's line number counts from 1 and names the statement's first line, so as a 0-based
    // index it lands on the line after, "add constraint ...".
    EXPECT_EQ(lines[static_cast<std::size_t>(script.errors[0].line)],
              "  add constraint PK_EMP PRIMARY KEY(ID);");
    // The SELECT succeeds only if EMPLEADOS was created despite the failed key.
    run(scott_, {"SELECT ID, NOMBRE, ALTA FROM SCOTT.EMPLEADOS", "DROP TABLE EMPLEADOS"});
}

// What the builder writes runs on the local database; a failing statement
// is reported at its first line of SQL and the later ones still run.
TEST_F(TableBuilderScriptRun, GeneratedStatementsRunAndAFailureIsReportedAtItsLine) {
    TableDesign d = exampleDesign();
    d.table = "PLANTILLA";
    d.comment = "De O'Brien";
    d.keys[0].name = "PK_PLANTILLA";
    // UQ_NOMBRE and FK_PLANTILLA are added disabled; PK_NO names a column that does not exist, so
    // it alone fails with ORA-00904 (invalid identifier).
    d.keys.push_back({"UQ_NOMBRE", "UNIQUE", "NOMBRE", "", "", false});
    d.keys.push_back({"FK_PLANTILLA", "FOREIGN KEY", "ID", "EMP", "EMPNO", false});
    d.keys.push_back({"PK_NO", "PRIMARY KEY", "NO_HAY", "", "", true});
    const Lines lines = tableScriptLines(d);
    const session::SessionRunner runner(scott_);
    const session::ScriptRun script = runner.runScript(lines);
    ASSERT_EQ(script.errors.size(), 1u) << script.errors[0].message;
    EXPECT_EQ(script.errors[0].message.rfind("ORA-00904", 0), 0u) << script.errors[0].message;
    // line - 1 is the statement's first line as a 0-based index, matching its 1-based report.
    EXPECT_EQ(lines[static_cast<std::size_t>(script.errors[0].line - 1)], "Alter table SCOTT.PLANTILLA");
    EXPECT_EQ(lines[static_cast<std::size_t>(script.errors[0].line)],
              "  add constraint PK_NO PRIMARY KEY(NO_HAY);");
    // The comment with its quote is stored whole.
    EXPECT_EQ(createTableText(scott_, "PLANTILLA", 2)->at(3), "-- De O'Brien");
    run(scott_, {"DROP TABLE PLANTILLA"});
}

}  // namespace
}  // namespace orv::tabletools
