// The comments editor's statements (a quote and a line break stored and read
// back), the rename statement and the properties query with its filters.
#include <QDir>
#include <QFile>

#include "browser/logic/query_files.h"
#include "data_tools_fixture.h"
#include "tabletools/logic/comments_statements.h"
#include "tabletools/logic/properties_query.h"
#include "tabletools/logic/rename_table.h"

using namespace orv;
using namespace orv::tabletools;
using browser::ObjectKind;

namespace {

class CommentsOnDemoDatabase : public test::DataToolsTest {
  protected:
    std::string commentOf(const std::vector<std::string>& query, const std::string& table,
                          const std::string& column = {}) {
        oracle::DataSet rows(scott_.get());
        rows.sql() = query;
        rows.declareVariable("TABLA", oracle::BindVariable::Type::String);
        rows.setVariable("TABLA", table);
        if (!column.empty()) {
            rows.declareVariable("COLUMNA", oracle::BindVariable::Type::String);
            rows.setVariable("COLUMNA", column);
        }
        rows.open();
        return rows.eof() ? std::string("<none>") : rows.field(0).text();
    }
};

TEST_F(CommentsOnDemoDatabase, TextsAreStoredAsTypedAndReadBack) {
    make("CREATE TABLE GRT_COMM (ID NUMBER, NOMBRE VARCHAR2(10))", "DROP TABLE GRT_COMM");
    // Each text must come back exactly as written: a quote, a line break, a text that would close
    // the literal and add a statement if it were pasted unescaped, and the empty text.
    const std::string texts[] = {"Tabla de O'Brien", "primera línea\nsegunda línea",
                                 "x'); DROP TABLE GRT_COMM; --", ""};
    for (const std::string& text : texts) {
        run(*scott_, tableCommentStatement("GRT_COMM", text));
        EXPECT_EQ(commentOf(tableCommentQuery(), "GRT_COMM"), text);
        run(*scott_, columnCommentStatement("GRT_COMM", "NOMBRE", text));
        // The column name is passed in lower case, so the read-back query must find NOMBRE
        // whatever case it is given in.
        EXPECT_EQ(commentOf(columnCommentQuery(), "GRT_COMM", "nombre"), text);
    }
    // The table is still there after every text, so the statement-like text was stored as data and
    // never ran.
    EXPECT_EQ(column(*scott_, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'GRT_COMM'"),
              std::vector<std::string>{"1"});

    oracle::DataSet columns(scott_.get());
    columns.sql() = commentColumnsQuery();
    columns.declareVariable("TABLA", oracle::BindVariable::Type::String);
    columns.setVariable("TABLA", "GRT_COMM");
    columns.open();
    // GRT_COMM has two columns, and the first one listed is ID, the first one declared.
    ASSERT_EQ(columns.recordCount(), 2u);
    EXPECT_EQ(columns.field(0).text(), "ID");
}

TEST(CommentStatements, NamesNeedingQuotesAreQuoted) {
    EXPECT_EQ(tableCommentStatement("EMP", "it's"), "COMMENT ON TABLE EMP IS 'it''s'");
    // Names that are not plain upper-case identifiers, such as mixed case or a space, get double
    // quotes; the plain EMP above gets none, while the quote in the text is doubled.
    EXPECT_EQ(columnCommentStatement("Mixed", "col 1", "a"), "COMMENT ON COLUMN \"Mixed\".\"col 1\" IS 'a'");
}

TEST(RenameTable, StatementAndReminder) {
    EXPECT_EQ(renameTableStatement("EMP", "EMPLEADOS"), "Alter Table EMP rename to EMPLEADOS");
    // An owner-qualified name is kept as written, dot included, with neither part quoted.
    EXPECT_EQ(renameTableStatement("ADAMS.EMP", "E2"), "Alter Table ADAMS.EMP rename to E2");
    // Only the name with a space is quoted; the plain new name T2 is not.
    EXPECT_EQ(renameTableStatement("Mi tabla", "T2"), "Alter Table \"Mi tabla\" rename to T2");
    ASSERT_EQ(renameReminderLines().size(), 3u);
    EXPECT_EQ(renameReminderLines()[1], "serán inválidos y necesitarán recompilarse.");
}

TEST_F(CommentsOnDemoDatabase, RenameRunsOnTheDemoDatabase) {
    make("CREATE TABLE GRT_OLD (ID NUMBER)", "DROP TABLE GRT_OLD");
    // Undone first at teardown, since the list runs in reverse; the later DROP of GRT_OLD then
    // fails because the table is gone, and the fixture ignores that failure.
    cleanUp_.push_back("DROP TABLE GRT_NEW");
    run(*scott_, renameTableStatement("SCOTT.GRT_OLD", "GRT_NEW"));
    // The escaped underscore makes LIKE match a literal "GRT_" prefix, so only test tables are
    // listed, and exactly one remains, under its new name.
    EXPECT_EQ(
        column(*scott_, "SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME LIKE 'GRT\\_%' ESCAPE '\\'"),
        std::vector<std::string>{"GRT_NEW"});
}

TEST(PropertiesQuery, TargetsAndFilterLines) {
    struct Case {
        const char* node;
        bool sysdba;
        ObjectKind kind;
        std::vector<std::string> lines;
    };
    // Each case gives the node text, whether the session is SYSDBA, the folder, and the expected
    // lines. The owner comes from a node prefix (PUBLIC.X gives PUBLIC, even as SYSDBA); otherwise
    // it is the upper-cased user, or SYS for an unqualified SYSDBA table. Functions start with
    // AND, jobs match with LIKE, and a quote in a name is doubled.
    const Case cases[] = {
        {"EMP", false, ObjectKind::Tables, {"WHERE TABLE_NAME = 'EMP'", "AND OWNER = 'SCOTT'"}},
        {"PUBLIC.X", false, ObjectKind::Synonyms, {"WHERE SYNONYM_NAME = 'X'", "AND OWNER = 'PUBLIC'"}},
        {"PUBLIC.X", true, ObjectKind::Synonyms, {"WHERE SYNONYM_NAME = 'X'", "AND OWNER = 'PUBLIC'"}},
        {"DUAL", true, ObjectKind::Tables, {"WHERE TABLE_NAME = 'DUAL'", "AND OWNER = 'SYS'"}},
        {"F", false, ObjectKind::Functions, {"AND OBJECT_NAME = 'F'", "AND OWNER = 'SCOTT'"}},
        {"S", false, ObjectKind::Sequences, {"WHERE SEQUENCE_NAME = 'S'", "AND SEQUENCE_OWNER = 'SCOTT'"}},
        {"7", false, ObjectKind::Jobs, {"WHERE JOB LIKE '7'", "AND LOG_USER = 'SCOTT'"}},
        {"SCOTT", false, ObjectKind::Users, {"WHERE USERNAME = 'SCOTT'"}},
        {"USERS", false, ObjectKind::Tablespaces, {"WHERE TABLESPACE_NAME = 'USERS'"}},
        {"O'X", false, ObjectKind::Types, {"WHERE TYPE_NAME = 'O''X'"}},
    };
    for (const Case& c : cases) {
        const PropertiesTarget target = propertiesTarget(c.node, "scott", c.sysdba);
        EXPECT_EQ(propertiesFilterLines(*propertiesFilter(c.kind), target), c.lines) << c.node;
    }
    // Profiles have no filter, so the optional comes back empty.
    EXPECT_FALSE(propertiesFilter(ObjectKind::Profiles));
    // Forty fields give 40 × 19 + 20 = 780 pixels, the same rule the window test checks for the
    // synonym grid.
    EXPECT_EQ(propertiesWindowHeight(40), 780);
    EXPECT_EQ(propertiesCaption("PUBLIC.X"), "Propiedades de PUBLIC.X");
}

TEST_F(CommentsOnDemoDatabase, EveryPropertiesQueryRuns) {
    // Every object kind is tried; a kind with no properties query gives no lines and is skipped,
    // and each of the others must open on the demo database without throwing.
    for (int index = 0; index < browser::kObjectKindCount; ++index) {
        const ObjectKind kind = *browser::kindFromIndex(index);
        std::optional<std::vector<std::string>> lines = propertiesQuery(kind, {"SCOTT", "EMP"});
        if (!lines) continue;
        oracle::DataSet rows(scott_.get());
        rows.sql() = *lines;
        EXPECT_NO_THROW(rows.open()) << index;
    }
    oracle::DataSet emp(scott_.get());
    // The EMP filter must narrow the tables query to exactly one row.
    emp.sql() = *propertiesQuery(ObjectKind::Tables, propertiesTarget("EMP", "SCOTT", false));
    emp.open();
    ASSERT_EQ(emp.recordCount(), 1u);
    EXPECT_EQ(emp.fieldByName("TABLE_NAME").text(), "EMP");
}

TEST_F(CommentsOnDemoDatabase, MissingQueryFileIsAnError) {
    // The file is removed from this test's own copy of the program folder, which the fixture set
    // as the program path, so the shipped data is untouched; the views query must then throw
    // QueryFileError.
    QFile::remove(QDir(folder_.file(QString::fromLatin1(browser::kQueryFolder))).filePath("ALL_VIEWS.SQL"));
    EXPECT_THROW(propertiesQuery(ObjectKind::Views, {"SCOTT", "V"}), browser::QueryFileError);
}

}  // namespace
