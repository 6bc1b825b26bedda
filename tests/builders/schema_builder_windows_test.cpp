// The view, index, sequence, synonym, user, profile and tablespace builders
// on the main window with real session windows on the demo database: each
// Accept creates its object, a failing statement leaves its builder open with
// the error line and mark, and the controls that drive each form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "browser/logic/context_menu.h"
#include "browser/ui/object_tree.h"
#include "builder_window_fixture.h"
#include "builders/ui/builder_windows.h"
#include "builders/ui/frm_visual_indexes.h"
#include "builders/ui/frm_visual_profiles.h"
#include "builders/ui/frm_visual_seqs.h"
#include "builders/ui/frm_visual_synonyms.h"
#include "builders/ui/frm_visual_tablespaces.h"
#include "builders/ui/frm_visual_users.h"
#include "builders/ui/frm_visual_views.h"
#include "builders/ui/install_schema_builders.h"
#include "dictionary_rows.h"
#include "oracle/query.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"

using namespace orv;
using namespace orv::builders;

namespace {

// Scripted dialogs that call a hook as each message is shown, for what the
// windows look like at that moment.
class WatchingDialogs : public shell::ScriptedDialogs {
  public:
    // Called before each information message is recorded. It therefore sees the windows as they
    // are while the message is up, and that message is not yet among the recorded texts.
    std::function<void()> onInformation;
    void information(const QString& title, const QString& text) override {
        if (onInformation) onInformation();
        ScriptedDialogs::information(title, text);
    }
};

// Adds the schema builders to the main window on top of the shared fixture, and swaps in dialogs
// whose information hook each test can set.
class SchemaBuilderWindows : public BuilderWindowTest {
  protected:
    // The fixture owns the returned dialogs; watching_ is a non-owning pointer to the same object,
    // kept only to reach its hook.
    std::unique_ptr<shell::ScriptedDialogs> makeDialogs() override {
        auto made = std::make_unique<WatchingDialogs>();
        watching_ = made.get();
        return made;
    }

    WatchingDialogs* watching_ = nullptr;

    // The base install runs first, then the schema builders are installed on the same main window.
    void install(shell::TFrmPrincipal& main) override {
        BuilderWindowTest::install(main);
        installSchemaBuilders(main);
    }

    // The builder window (by its name) that a "Crear" entry opens.
    BuilderWindow* openFromMenu(const char* action, const char* window) {
        // Returns null when the action opened no window with that object name, as happens for the
        // look-up builders without a session window.
        create(action);
        return main_->findChild<BuilderWindow*>(QString::fromLatin1(window));
    }

    // One builder to drive: its "Crear" action, the window's object name, the tree folder and
    // object name to look for, how to fill the form, and a dictionary query. Its expected rows
    // hold one string per row, with the columns joined by "|".
    struct CreateCase {
        const char* action;
        const char* window;
        browser::ObjectKind folder;
        const char* name;
        std::function<void(QWidget*)> fill;
        const char* query;
        QStringList expected;
    };
    // Opens each builder, fills it, accepts it and looks for its object.
    void createAll(const std::vector<CreateCase>& cases) {
        // The cases run in order in one session, so a later case can use an object an earlier one
        // created. A failed ASSERT ends createAll itself, which skips the remaining cases.
        for (const CreateCase& c : cases) {
            BuilderWindow* builder = openFromMenu(c.action, c.window);
            ASSERT_NE(builder, nullptr) << c.action;
            c.fill(builder);
            EXPECT_TRUE(accepted(builder)) << c.action;
            EXPECT_EQ(rows(c.query), c.expected) << c.action;
            EXPECT_TRUE(folderShows(c.folder, c.name)) << c.name;
            // Lets posted events run, so a message shown late still counts in the check below.
            QApplication::processEvents();
            EXPECT_EQ(dialogs_->count("information"), 0) << c.action;
        }
    }

    // Presses "Aceptar" and waits for the statement; true when the builder
    // closed.
    bool accepted(BuilderWindow* builder) {
        // The QPointer detects deletion, because a builder that succeeds may be deleted while the
        // wait runs.
        QPointer<BuilderWindow> open(builder);
        click(builder, "BitBtnOk");
        // Waits up to a minute for the statement to finish or the window to go away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isRunning(); }, 60000));
        // Flushes deferred deletions so that a closed builder is really gone before the result is
        // read.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closed means deleted or at least hidden; a failure leaves the builder visible.
        return open.isNull() || !open->isVisible();
    }

    // Whether the tree's folder of a kind, expanded, shows an object whose
    // text holds name.
    bool folderShows(browser::ObjectKind kind, const char* name) {
        QTreeWidgetItem* folder = tree_->folder(kind);
        // Expanding the folder and then calling the handler directly loads its children for the
        // check.
        folder->setExpanded(true);
        tree_->TVObjetosExpanded(folder);
        for (int i = 0; i < folder->childCount(); ++i)
            if (folder->child(i)->text(0).contains(QLatin1String(name))) return true;
        return false;
    }

    // Dictionary rows come through the active session window's connection, so a session window
    // must be open.
    QStringList rows(const char* sql) { return dictionaryRows(main_->activeSession()->session(), sql); }

    // Tries line edit, plain text, combo and session editor in that order, and writes into the
    // first widget found with that name. If none is found, the test fails but goes on.
    static void type(QWidget* builder, const char* name, const char* text) {
        if (auto* edit = builder->findChild<QLineEdit*>(QString::fromLatin1(name)))
            edit->setText(QString::fromUtf8(text));
        else if (auto* memo = builder->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
            memo->setPlainText(QString::fromUtf8(text));
        else if (auto* list = builder->findChild<QComboBox*>(QString::fromLatin1(name)))
            list->setEditText(QString::fromUtf8(text));
        else if (auto* editor = builder->findChild<session::SessionEditor*>(QString::fromLatin1(name)))
            editor->setText(QString::fromUtf8(text));
        else
            ADD_FAILURE() << "no field " << name;
    }
    // Clicks a button, a check box or a radio button.
    static void press(QWidget* builder, const char* name) {
        // Clicking toggles check boxes, so pressing one twice unchecks it again.
        auto* button = builder->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(SchemaBuilderWindows, AcceptCreatesTheSchemaObjects) {
    newWindow();
    const std::vector<CreateCase> cases = {
        {"ActOracleCrearVista",
         "TFrmVisualViews",
         browser::ObjectKind::Views,
         "VB_VISTA",
         [](QWidget* b) {
             type(b, "EdtNombre", "VB_VISTA");
             // The query may end with a semicolon and the view is still created.
             type(b, "SynEdtConsulta", "SELECT ENAME\nFROM EMP\nWHERE DEPTNO = 10;\n");
         },
         "SELECT VIEW_NAME FROM USER_VIEWS WHERE VIEW_NAME = 'VB_VISTA'",
         {"VB_VISTA"}},
        {"ActOracleCrearSecuencia",
         "TFrmVisualSeqs",
         browser::ObjectKind::Sequences,
         "VB_SECUENCIA",
         [](QWidget* b) {
             type(b, "EdtNombre", "VB_SECUENCIA");
             type(b, "SpnEdtMin", "1");
             type(b, "SpnEdtMax", "100");
             type(b, "SpnEdtIni", "5");
             type(b, "SpnEdtInc", "5");
             type(b, "SpnEdtCache", "10");
             // Checking the cycle box gives CYCLE_FLAG Y. The expected row lists min 1, max 100,
             // increment 5 and that flag.
             press(b, "ChkBxCiclica");
         },
         "SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG FROM USER_SEQUENCES WHERE SEQUENCE_NAME = "
         "'VB_SECUENCIA'",
         {"1|100|5|Y"}},
        {"ActOracleCrearSinonimo",
         "TFrmVisualSynonyms",
         browser::ObjectKind::Synonyms,
         "VB_SINONIMO",
         [](QWidget* b) {
             // A private synonym owned by SCOTT for DEPT; USER_SYNONYMS shows the target as
             // TABLE_NAME.
             type(b, "EdtPropietarioSinonimo", "SCOTT");
             type(b, "EdtNombre", "VB_SINONIMO");
             type(b, "EdtObjeto", "DEPT");
         },
         "SELECT TABLE_NAME FROM USER_SYNONYMS WHERE SYNONYM_NAME = 'VB_SINONIMO'",
         {"DEPT"}},
    };
    createAll(cases);
}

TEST_F(SchemaBuilderWindows, AcceptCreatesTheSecurityAndStorageObjects) {
    // The checks below read DBA_ views, so this session logs on as SYSTEM.
    newWindow(test::logonAs("SYSTEM", "manager"));
    // Profiles show in the tree under the administrator's filter only.
    tree_->filterCombo()->setCurrentIndex(tree_->filterCombo()->findText("Objetos ABD"));
    const std::vector<CreateCase> cases = {
        {"ActOracleCrearTablespace",
         "TFrmVisualTablespaces",
         browser::ObjectKind::Tablespaces,
         "VB_TS",
         [](QWidget* b) {
             type(b, "EdtNombre", "VB_TS");
             type(b, "EdtFichero", "vb_ts.dbf");
             // Option 1 of the type group gives a PERMANENT tablespace, and the logging box gives
             // LOGGING.
             press(b, "RdGrpTipo_1");
             press(b, "ChkBxLoggin");
         },
         "SELECT CONTENTS, LOGGING FROM DBA_TABLESPACES WHERE TABLESPACE_NAME = 'VB_TS'",
         {"PERMANENT|LOGGING"}},
        {"ActOracleCrearPerfil",
         "TFrmVisualProfiles",
         browser::ObjectKind::Profiles,
         "VB_PERFIL",
         [](QWidget* b) {
             type(b, "EdtNombre", "VB_PERFIL");
             type(b, "CmBxIniciosFallidos", "4");
             // Index 1 of the sessions list gives the UNLIMITED limit in the expected
             // SESSIONS_PER_USER row.
             b->findChild<QComboBox*>("CmBxSesionesUsuario")->setCurrentIndex(1);
         },
         "SELECT RESOURCE_NAME, LIMIT FROM DBA_PROFILES WHERE PROFILE = 'VB_PERFIL' AND RESOURCE_NAME IN "
         "('SESSIONS_PER_USER', 'FAILED_LOGIN_ATTEMPTS') ORDER BY 1",
         {"FAILED_LOGIN_ATTEMPTS|4", "SESSIONS_PER_USER|UNLIMITED"}},
        {"ActOracleCrearUsuario",
         "TFrmVisualUsers",
         browser::ObjectKind::Users,
         "VB_USUARIO",
         [](QWidget* b) {
             type(b, "EdtNombre", "VB_USUARIO");
             type(b, "EdtPassword", "clave");
             type(b, "EdtRePassword", "clave");
             // VB_TS and VB_PERFIL come from the earlier cases of this list, so the user case must
             // stay after them.
             b->findChild<QComboBox*>("CmBxTablespace")->setCurrentText("VB_TS");
             b->findChild<QComboBox*>("CmBxTablespaceTemp")->setCurrentText("TEMP");
             // The quota box is checked before its amount is typed.
             press(b, "ChkBxCuotaTablespace");
             type(b, "EdtCuotaTablespace", "5M");
             type(b, "EdtPerfil", "VB_PERFIL");
             press(b, "ChkBxBloqueada");
         },
         "SELECT DEFAULT_TABLESPACE, PROFILE, ACCOUNT_STATUS FROM DBA_USERS WHERE USERNAME = 'VB_USUARIO'",
         {"VB_TS|VB_PERFIL|LOCKED"}},
        {"ActOracleCrearSinonimo",
         "TFrmVisualSynonyms",
         browser::ObjectKind::Synonyms,
         "VB_PUBLICO",
         [](QWidget* b) {
             // Checking "public" first sets the synonym owner to PUBLIC, so only the object's
             // owner and name are typed.
             press(b, "ChkBxPublico");
             type(b, "EdtNombre", "VB_PUBLICO");
             type(b, "EdtPropietarioObjeto", "SCOTT");
             type(b, "EdtObjeto", "EMP");
         },
         "SELECT OWNER, TABLE_OWNER FROM DBA_SYNONYMS WHERE SYNONYM_NAME = 'VB_PUBLICO'",
         {"PUBLIC|SCOTT"}},
    };
    createAll(cases);
}

// A fast-refreshed materialized view runs as generated: first the log on its
// query's table, then the view.
TEST_F(SchemaBuilderWindows, FastMaterializedViewIsCreatedWithItsLog) {
    newWindow();
    // The base table, with one row to read back through the view.
    runOnSession("CREATE TABLE VB_BASE (ID NUMBER PRIMARY KEY, NOMBRE VARCHAR2(20))");
    runOnSession("INSERT INTO VB_BASE VALUES (1, 'uno')");
    runOnSession("COMMIT");
    BuilderWindow* builder = openFromMenu("ActOracleCrearVista", "TFrmVisualViews");
    ASSERT_NE(builder, nullptr);
    type(builder, "EdtNombre", "VB_RAPIDA");
    type(builder, "SynEdtConsulta", "SELECT ID, NOMBRE\nFROM VB_BASE");
    // Option 1 of the view kind makes the view materialized, and option 1 of the refresh kind
    // makes it fast, as USER_MVIEWS confirms below.
    press(builder, "RdGrpTipoVista_1");
    press(builder, "RdGrpTipoRefresco_1");
    type(builder, "EdtRefresco", "1");
    EXPECT_TRUE(accepted(builder));
    EXPECT_EQ(dialogs_->count("information"), 0);
    // The builder created the log on VB_BASE itself.
    EXPECT_EQ(rows("SELECT MASTER FROM USER_MVIEW_LOGS WHERE MASTER = 'VB_BASE'"), QStringList{"VB_BASE"});
    EXPECT_EQ(rows("SELECT REFRESH_METHOD FROM USER_MVIEWS WHERE MVIEW_NAME = 'VB_RAPIDA'"),
              QStringList{"FAST"});
    EXPECT_EQ(rows("SELECT NOMBRE FROM VB_RAPIDA"), QStringList{"uno"});
    // Drops the objects in reverse order of creation.
    runOnSession("DROP MATERIALIZED VIEW VB_RAPIDA");
    runOnSession("DROP MATERIALIZED VIEW LOG ON VB_BASE");
    runOnSession("DROP TABLE VB_BASE");
}

TEST_F(SchemaBuilderWindows, AFailingStatementLeavesTheBuilderOpenWithItsErrorMarked) {
    session::TFrmEditor* session = newWindow();
    auto* builder = dynamic_cast<TFrmVisualViews*>(openFromMenu("ActOracleCrearVista", "TFrmVisualViews"));
    ASSERT_NE(builder, nullptr);
    type(builder, "EdtNombre", "VB_ROTA");
    type(builder, "MmoComentario", "Sobre una tabla que no existe");
    type(builder, "SynEdtConsulta", "SELECT *\nFROM NO_EXISTE");
    // The builder's own message comes after the "Errores" line, before the mark.
    QStringList errorsAtMessage;
    // Starts non-empty, so an empty value below proves the hook ran and found no mark yet.
    std::vector<int> marksAtMessage{-1};
    watching_->onInformation = [&] {
        errorsAtMessage = paneLines(session, "RchEdtErrores");
        marksAtMessage = builder->errorLines();
    };
    EXPECT_FALSE(accepted(builder));
    // When the message shows, the error pane already holds its line while the editor has no mark;
    // the mark comes after the message.
    EXPECT_EQ(errorsAtMessage.size(), 1);
    EXPECT_EQ(marksAtMessage, std::vector<int>{});

    // Lines: the comment, an empty line, CREATE, AS, SELECT, FROM: the error is on 6.
    const QStringList errors = paneLines(session, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("L:     6 -> ORA-00942")) << qPrintable(errors[0]);
    // The mark uses the same 1-based line as the pane.
    EXPECT_EQ(builder->errorLines(), std::vector<int>{6});
    EXPECT_EQ(dialogs_->texts("information"), QStringList{viewErrorMessage()});

    // The SQL view shows the statement that ran, with its mark.
    press(builder, "btVerSQL");
    EXPECT_TRUE(builder->sqlViewShown());
    EXPECT_EQ(builder->sqlEditor()->text(5), "  FROM NO_EXISTE;");
}

TEST_F(SchemaBuilderWindows, PublicSynonymSwitch) {
    newWindow();
    BuilderWindow* builder = openFromMenu("ActOracleCrearSinonimo", "TFrmVisualSynonyms");
    ASSERT_NE(builder, nullptr);
    auto* owner = child<QLineEdit>(builder, "EdtPropietarioSinonimo");
    owner->setText("SCOTT");
    // Checking sets the owner to PUBLIC and makes it read-only. Unchecking clears it instead of
    // restoring SCOTT.
    press(builder, "ChkBxPublico");
    EXPECT_EQ(owner->text(), "PUBLIC");
    EXPECT_TRUE(owner->isReadOnly());
    press(builder, "ChkBxPublico");
    EXPECT_EQ(owner->text(), "");
    EXPECT_FALSE(owner->isReadOnly());
}

TEST_F(SchemaBuilderWindows, IndexColumnLists) {
    newWindow();
    auto* builder =
        dynamic_cast<TFrmVisualIndexes*>(openFromMenu("ActOracleCrearIndice", "TFrmVisualIndexes"));
    ASSERT_NE(builder, nullptr);
    auto* tables = child<QComboBox>(builder, "CmBxTablas");
    auto* tableColumns = child<QListWidget>(builder, "LstColumnas");
    auto* indexColumns = child<QListWidget>(builder, "LstICols");
    // Changes the table, then calls the selection handler directly to reload the column list.
    auto choose = [&](const char* table) {
        tables->setCurrentIndex(tables->findText(table));
        builder->CmBxTablasSelect();
    };

    choose("DEPT");
    EXPECT_EQ(listEntries(tableColumns), (QStringList{"DEPTNO", "DNAME", "LOC"}));
    tableColumns->item(0)->setSelected(true);
    tableColumns->item(2)->setSelected(true);
    // The click handler is called after selecting so the builder sees the selection. Agregar then
    // moves DEPTNO and LOC, in table order, and leaves DNAME.
    builder->LstColumnasClick();
    press(builder, "bitBtnAgregar");
    EXPECT_EQ(listEntries(tableColumns), QStringList{"DNAME"});
    EXPECT_EQ(listEntries(indexColumns), (QStringList{"DEPTNO", "LOC"}));

    // The second column up: it becomes the first column of the index.
    indexColumns->clearSelection();
    indexColumns->item(1)->setSelected(true);
    // Moving LOC up swaps it with DEPTNO, and the selection follows it to row 0.
    press(builder, "bitBtnSubir");
    EXPECT_EQ(listEntries(indexColumns), (QStringList{"LOC", "DEPTNO"}));
    EXPECT_EQ(selectedRows(indexColumns), Rows{0});
    // The first move down puts LOC back last; the second finds it last already and changes
    // nothing.
    press(builder, "bitBtnBajar");
    press(builder, "bitBtnBajar");  // already last: stays
    EXPECT_EQ(listEntries(indexColumns), (QStringList{"DEPTNO", "LOC"}));

    // Back to the end of the table's list.
    builder->LstIColsClick();
    press(builder, "bitBtnQuitar");
    EXPECT_EQ(listEntries(tableColumns), (QStringList{"DNAME", "LOC"}));

    // A second table replaces both lists.
    choose("BONUS");
    // BONUS's columns replace the list, and the index list is emptied.
    EXPECT_EQ(listEntries(tableColumns), (QStringList{"ENAME", "JOB", "SAL", "COMM"}));
    EXPECT_TRUE(listEntries(indexColumns).isEmpty());

    // JOB alone is indexed. Option 1 of the index kind gives a reverse index, shown as NORMAL/REV.
    tableColumns->item(1)->setSelected(true);
    builder->LstColumnasClick();
    press(builder, "bitBtnAgregar");
    type(builder, "EdtNombre", "VB_INDICE");
    press(builder, "RdGrpIndice_1");
    EXPECT_TRUE(accepted(builder));
    EXPECT_EQ(rows("SELECT TABLE_NAME, INDEX_TYPE FROM USER_INDEXES WHERE INDEX_NAME = 'VB_INDICE'"),
              QStringList{"BONUS|NORMAL/REV"});
}

TEST_F(SchemaBuilderWindows, NewOnAFolderOpensItsBuilderWithThePreset) {
    newWindow();
    struct Case {
        browser::ObjectKind kind;
        const char* window;
    };
    using K = browser::ObjectKind;
    const Case cases[] = {
        {K::Sequences, "TFrmVisualSeqs"},    {K::Synonyms, "TFrmVisualSynonyms"},
        {K::Indexes, "TFrmVisualIndexes"},   {K::Users, "TFrmVisualUsers"},
        {K::Profiles, "TFrmVisualProfiles"}, {K::Tablespaces, "TFrmVisualTablespaces"},
        {K::Views, "TFrmVisualViews"},
    };
    for (const Case& c : cases) {
        // Each folder's "Nuevo ..." opens the builder of that kind, found by its object name.
        newObjectOn(c.kind);
        QWidget* window = main_->findChild<QWidget*>(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr) << c.window;
        EXPECT_TRUE(window->isVisible()) << c.window;
    }

    // Materialized views preset the view builder, and "Vista" of "Crear" keeps it.
    auto* views = main_->findChild<TFrmVisualViews*>();
    newObjectOn(K::MaterializedViews);
    // The materialized-view folder presets the materialized kind, which enables the refresh
    // options.
    EXPECT_TRUE(views->form().materialized);
    EXPECT_TRUE(child<QWidget>(views, "RdGrpTipoRefresco")->isEnabled());
    views->close();
    // Flushing deferred deletions frees the closed builder, so the "Crear" entry below opens a new
    // one, which still starts materialized.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = dynamic_cast<TFrmVisualViews*>(openFromMenu("ActOracleCrearVista", "TFrmVisualViews"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->form().materialized);
    // The Views folder switches the preset back and disables the refresh options again.
    newObjectOn(K::Views);
    EXPECT_FALSE(again->form().materialized);
    EXPECT_FALSE(child<QWidget>(again, "RdGrpTipoRefresco")->isEnabled());
}

TEST_F(SchemaBuilderWindows, NumberFieldsKeepTheirBounds) {
    newWindow();
    struct Case {
        const char* action;
        const char* window;
        const char* field;
        const char* typed;
        QString after;
    };
    const Case cases[] = {
        {"ActOracleCrearSecuencia", "TFrmVisualSeqs", "SpnEdtMin", "-7", "-1"},
        {"ActOracleCrearSecuencia", "TFrmVisualSeqs", "SpnEdtCache", "-2", "-1"},
        {"ActOracleCrearSecuencia", "TFrmVisualSeqs", "SpnEdtInc", "-7", "-7"},  // a decreasing sequence
        {"ActOracleCrearTablespace", "TFrmVisualTablespaces", "SpnEdtTamanio", "-5", "0"},
        {"ActOracleCrearTablespace", "TFrmVisualTablespaces", "SpnEdtNumMaxExt", "-5", "0"},
    };
    // Each field is cleared and then typed into key by key, so the field's own input rules apply.
    // "after" is what it then shows: -7 into the minimum leaves -1, while the increment keeps -7.
    for (const Case& c : cases) {
        BuilderWindow* builder = openFromMenu(c.action, c.window);
        ASSERT_NE(builder, nullptr);
        auto* field = child<QLineEdit>(builder, c.field);
        field->clear();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.after) << c.field;
    }

    // A field left empty takes its default, and the user is told.
    auto* start = child<QLineEdit>(openFromMenu("ActOracleCrearSecuencia", "TFrmVisualSeqs"), "SpnEdtIni");
    // Clearing does not emit editingFinished, so it is emitted here to run the empty-field rule:
    // the start value becomes 0 and the message is shown.
    start->clear();
    emit start->editingFinished();
    EXPECT_EQ(start->text(), "0");
    EXPECT_EQ(dialogs_->texts("information"),
              QStringList{"No pueden haber campos vacíos.\rSe reemplazará por el valor por defecto"});
}

TEST_F(SchemaBuilderWindows, LookUpBuildersNeedASessionWindow) {
    // No session window is open, so these builders open nothing and show exactly one message each.
    // clearShown resets the record for each action.
    for (auto [action, window] : {std::pair{"ActOracleCrearIndice", "TFrmVisualIndexes"},
                                  std::pair{"ActOracleCrearUsuario", "TFrmVisualUsers"}}) {
        dialogs_->clearShown();
        create(action);
        EXPECT_EQ(main_->findChild<QWidget*>(window), nullptr) << window;
        EXPECT_EQ(dialogs_->shown().size(), 1u) << window;
    }
}

TEST_F(SchemaBuilderWindows, SwitchesEnableTheirFields) {
    newWindow();
    BuilderWindow* users = openFromMenu("ActOracleCrearUsuario", "TFrmVisualUsers");
    ASSERT_NE(users, nullptr);
    auto* tablespace = child<QComboBox>(users, "CmBxTablespace");
    // The tablespace list starts with no choice and shows its placeholder, while the temporary
    // list already holds TEMP.
    EXPECT_EQ(tablespace->currentText(), "");
    EXPECT_EQ(tablespace->lineEdit()->placeholderText(), "Seleccionar...");
    EXPECT_TRUE(child<QComboBox>(users, "CmBxTablespaceTemp")->findText("TEMP") >= 0);
    // External identification disables both password fields. The temporary quota edit stays
    // disabled until its own box is checked.
    press(users, "ChkBxIdentifExt");
    EXPECT_FALSE(child<QWidget>(users, "EdtPassword")->isEnabled());
    EXPECT_FALSE(child<QWidget>(users, "EdtRePassword")->isEnabled());
    EXPECT_FALSE(child<QWidget>(users, "EdtCuotaTablespaceTemp")->isEnabled());
    press(users, "ChkBxCuotaTablespaceTemp");
    EXPECT_TRUE(child<QWidget>(users, "EdtCuotaTablespaceTemp")->isEnabled());

    // A temporary tablespace uses only its uniform extent; no box applies.
    BuilderWindow* tablespaces = openFromMenu("ActOracleCrearTablespace", "TFrmVisualTablespaces");
    ASSERT_NE(tablespaces, nullptr);
    // Option 4 of the type group leaves only the uniform-extent fields enabled; option 5 disables
    // them and enables logging again.
    press(tablespaces, "RdGrpTipo_4");
    for (const char* name :
         {"SpnEdtTamanio", "CmBxUdTamanio", "SpnEdtNumMinExt", "ChkBxLoggin", "ChkBxOnline"})
        EXPECT_FALSE(child<QWidget>(tablespaces, name)->isEnabled()) << name;
    for (const char* name : {"SpnEdtUniforme", "CmBxUdExtUniforme"})
        EXPECT_TRUE(child<QWidget>(tablespaces, name)->isEnabled()) << name;
    press(tablespaces, "RdGrpTipo_5");
    EXPECT_FALSE(child<QWidget>(tablespaces, "SpnEdtUniforme")->isEnabled());
    EXPECT_TRUE(child<QWidget>(tablespaces, "ChkBxLoggin")->isEnabled());

    // A materialized view that is never refreshed needs no period.
    BuilderWindow* views = openFromMenu("ActOracleCrearVista", "TFrmVisualViews");
    ASSERT_NE(views, nullptr);
    // A materialized view enables the refresh period. Refresh option 0 disables the period but
    // leaves the refresh group enabled.
    press(views, "RdGrpTipoVista_1");
    EXPECT_TRUE(child<QWidget>(views, "EdtRefresco")->isEnabled());
    press(views, "RdGrpTipoRefresco_0");
    EXPECT_FALSE(child<QWidget>(views, "EdtRefresco")->isEnabled());
    EXPECT_TRUE(child<QWidget>(views, "RdGrpTipoRefresco")->isEnabled());
}

}  // namespace
