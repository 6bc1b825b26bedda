// The object tree's rules without windows: kinds, node kinds, display texts,
// folder queries under each filter and the personalised filter's SQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "browser/logic/display_text.h"
#include "browser/logic/folder_query.h"
#include "browser/logic/object_kinds.h"
#include "browser/logic/personal_filter.h"
#include "browser/logic/tree_text.h"
#include "support/temp_program_folder.h"

namespace orv::browser {
namespace {

using oracle::ConnectAs;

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
    std::vector<TreeTextNode> nodes = parseTreeText("A\r\n\tA1\r\n\r\n\t\t\tA1x\r\nB\n\tB1\n\tB2\n");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].text, "A");
    ASSERT_EQ(nodes[0].children.size(), 1u);
    ASSERT_EQ(nodes[0].children[0].children.size(), 1u);
    EXPECT_EQ(nodes[0].children[0].children[0].text, "A1x");
    ASSERT_EQ(nodes[1].children.size(), 2u);
    EXPECT_EQ(nodes[1].children[1].text, "B2");
}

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

TEST(FolderQuery, PersonalisedFilterRestrictsToTheTypeOrLoadsTheEmptyQuery) {
    PersonalFilter filter;
    filter.ownerPattern = "SCOTT";
    for (ObjectKind kind : {ObjectKind::Users, ObjectKind::Jobs, ObjectKind::MaterializedViews,
                            ObjectKind::Profiles, ObjectKind::Tablespaces, ObjectKind::Clusters})
        EXPECT_EQ(folderQuery(kind, ObjectFilter::Personalised, filter), (FolderQuery{"VACIA", {}}));
    EXPECT_EQ(folderQuery(ObjectKind::Synonyms, ObjectFilter::Personalised, filter),
              (FolderQuery{"",
                           {"SELECT * FROM ALL_OBJECTS", "WHERE OWNER LIKE 'SCOTT'",
                            "AND OBJECT_TYPE LIKE 'SYNONYM'"}}));
}

TEST(FolderQuery, ListingAWholeFolderUsesTheAdministratorFileForAnyOtherFilter) {
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::AllObjects), "VACIA");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::MyObjects), "VACIA");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Profiles, ObjectFilter::AdministratorObjects), "DBA_PROFILES");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Tablespaces, ObjectFilter::AllObjects), "USER_TABLESPACES");
    EXPECT_EQ(listAllQueryFile(ObjectKind::Tables, ObjectFilter::Personalised), "DBA_TABLES");
    EXPECT_EQ(filterFromIndex(-1), ObjectFilter::AllObjects);
    EXPECT_EQ(filterFromIndex(3), ObjectFilter::Personalised);
}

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
    auto make = [](int property, int comparison, int status, const char* date, const char* owner) {
        PersonalFilter f;
        f.property = property;
        f.comparison = comparison;
        f.status = status;
        f.date = date;
        f.ownerPattern = owner;
        return f;
    };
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
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "SELECT * FROM ALL_OBJECTS");
        EXPECT_EQ(lines[1], c.where);
    }
}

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

}  // namespace
}  // namespace orv::browser
