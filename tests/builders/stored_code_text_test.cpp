// The statements of the stored-code builders (procedure or function,
// trigger, package) and what the framework sends of a builder's text, from
// plain descriptions of the forms.
#include <gtest/gtest.h>

#include "builders/logic/generated_lines.h"
#include "builders/logic/package_text.h"
#include "builders/logic/proc_func_text.h"
#include "builders/logic/statement_to_send.h"
#include "builders/logic/trigger_text.h"

namespace orv::builders {
namespace {

// Tests the text generators for procedures or functions, triggers and packages, and the helpers
// that prepare a builder's editor text for sending. routineText, triggerText and packageText turn
// plain form aggregates into lines for a tab width, and their check functions give the first
// failing message, or an empty string. Editor lines go through linesToSend, which trims them, and
// partsToRun, which splits them into units run one at a time. commentLines, memoLines and
// quotedLiteral keep form text inside its comment lines or literal. L converts UTF-8 literals so
// that expected lines can hold accented text.
QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out;
}

// The aggregate fills, in order: is-function flag, name, return type, comment, arguments. Names
// are padded to the longest name plus one blank: with A and TEXTO, "A" takes six characters. Modes
// are padded to seven characters, enough for "IN OUT" plus a blank, and a longer typed mode keeps
// one blank. Argument lines are indented by the tab width and end with a comma, except the last,
// which closes the parenthesis. A procedure's IS follows on that line; a function gets a RETURN
// line. The body is one line of tab-width blanks.
TEST(RoutineText, ArgumentsLineUpAndTheBodyFollowsTheTabWidth) {
    struct Case {
        const char* what;
        RoutineForm form;
        int tabWidth;
        QStringList expected;
    };
    const Case cases[] = {
        {"function with two arguments",
         {true, "F", "NUMBER", {}, {{"A", "IN", "NUMBER"}, {"TEXTO", "OUT", "VARCHAR2"}}},
         2,
         L({"CREATE OR REPLACE FUNCTION F (", "  A     IN     NUMBER,", "  TEXTO OUT    VARCHAR2)",
            "RETURN NUMBER IS", "BEGIN", "  ", "END F;", "/"})},
        {"procedure without arguments",
         {false, "P", {}, {}, {}},
         2,
         L({"CREATE OR REPLACE PROCEDURE P IS", "BEGIN", "  ", "END P;", "/"})},
        {"function without arguments",
         {true, "G", "VARCHAR2", {}, {}},
         2,
         L({"CREATE OR REPLACE FUNCTION G", "RETURN VARCHAR2 IS", "BEGIN", "  ", "END G;", "/"})},
        {"procedure, tab width 4, comment, IN OUT",
         {false, "P2", {}, {"Hace algo", ""}, {{"LARGO", "IN OUT", "NUMBER"}, {"B", "IN", "DATE"}}},
         4,
         L({"-- Hace algo", "-- ", "CREATE OR REPLACE PROCEDURE P2 (", "    LARGO IN OUT NUMBER,",
            "    B     IN     DATE) IS", "BEGIN", "    ", "END P2;", "/"})},
        {"a typed mode longer than the column keeps a blank before its type",
         {false, "P3", {}, {}, {{"X", "IN OUT NOCOPY", "NUMBER"}}},
         2,
         L({"CREATE OR REPLACE PROCEDURE P3 (", "  X IN OUT NOCOPY NUMBER) IS", "BEGIN", "  ", "END P3;",
            "/"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routineText(c.form, c.tabWidth), c.expected) << c.what;
}

// Argument rows are checked after the name and, for functions only, the return type. The message
// gives the one-based number of the first row with a blank field: row 2, B, has no mode. An empty
// argument list passes.
TEST(RoutineText, ChecksInOrder) {
    struct Case {
        RoutineForm form;
        const char* message;
    };
    const Case cases[] = {
        {{true, "", "", {}, {{"", "", ""}}}, "Debe indicar un nombre para la rutina"},
        {{true, "F", "", {}, {{"", "", ""}}}, "Debe seleccionar el valor devuelto por la función"},
        {{false, "P", "", {}, {{"A", "IN", "NUMBER"}, {"B", "", "NUMBER"}, {"", "IN", ""}}},
         "Por favor revise los argumentos. La línea 2 contiene campos en blanco"},
        {{false, "P", "", {}, {{"A", "IN", "NUMBER"}}}, ""},
        {{true, "F", "NUMBER", {}, {}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routineCheck(c.form), QString::fromUtf8(c.message));
}

// Event words join with OR in the order INSERT, DELETE, UPDATE. OF column follows UPDATE only when
// both update and the column option are on. FOR EACH ROW ends the line. Instead Of with no event
// still writes the ON clause. Every other line is fixed, so the whole list is compared with the
// second line copied in from the result.
TEST(TriggerText, EveryEventCombinationTimingAndColumn) {
    using T = TriggerTiming;
    struct Case {
        T timing;
        bool insert, del, update, ofColumn, forEachRow;
        const char* secondLine;
    };
    const Case cases[] = {
        {T::Before, true, true, true, false, false, "  BEFORE INSERT OR DELETE OR UPDATE ON EMP"},
        {T::Before, true, true, false, false, false, "  BEFORE INSERT OR DELETE ON EMP"},
        {T::After, true, false, true, false, true, "  AFTER INSERT OR UPDATE ON EMP FOR EACH ROW"},
        {T::After, false, true, true, false, false, "  AFTER DELETE OR UPDATE ON EMP"},
        {T::Before, true, false, false, false, false, "  BEFORE INSERT ON EMP"},
        {T::Before, false, true, false, false, false, "  BEFORE DELETE ON EMP"},
        {T::After, false, false, true, false, false, "  AFTER UPDATE ON EMP"},
        {T::After, false, false, true, true, true, "  AFTER UPDATE OF SAL ON EMP FOR EACH ROW"},
        {T::Before, true, true, true, true, false, "  BEFORE INSERT OR DELETE OR UPDATE OF SAL ON EMP"},
        // The column stays filled after "Update" is unchecked: no clause.
        {T::Before, true, false, false, true, false, "  BEFORE INSERT ON EMP"},
        {T::InsteadOf, false, false, false, false, true, "  INSTEAD OF ON EMP FOR EACH ROW"},
        {T::InsteadOf, true, false, false, false, true, "  INSTEAD OF INSERT ON EMP FOR EACH ROW"},
    };
    for (const Case& c : cases) {
        // The aggregate fills, in order: name, table, comment, timing, insert, delete, update,
        // of-column flag, column, for-each-row.
        TriggerForm form{"TRG", "EMP",    {},         c.timing, c.insert,
                         c.del, c.update, c.ofColumn, "SAL",    c.forEachRow};
        const QStringList lines = triggerText(form, 2);
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.secondLine));
        EXPECT_EQ(lines,
                  QStringList({"CREATE OR REPLACE TRIGGER TRG", lines[1], "BEGIN", "  ", "END TRG;", "/"}));
    }
}

// A trigger's comment lines go after BEGIN and before the body line, without indent, whereas a
// routine's comment lines go above its CREATE line.
TEST(TriggerText, CommentGoesInsideTheBodyAndTabWidthFour) {
    TriggerForm form{"T1",  "DEPT", {"uno", "dos"}, TriggerTiming::After, false, true, false,
                     false, {},     false};
    EXPECT_EQ(triggerText(form, 4), L({"CREATE OR REPLACE TRIGGER T1", "    AFTER DELETE ON DEPT", "BEGIN",
                                       "-- uno", "-- dos", "    ", "END T1;", "/"}));
}

// Instead Of passes with no event, while Before and After need at least one. A table name of only
// a blank counts as empty.
TEST(TriggerText, ChecksInOrder) {
    struct Case {
        TriggerForm form;
        const char* message;
    };
    const Case cases[] = {
        {{"", "", {}, TriggerTiming::Before}, "Debe introducir un nombre"},
        {{"T", " ", {}, TriggerTiming::Before}, "Debe indicar el nombre de la tabla"},
        {{"T", "EMP", {}, TriggerTiming::After}, "Debe seleccionar la sentencia de disparo"},
        {{"T", "EMP", {}, TriggerTiming::InsteadOf}, ""},
        {{"T", "EMP", {}, TriggerTiming::Before, false, false, true, false, {}, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triggerCheck(c.form), QString::fromUtf8(c.message));
}

// Builds the whole expected package. The specification and the body each open with the same
// header: author and creation lines, and, when there is a comment, a "Comentario" line followed by
// one "-- " line per entry. Placeholder declarations follow. Only the body ends with an
// initialisation block.
QStringList packageExpected(const char* author, QStringList comment) {
    QStringList header = {QStringLiteral("  -- Autor      : ") + QString::fromUtf8(author),
                          QStringLiteral("  -- Creado     : 16/12/26 17:30:00")};
    if (!comment.isEmpty()) {
        header << QStringLiteral("  -- Comentario : ");
        for (const QString& line : comment)
            header << QStringLiteral("  -- ") + line;
    }
    QStringList lines = {"CREATE OR REPLACE PACKAGE PKG IS", ""};
    lines << header;
    lines << L({"",
                "  -- Declaraciones de tipo públicas",
                "  TYPE <NombreTipo> IS <TipoDatos>;",
                "",
                "  -- Declaraciones de constantes públicas",
                "  <NombreConstante> CONSTANT <TipoDatos> := <Valor>;",
                "",
                "  -- Declaraciones de variables públicas",
                "  <NombreVariable> <TipoDatos>;",
                "",
                "  -- Declaraciones de funciones y procedimientos públicas",
                "  FUNCTION <NombreFuncion>(<Parametro> <TipoDatos>) RETURN <TipoDatos>;",
                "",
                "END PKG;",
                "/",
                "",
                "",
                "",
                "-- Cuerpo del paquete",
                "CREATE OR REPLACE PACKAGE BODY PKG IS",
                ""});
    lines << header;
    lines << L({"",
                "  -- Declaraciones de tipo privadas",
                "  TYPE <NombreTipo> IS <TipoDatos>;",
                "",
                "  -- Declaraciones de constantes privadas",
                "  <NombreConstante> CONSTANT <TipoDatos> := <Valor>;",
                "",
                "  -- Declaraciones de variables privadas",
                "  <NombreVariable> <TipoDatos>;",
                "",
                "  -- Implementación de funciones y procedimientos",
                "  FUNCTION <NombreFuncion>(<Parametro> <TipoDatos>) RETURN <TipoDatos> IS",
                "    <VariableLocal> <TipoDatos>;",
                "  BEGIN",
                "    <Sentencias>;",
                "    RETURN(<Result>);",
                "  END;",
                "",
                "BEGIN",
                "  -- Inicialización",
                "  <Sentencias>;",
                "",
                "END PKG;",
                "/"});
    return lines;
}

TEST(PackageText, SkeletonWithAuthorDateAndComment) {
    struct Case {
        const char* author;
        QStringList comment;
    };
    const Case cases[] = {
        {"Ana", {}},
        {"", {}},  // the line ends after the colon and its blank
        {"Ana", {"Primera", "Segunda"}},
    };
    // Author and date are written as given. An empty author leaves its header line ending in ": ".
    for (const Case& c : cases) {
        PackageForm form{"PKG", c.comment, QString::fromUtf8(c.author), "16/12/26 17:30:00"};
        EXPECT_EQ(packageText(form, 2), packageExpected(c.author, c.comment)) << c.author;
    }
    // Without a comment the two "Comentario" blocks are left out.
    EXPECT_EQ(packageText({"PKG", {"c"}, "Ana", "16/12/26 17:30:00"}, 2).size(), 55);
    // One comment entry adds the "Comentario" line and one "-- " line to each of the two headers,
    // so 51 lines grow to 55.
    EXPECT_EQ(packageText({"PKG", {}, "Ana", "16/12/26 17:30:00"}, 2).size(), 51);
    EXPECT_EQ(packageCheck({" ", {}, {}, {}}), QStringLiteral("Introduzca antes el nombre"));
    EXPECT_EQ(packageCheck({"PKG", {}, {}, {}}), QString());
}

TEST(BuilderData, AuthorAndCommentsStayInsideTheirCommentLines) {
    // A line break in the author would start a line of code.
    PackageForm form{"PKG", {"uno\ndos"}, "Ana\nDROP TABLE EMP", "hoy"};
    const QStringList lines = packageText(form, 2);
    // The line break in the author becomes a space. Index 2 is the author line, 3 the date and 4
    // "Comentario", so the comment entry's break yields two separate lines at 5 and 6.
    EXPECT_EQ(lines[2], QStringLiteral("  -- Autor      : Ana DROP TABLE EMP"));
    EXPECT_EQ(lines[5], QStringLiteral("  -- uno"));
    EXPECT_EQ(lines[6], QStringLiteral("  -- dos"));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));

    // commentLines splits on "\r\n" and on the Unicode line separator as well, and each piece gets
    // its own "-- ". memoLines gives no lines for empty text but keeps inner empty lines.
    // quotedLiteral wraps the text in single quotes, doubles each quote inside, and leaves
    // backslashes as they are.
    EXPECT_EQ(commentLines({"a\r\nb", "c\u2028d"}), L({"-- a", "-- b", "-- c", "-- d"}));
    EXPECT_EQ(memoLines(""), QStringList());
    EXPECT_EQ(memoLines("a\n\nb"), L({"a", "", "b"}));
    EXPECT_EQ(quotedLiteral("C:\\Mis libs\\o'brien.dll"), QStringLiteral("'C:\\Mis libs\\o''brien.dll'"));
}

// Trailing lines that are empty or hold only a carriage return are dropped, but a line of blanks
// is text and stays. For a plain statement one final semicolon is cut from the last line, so "S;;"
// keeps one and "  ;" leaves "  ". Stored code keeps its semicolon. Input with no text sends
// nothing.
TEST(LinesToSend, TrailingEmptyLinesAndTheFinalSemicolonOfPlainStatements) {
    using S = StatementShape;
    using V = std::vector<std::string>;
    struct Case {
        QStringList editor;
        S shape;
        V sent;
    };
    const Case cases[] = {
        {{"CREATE OR REPLACE PROCEDURE P IS", "BEGIN", "  ", "END P;", "/", "", "\r"},
         S::StoredCode,
         {"CREATE OR REPLACE PROCEDURE P IS", "BEGIN", "  ", "END P;", "/"}},
        // Stored code keeps its ";" even without its "/" line.
        {{"BEGIN", "  NULL;", "END;"}, S::StoredCode, {"BEGIN", "  NULL;", "END;"}},
        {{"CREATE SEQUENCE S;", "", ""}, S::PlainStatement, {"CREATE SEQUENCE S"}},
        {{"CREATE SEQUENCE S;;"}, S::PlainStatement, {"CREATE SEQUENCE S;"}},
        {{"CREATE SEQUENCE S", "  ;"}, S::PlainStatement, {"CREATE SEQUENCE S", "  "}},
        // A blank line of spaces is text.
        {{"CREATE SEQUENCE S", "  "}, S::PlainStatement, {"CREATE SEQUENCE S", "  "}},
        {{"", "", ""}, S::PlainStatement, {}},
        {{}, S::StoredCode, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesToSend(c.editor, c.shape), c.sent) << c.editor.join('|').toStdString();
}

// Each TextPart holds the index of its first line and its lines. For stored code a line that trims
// to "/" closes its unit and stays in it, and the lines after it begin the next unit. A single
// plain statement is one part whatever its lines. Plain statements split at lines whose text, with
// trailing blanks ignored, ends in ";". Only that semicolon is cut, so a trailing blank stays and
// a ";" inside quotes mid-line does not split. A "-- fin;" comment makes no part.
TEST(PartsToRun, StoredCodeRunsOneUnitPerSlashLine) {
    using S = StatementShape;
    using V = std::vector<std::string>;
    struct Case {
        V lines;
        S shape;
        std::vector<TextPart> parts;
    };
    const Case cases[] = {
        {{"CREATE PROCEDURE P IS", "BEGIN NULL; END;", "/"},
         S::StoredCode,
         {{0, {"CREATE PROCEDURE P IS", "BEGIN NULL; END;", "/"}}}},
        {{"CREATE PACKAGE K IS", "END;", "/", "", "", "-- Cuerpo", "CREATE PACKAGE BODY K IS", "END;", "/"},
         S::StoredCode,
         {{0, {"CREATE PACKAGE K IS", "END;", "/"}},
          {3, {"", "", "-- Cuerpo", "CREATE PACKAGE BODY K IS", "END;", "/"}}}},
        // Blank lines after the last "/" make no part; a last unit without
        // its "/" is still run.
        {{"BEGIN NULL; END;", " / ", "  ", "BEGIN NULL; END;"},
         S::StoredCode,
         {{0, {"BEGIN NULL; END;", " / "}}, {2, {"  ", "BEGIN NULL; END;"}}}},
        {{"CREATE SEQUENCE S", "/"}, S::PlainStatement, {{0, {"CREATE SEQUENCE S", "/"}}}},
        // Plain statements end at a line ending with ";", which goes; lines
        // of comments alone make no part.
        {{"-- Log", "CREATE MATERIALIZED VIEW LOG ON EMP", "INCLUDING NEW VALUES; ", "",
          "CREATE MATERIALIZED VIEW V", "  AS SELECT * FROM EMP"},
         S::PlainStatements,
         {{0, {"-- Log", "CREATE MATERIALIZED VIEW LOG ON EMP", "INCLUDING NEW VALUES "}},
          {3, {"", "CREATE MATERIALIZED VIEW V", "  AS SELECT * FROM EMP"}}}},
        {{"SELECT ';'", "FROM DUAL;", "-- fin;", ""}, S::PlainStatements, {{0, {"SELECT ';'", "FROM DUAL"}}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextPart> parts = partsToRun(c.lines, c.shape);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.lines.front();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].firstLine, c.parts[i].firstLine);
            EXPECT_EQ(parts[i].lines, c.parts[i].lines);
        }
    }
}

}  // namespace
}  // namespace orv::builders
