// The date-format dialog and the toolbar customisation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QTreeWidget>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "config/ui/frm_formato_fechas.h"
#include "config/ui/toolbar_customisation.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

// Fixture that builds one date-format dialog per test; the helpers reach its widgets by object
// name, so renaming "EdtFormato" or "LstVwElems" in the dialog breaks every test here.
class DateFormatsDialogTest : public ::testing::Test {
  protected:
    // Looks the editor up again on each call instead of caching it, and yields null if no child
    // carries that name.
    QLineEdit* field() { return dialog_.findChild<QLineEdit*>(QStringLiteral("EdtFormato")); }
    // Drives the dialog the way a user does: make one list row current, then ask the dialog to
    // insert the selected element.
    void chooseElement(const char* element) {
        auto* list = dialog_.findChild<QTreeWidget*>(QStringLiteral("LstVwElems"));
        // MatchExactly matches the whole row text, so "DD" does not also pick a longer element;
        // the assertion below requires exactly one match, and as a fatal assertion in a void
        // helper it ends only this helper, not the calling test.
        const QList<QTreeWidgetItem*> rows = list->findItems(QString::fromLatin1(element), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        list->setCurrentItem(rows.first());
        dialog_.insertSelectedElement();
    }
    config::TFrmFormatoFechas dialog_;
};

}  // namespace

// Worked case: the field starts empty, so "DD" goes in at 0 and the caret moves to 0 + 2 = 2.
TEST_F(DateFormatsDialogTest, AnElementGoesInAtTheCaretAndTheCaretStandsAfterIt) {
    chooseElement("DD");
    EXPECT_EQ(field()->text(), QStringLiteral("DD"));
    EXPECT_EQ(field()->cursorPosition(), 2);

    field()->setText(QStringLiteral("DD/YYYY"));
    field()->setCursorPosition(3);
    // With the caret at 3 in "DD/YYYY", the text becomes "DD/" + "MM" + "YYYY" and the caret moves
    // to 3 + 2 = 5.
    chooseElement("MM");
    EXPECT_EQ(field()->text(), QStringLiteral("DD/MMYYYY"));
    EXPECT_EQ(field()->cursorPosition(), 5);
    EXPECT_FALSE(field()->hasSelectedText());

    // A selection is not replaced: the element goes in at its start.
    field()->setSelection(0, 2);
    // The selection covers 0..2 ("DD"), so "HH24" lands at 0 and the original text follows it
    // unchanged.
    chooseElement("HH24");
    EXPECT_EQ(field()->text(), QStringLiteral("HH24DD/MMYYYY"));
}

TEST_F(DateFormatsDialogTest, CopyTakesTheWholeExpressionAndLeavesTheCaret) {
    field()->setText(QStringLiteral("DD/MM/YYYY"));
    field()->setCursorPosition(4);
    // The caret sits at 4, mid-expression, but the whole text still reaches the clipboard; the
    // copy must not select text to do so, as the checks below show.
    dialog_.copyExpression();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(field()->cursorPosition(), 4);
    EXPECT_FALSE(field()->hasSelectedText());
}

// Shows that a hidden toolbar command is kept and not dropped, and that a stored layout rebuilds
// order and separators.
TEST(ToolbarCustomisationTest, HiddenAndMovedEntriesAreKeptAndComeBack) {
    test::TempProgramFolder folder;
    // Points configuration reads and writes at the temporary folder; the path is cleared at the
    // end so later tests do not inherit it.
    config::ProgramFolder::setPath(folder.path());
    QMainWindow main;
    auto* bar = main.addToolBar(QStringLiteral("Archivo"));
    bar->setObjectName(QStringLiteral("BarArchivo"));
    for (const char* name : {"Nuevo", "Abrir", "Guardar"}) {
        QAction* a = bar->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
    }
    // The list gives both the order and the visibility; "Nuevo" is false, so only Guardar and
    // Abrir stay visible, in that order.
    config::applyToolbarEntries(*bar, {{QStringLiteral("Guardar"), true},
                                       {QStringLiteral("Nuevo"), false},
                                       {QStringLiteral("Abrir"), true}});
    QStringList shown;
    for (QAction* a : bar->actions())
        shown << a->objectName();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Guardar"), QStringLiteral("Abrir")}));
    // The hidden command is still known, so it can be shown again.
    EXPECT_EQ(config::currentToolbarEntries(*bar).back(),
              (config::ToolbarEntry{QStringLiteral("Nuevo"), false}));

    // The key under [Personalizar] equals the object name given to the bar above, and "|" in the
    // list stands for a separator.
    folder.writeFile(QStringLiteral("ConfigBars.ini"), "[Personalizar]\nBarArchivo=Nuevo,|,Abrir,Guardar\n");
    config::applyStoredToolbarLayout(main);
    shown.clear();
    for (QAction* a : bar->actions())
        shown << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Nuevo"), QStringLiteral("|"), QStringLiteral("Abrir"),
                                  QStringLiteral("Guardar")}));
    // Clears the path set at the start so no later test reads from this temporary folder.
    config::ProgramFolder::setPath(QString());
}
