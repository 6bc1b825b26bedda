// The object tree's rules without windows: kinds, node kinds, display texts,
// folder queries under each filter and the personalised filter's SQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "browser/logic/display_text.h"
#include "browser/logic/folder_query.h"
#include "browser/logic/object_kinds.h"
#include "browser/logic/personal_filter.h"
#include "browser/logic/query_files.h"
#include "browser/logic/tree_text.h"
#include "config/program_folder.h"
#include "support/temp_program_folder.h"

namespace orv::browser {
namespace {

using oracle::ConnectAs;

// For each index i of objectKinds, kindIndex maps the entry back to i, and the folder text matches
// this list at i. The icon must be kFirstObjectIcon + i, and its three query files plus
// kEmptyQuery must exist as .SQL files in Consultas DD. Kind order, folder texts and icons
// therefore move together.
TEST(ObjectKinds, FolderTextsInOrderAndEveryQueryFileShipped) {
    const char* folders[] = {"Funciones",
                             "Procedimientos",
                             "Paquetes",
                             "Secuencias",
                             "Sinónimos",
                             "Tipos",
                             "Bibliotecas",
                             "Indices",
                             "Tablas",
                             "Vistas",
                             "Vistas materializadas",
                             "Trabajos",
                             "Disparadores",
                             "Usuarios",
                             "Perfiles",
                             "Tablespaces",
                             "Clusters"};
    const QDir queries(test::sourceDataFolder() + "/Consultas DD");
    for (int i = 0; i < kObjectKindCount; ++i) {
        const ObjectKindInfo& info = objectKinds()[static_cast<std::size_t>(i)];
        EXPECT_EQ(kindIndex(info.kind), i);
        EXPECT_STREQ(info.folder, folders[i]);
        EXPECT_EQ(info.icon, kFirstObjectIcon + i);
        for (const char* file : {info.allObjectsQuery, info.myObjectsQuery, info.adminQuery, kEmptyQuery})
            EXPECT_TRUE(QFile::exists(queries.filePath(QString::fromUtf8(file) + ".SQL"))) << file;
    }
}

// The shipped initial folders file, parsed as tab-indented tree text, must hold one top node per
// kind in objectKinds order. Each node has kPlaceholderNode as its single child.
TEST(ObjectKinds, ShippedInitialFoldersAreTheKindsEachWithItsPlaceholder) {
    QFile file(test::sourceDataFolder() + "/" + kInitialFoldersFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<TreeTextNode> nodes = parseTreeText(file.readAll().toStdString());
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kObjectKindCount));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].text, objectKinds()[i].folder);
        ASSERT_EQ(nodes[i].children.size(), 1u);
        EXPECT_EQ(nodes[i].children[0].text, kPlaceholderNode);
    }
}

TEST(TreeText, DepthByTabsWithCrLfBlankLinesAndTooDeepLines) {
    // Trace: A has no tab, A1 one tab, and the empty CRLF line is skipped. A1x has three tabs but
    // lands one level below A1, as its child. B, B1 and B2 use bare LF. The result is A (A1 (A1x))
    // and B (B1, B2).
    std::vector<TreeTextNode> nodes = parseTreeText("A\r\n\tA1\r\n\r\n\t\t\tA1x\r\nB\n\tB1\n\tB2\n");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].text, "A");
    ASSERT_EQ(nodes[0].children.size(), 1u);
    ASSERT_EQ(nodes[0].children[0].children.size(), 1u);
    EXPECT_EQ(nodes[0].children[0].children[0].text, "A1x");
    ASSERT_EQ(nodes[1].children.size(), 2u);
    EXPECT_EQ(nodes[1].children[1].text, "B2");
}

// Top-level nodes get a kind from their exact folder text, accents and case included, whatever
// their image. Other nodes get it from their image alone, whatever their text. In these cases
// image 12 gives Functions, 20 Tables and 28 Clusters, while 0 or 29 give no kind.
TEST(SelectedObjectKind, FoldersByExactTextObjectsByImage) {
    struct Case {
        bool topLevel;
        const char* text;
        int image;
        std::optional<NodeKind> expected;
    };
    const Case cases[] = {
        {true, "Tablas", 0, NodeKind{ObjectKind::Tables, true}},
        {true, "Sinónimos", 0, NodeKind{ObjectKind::Synonyms, true}},
        {true, "Sinonimos", 0, std::nullopt},  // accents count
        {true, "tablas", 0, std::nullopt},
        {true, "Clusters", 28, NodeKind{ObjectKind::Clusters, true}},  // a folder whatever its image
        {false, "SCOTT.EMP", 20, NodeKind{ObjectKind::Tables, false}},
        {false, "Tablas", 12, NodeKind{ObjectKind::Functions, false}},  // an object whatever its text
        {false, "X", 28, NodeKind{ObjectKind::Clusters, false}},
        {false, "New Node", 0, std::nullopt},
        {false, "X", 29, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedObjectKind(c.topLevel, c.text, c.image), c.expected) << c.text;
}

// With an OWNER or SEQUENCE_OWNER column, the owner is dropped when it equals the viewer's user,
// compared without case (Scott against SCOTT). SYSOPER behaves like a normal logon, but a SYSDBA
// viewer keeps even its own prefix, and PUBLIC is always kept. Other columns such as JOB,
// TABLE_NAME or TABLE_OWNER give the first value unchanged.
TEST(DisplayText, OwnerQualificationSysdbaPublicSynonymsAndJobs) {
    struct Case {
        const char* column;
        const char* first;
        const char* second;
        TreeViewer viewer;
        const char* expected;
    };
    const Case cases[] = {
        {"OWNER", "SCOTT", "EMP", {"scott", ConnectAs::Normal}, "EMP"},
        {"OWNER", "SCOTT", "EMP", {"SYSTEM", ConnectAs::Normal}, "SCOTT.EMP"},
        {"OWNER", "SCOTT", "EMP", {"scott", ConnectAs::SysOper}, "EMP"},
        {"OWNER", "SYS", "DUAL", {"sys", ConnectAs::SysDba}, "SYS.DUAL"},  // SYSDBA qualifies its own
        {"SEQUENCE_OWNER", "SCOTT", "S_EMP", {"system", ConnectAs::Normal}, "SCOTT.S_EMP"},
        {"SEQUENCE_OWNER", "SCOTT", "S_EMP", {"Scott", ConnectAs::Normal}, "S_EMP"},
        {"OWNER", "PUBLIC", "DUAL", {"scott", ConnectAs::Normal}, "PUBLIC.DUAL"},
        {"JOB", "42", "SCOTT", {"system", ConnectAs::Normal}, "42"},
        {"TABLE_NAME", "EMP", "USERS", {"system", ConnectAs::SysDba}, "EMP"},
        {"TABLE_OWNER", "SCOTT", "EMP", {"system", ConnectAs::Normal}, "SCOTT"},  // only the two owner names
    };
    for (const Case& c : cases)
        EXPECT_EQ(objectDisplayText(c.column, c.first, c.second, c.viewer), c.expected)
            << c.column << " " << c.first;
}

// Fixed filters read the file the kinds table names for that filter and carry no extra lines; the
// empty personal filter passed in is ignored. Profiles outside the administrator filter and
// Tablespaces under MyObjects get VACIA, while Tablespaces under AllObjects reads
// USER_TABLESPACES.
TEST(FolderQuery, FixedFiltersUseTheKindsTable) {
    struct Case {
        ObjectKind kind;
        ObjectFilter filter;
        const char* file;
    };
    const Case cases[] = {
        {ObjectKind::Tables, ObjectFilter::AllObjects, "ALL_TABLES"},
        {ObjectKind::Tables, ObjectFilter::MyObjects, "USER_TABLES"},
        {ObjectKind::Tables, ObjectFilter::AdministratorObjects, "DBA_TABLES"},
        {ObjectKind::Profiles, ObjectFilter::AllObjects, "VACIA"},
        {ObjectKind::Profiles, ObjectFilter::MyObjects, "VACIA"},
        {ObjectKind::Profiles, ObjectFilter::AdministratorObjects, "DBA_PROFILES"},
        {ObjectKind::Tablespaces, ObjectFilter::AllObjects, "USER_TABLESPACES"},
        {ObjectKind::Tablespaces, ObjectFilter::MyObjects, "VACIA"},
        {ObjectKind::Tablespaces, ObjectFilter::AdministratorObjects, "DBA_TABLESPACES"},
        {ObjectKind::Functions, ObjectFilter::MyObjects, "USER_FUNCTIONS"},
        {ObjectKind::Jobs, ObjectFilter::AllObjects, "ALL_JOBS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderQuery(c.kind, c.filter, {}), (FolderQuery{c.file, {}})) << c.file;
    }
}

// Kinds the personalised query cannot express load the VACIA file. Others get no file name and
// lines built from the filter, plus an AND line restricting OBJECT_TYPE, here SYNONYM.
TEST(FolderQuery, PersonalisedFilterRestrictsToTheTypeOrLoadsTheEmptyQuery) {
    PersonalFilter filter;
    filter.owner = "SCOTT";
    for (ObjectKind kind : {ObjectKind::Users, ObjectKind::Jobs, ObjectKind::MaterializedViews,
                            ObjectKind::Profiles, ObjectKind::Tablespaces, ObjectKind::Clusters})
        EXPECT_EQ(folderQuery(kind, ObjectFilter::Personalised, filter), (FolderQuery{"VACIA", {}}));
    EXPECT_EQ(folderQuery(ObjectKind::Synonyms, ObjectFilter::Personalised, filter),
              (FolderQuery{"",
                           {"SELECT * FROM ALL_OBJECTS", "WHERE OWNER LIKE 'SCOTT'",
                            "AND OBJECT_TYPE LIKE 'SYNONYM'"}}));
}

// Listing a whole folder uses the administrator file for the personalised filter and the kind's
// own file for the fixed ones, VACIA included. filterFromIndex turns -1 into AllObjects and 3 into
// Personalised.
TEST(FolderQuery, ListingAWholeFolderUsesTheAdministratorFileForAnyOtherFilter) {
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::AllObjects), "VACIA");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::MyObjects), "VACIA");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::AdministratorObjects), "DBA_PROFILES");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Tablespaces, ObjectFilter::AllObjects), "USER_TABLESPACES");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Tables, ObjectFilter::Personalised), "DBA_TABLES");
    EXPECT_EQ(filterFromIndex(-1), ObjectFilter::AllObjects);
    EXPECT_EQ(filterFromIndex(3), ObjectFilter::Personalised);
}

// The administrator filter with a normal logon is refused: the filter falls back to AllObjects, no
// refresh is asked and kAdministratorOnlyMessage comes back. SYSDBA and SYSOPER get it with a
// refresh and no message, and other filters need no role.
TEST(FilterChange, AdministratorFilterOnlyForSysdbaOrSysoper) {
    FilterChange refused = changeFilter(ObjectFilter::AdministratorObjects, ConnectAs::Normal);
    EXPECT_EQ(refused.filter, ObjectFilter::AllObjects);
    EXPECT_FALSE(refused.refresh);
    EXPECT_EQ(refused.message, std::string(kAdministratorOnlyMessage));
    for (ConnectAs role : {ConnectAs::SysDba, ConnectAs::SysOper}) {
        FilterChange allowed = changeFilter(ObjectFilter::AdministratorObjects, role);
        EXPECT_EQ(allowed.filter, ObjectFilter::AdministratorObjects);
        EXPECT_TRUE(allowed.refresh);
        EXPECT_FALSE(allowed.message);
    }
    FilterChange mine = changeFilter(ObjectFilter::MyObjects, ConnectAs::Normal);
    EXPECT_EQ(mine.filter, ObjectFilter::MyObjects);
    EXPECT_TRUE(mine.refresh);
}

TEST(PersonalFilter, WhereLineOfEachPropertyWithValuesAsData) {
    struct Case {
        PersonalFilter filter;
        const char* where;
    };
    // Builds a filter from combo indexes and the two texts; property, comparison and status are
    // indexes, not values.
    auto make = [](int property, int comparison, int status, const char* date, const char* owner) {
        PersonalFilter f;
        f.property = property;
        f.comparison = comparison;
        f.status = status;
        f.dateText = QString::fromUtf8(date);
        f.owner = QString::fromUtf8(owner);
        return f;
    };
    // Property 0 and the out-of-range 7 give the owner LIKE form with each quote doubled, so the
    // injected text stays one literal. Property 1 filters CREATED and 2 filters LAST_DDL_TIME by
    // the date text read as DD/MM/RR. Comparison 3 gives <=, 2 gives > and the out-of-range 9
    // falls back to =. Property 3 gives VALID for status 0 and INVALID for 1.
    const Case cases[] = {
        {make(0, 0, 0, "", "SC%"), "WHERE OWNER LIKE 'SC%'"},
        {make(0, 0, 0, "", "O'BRIEN"), "WHERE OWNER LIKE 'O''BRIEN'"},
        {make(0, 0, 0, "", "X' OR '1'='1"), "WHERE OWNER LIKE 'X'' OR ''1''=''1'"},
        {make(1, 3, 0, "16/12/26", ""), "WHERE TRUNC(CREATED) <= TO_DATE('16/12/26', 'DD/MM/RR')"},
        {make(2, 2, 0, "01/02/03", ""), "WHERE TRUNC(LAST_DDL_TIME) > TO_DATE('01/02/03', 'DD/MM/RR')"},
        {make(2, 9, 0, "01/02/03", ""), "WHERE TRUNC(LAST_DDL_TIME) = TO_DATE('01/02/03', 'DD/MM/RR')"},
        {make(3, 0, 0, "", ""), "WHERE STATUS = 'VALID'"},
        {make(3, 0, 1, "", ""), "WHERE STATUS = 'INVALID'"},
        {make(7, 0, 0, "", "SCOTT"), "WHERE OWNER LIKE 'SCOTT'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = personalisedQueryLines(c.filter);
        // Exactly two lines, the select and one WHERE line, whatever the property.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "SELECT * FROM ALL_OBJECTS");
        EXPECT_EQ(lines[1], c.where);
    }
}

// Shows the owner editor for property 0, comparison and date for 1 and 2, and the status editor
// alone for 3.
TEST(PersonalFilter, ValueEditorsShownPerProperty) {
    EXPECT_TRUE(personalFilterEditors(0).owner);
    EXPECT_FALSE(personalFilterEditors(0).date);
    for (int p : {1, 2}) {
        PersonalFilterEditors e = personalFilterEditors(p);
        EXPECT_TRUE(e.comparison && e.date);
        EXPECT_FALSE(e.owner || e.status);
    }
    PersonalFilterEditors status = personalFilterEditors(3);
    EXPECT_TRUE(status.status);
    EXPECT_FALSE(status.owner || status.date || status.comparison);
}

// The first two selected columns of a query file, read from its text: the
// outer select list, or the inner one when the outer query selects "*".
std::vector<std::string> firstColumns(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines) {
        // Looks for the uppercase SELECT followed by a space and keeps the rest of that line. A
        // rest of exactly * means the outer query selects everything, so the scan moves on to the
        // next SELECT, the inner one.
        std::size_t at = line.find("SELECT ");
        if (at == std::string::npos) continue;
        list = line.substr(at + 7);
        if (list != "*") break;
    }
    std::vector<std::string> columns;
    std::size_t start = 0;
    // Splits on commas up to two columns, trims leading spaces and drops a one-letter alias with
    // its dot. Example: SELECT A.OWNER, A.TABLE_NAME, X gives OWNER and TABLE_NAME.
    while (columns.size() < 2 && start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string column = list.substr(start, end - start);
        column.erase(0, column.find_first_not_of(' '));
        if (column.size() > 2 && column[1] == '.') column.erase(0, 2);  // table alias
        columns.push_back(column);
        start = end + 1;
    }
    return columns;
}

// Lines that begin outside every parenthesis, after the first.
std::vector<std::string> outerLines(const std::vector<std::string>& lines) {
    std::vector<std::string> outer;
    // depth carries the parenthesis count across line ends, and a line is taken only when the
    // count is zero at its start. Example: SELECT *, FROM (SELECT A, ) T, WHERE X gives FROM
    // (SELECT A and WHERE X, while the line closing the subquery is skipped.
    int depth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Leading spaces are cut so callers can test a prefix with rfind at position 0.
        if (i > 0 && depth == 0) outer.push_back(lines[i].substr(lines[i].find_first_not_of(' ')));
        for (char c : lines[i])
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    }
    return outer;
}

class ShippedQueryFiles : public ::testing::Test {
  protected:
    // Points the program folder at the shipped data so loadQueryFile reads the real files, and
    // TearDown clears it again for later tests.
    void SetUp() override { config::ProgramFolder::setPath(test::sourceDataFolder()); }
    void TearDown() override { config::ProgramFolder::setPath(QString()); }
};

// Checked on the text so that files whose views the local database lacks are
// covered too.
TEST_F(ShippedQueryFiles, TreeFilesGiveOwnerAndNameOrTheDisplayTextFirst) {
    // Checks the three files per kind, skipping the empty query. Jobs, users, profiles and
    // tablespaces lead with their own key column. For the other kinds, USER_ files lead with a
    // *_NAME column, and all other files with OWNER then a *_NAME column, the owner and name pair
    // the tree's display text takes.
    for (const ObjectKindInfo& info : objectKinds()) {
        for (const char* file : {info.allObjectsQuery, info.myObjectsQuery, info.adminQuery}) {
            if (file == std::string(kEmptyQuery)) continue;
            std::vector<std::string> columns = firstColumns(loadQueryFile(file));
            ASSERT_FALSE(columns.empty()) << file;
            const bool userFile = std::string(file).rfind("USER_", 0) == 0;
            switch (info.kind) {
                case ObjectKind::Jobs:
                    EXPECT_EQ(columns[0], "JOB") << file;
                    break;
                case ObjectKind::Users:
                    EXPECT_EQ(columns[0], "USERNAME") << file;
                    break;
                case ObjectKind::Profiles:
                    EXPECT_EQ(columns[0], "PROFILE") << file;
                    break;
                case ObjectKind::Tablespaces:
                    EXPECT_EQ(columns[0], "TABLESPACE_NAME") << file;
                    break;
                case ObjectKind::Sequences:
                    // The USER_ sequence file leads with SEQUENCE_NAME, the others with
                    // SEQUENCE_OWNER, which objectDisplayText treats as an owner column.
                    EXPECT_EQ(columns[0], userFile ? "SEQUENCE_NAME" : "SEQUENCE_OWNER") << file;
                    break;
                default:
                    if (userFile) {
                        EXPECT_NE(columns[0], "OWNER") << file;
                        EXPECT_TRUE(columns[0].ends_with("_NAME")) << file << " " << columns[0];
                    } else {
                        EXPECT_EQ(columns[0], "OWNER") << file;
                        ASSERT_EQ(columns.size(), 2u) << file;
                        EXPECT_TRUE(columns[1].ends_with("_NAME")) << file << " " << columns[1];
                    }
            }
        }
    }
}

// The properties window appends "AND ..." lines to the files of functions,
// procedures and packages and "WHERE ..." lines to the others it reads.
TEST_F(ShippedQueryFiles, FilesThePropertiesWindowExtendsEndReadyForItsLines) {
    // For these three files the last outer line must start with WHERE, so the AND lines appended
    // later join an existing condition.
    for (const char* file : {"ALL_FUNCTIONS", "ALL_PROCEDURES", "ALL_PACKAGES"}) {
        std::vector<std::string> outer = outerLines(loadQueryFile(file));
        ASSERT_FALSE(outer.empty()) << file;
        EXPECT_EQ(outer.back().rfind("WHERE ", 0), 0u) << file;
    }
    // For the rest no outer line may start with WHERE, ORDER BY or GROUP BY, so an appended WHERE
    // line still fits. Lines inside parentheses are not checked.
    for (const char* file : {"ALL_SEQUENCES", "ALL_SYNONYMS", "ALL_TYPES", "ALL_LIBRARIES", "ALL_INDEXES",
                             "ALL_TABLES", "ALL_VIEWS", "ALL_MVIEWS", "ALL_JOBS", "ALL_TRIGGERS", "ALL_USERS",
                             "USER_TABLESPACES", "ALL_CLUSTERS"}) {
        for (const std::string& line : outerLines(loadQueryFile(file))) {
            EXPECT_NE(line.rfind("WHERE", 0), 0u) << file;
            EXPECT_NE(line.rfind("ORDER BY", 0), 0u) << file;
            EXPECT_NE(line.rfind("GROUP BY", 0), 0u) << file;
        }
    }
}

}  // namespace
}  // namespace orv::browser
