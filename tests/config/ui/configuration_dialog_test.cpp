// The configuration dialog on a temporary program folder: controls found by
// name, colours and questions answered by the scripted Dialogs service.
#include "config/ui/frm_configuracion.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "session/logic/sql_token_kinds.h"
#include "session/ui/session_editor.h"
#include "session/ui/sql_highlighter.h"
#include "shell/logic/scripted_dialogs.h"
#include "support/temp_program_folder.h"

using namespace orv;
using config::TFrmConfiguracion;

namespace {

// Each test gets a fresh program folder, a scripted Dialogs service, reset shared highlighting and
// a dialog that has already loaded the stored settings.
class ConfigurationDialogTest : public ::testing::Test {
  protected:
    // The folder path and the Dialogs service are set before the dialog is built, so loadSettings
    // reads from the temporary folder and any question goes to the scripted service.
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        dialogs_ = scripted.get();
        previous_ = shell::installDialogs(std::move(scripted));
        // Shared highlighting is reset so colours applied by an earlier test do not leak into open
        // editors here.
        session::SharedSqlHighlighting::instance().apply({});
        dialog_ = std::make_unique<TFrmConfiguracion>();
        dialog_->loadSettings();
    }

    // The dialog goes first, while the scripted service and folder it may use still exist. Then
    // the previous Dialogs service is put back.
    void TearDown() override {
        dialog_.reset();
        session::SharedSqlHighlighting::instance().apply({});
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }

    template <typename T>
    T* child(const QString& name) {
        T* found = dialog_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) { child<QAbstractButton>(name)->click(); }

    test::TempProgramFolder folder_;
    // Not owned here: the installed service owns the object, and this pointer is used to queue
    // answers and count questions.
    shell::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<TFrmConfiguracion> dialog_;
};

// A token kind's integer value is the lexer style number the tests query.
int style(session::SqlTokenKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

TEST_F(ConfigurationDialogTest, AColourPickedForTypesChangesOnlyThatStyleOfOpenEditors) {
    session::SessionEditor editor;
    QsciLexer* lexer = editor.lexer();
    // The queued colour answers the colour dialog that the click opens.
    dialogs_->queueColour(QColor(0xC0, 0x10, 0x20));
    click(QStringLiteral("ShpFgTipos"));
    EXPECT_EQ(lexer->color(style(session::SqlTokenKind::DataType)), QColor(0xC0, 0x10, 0x20));
    // Every other style must still be black: picking a colour touches only the one style.
    for (int s = 0; s < session::kSqlTokenKindCount; ++s) {
        if (s == style(session::SqlTokenKind::DataType)) continue;
        EXPECT_EQ(lexer->color(s), QColor(Qt::black)) << s;
    }

    // A cancelled colour dialog changes nothing; Cancel keeps what was applied.
    click(QStringLiteral("ShpFgTipos"));
    // The second click has no queued colour, so the colour dialog is cancelled and nothing
    // changes.
    click(QStringLiteral("BitBtnCancelar"));
    EXPECT_EQ(lexer->color(style(session::SqlTokenKind::DataType)), QColor(0xC0, 0x10, 0x20));
    // The store still holds black at token index 1: the colour reached open editors without being
    // saved.
    EXPECT_EQ(config::SettingsStore().loadSyntax().tokens[1].foreground, config::kColourBlack);
}

// Underline is saved as 4 and italic as 2. Key's italic must not spill into the PL/SQL row, which
// stays 0.
TEST_F(ConfigurationDialogTest, UnderlineForVariablesIsStoredAsBitFourAndItalicForKeyStaysInItsRow) {
    session::SessionEditor editor;
    click(QStringLiteral("ChkBxSVariables"));
    click(QStringLiteral("ChkBxCKey"));
    // acceptSettings returns true when all groups were applied and saved.
    ASSERT_TRUE(dialog_->acceptSettings());
    const config::IniDocument ini = config::IniFile(config::settingsFilePath()).load();
    EXPECT_EQ(ini.readInteger(QStringLiteral("CONF.SINTAXIS"), QStringLiteral("VariablesEstilo"), -1), 4);
    EXPECT_EQ(ini.readInteger(QStringLiteral("CONF.SINTAXIS"), QStringLiteral("KeyEstilo"), -1), 2);
    EXPECT_EQ(ini.readInteger(QStringLiteral("CONF.SINTAXIS"), QStringLiteral("PLSQLEstilo"), -1), 0);
    EXPECT_TRUE(editor.lexer()->font(style(session::SqlTokenKind::Variable)).underline());
    EXPECT_TRUE(editor.lexer()->font(style(session::SqlTokenKind::Keyword)).italic());
    EXPECT_FALSE(editor.lexer()->font(style(session::SqlTokenKind::PlSqlKeyword)).italic());
}

TEST_F(ConfigurationDialogTest, CancelLeavesTheStoredTabWidthAndTheNextShowingShowsIt) {
    auto* tab = child<QSpinBox>(QStringLiteral("SpnEdtTab"));
    tab->setValue(7);
    click(QStringLiteral("BitBtnCancelar"));
    // Cancel does not write, so the stored tab width is still 2 after the spin box was set to 7.
    EXPECT_EQ(config::SettingsStore().loadEditor().tabWidth, 2);
    // Reloading is what puts the stored value back into the control.
    dialog_->loadSettings();
    EXPECT_EQ(tab->value(), 2);
}

// Template deletion stays in the dialog until accept, so Cancel followed by a reload restores the
// list and its order.
TEST_F(ConfigurationDialogTest, ADeletedCodeTemplateIsBackAfterCancel) {
    auto* list = child<QTreeWidget>(QStringLiteral("LstVwTitulosPlantillas"));
    const int count = list->topLevelItemCount();
    ASSERT_GT(count, 0);
    const QString first = list->topLevelItem(0)->text(0);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("SpdBtnEliminarPlantilla"))->isEnabled());
    click(QStringLiteral("SpdBtnEliminarPlantilla"));
    EXPECT_EQ(list->topLevelItemCount(), count - 1);
    // With the deleted row gone there is no current template, so Edit is disabled.
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("SpdBtnEditarPlantilla"))->isEnabled());
    click(QStringLiteral("BitBtnCancelar"));
    dialog_->loadSettings();
    ASSERT_EQ(list->topLevelItemCount(), count);
    EXPECT_EQ(list->topLevelItem(0)->text(0), first);
}

// Digits are enabled only when both the gutter and line numbers are on. Gutter size and the
// line-number box follow the gutter, and margin width follows the margin. For example, row two has
// the gutter on and numbers off, which gives digits off and gutter size on.
TEST_F(ConfigurationDialogTest, EditorPageEnablingFollowsTheBoxes) {
    const struct {
        bool gutter, numbers, margin;
        bool digitsOn, gutterSizeOn, numbersOn, marginOn;
    } cases[] = {
        {true, true, true, true, true, true, true},
        {true, false, false, false, true, true, false},
        {false, true, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        child<QCheckBox>(QStringLiteral("ChkBxGutter"))->setChecked(c.gutter);
        child<QCheckBox>(QStringLiteral("ChkBxNumLineas"))->setChecked(c.numbers);
        child<QCheckBox>(QStringLiteral("ChkBxMargen"))->setChecked(c.margin);
        EXPECT_EQ(child<QSpinBox>(QStringLiteral("SpnEdtDigitos"))->isEnabled(), c.digitsOn);
        EXPECT_EQ(child<QLabel>(QStringLiteral("LblDigitos"))->isEnabled(), c.digitsOn);
        EXPECT_EQ(child<QSpinBox>(QStringLiteral("SpnEdtGutter"))->isEnabled(), c.gutterSizeOn);
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("ChkBxNumLineas"))->isEnabled(), c.numbersOn);
        EXPECT_EQ(child<QSpinBox>(QStringLiteral("SpnEdtMargen"))->isEnabled(), c.marginOn);
    }
}

TEST_F(ConfigurationDialogTest, AnErrorDuringAcceptIsReportedAndTheDialogStaysOpen) {
    // A folder where the settings file should be: no write can succeed.
    QDir().mkpath(config::settingsFilePath());
    // The dialog is shown first so the check that it is still visible is meaningful.
    dialog_->show();
    EXPECT_FALSE(dialog_->acceptSettings());
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 1);
    EXPECT_TRUE(dialog_->isVisible());
    // A result of 0 means the dialog was not accepted.
    EXPECT_EQ(dialog_->result(), 0);
}

TEST_F(ConfigurationDialogTest, AcceptAppliesEachGroupInOrderAndSavesIt) {
    QStringList applied;
    // Four appliers are given in this order: editor, print, programs and favourites. Each one
    // records what it received, and the list is checked for both the values and the call order.
    dialog_->setAppliers(
        {[&](const config::EditorSettings& s) { applied << QStringLiteral("editor %1").arg(s.tabWidth); },
         [&](const config::PrintSettings& s) { applied << QStringLiteral("print %1").arg(s.leftMargin); },
         [&](const config::ProgramsSettings& s) { applied << s.programs[0].caption; },
         [&] { applied << QStringLiteral("favourites"); }});
    child<QSpinBox>(QStringLiteral("SpnEdtTab"))->setValue(4);
    child<QSpinBox>(QStringLiteral("SpnEdtIzquierdo"))->setValue(20);
    child<QLineEdit>(QStringLiteral("EdtNombre1"))->setText(QStringLiteral("Editor"));
    ASSERT_TRUE(dialog_->acceptSettings());
    EXPECT_EQ(applied, (QStringList{QStringLiteral("editor 4"), QStringLiteral("print 20"),
                                    QStringLiteral("Editor"), QStringLiteral("favourites")}));
    const config::SettingsStore store;
    EXPECT_EQ(store.loadEditor().tabWidth, 4);
    EXPECT_EQ(store.loadPrint().leftMargin, 20);
    EXPECT_EQ(store.loadPrograms().programs[0].caption, QStringLiteral("Editor"));
    // Only program 1 was edited, so program 2 keeps the unassigned path.
    EXPECT_EQ(store.loadPrograms().programs[1].path, config::FavouriteProgram::kUnassigned);
}

TEST_F(ConfigurationDialogTest, CancelIsOffOnTheFavouritesPage) {
    dialog_->showPage(TFrmConfiguracion::Favoritos);
    // Cancel is disabled while the favourites page is shown and enabled again on another page.
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("BitBtnCancelar"))->isEnabled());
    dialog_->showPage(TFrmConfiguracion::Editor);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("BitBtnCancelar"))->isEnabled());
}

TEST_F(ConfigurationDialogTest, FavouritesPageCreatesNamesAndWritesFavourites) {
    // With the favourites folder removed, the tree starts empty and the two new names are
    // predictable.
    QDir(folder_.file(QStringLiteral("Favoritos"))).removeRecursively();
    dialog_->showPage(TFrmConfiguracion::Favoritos);
    auto* tree = child<QTreeWidget>(QStringLiteral("TrVwConsultaDD"));
    // With no current item, each new favourite lands at the top level, which is where the loop
    // below reads the names.
    tree->setCurrentItem(nullptr);
    click(QStringLiteral("SpdBtnNuevoItemFav"));
    tree->setCurrentItem(nullptr);
    click(QStringLiteral("SpdBtnNuevoItemFav"));
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    // A second new favourite with a taken name gets "(1)" appended.
    EXPECT_EQ(names, (QStringList{QStringLiteral("nuevo"), QStringLiteral("nuevo(1)")}));

    // The selected new favourite: renamed, then its three lines written.
    auto* name = child<QLineEdit>(QStringLiteral("EdtTituloConsultaDD"));
    auto rename = [&](const QString& text) {
        name->setText(text);
        // setText does not emit textEdited, so the signal is emitted by hand as if the user had
        // typed.
        emit name->textEdited(text);
        click(QStringLiteral("SpdBtnCambiarFav"));
    };
    // A name that climbs out of the folder is refused with one warning, and the item keeps its old
    // name.
    rename(QStringLiteral("../fuera"));
    EXPECT_EQ(dialogs_->count(QStringLiteral("warning")), 1);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("nuevo(1)"));
    rename(QStringLiteral("empleados"));
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Favoritos/empleados"))));
    child<session::SessionEditor>(QStringLiteral("SynEdit"))
        ->setText(QStringLiteral("select *\nfrom emp\nwhere 1=1"));
    click(QStringLiteral("SpdBtnAplicarFav"));
    dialog_->loadSettings();
    const config::IniDocument fav =
        config::IniFile(folder_.file(QStringLiteral("Favoritos/empleados"))).load();
    EXPECT_EQ(fav.readInteger(QStringLiteral("INFO"), QStringLiteral("Lineas"), -1), 3);
    // The refused name created no file outside the favourites folder.
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("fuera"))));
}
