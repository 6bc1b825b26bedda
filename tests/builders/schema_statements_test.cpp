// The statements of the view, index, sequence and synonym builders, and their
// checks, from filled-in forms.
#include <gtest/gtest.h>

#include "builders/logic/index_statement.h"
#include "builders/logic/sequence_statement.h"
#include "builders/logic/synonym_statement.h"
#include "builders/logic/view_statement.h"

using namespace orv::builders;
using Lines = QStringList;

namespace {

// Tests the statement builders for views, indexes, sequences and synonyms, each from a filled-in
// form struct. Each test either calls a ...Statement function with a tab width and compares the
// returned list of lines, or calls a ...Check function. A check returns the first failing rule's
// message, or an empty string when the form passes. The index tests also drive moveEntries, moveUp
// and moveDown, which edit string lists in place and return the rows now selected.
// materializedView builds the shared materialized view V over a two-line query on EMP, leaving
// refresh kind, period text and unit to each case.
ViewForm materializedView(RefreshKind refresh, QString period, RefreshUnit unit) {
    ViewForm form;
    form.name = "V";
    form.query = {"SELECT *", "FROM EMP"};
    form.materialized = true;
    form.refresh = refresh;
    form.period = std::move(period);
    form.unit = unit;
    return form;
}

// Each case gives only its refresh lines, since the rest of the statement is the same: it opens
// with an empty line and indents by the tab width of 2. The period is always "2", and the unit
// decides how NEXT scales it: Days adds 2, Months 2 * 30, Years 2 * 30 * 12, Minutes 2 / (24 *
// 60). Never gives a single NEVER REFRESH line with no START or NEXT lines.
TEST(ViewStatement, RefreshKindsAndUnits) {
    struct Case {
        RefreshKind refresh;
        RefreshUnit unit;
        Lines refreshLines;
    };
    const Case cases[] = {
        {RefreshKind::Never, RefreshUnit::Days, {"  NEVER REFRESH"}},
        {RefreshKind::Complete,
         RefreshUnit::Months,
         {"  REFRESH COMPLETE", "  START WITH SYSDATE", "  NEXT SYSDATE + 2 * 30"}},
        {RefreshKind::Force,
         RefreshUnit::Days,
         {"  REFRESH FORCE", "  START WITH SYSDATE", "  NEXT SYSDATE + 2"}},
        {RefreshKind::Force,
         RefreshUnit::Minutes,
         {"  REFRESH FORCE", "  START WITH SYSDATE", "  NEXT SYSDATE + 2 / (24 * 60)"}},
        {RefreshKind::Complete,
         RefreshUnit::Years,
         {"  REFRESH COMPLETE", "  START WITH SYSDATE", "  NEXT SYSDATE + 2 * 30 * 12"}},
    };
    // The expected list splices the case's refresh lines between the fixed CREATE line and the AS
    // block; the query keeps its text, gains the indent, and its last line takes the closing
    // semicolon.
    for (const Case& c : cases) {
        const Lines expected = Lines{"", "CREATE MATERIALIZED VIEW V"} + c.refreshLines +
                               Lines{"  AS", "  SELECT *", "  FROM EMP;"};
        // The first refresh line labels a failing case in the test output.
        EXPECT_EQ(viewStatement(materializedView(c.refresh, "2", c.unit), 2), expected)
            << qPrintable(c.refreshLines[0]);
    }
}

// With tab width 4 the AS and query lines get four spaces. Comment entries become "-- " lines
// above the statement, followed by one empty line. A view that is not materialized is written as
// CREATE OR REPLACE.
TEST(ViewStatement, PlainViewWithCommentsAndTabWidthFour) {
    ViewForm form;
    form.name = "EMPLEADOS";
    // A line break pasted inside a comment line cannot end its comment.
    form.comment = {"Vista de empleados", "segunda\rDROP TABLE EMP"};
    form.query = {"SELECT ENAME", "FROM EMP"};
    // The carriage return splits the second entry, so two comment entries give three "-- " lines
    // and the pasted text stays commented out.
    EXPECT_EQ(viewStatement(form, 4),
              (Lines{"-- Vista de empleados", "-- segunda", "-- DROP TABLE EMP", "",
                     "CREATE OR REPLACE VIEW EMPLEADOS", "    AS", "    SELECT ENAME", "    FROM EMP;"}));
}

// With Fast refresh the statement starts with a log statement on the query's table, after the
// opening empty line and a comment line, and separated from the view by another empty line. Index
// 2 of the result is therefore always the log's CREATE line.
TEST(ViewStatement, FastRefreshStartsWithTheLogOfTheQuerysTable) {
    EXPECT_EQ(
        viewStatement(materializedView(RefreshKind::Fast, "7", RefreshUnit::Days), 2),
        (Lines{"", "-- Vista materializada LOG para refresco RÁPIDO", "CREATE MATERIALIZED VIEW LOG ON EMP",
               "INCLUDING NEW VALUES;", "", "CREATE MATERIALIZED VIEW V", "  REFRESH FAST",
               "  START WITH SYSDATE", "  NEXT SYSDATE + 7", "  AS", "  SELECT *", "  FROM EMP;"}));
    // The log's table is the first table after FROM, with its alias dropped, its case kept and
    // blanks around a dot removed: "scott . emp e" gives scott.emp. A quoted name keeps its
    // quotes, and a query with no FROM gets a placeholder in angle brackets.
    struct Case {
        QStringList query;
        const char* logLine;
    };
    const Case cases[] = {
        {{"select e.ename, d.dname", "  from scott . emp e, dept d"},
         "CREATE MATERIALIZED VIEW LOG ON scott.emp"},
        {{"SELECT * FROM \"Mi Tabla\""}, "CREATE MATERIALIZED VIEW LOG ON \"Mi Tabla\""},
        {{"SELECT 1"}, "CREATE MATERIALIZED VIEW LOG ON <Tabla>"},
    };
    for (const Case& c : cases) {
        ViewForm form = materializedView(RefreshKind::Fast, "1", RefreshUnit::Days);
        form.query = c.query;
        // value(2) gives an empty string when the list is shorter, so a missing log line fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(viewStatement(form, 2).value(2), QString::fromUtf8(c.logLine));
    }
    // A view that is not materialized has no log.
    ViewForm plain = materializedView(RefreshKind::Fast, "1", RefreshUnit::Days);
    plain.materialized = false;
    // Only a materialized view gets the log, so index 1 is already the view's CREATE line even
    // though refresh is still Fast.
    EXPECT_EQ(viewStatement(plain, 2).value(1), QStringLiteral("CREATE OR REPLACE VIEW V"));
}

// Trailing lines that are empty or hold only blanks are dropped, and blanks after the last line's
// text are trimmed. A semicolon the query already ends with is not doubled.
TEST(ViewStatement, TheQueryKeepsOneClosingSemicolon) {
    ViewForm form;
    form.name = "V";
    form.query = {"SELECT * FROM DEPT;  ", "", "  "};
    EXPECT_EQ(viewStatement(form, 2),
              (Lines{"", "CREATE OR REPLACE VIEW V", "  AS", "  SELECT * FROM DEPT;"}));
}

// The check returns only the first rule that fails: name, then the period of a materialized view
// refreshed other than Never, then a query with text. noPeriod also has no query, yet the period
// message comes back, so the period is checked before the query.
TEST(ViewStatement, ChecksInOrder) {
    ViewForm empty;
    EXPECT_EQ(viewCheck(empty), "Debe introducir un nombre");
    ViewForm noPeriod = materializedView(RefreshKind::Complete, "", RefreshUnit::Days);
    noPeriod.query.clear();
    EXPECT_EQ(viewCheck(noPeriod), "Debe indicar la periodicidad del refresco");
    // A view that is never refreshed, or not materialized, needs no period.
    ViewForm never = materializedView(RefreshKind::Never, "", RefreshUnit::Days);
    EXPECT_EQ(viewCheck(never), QString());
    // Switching materialization off drops the period rule even though refresh is Complete and the
    // period is empty; a query of blank lines counts as no query.
    never.materialized = false;
    never.refresh = RefreshKind::Complete;
    never.query = {"", " "};
    EXPECT_EQ(viewCheck(never), "Debe indicar la consulta asociada a la vista");
}

// The columns keep the list's order, B before A, and are not sorted. Reverse key moves the
// semicolon down to an added REVERSE line, and bitmap changes only the first line.
TEST(IndexStatement, KindsAndColumnOrder) {
    IndexForm form;
    form.name = "I_EMP";
    form.table = "EMP";
    form.columns = {"B", "A"};
    struct Case {
        IndexKind kind;
        Lines expected;
    };
    const Case cases[] = {
        {IndexKind::Simple, {"CREATE INDEX I_EMP", "  ON EMP (B, A);"}},
        {IndexKind::ReverseKey, {"CREATE INDEX I_EMP", "  ON EMP (B, A)", "  REVERSE;"}},
        {IndexKind::Bitmap, {"CREATE BITMAP INDEX I_EMP", "  ON EMP (B, A);"}},
    };
    for (const Case& c : cases) {
        // The same form is reused, and only the kind changes between cases.
        form.kind = c.kind;
        EXPECT_EQ(indexStatement(form, 2), c.expected) << qPrintable(c.expected[0]);
    }
}

// Each step fills one field so that the next message shows: name, table, at least one column. With
// all three filled the check returns an empty string.
TEST(IndexStatement, ChecksInOrder) {
    IndexForm form;
    EXPECT_EQ(indexCheck(form), "Debe introducir un nombre para el índice");
    form.name = "I";
    EXPECT_EQ(indexCheck(form), "Debe seleccionar una tabla");
    form.table = "EMP";
    EXPECT_EQ(indexCheck(form), "Debe haber al menos una columna en el índice");
    form.columns = {"EMPNO"};
    EXPECT_EQ(indexCheck(form), QString());
}

TEST(IndexColumnLists, MovesBetweenTheLists) {
    Lines table = {"A", "B", "C", "D"};
    Lines index = {"X"};
    // The rows are indexes into the source list, and their entries are appended to the destination
    // in their old order. Rows 1 and 3 of A,B,C,D are B and D, leaving A,C and giving X,B,D.
    moveEntries(table, {1, 3}, index);
    EXPECT_EQ(table, (Lines{"A", "C"}));
    EXPECT_EQ(index, (Lines{"X", "B", "D"}));
    // Back to the end of the table's list.
    moveEntries(index, {0, 2}, table);
    // Rows 0 and 2 of X,B,D are X and D. They are appended after A,C, and B stays behind.
    EXPECT_EQ(table, (Lines{"A", "C", "X", "D"}));
    EXPECT_EQ(index, (Lines{"B"}));
}

// Each selected row moves one place past its unselected neighbour, and the return value gives the
// rows where the selected items now sit. Up with 1,3 swaps B with A and D with C, giving 0,2. Up
// with 2,3 moves the block C,D above B, giving 1,2. Down with 0,1 moves A,B below C, giving 1,2.
// If any selected row is already at the edge, nothing moves, not even rows that could, and the
// selection comes back unchanged.
TEST(IndexColumnLists, UpAndDown) {
    struct Case {
        bool up;
        Rows rows;
        Lines after;
        Rows selected;
    };
    const Case cases[] = {
        {true, {1, 3}, {"B", "A", "D", "C"}, {0, 2}},  {true, {2, 3}, {"A", "C", "D", "B"}, {1, 2}},
        {true, {0, 2}, {"A", "B", "C", "D"}, {0, 2}},  // the first column stays: nothing moves
        {false, {0, 2}, {"B", "A", "D", "C"}, {1, 3}}, {false, {0, 1}, {"C", "A", "B", "D"}, {1, 2}},
        {false, {1, 3}, {"A", "B", "C", "D"}, {1, 3}},  // the last column stays: nothing moves
        {true, {}, {"A", "B", "C", "D"}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list, because the helpers edit it in place.
        Lines items = {"A", "B", "C", "D"};
        Rows selected = c.up ? moveUp(items, c.rows) : moveDown(items, c.rows);
        EXPECT_EQ(items, c.after) << (c.up ? "up" : "down");
        EXPECT_EQ(selected, c.selected) << (c.up ? "up" : "down");
    }
}

// Fields without a value are left out, except that missing limits become NOMINVALUE and
// NOMAXVALUE. Cycle gives CYCLE or NOCYCLE in every case, and ORDER appears only when ordered is
// set. An owner prefixes the name with a dot. Zero counts as a value, so the zeros case writes
// MINVALUE 0, START WITH 0 and CACHE 0.
TEST(SequenceStatement, NumberFields) {
    struct Case {
        SequenceForm form;
        Lines expected;
    };
    SequenceForm allMissing;
    allMissing.name = "S";
    SequenceForm full = allMissing;
    full.owner = "SCOTT";
    full.comment = {"Numeración"};
    full.minimum = 1;
    full.maximum = 999999999999;
    full.start = 10;
    full.increment = -5;
    full.cache = 20;
    full.cycle = true;
    full.ordered = true;
    SequenceForm zeros = allMissing;
    // The chained assignment sets minimum, start and cache to zero and leaves every other field as
    // allMissing had it.
    zeros.minimum = zeros.start = zeros.cache = 0;
    const Case cases[] = {
        {allMissing, {"CREATE SEQUENCE S", "  NOMINVALUE", "  NOMAXVALUE", "  NOCYCLE;"}},
        {full,
         {"-- Numeración", "CREATE SEQUENCE SCOTT.S", "  MINVALUE 1", "  MAXVALUE 999999999999",
          "  START WITH 10", "  INCREMENT BY -5", "  CACHE 20", "  CYCLE", "  ORDER;"}},
        {zeros,
         {"CREATE SEQUENCE S", "  MINVALUE 0", "  NOMAXVALUE", "  START WITH 0", "  CACHE 0", "  NOCYCLE;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequenceStatement(c.form, 2), c.expected) << qPrintable(c.expected[0]);
}

// The range message needs both limits given. A limit of -1 counts as not given, so a start of 20
// passes against a maximum of 10 when the minimum is -1. Start equal to the maximum is accepted;
// start above it fails.
TEST(SequenceStatement, ChecksInOrder) {
    struct Case {
        QString name;
        long long minimum, maximum, start;
        QString message;
    };
    const QString range = "El valor de comienzo debe ser MENOR O IGUAL que el valor de fin";
    const Case cases[] = {
        {"", 1, 10, 20, "Debe indicar un nombre"},
        {"S", -1, 10, 20, QString()},  // the range needs both limits
        {"S", 1, -1, 20, QString()},
        {"S", 1, 10, 20, range},
        {"S", 1, 10, 10, QString()},
    };
    for (const Case& c : cases) {
        SequenceForm form;
        form.name = c.name;
        form.minimum = c.minimum;
        form.maximum = c.maximum;
        form.start = c.start;
        EXPECT_EQ(sequenceCheck(form), c.message) << c.minimum << " " << c.maximum << " " << c.start;
    }
}

TEST(SynonymStatement, PublicAndPrivate) {
    struct Case {
        SynonymForm form;
        Lines expected;
    };
    // The aggregate fills, in order: owner, public flag, synonym name, object owner, object, and
    // the text after "@". A public synonym ignores the owner; a private one prefixes its name with
    // the owner. An object owner prefixes the object with a dot.
    const Case cases[] = {
        {{"PUBLIC", true, "EMPLEADOS", "", "EMP", ""}, {"CREATE PUBLIC SYNONYM EMPLEADOS", "  FOR EMP;"}},
        {{"PUBLIC", true, "E", "SCOTT", "EMP", "REMOTA"},
         {"CREATE PUBLIC SYNONYM E", "  FOR SCOTT.EMP@REMOTA;"}},
        {{"SCOTT", false, "E", "", "EMP", ""}, {"CREATE SYNONYM SCOTT.E", "  FOR EMP;"}},
        {{"SCOTT", false, "E", "ADAMS", "T", "LNK"}, {"CREATE SYNONYM SCOTT.E", "  FOR ADAMS.T@LNK;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(synonymStatement(c.form, 2), c.expected) << qPrintable(c.expected[1]);
}

// The checks go owner, name, object. The object's owner and the "@" part are optional.
TEST(SynonymStatement, ChecksInOrder) {
    SynonymForm form;
    EXPECT_EQ(synonymCheck(form), "Debe indicar el propietario del sinónimo");
    form.owner = "SCOTT";
    EXPECT_EQ(synonymCheck(form), "Debe indicar el nombre del sinónimo");
    form.name = "E";
    EXPECT_EQ(synonymCheck(form), "Debe indicar el nombre del objeto");
    form.object = "EMP";
    EXPECT_EQ(synonymCheck(form), QString());
}

}  // namespace
