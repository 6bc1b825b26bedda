// The CREATE TABLE reconstruction: the lines written from a table definition,
// and the definition read from the local database's dictionary.
#include <gtest/gtest.h>

#include <algorithm>

#include "tabletools/logic/reconstruction_dictionary.h"
#include "tabletools/logic/reconstruction_lines.h"
#include "tabletools/logic/reconstruction_text.h"
#include "tabletools/reconstruction_database.h"

namespace orv::tabletools {
namespace {

using Lines = std::vector<std::string>;
using Kind = ConstraintDefinition::Kind;

// The length is fixed at "22", and the last two optional fields are left empty.
ColumnDefinition number(const char* name, std::optional<std::string> precision,
                        std::optional<std::string> scale) {
    return {name, "NUMBER", std::move(precision), std::move(scale), "22", std::nullopt, std::nullopt};
}
// The type text is kept as given. The length defaults to "7", which types written without a length
// ignore.
ColumnDefinition typed(const char* name, const char* type, const char* length = "7") {
    return {name, type, std::nullopt, std::nullopt, length, std::nullopt, std::nullopt};
}
ConstraintDefinition key(Kind kind, const char* name, std::vector<std::string> columns) {
    ConstraintDefinition c;
    c.kind = kind;
    c.name = name;
    c.columns = std::move(columns);
    return c;
}
ConstraintDefinition check(const char* name, const char* condition, bool enabled = true) {
    ConstraintDefinition c;
    c.kind = Kind::Check;
    c.name = name;
    c.condition = condition;
    c.enabled = enabled;
    return c;
}
// The referenced owner defaults to the table's owner, SCOTT. Only a different owner shows up as a
// prefix after REFERENCES.
ConstraintDefinition foreignKey(const char* name, std::vector<std::string> columns, const char* table,
                                std::vector<std::string> referenced, const char* owner = "SCOTT") {
    ConstraintDefinition c = key(Kind::ForeignKey, name, std::move(columns));
    c.referencedTable = table;
    c.referencedOwner = owner;
    c.referencedColumns = std::move(referenced);
    return c;
}

// The check is listed before the primary key, yet the expected lines put the key first.
// Constraints are written by kind, not in list order.
TableDefinition exampleTable() {
    TableDefinition t;
    t.owner = "SCOTT";
    t.name = "T";
    t.comment = "Pruebas";
    ColumnDefinition nombre = typed("NOMBRE", "VARCHAR2", "40");
    nombre.defaultText = "'X'";
    nombre.comment = "Nombre";
    t.columns = {number("ID", "10", "0"), nombre, typed("FECHA", "DATE")};
    t.constraints = {check("CK_T", "ID > 0"), key(Kind::PrimaryKey, "PK_T", {"ID"})};
    return t;
}

// Three header lines come first, then the table comment, then CREATE. The second argument of
// reconstructionLines is the indent. Names are padded to the longest name plus one: NOMBRE has 6
// letters, so ID gets five spaces. Types are padded to the longest type text, "NUMBER(10, 0)" at
// 13, so DATE is followed by nine spaces before its comma. A column comment follows the comma, and
// the last constraint has no comma.
const Lines kExampleLines = {
    "-- Tabla generada autom\u00E1ticamente por Orvane 2",
    "",
    "",
    "-- Pruebas",
    "CREATE TABLE SCOTT.T (",
    "  ID     NUMBER(10, 0),",
    "  NOMBRE VARCHAR2(40)  DEFAULT 'X', -- Nombre",
    "  FECHA  DATE         ,",
    "  CONSTRAINT PK_T PRIMARY KEY (ID),",
    "  CONSTRAINT CK_T CHECK (ID > 0)",
    ");",
};

TEST(ReconstructionLines, WorkedExampleWithKeysWrittenByKind) {
    EXPECT_EQ(reconstructionLines(exampleTable(), 2), kExampleLines);
}

// A foreign key on several columns gets parentheses, and its referenced columns are joined with "
// ,". A key on one column is written bare. The REFERENCES line lines up under FOREIGN: 2 of
// indent, 11 for "CONSTRAINT " and 7 for "FK_T_D " make 20 spaces. With no table comment there is
// no comment line.
TEST(ReconstructionLines, ForeignKeysOfOneAndSeveralColumnsWithReferencesUnderForeign) {
    TableDefinition t;
    t.owner = "SCOTT";
    t.name = "T";
    t.columns = {number("A", "4", "0"), number("B", "4", "0"), number("C", "4", "0")};
    t.constraints = {foreignKey("FK_T_D", {"A", "B"}, "D", {"X", "Y"}),
                     foreignKey("FK_T_E", {"C"}, "E", {"Z"}),
                     foreignKey("FK_T_F", {"C"}, "F", {"Z"}, "ADAMS")};
    // The third key is disabled, so its REFERENCES line ends in DISABLE.
    t.constraints[2].enabled = false;
    EXPECT_EQ(reconstructionLines(t, 2), (Lines{
                                             "-- Tabla generada autom\u00E1ticamente por Orvane 2",
                                             "",
                                             "",
                                             "CREATE TABLE SCOTT.T (",
                                             "  A NUMBER(4, 0),",
                                             "  B NUMBER(4, 0),",
                                             "  C NUMBER(4, 0),",
                                             "  CONSTRAINT FK_T_D FOREIGN KEY (A, B)",
                                             "                    REFERENCES D(X ,Y),",
                                             "  CONSTRAINT FK_T_E FOREIGN KEY C",
                                             "                    REFERENCES E(Z),",
                                             "  CONSTRAINT FK_T_F FOREIGN KEY C",
                                             "                    REFERENCES ADAMS.F(Z) DISABLE",
                                             ");",
                                         }));
}

// Padding counts characters, not bytes. AÑO is three characters, so it takes three spaces to reach
// TEXTO's 5 plus one. The default's trailing newline is dropped, and the newline in the comment
// becomes a space. The last column has no comma, even though it has a comment.
TEST(ReconstructionLines, WithoutConstraintsTheCommaBeforeTheLastColumnsCommentGoes) {
    TableDefinition t;
    t.owner = "ADAMS";
    t.name = "NOTAS";
    ColumnDefinition texto = typed("TEXTO", "VARCHAR2", "100");
    texto.defaultText = "'a, b'\n";
    texto.comment = "dos\nl\u00EDneas, -- y m\u00E1s";
    t.columns = {number("A\u00D1O", "4", std::nullopt), texto};
    EXPECT_EQ(reconstructionLines(t, 4),
              (Lines{
                  "-- Tabla generada autom\u00E1ticamente por Orvane 2",
                  "",
                  "",
                  "CREATE TABLE ADAMS.NOTAS (",
                  "    A\u00D1O   NUMBER(4)    ,",
                  "    TEXTO VARCHAR2(100) DEFAULT 'a, b' -- dos l\u00EDneas, -- y m\u00E1s",
                  ");",
              }));
}

// NUMBER with a scale but no precision writes "*" for the precision. Character and raw types
// append their length. DATE, CLOB and TIMESTAMP(6) ignore it.
TEST(ReconstructionLines, TypesAsTheColumnLineWritesThem) {
    struct Case {
        ColumnDefinition column;
        const char* expected;
    };
    const Case cases[] = {
        {number("N", "8", "2"), "NUMBER(8, 2)"},
        {number("N", "10", "0"), "NUMBER(10, 0)"},
        {number("N", "5", std::nullopt), "NUMBER(5)"},
        {number("N", std::nullopt, "0"), "NUMBER(*, 0)"},
        {number("N", std::nullopt, std::nullopt), "NUMBER"},
        {typed("V", "VARCHAR2", "40"), "VARCHAR2(40)"},
        {typed("V", "NVARCHAR2", "80"), "NVARCHAR2(80)"},
        {typed("V", "CHAR", "1"), "CHAR(1)"},
        {typed("V", "NCHAR", "2"), "NCHAR(2)"},
        {typed("V", "RAW", "16"), "RAW(16)"},
        {typed("V", "UROWID", "4000"), "UROWID(4000)"},
        {typed("V", "DATE"), "DATE"},
        {typed("V", "CLOB"), "CLOB"},
        {typed("V", "TIMESTAMP(6)"), "TIMESTAMP(6)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnTypeText(c.column), c.expected) << c.expected;
}

class ReconstructionDictionary : public DemoDatabaseTest {};

TEST_F(ReconstructionDictionary, WorkedExampleRebuiltFromTheDictionaryCreatesTheTableAgain) {
    run(scott_, {"CREATE TABLE T (ID NUMBER(10, 0), NOMBRE VARCHAR2(40) DEFAULT 'X', FECHA DATE,"
                 " CONSTRAINT PK_T PRIMARY KEY (ID), CONSTRAINT CK_T CHECK (ID > 0))",
                 "COMMENT ON TABLE T IS 'Pruebas'", "COMMENT ON COLUMN T.NOMBRE IS 'Nombre'"});
    // The lower-case name "t" still finds table T.
    std::optional<Lines> lines = createTableText(scott_, "t", 2);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, kExampleLines);

    // The text runs: the table made from it reads back the same.
    std::string statement;
    // Starting at index 4 skips the three header lines and the table comment line.
    for (std::size_t i = 4; i < lines->size(); ++i)
        statement += (*lines)[i] + "\n";
    // The two pops remove the final newline and the ";", leaving a statement the session can run.
    statement.pop_back();
    statement.pop_back();
    // The comments are written as "--" lines rather than statements, so they are set again after
    // the table is recreated.
    run(scott_, {"DROP TABLE T", statement.c_str(), "COMMENT ON TABLE T IS 'Pruebas'",
                 "COMMENT ON COLUMN T.NOMBRE IS 'Nombre'"});
    EXPECT_EQ(*createTableText(scott_, "T", 2), kExampleLines);
    run(scott_, {"DROP TABLE T"});
}

TEST_F(ReconstructionDictionary, DemoTableWithItsForeignKeyInColumnOrder) {
    // Columns come in column order, and the types are padded to "NUMBER(4, 0)" at 12, so
    // "VARCHAR2(9)" gets one space. DEPT has the same owner, so it is unqualified.
    EXPECT_EQ(*createTableText(scott_, "emp", 2),
              (Lines{
                  "-- Tabla generada autom\u00E1ticamente por Orvane 2",
                  "",
                  "",
                  "-- Empleados de la empresa",
                  "CREATE TABLE SCOTT.EMP (",
                  "  EMPNO    NUMBER(4, 0), -- N\u00FAmero de empleado",
                  "  ENAME    VARCHAR2(10), -- Nombre del empleado",
                  "  JOB      VARCHAR2(9) , -- Puesto de trabajo",
                  "  MGR      NUMBER(4, 0), -- N\u00FAmero de empleado del jefe",
                  "  HIREDATE DATE        , -- Fecha de contrataci\u00F3n",
                  "  SAL      NUMBER(7, 2), -- Salario mensual",
                  "  COMM     NUMBER(7, 2), -- Comisi\u00F3n",
                  "  DEPTNO   NUMBER(2, 0), -- Departamento al que pertenece el empleado",
                  "  CONSTRAINT PK_EMP PRIMARY KEY (EMPNO),",
                  "  CONSTRAINT FK_DEPTNO FOREIGN KEY DEPTNO",
                  "                       REFERENCES DEPT(DEPTNO)",
                  ");",
              }));
}

// PROYECTOS is a table of SCOTT and of ADAMS, with other columns.
TEST_F(ReconstructionDictionary, NameResolvesToOneOwnerWhoseColumnsAloneAreWritten) {
    // An empty owner means the name must not resolve. SYSTEM owns no PROYECTOS, and two other
    // users do, so the bare name resolves to none. EMP has a single owner and resolves to SCOTT.
    // SCOTT's own table wins over ADAMS's.
    struct Case {
        oracle::Session* session;
        const char* typed;
        std::optional<std::string> owner;
        std::size_t columns;
    };
    const Case cases[] = {
        {&scott_, "proyectos", "SCOTT", 3},
        {&scott_, "adams.Proyectos", "ADAMS", 4},
        {&system_, "PROYECTOS", std::nullopt, 0},
        {&system_, "ADAMS.PROYECTOS", "ADAMS", 4},
        {&system_, "emp", "SCOTT", 8},
        {&scott_, "NO_HAY", std::nullopt, 0},
        {&scott_, "system.emp", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        std::optional<QualifiedTable> table = resolveTable(*c.session, c.typed);
        // ASSERT ends the test at the first case that resolves unexpectedly, so the dereference
        // below never sees an empty owner.
        ASSERT_EQ(table.has_value(), c.owner.has_value()) << c.typed;
        if (!table) continue;
        EXPECT_EQ(table->owner, *c.owner) << c.typed;
        const TableDefinition definition = readTableDefinition(*c.session, *table);
        EXPECT_EQ(definition.columns.size(), c.columns) << c.typed;
        // The CREATE line always carries the resolved owner as a prefix.
        const Lines lines = reconstructionLines(definition, 2);
        EXPECT_NE(
            std::find(lines.begin(), lines.end(), "CREATE TABLE " + *c.owner + "." + definition.name + " ("),
            lines.end())
            << c.typed;
    }
}

TEST_F(ReconstructionDictionary, TemporaryTablesKeepTheirKindAndTheirRowsOnCommit) {
    // NUMBER(3) reads back as "NUMBER(3, 0)". The ON COMMIT clause follows the closing
    // parenthesis, before the ";".
    run(scott_, {"CREATE GLOBAL TEMPORARY TABLE T_SESION (A NUMBER(3)) ON COMMIT PRESERVE ROWS",
                 "CREATE GLOBAL TEMPORARY TABLE T_TRANSACCION (A DATE) ON COMMIT DELETE ROWS"});
    struct Case {
        const char* table;
        Lines expected;
    };
    const Case cases[] = {
        {"T_SESION",
         {"CREATE GLOBAL TEMPORARY TABLE SCOTT.T_SESION (", "  A NUMBER(3, 0)",
          ") ON COMMIT PRESERVE ROWS;"}},
        {"T_TRANSACCION",
         {"CREATE GLOBAL TEMPORARY TABLE SCOTT.T_TRANSACCION (", "  A DATE", ") ON COMMIT DELETE ROWS;"}},
    };
    for (const Case& c : cases) {
        const Lines lines = *createTableText(scott_, c.table, 2);
        // The first three lines are the header. These tables have no comment line.
        EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), c.expected) << c.table;
    }
    run(scott_, {"DROP TABLE T_SESION", "DROP TABLE T_TRANSACCION"});
}

TEST_F(ReconstructionDictionary, DisabledConstraintsAndNotNullChecksKeepTheirState) {
    run(scott_,
        {"CREATE TABLE T_ESTADOS (A NUMBER NOT NULL, B INTEGER, CONSTRAINT CK_A CHECK (A > 0) DISABLE,"
         " CONSTRAINT UQ_B UNIQUE (B))"});
    const Lines lines = *createTableText(scott_, "T_ESTADOS", 2);
    // The ten lines are three header lines, CREATE, two columns, three constraints and ");".
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], "  A NUMBER      ,");
    // INTEGER reads back as a NUMBER with only a zero scale. The type width is 12, so plain NUMBER
    // gets six spaces.
    EXPECT_EQ(lines[5], "  B NUMBER(*, 0),");
    // UNIQUE is written before the check, following the writing order by kind.
    EXPECT_EQ(lines[6], "  CONSTRAINT UQ_B UNIQUE (B),");
    EXPECT_EQ(lines[7], "  CONSTRAINT CK_A CHECK (A > 0) DISABLE,");
    // The NOT NULL comes back as a check constraint whose name starts with SYS_C and whose
    // condition quotes the column. The rfind at position 0 is a starts-with test.
    EXPECT_EQ(lines[8].rfind("  CONSTRAINT SYS_C", 0), 0u) << lines[8];
    EXPECT_NE(lines[8].find(" CHECK (\"A\" IS NOT NULL)"), std::string::npos) << lines[8];
    run(scott_, {"DROP TABLE T_ESTADOS"});
}

}  // namespace
}  // namespace orv::tabletools
