// The object tree in the main window, with real session windows on a local
// demo database: folders filled on expansion under each filter, refresh,
// the personalised filter and the drop commands. Dialogs are answered by a
// scripted service.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

#include "browser/ui/frm_person_filtro.h"
#include "browser/ui/object_tree.h"
#include "config/ini_file.h"
#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/data_set.h"
#include "oracle/dbms_job.h"
#include "oracle/oracle_error.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"

using namespace orv;
using browser::ObjectKind;
using browser::ObjectTree;
using session::TFrmEditor;

namespace {

// Builds the parameters the scripted logon dialog answers with; the role defaults to a normal
// connection.
oracle::LogonParams logon(const char* user, const char* password,
                          oracle::ConnectAs as = oracle::ConnectAs::Normal) {
    oracle::LogonParams p;
    p.username = user;
    p.password = password;
    p.connectAs = as;
    return p;
}
// SCOTT owns DEPT, EMP, BONUS and SALGRADE in the demo database, and SYS connects as SYSDBA for
// the administrator cases.
const oracle::LogonParams kScott = logon("SCOTT", "tiger");
const oracle::LogonParams kSysdba = logon("SYS", "change_on_install", oracle::ConnectAs::SysDba);

// Answers like the scripted service and also keeps what the "Mensajes" pane
// of the active window showed when each OK/Cancel question was asked.
class PaneWatchingDialogs : public shell::ScriptedDialogs {
  public:
    std::function<QString()> pane;
    QStringList paneAtQuestion;

    bool confirm(const QString& title, const QString& text, shell::ConfirmIcon icon) override {
        if (pane) paneAtQuestion << pane();
        return ScriptedDialogs::confirm(title, text, icon);
    }
};

// Texts of the direct children only, in tree order.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// makeDialogs gives the base fixture a PaneWatchingDialogs, which is what makes the static_cast in
// watching() valid. install keeps the object tree the main window gets.
class ObjectTreeTest : public test::MainWindowTest {
  protected:
    std::unique_ptr<shell::ScriptedDialogs> makeDialogs() override {
        return std::make_unique<PaneWatchingDialogs>();
    }
    void install(shell::TFrmPrincipal& main) override { tree_ = browser::installObjectTree(main); }
    PaneWatchingDialogs* watching() const { return static_cast<PaneWatchingDialogs*>(dialogs_); }

    // The first session window, logged on with those credentials.
    TFrmEditor* newWindow(const oracle::LogonParams& params) {
        // A logon answer is queued only when no session window exists and the main session is not
        // yet connected; later windows are expected to open without a logon dialog.
        if (main_->sessionCount() == 0 && !main_->mainSession().connected()) dialogs_->queueLogon(params);
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        // The window is read back as the active session; a null result means the new-file action
        // opened no editor window.
        auto* window = dynamic_cast<TFrmEditor*>(main_->activeSession());
        EXPECT_NE(window, nullptr) << main_->sessionCount();
        // From here on, every question's record reads this window's Mensajes pane.
        if (window) watching()->pane = [window] { return messages(window); };
        // Any dialog other than the logon shown while opening fails the test, with its kind and
        // text.
        for (const auto& shown : dialogs_->shown())
            if (shown.kind != QStringLiteral("logon"))
                ADD_FAILURE() << "unexpected " << shown.kind.toStdString() << ": "
                              << shown.text.toStdString();
        return window;
    }

    static QString messages(TFrmEditor* window) {
        return window->findChild<QPlainTextEdit*>(QStringLiteral("RchEdtMensajes"))->toPlainText();
    }

    // Runs a statement on the window's session, outside the tree.
    static void run(TFrmEditor* window, const std::string& sql) {
        // The DataSet runs on the window's own session, so statements run here bypass the tree,
        // and it learns of them only when it queries again.
        oracle::DataSet statement(&window->session());
        statement.setSql(sql);
        statement.open();
    }
    static long long count(TFrmEditor* window, const std::string& sql) {
        oracle::DataSet query(&window->session());
        query.setSql(sql);
        query.open();
        // Parses the first field of the first row with std::stoll, which throws on text that is
        // not a number, so the query must return a count.
        return std::stoll(query.field(0).text());
    }

    QTreeWidgetItem* expand(ObjectKind kind) {
        // Expanding a folder is what makes the tree query it; these tests fill folders through
        // setExpanded alone.
        QTreeWidgetItem* node = tree_->folder(kind);
        EXPECT_NE(node, nullptr);
        if (node) node->setExpanded(true);
        return node;
    }
    QStringList objects(ObjectKind kind) { return childTexts(expand(kind)); }

    void chooseFilter(int index) {
        // The index is set on the combo and the change handler is called with it directly. Indexes
        // 0 to 3 are all, mine, administrator and personalised, as the filter tests use them.
        tree_->filterCombo()->setCurrentIndex(index);
        tree_->CBObjetosChange(index);
    }

    void select(ObjectKind kind, const QString& text) {
        QTreeWidgetItem* node = expand(kind);
        ASSERT_NE(node, nullptr);
        // Picks the first child whose text matches exactly; a missing node fails the test and
        // lists what the folder holds.
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->text(0) == text) {
                tree_->tree()->setCurrentItem(node->child(i));
                return;
            }
        }
        FAIL() << "no node " << text.toStdString() << " in " << childTexts(node).join(", ").toStdString();
    }

    ObjectTree* tree_ = nullptr;
};

// The tree stays hidden until the first session window opens. Then it shows one top node per kind
// at its kindIndex, each unfilled and holding only the New Node placeholder. Selecting any of them
// reports its kind as a folder.
TEST_F(ObjectTreeTest, FirstSessionShowsTheSeventeenFoldersUnfilled) {
    ASSERT_TRUE(tree_->tree()->isHidden());
    ASSERT_NE(newWindow(kScott), nullptr);
    QTreeWidget* tree = tree_->tree();
    EXPECT_FALSE(tree->isHidden());
    ASSERT_EQ(tree->topLevelItemCount(), browser::kObjectKindCount);
    for (const browser::ObjectKindInfo& info : browser::objectKinds()) {
        QTreeWidgetItem* node = tree->topLevelItem(browser::kindIndex(info.kind));
        EXPECT_EQ(node->text(0), QString::fromUtf8(info.folder));
        EXPECT_EQ(node->data(0, ObjectTree::kStateRole).toInt(), ObjectTree::kUnfilled);
        EXPECT_EQ(childTexts(node), QStringList{QStringLiteral("New Node")});
        EXPECT_FALSE(node->icon(0).isNull());
        tree->setCurrentItem(node);
        EXPECT_EQ(tree_->SelectedObjectKind(), (browser::NodeKind{info.kind, true}));
    }
}

// Under the default filter, SCOTT's own tables appear by name alone, and none carries a SCOTT.
// prefix. After filling, the folder is kFilled and stays open.
TEST_F(ObjectTreeTest, ExpandingFillsAFolderWithItsObjectsAndKindImage) {
    ASSERT_NE(newWindow(kScott), nullptr);
    QTreeWidgetItem* tables = expand(ObjectKind::Tables);
    const QStringList texts = childTexts(tables);
    // Own tables by name alone, the tables of other owners qualified.
    for (const char* table : {"DEPT", "EMP", "BONUS", "SALGRADE"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(table))) << table;
    for (const QString& text : texts)
        EXPECT_FALSE(text.startsWith(QStringLiteral("SCOTT."))) << text.toStdString();
    EXPECT_EQ(tables->data(0, ObjectTree::kStateRole).toInt(), ObjectTree::kFilled);
    EXPECT_TRUE(tables->isExpanded());
    select(ObjectKind::Tables, QStringLiteral("EMP"));
    EXPECT_EQ(tree_->SelectedObjectKind(), (browser::NodeKind{ObjectKind::Tables, false}));
    EXPECT_EQ(tree_->selectedText(), QStringLiteral("EMP"));
}

// Counts taken from the dictionary set what each filter should list. Profiles are counted as
// distinct names, since DBA_PROFILES holds one row per profile and resource while the tree is
// expected to show one node per profile.
TEST_F(ObjectTreeTest, ProfilesAndTablespacesUnderEachFilter) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    const long long tablespaces = count(window, "SELECT COUNT(*) FROM USER_TABLESPACES");
    const long long allTablespaces = count(window, "SELECT COUNT(*) FROM DBA_TABLESPACES");
    const long long profiles = count(window, "SELECT COUNT(DISTINCT PROFILE) FROM DBA_PROFILES");
    ASSERT_GT(profiles, 0);
    struct Case {
        int filter;
        long long profiles;
        long long tablespaces;
    };
    // Filter 0 lists no profiles and the USER_TABLESPACES rows, and 1 lists neither. Filter 2
    // lists every profile and the DBA_TABLESPACES rows, and 3, with the default personalised
    // filter, lists neither.
    const Case cases[] = {
        {0, 0, tablespaces},
        {1, 0, 0},
        {2, profiles, allTablespaces},
        {3, 0, 0},
    };
    for (const Case& c : cases) {
        chooseFilter(c.filter);
        EXPECT_EQ(objects(ObjectKind::Profiles).size(), c.profiles) << "filter " << c.filter;
        EXPECT_EQ(objects(ObjectKind::Tablespaces).size(), c.tablespaces) << "filter " << c.filter;
    }
    // No folder query may fail under any of the four filters.
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
        << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
}

// An owner filter on SCOTT, used from SCOTT's session, lists his tables unqualified. Kinds the
// personalised query cannot cover come back empty, yet are marked filled.
TEST_F(ObjectTreeTest, PersonalisedFilterListsObjectsOfItsTypesOnly) {
    ASSERT_NE(newWindow(kScott), nullptr);
    browser::PersonalFilter filter;
    filter.name = QStringLiteral("De SCOTT");
    filter.property = browser::kOwnerProperty;
    filter.owner = QStringLiteral("SCOTT");
    tree_->personalFilterDialog()->setFilter(filter);
    chooseFilter(3);
    const QStringList tables = objects(ObjectKind::Tables);
    EXPECT_TRUE(tables.contains(QStringLiteral("EMP"))) << tables.join(", ").toStdString();
    for (const QString& text : tables)
        EXPECT_FALSE(text.contains(QLatin1Char('.'))) << text.toStdString();
    for (ObjectKind empty : {ObjectKind::Users, ObjectKind::Jobs, ObjectKind::MaterializedViews,
                             ObjectKind::Profiles, ObjectKind::Tablespaces, ObjectKind::Clusters}) {
        QTreeWidgetItem* node = expand(empty);
        EXPECT_EQ(node->childCount(), 0) << node->text(0).toStdString();
        EXPECT_EQ(node->data(0, ObjectTree::kStateRole).toInt(), ObjectTree::kFilled);
    }
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0);
}

TEST_F(ObjectTreeTest, SysdbaSessionQualifiesEvenItsOwnTables) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    // The table is created before the listing and dropped right after it, so the schema is
    // restored before the checks run.
    run(window, "CREATE TABLE TREE_SYSDBA_OWN (N NUMBER)");
    const QStringList tables = objects(ObjectKind::Tables);
    run(window, "DROP TABLE TREE_SYSDBA_OWN");
    // Even SYS's own table is shown as SYS.TREE_SYSDBA_OWN, never by name alone.
    EXPECT_TRUE(tables.contains(QStringLiteral("SYS.TREE_SYSDBA_OWN"))) << tables.join(", ").toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("SCOTT.EMP")));
    EXPECT_FALSE(tables.contains(QStringLiteral("TREE_SYSDBA_OWN")));
}

TEST_F(ObjectTreeTest, ReexpandingKeepsTheRowsAndRefreshQueriesTheOpenFoldersAgain) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* tables = expand(ObjectKind::Tables);
    ASSERT_FALSE(childTexts(tables).contains(QStringLiteral("TREE_LATER")));
    run(window, "CREATE TABLE TREE_LATER (N NUMBER)");

    // Collapsing and expanding again shows the rows of the first fill, without the new table.
    tables->setExpanded(false);
    tables->setExpanded(true);
    EXPECT_FALSE(childTexts(tables).contains(QStringLiteral("TREE_LATER")));

    main_->refreshObjectTree();
    // The folder node is fetched again after the refresh instead of reusing the old pointer.
    QTreeWidgetItem* refreshed = tree_->folder(ObjectKind::Tables);
    run(window, "DROP TABLE TREE_LATER");
    // Refresh keeps an open folder open and refills it with the table created since.
    EXPECT_TRUE(refreshed->isExpanded());
    EXPECT_TRUE(childTexts(refreshed).contains(QStringLiteral("TREE_LATER")));
    // Folders that were closed stay unfilled.
    EXPECT_EQ(tree_->folder(ObjectKind::Views)->data(0, ObjectTree::kStateRole).toInt(),
              ObjectTree::kUnfilled);
}

// TREE_NOT_YET is created after the folder was filled, so had the refused change refreshed, the
// folder would list it. The folder pointer staying equal shows the tree was not rebuilt either.
TEST_F(ObjectTreeTest, AdministratorFilterIsRefusedToANormalUserWithoutRefresh) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* tables = expand(ObjectKind::Tables);
    run(window, "CREATE TABLE TREE_NOT_YET (N NUMBER)");
    chooseFilter(2);
    run(window, "DROP TABLE TREE_NOT_YET");
    EXPECT_EQ(dialogs_->texts(QStringLiteral("error")),
              QStringList{QStringLiteral("ERROR: Sólo un administrador puede acceder a esta opción")});
    // The combo goes back to index 0, all objects, after the refusal.
    EXPECT_EQ(tree_->filterCombo()->currentIndex(), 0);
    EXPECT_EQ(tree_->folder(ObjectKind::Tables), tables);
    EXPECT_FALSE(childTexts(tables).contains(QStringLiteral("TREE_NOT_YET")));
}

TEST_F(ObjectTreeTest, ChangingTheFilterRefreshesTheOpenFolders) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    // Profiles is open and empty under the default filter. The switch to the administrator filter
    // must refill it, which brings in the DEFAULT profile.
    expand(ObjectKind::Profiles);
    ASSERT_EQ(tree_->folder(ObjectKind::Profiles)->childCount(), 0);
    chooseFilter(2);
    EXPECT_TRUE(childTexts(tree_->folder(ObjectKind::Profiles)).contains(QStringLiteral("DEFAULT")));
}

TEST_F(ObjectTreeTest, DroppingAPublicSynonymUsesThePublicForm) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    // The test is skipped when the local database cannot create public synonyms.
    try {
        run(window, "CREATE PUBLIC SYNONYM TREE_PUBLIC_SYN FOR SCOTT.EMP");
    } catch (const oracle::OracleError& e) {
        GTEST_SKIP() << "needs public synonyms of the local database: " << e.what();
    }
    // The node text PUBLIC.TREE_PUBLIC_SYN is what makes the drop take the public form; the queued
    // true answers the single confirmation.
    select(ObjectKind::Synonyms, QStringLiteral("PUBLIC.TREE_PUBLIC_SYN"));
    dialogs_->queueConfirm(true);
    tree_->BorrarClick();
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
        << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
    EXPECT_EQ(
        count(
            window,
            "SELECT COUNT(*) FROM ALL_SYNONYMS WHERE OWNER = 'PUBLIC' AND SYNONYM_NAME = 'TREE_PUBLIC_SYN'"),
        0);
    // The tree was refreshed: the open folder no longer lists it.
    EXPECT_FALSE(
        childTexts(tree_->folder(ObjectKind::Synonyms)).contains(QStringLiteral("PUBLIC.TREE_PUBLIC_SYN")));
    // The synonym's reminder line is cleared after the question, leaving the pane empty.
    EXPECT_TRUE(messages(window).isEmpty());
}

TEST_F(ObjectTreeTest, RemindersAreShownDuringTheQuestionAndClearedWhateverTheAnswer) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    // The timing toggle is switched on to check that the drop leaves it as it was.
    QAction* timing = main_->item(QStringLiteral("dxBarLargeButtonTiempo"));
    timing->setChecked(true);
    run(window, "CREATE TABLE TREE_DROPPED (N NUMBER)");
    // The same table is tried with a no and then a yes; the refresh before each pass lets select
    // find the node again.
    for (bool answer : {false, true}) {
        main_->refreshObjectTree();
        select(ObjectKind::Tables, QStringLiteral("TREE_DROPPED"));
        // Presetting old shows that the reminders replace the pane's text, since the record must
        // start with them.
        window->findChild<QPlainTextEdit*>(QStringLiteral("RchEdtMensajes"))
            ->setPlainText(QStringLiteral("old"));
        watching()->paneAtQuestion.clear();
        dialogs_->queueConfirm(answer);
        tree_->BorrarClick();
        ASSERT_EQ(watching()->paneAtQuestion.size(), 1);
        EXPECT_TRUE(watching()->paneAtQuestion[0].startsWith(
            QStringLiteral("Recuerde que todas las vistas y bloques PL/SQL dependientes")))
            << watching()->paneAtQuestion[0].toStdString();
        // Three line breaks mean four reminder lines, the count planDrop gives tables.
        EXPECT_EQ(watching()->paneAtQuestion[0].count(QLatin1Char('\n')), 3);
        // Whatever the answer, the pane is emptied afterwards and the toggle stays on; only the
        // yes pass removes the table.
        EXPECT_TRUE(messages(window).isEmpty()) << "answer " << answer;
        EXPECT_TRUE(timing->isChecked());
        EXPECT_EQ(count(window, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'TREE_DROPPED'"),
                  answer ? 0 : 1);
    }
    // Both passes ask the same single question, with no cluster-style follow-ups.
    EXPECT_EQ(dialogs_->texts(QStringLiteral("confirm")),
              QStringList({QStringLiteral("¿Está usted seguro?"), QStringLiteral("¿Está usted seguro?")}));
}

TEST_F(ObjectTreeTest, ClusterAnswersChooseTheDropStatement) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    struct Case {
        std::vector<bool> answers;
        int questionsAsked;
        bool clusterDropped;
        bool failed;  // the plain drop of a cluster that still holds a table
    };
    // Answers are used in order. A no to the first question stops there. Yes then no runs the
    // plain drop, which fails because TREE_CLU_T is still in the cluster. Yes, yes, no drops the
    // cluster with its tables, and three yeses add CASCADE CONSTRAINTS.
    const Case cases[] = {
        {{false}, 1, false, false},
        {{true, false}, 2, false, true},
        {{true, true, false}, 3, true, false},
        {{true, true, true}, 3, true, false},
    };
    for (const Case& c : cases) {
        // Cluster and table are created again for each pass; the test is skipped when the database
        // refuses clusters.
        try {
            run(window, "CREATE CLUSTER TREE_CLU (K NUMBER)");
            run(window, "CREATE TABLE TREE_CLU_T (K NUMBER, V VARCHAR2(10)) CLUSTER TREE_CLU (K)");
        } catch (const oracle::OracleError& e) {
            GTEST_SKIP() << "needs clusters of the local database: " << e.what();
        }
        main_->refreshObjectTree();
        select(ObjectKind::Clusters, QStringLiteral("TREE_CLU"));
        // Shown dialogs are cleared, so the confirm texts counted belong to this pass only.
        dialogs_->clearShown();
        for (bool answer : c.answers)
            dialogs_->queueConfirm(answer);
        tree_->BorrarClick();
        const QStringList asked = dialogs_->texts(QStringLiteral("confirm"));
        EXPECT_EQ(asked.size(), c.questionsAsked);
        if (asked.size() > 1) {
            EXPECT_EQ(asked[1], QStringLiteral("¿Borrar también las tablas agrupadas?"));
        }
        if (asked.size() > 2) {
            EXPECT_EQ(asked[2], QStringLiteral("¿Desea borrar las referencias a esas tablas?"));
        }
        EXPECT_EQ(dialogs_->count(QStringLiteral("error")), c.failed ? 1 : 0);
        EXPECT_EQ(count(window, "SELECT COUNT(*) FROM USER_CLUSTERS WHERE CLUSTER_NAME = 'TREE_CLU'"),
                  c.clusterDropped ? 0 : 1);
        // The folder lists the cluster exactly when it still exists in the database.
        EXPECT_EQ(childTexts(tree_->folder(ObjectKind::Clusters)).contains(QStringLiteral("TREE_CLU")),
                  !c.clusterDropped);
        // Cleanup for the next pass: a remaining cluster is emptied and dropped by hand, while a
        // dropped one took its table with it.
        if (!c.clusterDropped) {
            run(window, "DROP TABLE TREE_CLU_T");
            run(window, "DROP CLUSTER TREE_CLU");
        } else {
            EXPECT_EQ(count(window, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'TREE_CLU_T'"), 0);
        }
    }
}

TEST_F(ObjectTreeTest, AFailingFolderQueryIsReportedAndTriedAgainOnTheNextExpansion) {
    ASSERT_NE(newWindow(kScott), nullptr);
    // The shipped file is saved, then replaced by text the server rejects; filter 1 reads
    // USER_TABLES.SQL for tables.
    const QString file = QStringLiteral("Consultas DD/USER_TABLES.SQL");
    const QByteArray shipped = folder_.readFile(file);
    folder_.writeFile(file, "SELEC TABLE_NAME FROM USER_TABLES");
    chooseFilter(1);
    QTreeWidgetItem* tables = expand(ObjectKind::Tables);
    // The failure shows one error carrying the ORA- code. It leaves the folder as it was before
    // expansion: placeholder only, unfilled and collapsed.
    ASSERT_EQ(dialogs_->count(QStringLiteral("error")), 1);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("error"))[0].contains(QStringLiteral("ORA-")))
        << dialogs_->texts(QStringLiteral("error"))[0].toStdString();
    EXPECT_EQ(childTexts(tables), QStringList{QStringLiteral("New Node")});
    EXPECT_EQ(tables->data(0, ObjectTree::kStateRole).toInt(), ObjectTree::kUnfilled);
    EXPECT_FALSE(tables->isExpanded());

    // With the file removed, the next expansion tries again and reports a second error.
    QFile::remove(folder_.file(file));
    expand(ObjectKind::Tables);
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 2);
    EXPECT_EQ(childTexts(tables), QStringList{QStringLiteral("New Node")});

    // Restoring the shipped text lets the third expansion fill the folder.
    folder_.writeFile(file, shipped);
    expand(ObjectKind::Tables);
    EXPECT_TRUE(childTexts(tables).contains(QStringLiteral("EMP")));
    EXPECT_EQ(tables->data(0, ObjectTree::kStateRole).toInt(), ObjectTree::kFilled);
}

TEST_F(ObjectTreeTest, DroppingAJobRemovesItThroughTheJobQueue) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    // Submits a job that does nothing, with a next date far ahead, and commits the submission
    // before the tree lists the Jobs folder.
    const long long job =
        oracle::DbmsJob(window->session()).submit("NULL;", "2030-01-01 00:00:00", "", false);
    window->session().commit();
    // Job nodes show the job number, the text planDrop turns into jobNumber.
    select(ObjectKind::Jobs, QString::number(job));
    dialogs_->queueConfirm(true);
    tree_->BorrarClick();
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
        << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
    // The job is gone both from USER_JOBS and from the folder.
    EXPECT_EQ(count(window, "SELECT COUNT(*) FROM USER_JOBS WHERE JOB = " + std::to_string(job)), 0);
    EXPECT_FALSE(childTexts(tree_->folder(ObjectKind::Jobs)).contains(QString::number(job)));
}

// Names the dictionary holds are dropped as themselves: a user named like a
// statement's tail drops only that user, quoted names drop their object.
TEST_F(ObjectTreeTest, DroppingObjectsWithHostileOrQuotedNamesDropsThoseOnly) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    // Creates a user named like a statement's tail and two SCOTT tables whose names need quoting.
    // The SYSDBA session shows those tables as SCOTT. followed by the name.
    run(window, "CREATE USER \"SCOTT CASCADE --\" IDENTIFIED BY x");
    run(window, "CREATE TABLE SCOTT.\"Mixed Case\" (N NUMBER)");
    run(window, "CREATE TABLE SCOTT.\"O'Hara y_\" (N NUMBER)");
    struct Case {
        ObjectKind kind;
        const char* node;
        const char* remaining;
    };
    const Case cases[] = {
        {ObjectKind::Users, "SCOTT CASCADE --",
         "SELECT COUNT(*) FROM DBA_USERS WHERE USERNAME = 'SCOTT CASCADE --'"},
        {ObjectKind::Tables, "SCOTT.Mixed Case",
         "SELECT COUNT(*) FROM DBA_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'Mixed Case'"},
        {ObjectKind::Tables, "SCOTT.O'Hara y_",
         "SELECT COUNT(*) FROM DBA_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'O''Hara y_'"},
    };
    // Each remaining count looks up the exact name, with any quote doubled in the literal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        select(c.kind, QString::fromUtf8(c.node));
        dialogs_->queueConfirm(true);
        tree_->BorrarClick();
        EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
            << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
        EXPECT_EQ(count(window, c.remaining), 0);
    }
    // SCOTT and EMP still being there shows each drop reached only its own object.
    EXPECT_EQ(count(window, "SELECT COUNT(*) FROM DBA_USERS WHERE USERNAME = 'SCOTT'"), 1);
    EXPECT_EQ(count(window, "SELECT COUNT(*) FROM DBA_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'EMP'"),
              1);
}

TEST_F(ObjectTreeTest, SystemTablespaceIsRefusedWithoutAQuestion) {
    TFrmEditor* window = newWindow(kSysdba);
    ASSERT_NE(window, nullptr);
    // Deleting SYSTEM shows a warning, asks no question and writes nothing to the pane.
    select(ObjectKind::Tablespaces, QStringLiteral("SYSTEM"));
    tree_->BorrarClick();
    EXPECT_EQ(dialogs_->texts(QStringLiteral("warning")),
              QStringList{QStringLiteral("El tablespace SYSTEM no puede ser eliminado")});
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 0);
    EXPECT_TRUE(messages(window).isEmpty());
}

TEST_F(ObjectTreeTest, DeleteKeyOnAFolderDoesNothing) {
    ASSERT_NE(newWindow(kScott), nullptr);
    tree_->tree()->setCurrentItem(tree_->folder(ObjectKind::Tables));
    dialogs_->clearShown();
    // A Delete key press sent straight to the tree widget, with a folder current, must raise no
    // dialog at all.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tree_->tree(), &press);
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(ObjectTreeTest, MenuShowsTheEntriesOfTheNodeThatHaveACommand) {
    ASSERT_NE(newWindow(kScott), nullptr);
    // Runs the popup handler, which sets visibility for the current node, then collects the
    // visible actions by object name, leaving out separators.
    auto visible = [this] {
        tree_->PpMnuObjetosPopup();
        QStringList names;
        for (QAction* action : tree_->contextMenu()->actions())
            if (action->isVisible() && !action->isSeparator()) names << action->objectName();
        return names;
    };
    tree_->tree()->setCurrentItem(tree_->folder(ObjectKind::Tables));
    // On the Tables folder, CrearNuevo stays hidden even though treeMenuFor marks it visible
    // there.
    EXPECT_EQ(visible(), QStringList({QStringLiteral("Refrescar"), QStringLiteral("Contraertodos1"),
                                      QStringLiteral("MostrarTodos")}));
    select(ObjectKind::Tables, QStringLiteral("EMP"));
    const QStringList table = visible();
    EXPECT_TRUE(table.contains(QStringLiteral("Refrescar")));
    EXPECT_TRUE(table.contains(QStringLiteral("Borrar")));
    // Entries whose windows the program does not have yet are left out.
    for (const QString& name : table)
        EXPECT_TRUE(name == QStringLiteral("Refrescar") || name == QStringLiteral("Borrar") ||
                    name == QStringLiteral("Describir"))
            << name.toStdString();

    ASSERT_TRUE(table.contains(QStringLiteral("Describir")));
    // Describir opens a TFrmDescribe child of the main window, titled with the node text.
    tree_->menuEntry(browser::TreeMenuEntry::Describir)->trigger();
    auto* describe = main_->findChild<QWidget*>(QStringLiteral("TFrmDescribe"));
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe->windowTitle(), QStringLiteral("Columnas de EMP"));
}

TEST_F(ObjectTreeTest, ViewCodeOpensTheViewerOnAProcedure) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    try {
        run(window, "CREATE OR REPLACE PROCEDURE TREE_CODE IS\nBEGIN\n  NULL;\nEND;");
    } catch (const oracle::OracleError& e) {
        GTEST_SKIP() << "needs stored procedures of the local database: " << e.what();
    }
    select(ObjectKind::Procedures, QStringLiteral("TREE_CODE"));
    // The popup handler runs first, because the entry's visibility is set there.
    tree_->PpMnuObjetosPopup();
    QAction* viewCode = tree_->menuEntry(browser::TreeMenuEntry::Vercdigo1);
    ASSERT_NE(viewCode, nullptr);
    EXPECT_TRUE(viewCode->isVisible());
    viewCode->trigger();
    // The procedure is dropped before the viewer is checked, so the schema is restored even when a
    // check stops the test.
    run(window, "DROP PROCEDURE TREE_CODE");
    auto* viewer = main_->findChild<QWidget*>(QStringLiteral("TFrmVerCodigo"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Ver código asociado a TREE_CODE"));
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0);
}

TEST_F(ObjectTreeTest, CollapseAllClosesEveryFolder) {
    ASSERT_NE(newWindow(kScott), nullptr);
    expand(ObjectKind::Tables);
    expand(ObjectKind::Sequences);
    // Collapse all closes every top-level folder, including those never opened.
    tree_->Contraertodos1Click();
    for (int i = 0; i < tree_->tree()->topLevelItemCount(); ++i)
        EXPECT_FALSE(tree_->tree()->topLevelItem(i)->isExpanded()) << i;
}

TEST_F(ObjectTreeTest, ShowAllListsTheFolderInTheGridAndGivesTheEditorBack) {
    TFrmEditor* window = newWindow(kScott);
    ASSERT_NE(window, nullptr);
    // The editor's text and unmodified flag are set beforehand: Show all must run its listing
    // without leaving its query in the editor or marking the editor modified.
    window->editor()->setText(QStringLiteral("select 'mine' from dual\n-- kept"));
    window->editor()->setModified(false);
    QAction* timing = main_->item(QStringLiteral("dxBarLargeButtonTiempo"));
    timing->setChecked(true);
    tree_->tree()->setCurrentItem(tree_->folder(ObjectKind::Tables));
    tree_->MostrarTodosClick();
    // The listing runs in the window, so the test waits for it before reading the grid.
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
        << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
    auto* grid = window->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->model(), nullptr);
    // Expects at least SCOTT's four tables, with TABLE_NAME in column 1 after OWNER, as in the
    // all-objects file.
    EXPECT_GE(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TABLE_NAME"));
    EXPECT_EQ(window->editor()->text(), QStringLiteral("select 'mine' from dual\n-- kept"));
    EXPECT_FALSE(window->editor()->isModified());
    // The run leaves no consulta.tmp in the program folder, and the timing toggle stays on.
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("consulta.tmp"))));
    EXPECT_TRUE(timing->isChecked());
}

TEST_F(ObjectTreeTest, PersonalisedFilterIsKeptAcrossRuns) {
    browser::TFrmPersonFiltro* dialog = tree_->personalFilterDialog();
    // Before any filter is saved, the personalised combo entry reads (Ninguno).
    EXPECT_EQ(tree_->filterCombo()->itemText(3), QStringLiteral("(Ninguno)"));
    auto* property = dialog->findChild<QComboBox*>(QStringLiteral("CBPropiedades"));
    // Choosing the creation-date property and running its handler hides the owner field and shows
    // the date and comparison editors. The empty date mask shows blank day, month and year slots.
    property->setCurrentIndex(browser::kCreatedProperty);
    dialog->CBPropiedadesSelect();
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("EdtProp"))->isHidden());
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("MEFecha"))->isHidden());
    EXPECT_FALSE(dialog->findChild<QComboBox*>(QStringLiteral("CBIgualdad"))->isHidden());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("MEFecha"))->displayText(),
              QStringLiteral("  /  /  "));
    dialog->findChild<QLineEdit*>(QStringLiteral("EdtNombre"))->setText(QStringLiteral("Recientes"));
    // Typing 010180 into the mask gives 01/01/80, the text that is stored later; comparison index
    // 4 is kept as chosen.
    dialog->findChild<QLineEdit*>(QStringLiteral("MEFecha"))->setText(QStringLiteral("010180"));
    dialog->findChild<QComboBox*>(QStringLiteral("CBIgualdad"))->setCurrentIndex(4);
    // OK is clicked through the meta-object system. The combo takes the filter's name but stays on
    // index 0, so saving does not apply the filter.
    QMetaObject::invokeMethod(dialog->findChild<QWidget*>(QStringLiteral("BitBtnOk")), "click");
    EXPECT_EQ(tree_->filterCombo()->itemText(3), QStringLiteral("Recientes"));
    EXPECT_EQ(tree_->filterCombo()->currentIndex(), 0);

    // Closing the main window writes Orvane2.ini, where the date is stored as Valor2 under FILTRO
    // PERSONALIZADO.
    main_->close();
    const config::IniDocument ini = config::IniFile(folder_.file(QStringLiteral("Orvane2.ini"))).load();
    EXPECT_EQ(ini.readString(QStringLiteral("FILTRO PERSONALIZADO"), QStringLiteral("Valor2")),
              QStringLiteral("01/01/80"));
    // A fresh main window reads the filter back: the name in the combo, the property, comparison
    // and date, and the date editor shown again.
    main_.reset();
    openMainWindow();
    EXPECT_EQ(tree_->filterCombo()->itemText(3), QStringLiteral("Recientes"));
    const browser::PersonalFilter kept = tree_->personalFilterDialog()->filter();
    EXPECT_EQ(kept.property, browser::kCreatedProperty);
    EXPECT_EQ(kept.comparison, 4);
    EXPECT_EQ(kept.dateText, QStringLiteral("01/01/80"));
    EXPECT_FALSE(tree_->personalFilterDialog()->findChild<QLineEdit*>(QStringLiteral("MEFecha"))->isHidden());
}

}  // namespace
