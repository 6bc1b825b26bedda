// The configuration commands of the main window, with real session windows
// on the shared demo database.
#include "config/ui/main_window_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

#include "browser/ui/templates_tree.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "config/ui/frm_configuracion.h"
#include "drivers/local_database_setup.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

class MainWindowCommandsTest : public ::testing::Test {
  protected:
    // Runs in this order: temporary folder, local database on the shared demo file, scripted
    // dialogs, then the main window with the session and configuration commands.
    // installConfiguration returns the dialog the commands use, and its address is kept.
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = test::sharedDemoDatabasePath();
        drivers::useLocalDatabase(local);
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        dialogs_ = scripted.get();
        previous_ = shell::installDialogs(std::move(scripted));
        main_ = std::make_unique<shell::TFrmPrincipal>();
        session::installSessionWindows(*main_);
        dialog_ = &config::installConfiguration(*main_);
        main_->show();
    }

    void TearDown() override {
        // The main window, and with it the configuration dialog, is destroyed before the previous
        // Dialogs service is restored.
        main_.reset();
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }

    session::TFrmEditor* newWindow() {
        // A logon is queued only while there is no session and the main session is not connected,
        // which is when a new window asks for one.
        if (main_->sessionCount() == 0 && !main_->mainSession().connected()) {
            oracle::LogonParams scott;
            scott.username = "SCOTT";
            scott.password = "tiger";
            dialogs_->queueLogon(scott);
        }
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        // The cast gives null if the active session is not an editor window, and callers assert on
        // that.
        return dynamic_cast<session::TFrmEditor*>(main_->activeSession());
    }

    QAction* action(const char* name) { return main_->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* menu(const char* name) { return main_->menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }

    // A program file that exists (its content never runs in these tests).
    QString programFile() {
        // The file only has to exist for the existence check.
        folder_.writeFile(QStringLiteral("bin/herramienta"), "#!/bin/sh\n");
        return folder_.file(QStringLiteral("bin/herramienta"));
    }
    void setProgram(int n, const QString& path, const QString& arguments) {
        config::ProgramsSettings programs = dialog_->programsSettings();
        // n counts from 1, as in the action names, so the index is n - 1.
        programs.programs[static_cast<std::size_t>(n - 1)] = {path, QStringLiteral("Herramienta"), arguments};
        // This only changes what the dialog holds. Nothing is saved until acceptSettings or
        // another saving command runs.
        dialog_->setProgramsSettings(programs);
    }

    test::TempProgramFolder folder_;
    shell::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
    config::TFrmConfiguracion* dialog_ = nullptr;
};

}  // namespace

TEST_F(MainWindowCommandsTest, TheGutterSwitchSavesEverySettingTheDialogHolds) {
    dialog_->findChild<QSpinBox*>(QStringLiteral("SpnEdtTab"))->setValue(6);
    // Switching the gutter saves all settings the dialog holds, including the tab width of 6 that
    // was never accepted. It also unchecks the dialog's gutter box.
    action("MIMostrarGutter")->trigger();  // on at start: now off
    const config::EditorSettings stored = config::SettingsStore().loadEditor();
    EXPECT_FALSE(stored.showGutter);
    EXPECT_EQ(stored.tabWidth, 6);
    EXPECT_FALSE(dialog_->findChild<QCheckBox*>(QStringLiteral("ChkBxGutter"))->isChecked());
}

TEST_F(MainWindowCommandsTest, FavouritesMenuListsTheFolderAndOpensASessionWithTheFavourite) {
    QMenu* favourites = menu("MIFavoritos");
    ASSERT_NE(favourites, nullptr);
    // With no session open, the favourites menu is disabled, but it already lists the files in the
    // folder.
    EXPECT_FALSE(favourites->menuAction()->isEnabled());
    QStringList captions;
    for (QAction* a : favourites->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Diccionario")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Sesiones abiertas")));

    ASSERT_NE(newWindow(), nullptr);
    EXPECT_TRUE(favourites->menuAction()->isEnabled());
    for (QAction* a : favourites->actions())
        if (a->text() == QStringLiteral("Sesiones abiertas")) a->trigger();
    // There are two sessions: the one from newWindow and the one the favourite opened.
    ASSERT_EQ(main_->sessionCount(), 2);
    auto* opened = dynamic_cast<session::TFrmEditor*>(main_->activeSession());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->editor()->lineTexts().size(), 3u);
    EXPECT_EQ(opened->editor()->lineTexts()[1], "  FROM v$session");
}

TEST_F(MainWindowCommandsTest, AProgramWantingTheFileOfAnUntitledSessionAsksToSaveFirst) {
    ASSERT_NE(newWindow(), nullptr);
    // "%fich" in the arguments makes the program need the session's file, and a new session has
    // none yet.
    setProgram(2, programFile(), QStringLiteral("-r %fich"));
    // Declining the question means no save dialog appears, so the program is never started.
    dialogs_->queueConfirm(false);
    action("dxBarLargeButtonProgFav2")->trigger();
    ASSERT_EQ(dialogs_->count(QStringLiteral("confirm")), 1);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("confirm"))[0].startsWith(
        QStringLiteral("Para ejecutar programas que procesen el fichero")));
    // Cancelled: nothing was saved, so nothing could be started on a file.
    EXPECT_EQ(dialogs_->count(QStringLiteral("save")), 0);
}

TEST_F(MainWindowCommandsTest, AMissingProgramOffersTheProgramsPageAndNoSessionMeansNoFile) {
    setProgram(1, folder_.file(QStringLiteral("no/existe")), QString());
    // A missing program leads to an offer to open the programs page, which is declined here.
    dialogs_->queueConfirm(false);
    action("dxBarLargeButtonProgFav1")->trigger();
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("confirm"))
                    .value(0)
                    .startsWith(QStringLiteral("El programa ya no existe.")));

    setProgram(1, programFile(), QStringLiteral("%fich"));
    // The program now exists, but no session is open, so "%fich" cannot be filled and a single
    // warning is shown.
    action("dxBarLargeButtonProgFav1")->trigger();
    EXPECT_EQ(dialogs_->texts(QStringLiteral("warning")),
              QStringList{QStringLiteral("No tienes ning\u00FAn documento activo")});
}

TEST_F(MainWindowCommandsTest, ProgramEntriesShowTheirCaptionsOrTheirNumber) {
    setProgram(1, programFile(), QString());
    // Captions reach the actions only after accept. A program without a caption shows its number
    // instead.
    ASSERT_TRUE(dialog_->acceptSettings());
    EXPECT_EQ(action("dxBarLargeButtonProgFav1")->text(), QStringLiteral("Herramienta"));
    EXPECT_EQ(action("dxBarLargeButtonProgFav3")->text(), QStringLiteral("<- Programa favorito 3 ->"));
}

TEST_F(MainWindowCommandsTest, MenusCarryTheNewCommands) {
    EXPECT_EQ(action("ActDialogoConfiguracion")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(action("TlBtnAyuda")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(menu("MIAyuda")->actions().contains(action("TlBtnAyudaOracle")));
    EXPECT_TRUE(menu("MIOracle")->actions().contains(action("dxBarLargeButtonFormatoFechas")));
    EXPECT_TRUE(
        main_->findChild<QToolBar*>(QStringLiteral("BarAyuda"))->actions().contains(action("TlBtnAyuda")));
    QStringList order;
    for (QAction* m : main_->menuBar()->actions())
        order << m->text();
    // The favourites menu must sit directly before the tools menu.
    EXPECT_EQ(order.indexOf(QStringLiteral("&Favoritos")) + 1,
              order.indexOf(QStringLiteral("&Herramientas")));
}

TEST_F(MainWindowCommandsTest, AddToFavouritesCarriesTheEditorTextToTheFavouritesPage) {
    session::TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    window->editor()->setText(QStringLiteral("select * from dept"));
    // The dialog is modal: it is closed as soon as it shows.
    QMetaObject::invokeMethod(
        dialog_,
        [this] {
            EXPECT_EQ(dialog_->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(),
                      config::TFrmConfiguracion::Favoritos);
            EXPECT_EQ(dialog_->findChild<session::SessionEditor*>(QStringLiteral("SynEdit"))->text(),
                      QStringLiteral("select * from dept"));
            dialog_->reject();
        },
        Qt::QueuedConnection);
    window->findChild<QAction*>(QStringLiteral("MIAgregarFavoritos"))->trigger();
    EXPECT_EQ(dialog_->result(), 0);
}

TEST_F(MainWindowCommandsTest, AcceptStoresTheFirstLogonOfTheRunWithTheProtectedPasswordOnly) {
    ASSERT_NE(newWindow(), nullptr);
    // The gutter switch saves the settings, including the connection used by the first logon.
    action("MIMostrarGutter")->trigger();
    const QByteArray ini = folder_.readFile(QStringLiteral("Orvane2.ini"));
    // The ini file holds the user name but not the plain password. loadConnection still gives
    // "tiger" back from the stored form.
    EXPECT_TRUE(ini.contains("Login=SCOTT")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("tiger"));
    EXPECT_EQ(config::SettingsStore().loadConnection().password, QStringLiteral("tiger"));
}

TEST_F(MainWindowCommandsTest, ATemplateIsAppendedToTheActiveSessionsText) {
    // The templates tree is installed before the window exists, and its insert targets the active
    // session.
    browser::TemplatesTree& templates = browser::installTemplatesTree(*main_);
    session::TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    window->editor()->setText(QStringLiteral("-- antes"));
    QTreeWidgetItem* dml = templates.tree()->findItems(QStringLiteral("DML"), Qt::MatchExactly).value(0);
    ASSERT_NE(dml, nullptr);
    // Selects the "delete" template under the DML group. If it is missing, nothing is selected and
    // the line count check fails.
    for (int i = 0; i < dml->childCount(); ++i)
        if (dml->child(i)->text(0) == QStringLiteral("delete"))
            templates.tree()->setCurrentItem(dml->child(i));
    templates.insertIntoEditor();
    const std::vector<std::string> lines = window->editor()->lineTexts();
    // The template's two lines follow the existing line rather than replacing it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "-- antes");
    EXPECT_EQ(lines[1], "DELETE FROM tabla");
    EXPECT_EQ(lines[2], " WHERE condicion;");
}
