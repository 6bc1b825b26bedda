// The object tree's commands and the session tools without windows: the
// context menu per node, the drop plans, the data-dictionary quick queries and
// the queries of the describe, code and session-information windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "browser/logic/catalog_queries.h"
#include "browser/logic/context_menu.h"
#include "browser/logic/drop_plan.h"
#include "browser/logic/object_queries.h"
#include "browser/logic/session_information.h"
#include "support/temp_program_folder.h"

namespace orv::browser {
namespace {

using E = TreeMenuEntry;
using K = ObjectKind;

// Each case gives a node kind with its folder flag, the full set of entries that must be visible
// and the caption of the create entry. The Types and Clusters folders lack CrearNuevo while the
// Tables folder has it. The caption follows the kind alone: Types gives Nuevo ... for its folder
// and its objects alike.
TEST(TreeMenu, VisibleEntriesAndNewCaptionPerNode) {
    struct Case {
        NodeKind node;
        std::vector<E> visible;
        const char* newCaption;
    };
    const Case cases[] = {
        {{K::Types, true}, {E::Refrescar, E::Contraertodos1, E::MostrarTodos, E::Separator1}, "Nuevo ..."},
        {{K::Clusters, true}, {E::Refrescar, E::Contraertodos1, E::MostrarTodos, E::Separator1}, "Nuevo ..."},
        {{K::Tables, true},
         {E::Refrescar, E::Contraertodos1, E::MostrarTodos, E::Separator1, E::CrearNuevo},
         "Nueva tabla"},
        {{K::Types, false}, {E::Refrescar, E::Separator1, E::Borrar, E::Propiedades}, "Nuevo ..."},
        {{K::Functions, false},
         {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades, E::Vercdigo1},
         "Nueva función"},
        {{K::Procedures, false},
         {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades, E::Vercdigo1},
         "Nuevo procedimiento"},
        {{K::Tables, false},
         {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades, E::Separator2,
          E::CambiarNombre, E::Describir, E::Separator3, E::ConsultarDatos, E::ModificarDatos,
          E::Insertarfilas},
         "Nueva tabla"},
        {{K::Profiles, false}, {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar}, "Nuevo perfil"},
        {{K::MaterializedViews, false},
         {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades},
         "Nueva vista mater."},
        {{K::Tablespaces, false},
         {E::Refrescar, E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades},
         "Nuevo espacio de tablas"},
    };
    for (const Case& c : cases) {
        TreeMenuState state = treeMenuFor(c.node);
        std::set<E> expected(c.visible.begin(), c.visible.end());
        // Every entry from 0 to kTreeMenuEntryCount - 1 is reached by casting the index to the
        // enum, so an entry left out of a case must be hidden. This only works while the enum is
        // numbered densely from zero.
        for (int i = 0; i < kTreeMenuEntryCount; ++i) {
            E entry = static_cast<E>(i);
            EXPECT_EQ(state.isVisible(entry), expected.count(entry) == 1)
                << "kind " << kindIndex(c.node.kind) << (c.node.isFolder ? " folder" : " object") << " entry "
                << i;
        }
        EXPECT_EQ(state.newCaption, c.newCaption);
    }
}

// statementAfter(0) is the statement when no follow-up question is answered yes; none of these
// kinds has questions, a refusal or a job number. nodeObjectName splits the node text:
// PUBLIC.EMPLEADOS takes the public synonym form. PUBLIC.A.B, with two dots, stays one quoted
// name, and a lowercase system is quoted.
TEST(DropPlan, StatementsAndReminderLinesOfEachKind) {
    struct Case {
        ObjectKind kind;
        const char* text;
        const char* statement;
        std::size_t reminderLines;
    };
    const Case cases[] = {
        {K::Functions, "F", "Drop Function F", 1},
        {K::Procedures, "SCOTT.P", "Drop Procedure SCOTT.P", 1},
        {K::Packages, "PK", "Drop Package PK", 1},
        {K::Sequences, "S", "Drop Sequence S", 1},
        {K::Synonyms, "PUBLIC.EMPLEADOS", "Drop PUBLIC Synonym EMPLEADOS", 1},
        {K::Synonyms, "SCOTT.EMPLEADOS", "Drop Synonym SCOTT.EMPLEADOS", 1},
        {K::Synonyms, "EMPLEADOS", "Drop Synonym EMPLEADOS", 1},
        {K::Synonyms, "PUBLIC.A.B", "Drop Synonym \"PUBLIC.A.B\"", 1},
        {K::Types, "T", "Drop type T", 3},
        {K::Libraries, "L", "Drop Library L", 0},
        {K::Indexes, "I", "Drop Index I", 0},
        {K::Tables, "SCOTT.EMP", "Drop Table SCOTT.EMP CASCADE CONSTRAINTS", 4},
        {K::Views, "V", "Drop View V", 0},
        {K::MaterializedViews, "MV", "Drop Materialized View MV", 0},
        {K::Triggers, "TR", "Drop Trigger TR", 0},
        {K::Users, "PEPE", "Drop User PEPE CASCADE", 3},
        {K::Profiles, "P", "Drop Profile P CASCADE", 1},
        {K::Tablespaces, "DATOS", "Drop Tablespace DATOS INCLUDING CONTENTS CASCADE CONSTRAINTS", 1},
        {K::Tablespaces, "system", "Drop Tablespace \"system\" INCLUDING CONTENTS CASCADE CONSTRAINTS", 1},
    };
    for (const Case& c : cases) {
        DropPlan plan = planDrop(c.kind, nodeObjectName(c.text));
        EXPECT_FALSE(plan.refusal);
        EXPECT_TRUE(plan.questions.empty());
        EXPECT_FALSE(plan.jobNumber);
        EXPECT_EQ(plan.statementAfter(0), c.statement);
        // Reminder counts per kind: none for libraries, indexes, views, materialized views and
        // triggers, three for types and users, four for tables, one for the rest.
        EXPECT_EQ(plan.reminderLines.size(), c.reminderLines) << c.statement;
    }
    // The last of the four table reminder lines warns that indexes and triggers go with the table.
    EXPECT_EQ(planDrop(K::Tables, {"", "T"}).reminderLines.back(),
              "Todos los índices y disparadores asociados a la tabla serán eliminados.");
}

// Owner and name come from the dictionary: whatever they hold, the statement
// drops that object and nothing else.
TEST(DropPlan, NamesAreQuotedIdentifiersNeverStatementText) {
    // Per these cases, names made of uppercase letters, digits, _, $ and # stay bare, as in P_1$#
    // and SCOTT. Lowercase, mixed case, spaces, punctuation, a leading digit or a non-ASCII letter
    // bring double quotes, and an inner double quote is doubled (A"B becomes "A""B"). The owner is
    // quoted by the same rule, and a PUBLIC owner picks the public synonym form even for a dotted
    // name.
    struct Case {
        ObjectKind kind;
        QualifiedName object;
        const char* statement;
    };
    const Case cases[] = {
        {K::Users, {"", "SCOTT CASCADE --"}, "Drop User \"SCOTT CASCADE --\" CASCADE"},
        {K::Tables, {"", "Mixed Case"}, "Drop Table \"Mixed Case\" CASCADE CONSTRAINTS"},
        {K::Tables, {"Ana", "emp"}, "Drop Table \"Ana\".\"emp\" CASCADE CONSTRAINTS"},
        {K::Tables, {"SCOTT", "A\"B"}, "Drop Table SCOTT.\"A\"\"B\" CASCADE CONSTRAINTS"},
        {K::Views, {"", "V; DROP TABLE EMP"}, "Drop View \"V; DROP TABLE EMP\""},
        {K::Synonyms, {"PUBLIC", "A.B"}, "Drop PUBLIC Synonym \"A.B\""},
        {K::Synonyms, {"PUBLIC", "x y"}, "Drop PUBLIC Synonym \"x y\""},
        {K::Profiles, {"", "P_1$#"}, "Drop Profile P_1$# CASCADE"},
        {K::Indexes, {"", "1X"}, "Drop Index \"1X\""},
        {K::Functions, {"", "Ñandú"}, "Drop Function \"Ñandú\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(planDrop(c.kind, c.object).statementAfter(0), c.statement);
}

// Only the exact text SYSTEM is refused; the lowercase system case above yields a quoted drop. A
// refused plan has neither statements nor reminder lines.
TEST(DropPlan, SystemTablespaceIsRefusedWithoutQuestionOrLines) {
    DropPlan plan = planDrop(K::Tablespaces, {"", "SYSTEM"});
    EXPECT_EQ(plan.refusal, std::string(kSystemTablespaceRefusal));
    EXPECT_TRUE(plan.reminderLines.empty());
    EXPECT_TRUE(plan.statements.empty());
}

// The argument of statementAfter counts the questions answered yes, in order: 0 gives the plain
// drop, 1 adds INCLUDING TABLES, and 2 also adds CASCADE CONSTRAINTS.
TEST(DropPlan, ClusterStatementFollowsTheTwoAnswers) {
    DropPlan plan = planDrop(K::Clusters, {"SCOTT", "C"});
    ASSERT_EQ(plan.questions,
              (std::vector<std::string>{kDropClusterTablesQuestion, kDropClusterReferencesQuestion}));
    EXPECT_EQ(plan.statementAfter(0), "Drop Cluster SCOTT.C");
    EXPECT_EQ(plan.statementAfter(1), "Drop Cluster SCOTT.C INCLUDING TABLES");
    EXPECT_EQ(plan.statementAfter(2), "Drop Cluster SCOTT.C INCLUDING TABLES CASCADE CONSTRAINTS");
    EXPECT_TRUE(plan.reminderLines.empty());
}

TEST(DropPlan, JobsAreRemovedByNumberAndOtherTextsRefused) {
    // A job is removed by its number, so the plan carries jobNumber 42 and no statement text.
    DropPlan plan = planDrop(K::Jobs, {"", "42"});
    EXPECT_EQ(plan.jobNumber, 42);
    EXPECT_TRUE(plan.statements.empty());
    // Texts that are empty or have letters, an inner space, an owner prefix, a trailing letter or
    // twenty digits throw JobNumberError instead of producing a plan.
    for (const char* bad : {"", "abc", "4 2", "SCOTT.42", "42x", "99999999999999999999"})
        EXPECT_THROW(planDrop(K::Jobs, nodeObjectName(bad)), JobNumberError) << bad;
}

// Every action must have a unique name, a shipped file named after its view plus .SQL in the
// Consultas DD source folder, and a non-empty hint. Its mode must be Guarded exactly when the view
// starts with V$. Every menu entry must then resolve to one of these actions.
TEST(CatalogQueries, EveryActionHasItsQueryFileAndEveryEntryItsAction) {
    const QDir queries(test::sourceDataFolder() + "/Consultas DD");
    std::set<std::string> names;
    for (const CatalogQueryAction& action : catalogQueryActions()) {
        EXPECT_TRUE(names.insert(action.name).second) << action.name;
        EXPECT_TRUE(QFile::exists(queries.filePath(QString::fromStdString(action.view) + ".SQL")))
            << action.view;
        EXPECT_FALSE(action.hint.empty()) << action.name;
        EXPECT_EQ(action.mode == CatalogQueryMode::Guarded, action.view.rfind("V$", 0) == 0) << action.name;
    }
    for (const CatalogMenuEntry& entry : catalogMenuEntries())
        EXPECT_NE(findCatalogQueryAction(entry.action), nullptr) << entry.action;
}

// Entries are matched on their whole menu path plus their text; when several match, the loop keeps
// the last one. Several of these entries run a view of another group, as Sinonimos under the DBA
// menu runs USER_SYNONYMS.
TEST(CatalogQueries, EntriesThatRunAnotherGroupsViewOrTheActiveWindow) {
    struct Case {
        std::vector<std::string> path;
        const char* text;
        const char* view;
    };
    const Case cases[] = {
        {{"ADMIN (DBA_)"}, "Sinonimos", "USER_SYNONYMS"},
        {{"ADMIN (DBA_)", "Restricciones"}, "Todas", "ALL_CONSTRAINTS"},
        {{"ADMIN (DBA_)", "Restricciones"}, "Columnas", "ALL_CONS_COLUMNS"},
        {{"ADMIN (DBA_)", "Comentarios"}, "Tablas", "ALL_TAB_COMMENTS"},
        {{"TODO (ALL_)"}, "Tablas", "ALL_TABLES"},
        {{"USUARIO (USER_)", "Privilegios", "Columnas"}, "Recibidos", "USER_COL_PRIVS_RECD"},
        {{"VIRTUAL (V$_)"}, "Tablas y vistas", "V$FIXED_TABLE"},
    };
    for (const Case& c : cases) {
        const CatalogMenuEntry* found = nullptr;
        for (const CatalogMenuEntry& entry : catalogMenuEntries())
            if (entry.path == c.path && entry.text == c.text) found = &entry;
        ASSERT_NE(found, nullptr) << c.text;
        EXPECT_EQ(findCatalogQueryAction(found->action)->view, c.view);
    }
    // The first menu entry runs USER_DUAL in ActiveWindow mode instead of the guarded or plain
    // modes.
    const CatalogMenuEntry& first = catalogMenuEntries().front();
    EXPECT_EQ(first.text, "Usuario (DUAL)");
    const CatalogQueryAction* dual = findCatalogQueryAction(first.action);
    EXPECT_EQ(dual->view, "USER_DUAL");
    EXPECT_EQ(dual->mode, CatalogQueryMode::ActiveWindow);
    // Captions can differ from the view name. ActDDDBAClusters shows its own action name as
    // caption, and an unknown action name gives null.
    EXPECT_EQ(findCatalogQueryAction("ActDDUSERMViews")->caption, "Vistas");
    EXPECT_EQ(findCatalogQueryAction("ActDDALLTriggers")->caption, "Triggers");
    EXPECT_EQ(findCatalogQueryAction("ActDDDBAClusters")->caption, "ActDDDBAClusters");
    EXPECT_EQ(findCatalogQueryAction("NoExiste"), nullptr);
}

// A qualified text fills TABLE_NAME and OWNER from its two parts. An unqualified one takes the
// owner from the session user, upper-cased, so scott becomes 'SCOTT'. A quote inside the name is
// doubled, so A'B is matched through the literal 'A''B'.
TEST(ObjectQueries, DescribeOwnOrQualifiedTablesWithNamesAsData) {
    EXPECT_EQ(describeQuery("SCOTT.EMP", "system"),
              (std::vector<std::string>{
                  "Select COLUMN_NAME \"COLUMNA\",DATA_TYPE \"TIPO\",DATA_LENGTH \"LONGITUD\","
                  "DATA_DEFAULT \"POR DEFECTO\", NULLABLE \"NULO?\"",
                  "FROM ALL_TAB_COLUMNS", "WHERE TABLE_NAME = 'EMP'", "AND OWNER = 'SCOTT'"}));
    std::vector<std::string> own = describeQuery("DEPT", "scott");
    EXPECT_EQ(own[2], "WHERE TABLE_NAME = 'DEPT'");
    EXPECT_EQ(own[3], "AND OWNER = 'SCOTT'");
    EXPECT_EQ(describeQuery("A'B", "scott")[2], "WHERE TABLE_NAME = 'A''B'");
    // Seven rows give a window 195 high.
    EXPECT_EQ(describeWindowHeight(7), 195);
    EXPECT_EQ(describeCaption("SCOTT.EMP"), "Columnas de SCOTT.EMP");
}

// The OWNER condition appears only when the text has an owner part; PK_1 is filtered by name
// alone.
TEST(ObjectQueries, ViewCodeFiltersByNameAndOwnerOnly) {
    EXPECT_EQ(viewCodeQuery("SCOTT.PK"),
              "SELECT TEXT FROM ALL_SOURCE WHERE NAME = 'PK' AND OWNER = 'SCOTT' ORDER BY LINE ASC");
    EXPECT_EQ(viewCodeQuery("PK_1"), "SELECT TEXT FROM ALL_SOURCE WHERE NAME = 'PK_1' ORDER BY LINE ASC");
    EXPECT_EQ(viewCodeCaption("PK"), "Ver código asociado a PK");
}

// Each caption puts the row count in parentheses with a space on each side, zero included.
TEST(SessionInformation, CaptionsCarryTheRowCounts) {
    EXPECT_EQ(rolesCaption(0), "Roles ( 0 )");
    EXPECT_EQ(privilegesCaption(12), "Privilegios de sesion ( 12 )");
    EXPECT_EQ(limitsCaption(9), "Limitaciones ( 9 )");
}

}  // namespace
}  // namespace orv::browser
