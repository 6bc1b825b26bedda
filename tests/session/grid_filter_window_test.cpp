// The filter builder of a session window's result grid: a filter built in the
// dialog shows only its rows (sorted and copied like any), counts them in the
// status bar, goes to and comes back from a filter file, and goes away when
// emptied or when the query runs again.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "config/program_folder.h"
#include "session/ui/frm_editor.h"
#include "session/ui/grid_filter_dialog.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/result_grid_view.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"

using namespace orv;
using session::GridFilterDialog;
using session::TFrmEditor;

namespace {

// Each test opens a session window, runs a query on emp, and keeps that window's result grid,
// which starts with all 14 rows.
class GridFilterWindowTest : public test::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = newWindow();
        ASSERT_NE(window_, nullptr);
        setText(window_, "select * from emp;\n\n");
        runStatement(window_);
        grid_ = child<session::ResultGridView>(window_, "cxGrid");
    }

    // "Constructor de filtros" on the navigator: the dialog it opens.
    GridFilterDialog* openBuilder() {
        // Processing deferred deletions destroys dialogs closed by earlier calls, so the search
        // below cannot pick up a stale one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // dialogs closed before
        child<QAction>(window_, "NavFilter")->trigger();
        GridFilterDialog* found = nullptr;
        // Only a visible dialog counts; if several are visible, the last one found is used.
        for (auto* dialog : main_->findChildren<GridFilterDialog*>(QStringLiteral("FrmConstructorFiltros")))
            if (dialog->isVisible()) found = dialog;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; callers check for null.
        EXPECT_NE(found, nullptr);
        return found;
    }

    static QTableWidget* conditions(GridFilterDialog* dialog) {
        return child<QTableWidget>(dialog, "TWCondiciones");
    }

    // "Añadir condición", then the new row's column, operator and value.
    static void addCondition(GridFilterDialog* dialog, const char* column, const char* op,
                             const char* value) {
        child<QPushButton>(dialog, "BtnAnadir")->click();
        QTableWidget* table = conditions(dialog);
        // The button appends the new row last.
        const int row = table->rowCount() - 1;
        // Each condition row holds widgets: a combo box for the column in cell 0, another for the
        // operator in cell 1, and a line edit for the value in cell 2.
        auto* columns = static_cast<QComboBox*>(table->cellWidget(row, 0));
        columns->setCurrentIndex(columns->findText(QString::fromLatin1(column)));
        auto* ops = static_cast<QComboBox*>(table->cellWidget(row, 1));
        ops->setCurrentIndex(ops->findText(QString::fromLatin1(op)));
        static_cast<QLineEdit*>(table->cellWidget(row, 2))->setText(QString::fromLatin1(value));
    }

    static void click(GridFilterDialog* dialog, const char* button) {
        child<QPushButton>(dialog, button)->click();
    }

    // The ENAME of every grid row, in grid order.
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < grid_->model()->rowCount(); ++row)
            out << grid_->model()->index(row, 1).data().toString();
        return out;
    }

    // The file the save and open tests write and read, under the Filtros folder.
    QString filterFile() const { return config::ProgramFolder::file(QStringLiteral("Filtros/jefes.flt")); }

    TFrmEditor* window_ = nullptr;
    session::ResultGridView* grid_ = nullptr;
};

}  // namespace

TEST_F(GridFilterWindowTest, AFilterShowsItsRowsSortedAndCopiedAndCountsThem) {
    // Status panel 4 shows the number of rows the grid currently shows.
    EXPECT_EQ(panel(4), QStringLiteral("14 filas"));
    GridFilterDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    addCondition(dialog, "SAL", "mayor que", "2000");
    addCondition(dialog, "JOB", "contiene", "man");
    click(dialog, "BtnAceptar");
    EXPECT_FALSE(dialog->isVisible());

    // SAL above 2000 combined with JOB containing "man" in any case leaves these three rows, in
    // query order.
    EXPECT_EQ(names(), (QStringList{"JONES", "BLAKE", "CLARK"}));
    EXPECT_EQ(panel(4), QStringLiteral("3 filas"));
    // The navigator action stays checked while a filter is active.
    EXPECT_TRUE(child<QAction>(window_, "NavFilter")->isChecked());

    // Grid column 5 is SAL; sorting applies to the filtered rows only.
    grid_->sortByHeader(5, Qt::AscendingOrder);  // SAL
    EXPECT_EQ(names(), (QStringList{"CLARK", "BLAKE", "JONES"}));
    grid_->selectionModel()->select(QItemSelection(grid_->model()->index(0, 1), grid_->model()->index(1, 1)),
                                    QItemSelectionModel::Select);
    // Copying covers only the filtered, sorted rows that are selected, one line each.
    EXPECT_EQ(grid_->selectionText(false), QStringLiteral("CLARK\nBLAKE\n"));

    // Emptied, the filter goes and the sort order stays.
    dialog = openBuilder();
    // Reopening the builder shows the active filter's conditions.
    ASSERT_EQ(conditions(dialog)->rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Row 0 is removed each time, so two clicks empty the table.
        conditions(dialog)->setCurrentCell(0, 0);
        click(dialog, "BtnQuitar");
    }
    click(dialog, "BtnAceptar");
    // All 14 rows come back and keep the SAL order, so the lowest salary is first.
    EXPECT_EQ(grid_->model()->rowCount(), 14);
    EXPECT_EQ(names().first(), QStringLiteral("SMITH"));  // the lowest salary
    EXPECT_EQ(panel(4), QStringLiteral("14 filas"));
    EXPECT_FALSE(child<QAction>(window_, "NavFilter")->isChecked());
}

TEST_F(GridFilterWindowTest, AFilterGoesToAFileInFiltrosAndComesBack) {
    GridFilterDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    addCondition(dialog, "SAL", "mayor que", "2000");
    addCondition(dialog, "JOB", "contiene", "MAN");
    dialogs_->queueFileName(filterFile());
    click(dialog, "BtnGuardar");
    // The save dialog opens in the Filtros folder.
    EXPECT_EQ(dialogs_->texts(QStringLiteral("save")), QStringList{config::ProgramFolder::file("Filtros")});
    EXPECT_TRUE(QFileInfo::exists(filterFile()));
    // Cancelling after saving applies nothing, so the grid still shows every row.
    click(dialog, "BtnCancelar");
    EXPECT_EQ(grid_->model()->rowCount(), 14);

    dialog = openBuilder();
    dialogs_->queueFileName(filterFile());
    click(dialog, "BtnAbrir");
    EXPECT_EQ(dialogs_->texts(QStringLiteral("open")), QStringList{config::ProgramFolder::file("Filtros")});
    // Opening the file restores both conditions to the table.
    EXPECT_EQ(conditions(dialog)->rowCount(), 2);
    click(dialog, "BtnAceptar");
    EXPECT_EQ(names(), (QStringList{"JONES", "BLAKE", "CLARK"}));

    // A new run of the query shows all its rows again.
    runStatement(window_);
    EXPECT_EQ(grid_->model()->rowCount(), 14);
    EXPECT_EQ(panel(4), QStringLiteral("14 filas"));
    EXPECT_FALSE(child<QAction>(window_, "NavFilter")->isChecked());
    // No error dialog was raised at any point in the sequence.
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("error")).isEmpty());
}

TEST_F(GridFilterWindowTest, AFilterThatDoesNotFitIsReportedAndChangesNothing) {
    QFile file(filterFile());
    // The folder may not exist yet, so it is created before writing.
    QDir().mkpath(QFileInfo(filterFile()).path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names a BONUS column that the result does not have.
    file.write("ORVANE FILTRO 1\nCONDICION\tBONUS\t>\t100\n");
    file.close();

    GridFilterDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    addCondition(dialog, "ENAME", "empieza por", "k");
    dialogs_->queueFileName(filterFile());
    click(dialog, "BtnAbrir");
    ASSERT_EQ(dialogs_->texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("error")).front().contains(QStringLiteral("BONUS")));
    // A failed open leaves the conditions already in the table.
    EXPECT_EQ(conditions(dialog)->rowCount(), 1);  // the conditions are kept

    addCondition(dialog, "SAL", "menor que", "mucho");
    // A value that is not a number is reported on Accept, and the dialog stays open.
    click(dialog, "BtnAceptar");
    ASSERT_EQ(dialogs_->texts(QStringLiteral("error")).size(), 2);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("error")).back().contains(QStringLiteral("mucho")));
    EXPECT_TRUE(dialog->isVisible());
    // The grid is left unfiltered.
    EXPECT_EQ(grid_->model()->rowCount(), 14);
}
