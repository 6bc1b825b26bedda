// The templates tree of the main window on a temporary program folder.
#include "browser/ui/templates_tree.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>
#include <memory>

#include "config/program_folder.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

// Fixture that points the program folder at a temporary folder and seeds one template in each of
// two folders. It also swaps in scripted dialogs, then builds the main window with the templates
// tree installed on it.
class TemplatesTreeTest : public ::testing::Test {
  protected:
    // The order matters. The path is set first, then the files are written, then the tree is
    // installed. The first test finds the seeded nodes without calling load(), so they must be on
    // disk before installTemplatesTree runs.
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        // Clears any Plantillas folder already in the temporary folder, so every test starts with
        // exactly select.tpl under DML and dos.puntos.tpl under Otros.
        QDir(folder_.file(QStringLiteral("Plantillas"))).removeRecursively();
        folder_.writeFile(QStringLiteral("Plantillas/DML/select.tpl"), "SELECT *\r\nFROM emp\r\n");
        folder_.writeFile(QStringLiteral("Plantillas/Otros/dos.puntos.tpl"), "x\r\n");
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into installDialogs, so tests can queue
        // answers and count the dialogs shown.
        dialogs_ = scripted.get();
        // installDialogs hands back the dialogs it replaces; TearDown puts them back.
        previous_ = shell::installDialogs(std::move(scripted));
        main_ = std::make_unique<shell::TFrmPrincipal>();
        tree_ = &browser::installTemplatesTree(*main_);
    }

    // The main window is destroyed while the scripted dialogs are still installed; only then are
    // the earlier dialogs restored and the folder path cleared.
    void TearDown() override {
        main_.reset();
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }

    // Finds a top-level node by its text, or that node's direct child with the text child. It
    // returns nullptr when nothing matches. For example, node("Otros", "dos") returns the item of
    // dos.puntos.tpl. When several top-level nodes share a text, the children of each are searched
    // in turn.
    QTreeWidgetItem* node(const QString& top, const QString& child = {}) {
        for (int i = 0; i < tree_->tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* n = tree_->tree()->topLevelItem(i);
            if (n->text(0) != top) continue;
            if (child.isEmpty()) return n;
            for (int j = 0; j < n->childCount(); ++j)
                if (n->child(j)->text(0) == child) return n->child(j);
        }
        return nullptr;
    }
    // Texts of the direct children in tree order, so tests can check both names and their order.
    QStringList childTexts(QTreeWidgetItem* parent) {
        QStringList out;
        for (int i = 0; i < parent->childCount(); ++i)
            out << parent->child(i)->text(0);
        return out;
    }
    // Looks up a menu action by its object name; it returns nullptr when the menu has no action of
    // that name.
    QAction* entry(const char* name) { return tree_->menu()->findChild<QAction*>(QString::fromLatin1(name)); }

    test::TempProgramFolder folder_;
    shell::ScriptedDialogs* dialogs_ = nullptr;
    // Holds the dialogs that were installed before SetUp, for TearDown to reinstall.
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
    browser::TemplatesTree* tree_ = nullptr;
};

}  // namespace

// The file dos.puntos.tpl shows as "dos", because the text is cut at the first dot, yet pathOf
// still gives the full file name.
TEST_F(TemplatesTreeTest, NodesShowNamesUpToTheFirstDotAndStartCollapsed) {
    ASSERT_NE(node(QStringLiteral("Otros"), QStringLiteral("dos")), nullptr);
    EXPECT_FALSE(node(QStringLiteral("DML"))->isExpanded());
    // The node reaches its own file, whatever dots the name holds.
    EXPECT_EQ(tree_->pathOf(node(QStringLiteral("Otros"), QStringLiteral("dos"))),
              folder_.file(QStringLiteral("Plantillas/Otros/dos.puntos.tpl")));
}

// Three creations in DML give "plantilla", "plantilla(1)" and "plantilla(2)". They appear after
// "select", and each has its .tpl file on disk.
TEST_F(TemplatesTreeTest, NewTemplatesInOneFolderTakeTheNextSuffix) {
    QTreeWidgetItem* dml = node(QStringLiteral("DML"));
    for (int i = 0; i < 3; ++i) {
        // DML is made current again before each trigger, so every new template goes into DML
        // whatever the previous creation left selected.
        tree_->tree()->setCurrentItem(dml);
        entry("CrearPlantilla")->trigger();
    }
    EXPECT_EQ(childTexts(dml), (QStringList{QStringLiteral("select"), QStringLiteral("plantilla"),
                                            QStringLiteral("plantilla(1)"), QStringLiteral("plantilla(2)")}));
    for (const char* file : {"plantilla.tpl", "plantilla(1).tpl", "plantilla(2).tpl"})
        EXPECT_TRUE(
            QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML/") + QString::fromLatin1(file))))
            << file;
}

// Editing an item's text is how a template is renamed; the file on disk follows. Each name that
// would leave the folder or hold a backslash is refused: the text reverts and one warning is
// shown.
TEST_F(TemplatesTreeTest, RenamingATemplateRenamesItsFileAndNamesLeavingTheFolderAreRefused) {
    QTreeWidgetItem* select = node(QStringLiteral("DML"), QStringLiteral("select"));
    select->setText(0, QStringLiteral("consulta"));
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML/consulta.tpl"))));
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML/select.tpl"))));
    // Reloading from disk checks that the rename reached the file, not just the item's text.
    tree_->load();
    EXPECT_NE(node(QStringLiteral("DML"), QStringLiteral("consulta")), nullptr);

    for (const char* bad : {"../fuera", "..", "a\\b"}) {
        // The item is looked up afresh on each pass rather than kept from an earlier lookup.
        QTreeWidgetItem* consulta = node(QStringLiteral("DML"), QStringLiteral("consulta"));
        consulta->setText(0, QString::fromLatin1(bad));
        EXPECT_EQ(consulta->text(0), QStringLiteral("consulta")) << bad;
    }
    // Three warnings, one for each refused name.
    EXPECT_EQ(dialogs_->count(QStringLiteral("warning")), 3);
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML/consulta.tpl"))));
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/fuera.tpl"))));
}

// A declined confirmation leaves DML on disk. An accepted one removes the folder with its template
// and the node. Two confirmations in all show one question per delete, none per template.
TEST_F(TemplatesTreeTest, DeletingAFolderRemovesItWithItsTemplatesAfterOneConfirmation) {
    tree_->tree()->setCurrentItem(node(QStringLiteral("DML")));
    dialogs_->queueConfirm(false);
    entry("Eliminar")->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML/select.tpl"))));
    dialogs_->queueConfirm(true);
    entry("Eliminar")->trigger();
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 2);
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Plantillas/DML"))));
    EXPECT_EQ(node(QStringLiteral("DML")), nullptr);
}

// With no selection only "CrearCarpeta" is enabled. A folder adds create and delete. A template
// enables insert, modify and delete but not folder or template creation.
TEST_F(TemplatesTreeTest, MenuEntriesFollowTheSelection) {
    const struct {
        const char* top;
        const char* child;
        bool insert, folder, create, modify, remove;
    } cases[] = {
        {nullptr, nullptr, false, true, false, false, false},
        {"DML", nullptr, false, true, true, false, true},
        {"DML", "select", true, false, false, true, true},
    };
    for (const auto& c : cases) {
        tree_->tree()->setCurrentItem(
            c.top ? node(QString::fromLatin1(c.top), c.child ? QString::fromLatin1(c.child) : QString())
                  : nullptr);
        // updateMenu is called explicitly after changing the current item, so the check does not
        // depend on a selection signal.
        tree_->updateMenu();
        // The streamed text names the failing case, with "-" standing for no selection.
        EXPECT_EQ(entry("MIInsertarEditor")->isEnabled(), c.insert) << (c.top ? c.top : "-");
        EXPECT_EQ(entry("CrearCarpeta")->isEnabled(), c.folder) << (c.top ? c.top : "-");
        EXPECT_EQ(entry("CrearPlantilla")->isEnabled(), c.create) << (c.top ? c.top : "-");
        EXPECT_EQ(entry("Modificar")->isEnabled(), c.modify) << (c.top ? c.top : "-");
        EXPECT_EQ(entry("Eliminar")->isEnabled(), c.remove) << (c.top ? c.top : "-");
    }
}

// With no session window open, inserting a template shows exactly one information message asking
// for a session.
TEST_F(TemplatesTreeTest, InsertingWithoutASessionAsksForOne) {
    tree_->tree()->setCurrentItem(node(QStringLiteral("DML"), QStringLiteral("select")));
    entry("MIInsertarEditor")->trigger();
    EXPECT_EQ(dialogs_->texts(QStringLiteral("information")),
              QStringList{QStringLiteral("Cree una nueva sesi\u00F3n para insertar la plantilla.")});
}
