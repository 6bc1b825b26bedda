// The export commands on the main window with real session windows on the
// demo database: enabling with the result, the dialogs through the scripted
// service, and the files they write.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "export/ui/export_actions.h"
#include "export/ui/frm_explorador.h"
#include "export/ui/frm_informe.h"
#include "export/ui/grid_print_document.h"
#include "export/ui/session_exports.h"
#include "export/ui/session_printing.h"
#include "session/ui/frm_editor.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/session_editor.h"
#include "session/ui/sql_highlighter.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

// Each test gets a fresh program folder, the shared demo database, scripted dialogs that answer
// logon and file prompts and record messages, and a shown main window with session windows and the
// export actions installed.
class ExportWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the main window is built, so any configuration it reads comes from the
        // temporary folder.
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = test::sharedDemoDatabasePath();
        drivers::useLocalDatabase(local);
        // The raw pointer stays valid while the scripted service is installed; ownership moves
        // into installDialogs, which hands back the service it replaces so TearDown can put it
        // back.
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        dialogs_ = scripted.get();
        previous_ = shell::installDialogs(std::move(scripted));
        main_ = std::make_unique<shell::TFrmPrincipal>();
        session::installSessionWindows(*main_);
        exportMenu_ = exporting::installExportActions(*main_);
        // A fixed clock keeps the report's date line stable; 21:05:09 reads as a "pm" time on the
        // twelve-hour clock, which the TXT check relies on.
        exporting::SessionExports::setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(21, 5, 9)); });
        main_->show();
    }

    // The main window is destroyed first, while the scripted dialogs are still installed, and only
    // then is the earlier service restored and the folder path cleared.
    void TearDown() override {
        main_.reset();
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }

    // A logon is queued only while no session exists and the main session is unconnected, since
    // only then does opening a window ask for one; the cast yields null if the active session is
    // not an editor window.
    session::TFrmEditor* newWindow() {
        if (main_->sessionCount() == 0 && !main_->mainSession().connected()) {
            oracle::LogonParams scott;
            scott.username = "SCOTT";
            scott.password = "tiger";
            dialogs_->queueLogon(scott);
        }
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        return dynamic_cast<session::TFrmEditor*>(main_->activeSession());
    }

    // A failed or timed-out wait is recorded as a non-fatal failure, and the test goes on checking
    // whatever state the window reached.
    void run(session::TFrmEditor* window, const char* sql) {
        window->editor()->setText(QString::fromUtf8(sql));
        main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
        EXPECT_TRUE(test::waitForRun(window));
    }

    // Searches only the export menu's children; the failure message names the missing action.
    QAction* item(const char* name) {
        auto* found = exportMenu_->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The grid popup's entries are searched first as children and then among the menu's actions,
    // because an action added to a QMenu need not be a child of it.
    QAction* gridEntry(session::TFrmEditor* window, const char* name) {
        auto* menu = window->findChild<QMenu*>(QStringLiteral("PpMnuGrid"));
        auto* found = menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
        if (!found && menu)
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(name)) found = a;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Triggers an item with the next save dialog answered with that path.
    void exportTo(const char* itemName, const QString& path) {
        dialogs_->queueFileName(path);
        item(itemName)->trigger();
    }

    QAbstractButton* findChildButton(QWidget* parent, const char* name) {
        auto* found = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Returns an empty array when the file cannot be opened, so a missing file shows up as failed
    // content checks.
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::TempProgramFolder folder_;
    // Destination of exported files; QTemporaryDir removes it with its contents when the fixture
    // is destroyed.
    QTemporaryDir out_;
    shell::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
    QMenu* exportMenu_ = nullptr;
};

TEST_F(ExportWindowTest, TheExportMenuSitsInArchivoAndFollowsTheResult) {
    auto* file = main_->menuBar()->findChild<QMenu*>(QStringLiteral("MIArchivo"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(exportMenu_->menuAction()));
    // Before any session window exists, the whole export submenu is disabled.
    EXPECT_FALSE(exportMenu_->menuAction()->isEnabled());

    session::TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    struct State {
        const char* sql;
        bool resultOpen;
    };
    // A null SQL entry checks the window before any run; the failing query leaves no open result,
    // while "1 = 0" opens a result with no rows, which still counts as open.
    const State states[] = {
        {nullptr, false},
        {"select * from emp", true},
        {"select * from no_such_table", false},
        {"select * from dept where 1 = 0", true},
    };
    // HTML and TXT stay enabled in every state, because those reports can be written without rows;
    // XML and Excel follow whether a result is open.
    for (const State& state : states) {
        if (state.sql) run(window, state.sql);
        const char* sql = state.sql ? state.sql : "(no run)";
        EXPECT_TRUE(exportMenu_->menuAction()->isEnabled()) << sql;
        EXPECT_TRUE(item("TlBtnExportarHTML")->isEnabled()) << sql;
        EXPECT_TRUE(item("dxBarLargeButtonExportarTXT")->isEnabled()) << sql;
        EXPECT_EQ(item("dxBarLargeButtonExportarXML")->isEnabled(), state.resultOpen) << sql;
        EXPECT_EQ(item("dxBarLargeButtonExportarExcel")->isEnabled(), state.resultOpen) << sql;
        EXPECT_EQ(gridEntry(window, "ExportarAXML")->isEnabled(), state.resultOpen) << sql;
        EXPECT_EQ(gridEntry(window, "ExportarAExcel")->isEnabled(), state.resultOpen) << sql;
        EXPECT_TRUE(gridEntry(window, "ExportaraHTML1")->isEnabled()) << sql;
    }

    // A second window without a result turns the items off; back again, on.
    session::TFrmEditor* second = newWindow();
    ASSERT_NE(second, nullptr);
    // The new window has no result, so XML turns off; reactivating the first window turns it back
    // on.
    EXPECT_FALSE(item("dxBarLargeButtonExportarXML")->isEnabled());
    main_->activateSession(window);
    EXPECT_TRUE(item("dxBarLargeButtonExportarXML")->isEnabled());
}

TEST_F(ExportWindowTest, HtmlAndTxtWriteTheSessionWithItsRows) {
    // Keywords drawn in blue, as a user may set them in the configuration.
    config::SyntaxSettings syntax;
    syntax.tokens[6].foreground = 0xFF0000;  // "Key", in the platform's blue-in-the-high-byte form
    // Applied to the shared highlighting, so the exported HTML colours the SQL; it is reset below
    // so later tests get the default colours.
    session::SharedSqlHighlighting::instance().apply(syntax);
    session::TFrmEditor* window = newWindow();
    run(window, "select empno, ename, comm from emp order by empno");
    // The name is given without an extension, and the writer adds ".html", which is why the file
    // is read back under that name.
    exportTo("TlBtnExportarHTML", out_.filePath(QStringLiteral("informe")));
    const QString html = QString::fromUtf8(read(out_.filePath(QStringLiteral("informe.html"))));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\r\n<head>\r\n")));
    // The part after "@" is empty for the local demo database.
    EXPECT_TRUE(html.contains(QStringLiteral("Usuario      : <b>SCOTT@</b>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b><h3>Filas seleccionadas: (14 Filas en total)</h3></b>")));
    // SMITH has no COMM, so that cell is written as a non-breaking space.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td width=\"50%\">SMITH</td>\r\n<td width=\"50%\">&nbsp;</td>")));
    // The SQL comes highlighted: the keywords carry a colour of the lexer.
    EXPECT_TRUE(html.contains(
        QStringLiteral("<font size=3 face=\"Courier New\"><font color=\"#0000FF\">select</font>")))
        << html.toStdString();
    session::SharedSqlHighlighting::instance().apply(config::SyntaxSettings{});
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n\r\n</body>\r\n</html>")));

    exportTo("dxBarLargeButtonExportarTXT", out_.filePath(QStringLiteral("informe")));
    const QString txt = QString::fromUtf8(read(out_.filePath(QStringLiteral("informe.txt"))));
    EXPECT_TRUE(txt.contains(QStringLiteral("Fecha y hora : ")));
    // Column widths come from the longest value plus one: EMPNO is 5 characters, so 6 wide;
    // ENAME's longest names have 6 letters, so 7 wide; SMITH's null COMM fills 5 blanks.
    EXPECT_TRUE(txt.contains(
        QStringLiteral("pm\r\n\r\n\r\nConsulta SQL:\r\nselect empno, ename, comm from emp order by "
                       "empno\r\n\r\nTuplas seleccionadas: (14 Tuplas en total)\r\n\r\n"
                       "EMPNO ENAME  COMM \r\n7369  SMITH       \r\n")));
    // One save prompt per export, HTML then TXT.
    EXPECT_EQ(dialogs_->count(QStringLiteral("save")), 2);
}

TEST_F(ExportWindowTest, XmlWithoutRowsWarnsAndWritesNoFile) {
    session::TFrmEditor* window = newWindow();
    // The query opens a result with no rows, so XML export is enabled but has nothing to write.
    run(window, "select * from emp where 1 = 0");
    const QString path = out_.filePath(QStringLiteral("vacio.xml"));
    exportTo("dxBarLargeButtonExportarXML", path);
    EXPECT_EQ(
        dialogs_->texts(QStringLiteral("warning")),
        QStringList{QStringLiteral(
            "Advertencia: No se exportar\u00E1n resultados puestos que no hay resultados disponibles.")});
    // The save dialog is still asked once before the warning, yet no file is created.
    EXPECT_EQ(dialogs_->count(QStringLiteral("save")), 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExportWindowTest, XmlAndSpreadsheetWriteTheRows) {
    session::TFrmEditor* window = newWindow();
    run(window, "select deptno, count(*) from emp group by deptno order by deptno");
    const QString xmlPath = out_.filePath(QStringLiteral("cuenta.xml"));
    exportTo("dxBarLargeButtonExportarXML", xmlPath);
    // The column name "COUNT(*)" is not a valid XML name, so its parentheses and asterisk are
    // encoded.
    EXPECT_TRUE(QString::fromUtf8(read(xmlPath))
                    .contains(QStringLiteral("<fila><DEPTNO>10</DEPTNO><COUNT_x0028__x002A__x0029_>3</"
                                             "COUNT_x0028__x002A__x0029_></fila>")));
    EXPECT_EQ(dialogs_->count(QStringLiteral("warning")), 0);

    const QString xlsxPath = out_.filePath(QStringLiteral("cuenta.xlsx"));
    dialogs_->queueFileName(xlsxPath);
    gridEntry(window, "ExportarAExcel")->trigger();
    // An .xlsx file is a zip archive, and every zip file starts with "PK".
    EXPECT_TRUE(read(xlsxPath).startsWith("PK"));
}

TEST_F(ExportWindowTest, AFileThatCannotBeWrittenGoesToTheErrorReport) {
    session::TFrmEditor* window = newWindow();
    run(window, "select * from dept");
    // The "falta" folder does not exist under the output directory, so the file cannot be created,
    // and the failure reaches the error dialog exactly once.
    exportTo("dxBarLargeButtonExportarTXT", out_.filePath(QStringLiteral("falta/informe.txt")));
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 1);
}

TEST_F(ExportWindowTest, TheGridReportFollowsTheResultAndPrintsItsRows) {
    auto* fromResults = main_->findChild<QAction*>(QStringLiteral("MIAPartirDeResultados"));
    ASSERT_NE(fromResults, nullptr);
    // Report generation from results is off both without a window and with a window that has not
    // run anything.
    EXPECT_FALSE(fromResults->isEnabled());
    session::TFrmEditor* window = newWindow();
    EXPECT_FALSE(fromResults->isEnabled());
    EXPECT_FALSE(gridEntry(window, "Generarinforme1")->isEnabled());
    run(window, "select * from emp");
    EXPECT_TRUE(fromResults->isEnabled());
    EXPECT_TRUE(gridEntry(window, "Generarinforme1")->isEnabled());

    // EMP fits one page; four hundred rows take several, each with its header row.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    EXPECT_EQ(exporting::GridPrintDocument(window->dataSet().resultSet()).pageCount(printer), 1);
    // CONNECT BY LEVEL on DUAL produces 400 numbered rows, enough for several pages.
    run(window, "select level as n, 'fila ' || level as texto from dual connect by level <= 400");
    ASSERT_TRUE(window->dataSet().resultSet());
    ASSERT_EQ(window->dataSet().resultSet()->rowCount(), 400u);
    {
        const exporting::GridPrintDocument many(window->dataSet().resultSet());
        const int pages = many.pageCount(printer);
        EXPECT_GT(pages, 3);
        const QString path = out_.filePath(QStringLiteral("informe.pdf"));
        printer.setOutputFileName(path);
        many.print(printer, 1, pages);
        const QString pdf = QString::fromLatin1(read(path));
        // The regex counts "/Type /Page" objects but not "/Pages", by requiring that the next
        // character is not "s"; there must be one per printed page.
        EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), pages);

        // Header and footer bands take their height from the rows' area.
        exporting::GridPrintDocument banded(window->dataSet().resultSet());
        banded.setHeaderFooterMm(6.35, 6.35);
        // Converts the two 6.35 mm bands to device pixels (mm / 25.4 × dpi) and divides by the row
        // height, which is the font height × 1.4; at 1200 dpi, for instance, the bands are 600
        // pixels. The 1.0 tolerance allows for rounding to whole rows.
        const double rowsInBands = 2 * 6.35 / 25.4 * printer.resolution() /
                                   (QFontMetricsF(exporting::GridPrintDocument::defaultFont(), &printer).height() * 1.4);
        EXPECT_NEAR(banded.rowsPerPage(printer), many.rowsPerPage(printer) - rowsInBands, 1.0);
    }
}

// Waits, the event loop turning, until the report window's query has ended.
bool waitForQuery(exporting::TFrmInforme* report) {
    // qWaitFor keeps processing events while it polls, so the report's asynchronous query can
    // finish; it returns false after 60 seconds.
    return QTest::qWaitFor([report] { return !report->isRunning(); }, 60000);
}

TEST_F(ExportWindowTest, TheReportWindowRunsItsOwnQueryEndingInSemicolon) {
    auto* newReport = main_->findChild<QAction*>(QStringLiteral("MINuevoInforme"));
    ASSERT_NE(newReport, nullptr);
    // New report needs a session window, so it is off until newWindow() opens one.
    EXPECT_FALSE(newReport->isEnabled());
    newWindow();
    ASSERT_TRUE(newReport->isEnabled());
    newReport->trigger();
    auto* report = main_->findChild<exporting::TFrmInforme*>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Generar informe"));
    EXPECT_FALSE(report->queryPageVisible());
    report->toggleQueryPage();
    EXPECT_TRUE(report->queryPageVisible());

    report->editor()->setText(QStringLiteral("select * from dept"));
    // Without a trailing semicolon, no query runs: only an information message appears and the
    // grid keeps no result.
    report->refreshResults();
    EXPECT_EQ(dialogs_->texts(QStringLiteral("information")),
              QStringList{QStringLiteral("Debe de realizar una consulta y concluirla con un punto y coma")});
    EXPECT_EQ(report->gridModel().result(), nullptr);

    // Blank lines after the semicolon are still accepted; DEPT has 4 rows.
    report->editor()->setText(QStringLiteral("select *\nfrom dept;\n\n"));
    report->refreshResults();
    ASSERT_TRUE(waitForQuery(report));
    ASSERT_NE(report->gridModel().result(), nullptr);
    EXPECT_EQ(report->gridModel().result()->rowCount(), 4u);

    // A database error goes to the standard error report.
    report->editor()->setText(QStringLiteral("select * from no_such_table;"));
    // Clicking the toolbar button takes the same path as refreshResults().
    findChildButton(report, "TlBtnActualizar")->click();
    ASSERT_TRUE(waitForQuery(report));
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 1);

    // A long query runs while the window keeps turning; Escape breaks it.
    report->editor()->setText(
        QStringLiteral("select count(*) from (select level a from dual connect by level <= 100000), "
                       "(select level b from dual connect by level <= 100000) where mod(a * b, 7) = 3;"));
    findChildButton(report, "TlBtnActualizar")->click();
    // The query is still running right after the click, and refresh is disabled until it ends.
    ASSERT_TRUE(report->isRunning());
    EXPECT_FALSE(findChildButton(report, "TlBtnActualizar")->isEnabled());
    bool fired = false;
    // The zero-delay timer firing shows that the event loop keeps turning during the query.
    QTimer::singleShot(1, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 30000));
    EXPECT_TRUE(report->isRunning());
    // Escape only reaches the editor once the window is active and the editor has focus.
    report->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(report));
    report->editor()->setFocus();
    QTest::keyClick(report->editor(), Qt::Key_Escape);
    ASSERT_TRUE(waitForQuery(report));
    // The cancel is reported as the second error, after the missing-table error above.
    ASSERT_EQ(dialogs_->count(QStringLiteral("error")), 2);
    EXPECT_EQ(dialogs_->texts(QStringLiteral("error"))[1],
              QStringLiteral("ORA-01013: user requested cancel of current operation"));
    EXPECT_TRUE(findChildButton(report, "TlBtnActualizar")->isEnabled());
    report->close();
}

// Closes the next modal window once it is shown, counting it.
void closeModalLater(int* closed) {
    // A zero-delay single shot fires on the next event loop pass, which is the modal's own loop
    // when openReportFile shows a modal preview; if no modal is active at that moment, nothing is
    // closed or counted.
    QTimer::singleShot(0, [closed] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++*closed;
            modal->close();
        }
    });
}

TEST_F(ExportWindowTest, ReportsAreSavedListedAndReopenedInTheExplorer) {
    newWindow();
    main_->findChild<QAction*>(QStringLiteral("MINuevoInforme"))->trigger();
    auto* report = main_->findChild<exporting::TFrmInforme*>();
    ASSERT_NE(report, nullptr);
    report->editor()->setText(QStringLiteral("select dname, loc from dept;"));
    report->refreshResults();
    ASSERT_TRUE(waitForQuery(report));
    const QString informes = folder_.file(QStringLiteral("Informes"));
    // The name has no extension, and ".informe" is added when the report is saved.
    dialogs_->queueFileName(QDir(informes).filePath(QStringLiteral("departamentos")));
    findChildButton(report, "TlBtnGuardarInforme")->click();
    const exporting::ReportFile saved =
        exporting::loadReportFile(QDir(informes).filePath(QStringLiteral("departamentos.informe")));
    // The saved query drops the trailing semicolon, and the column list comes from the result.
    EXPECT_EQ(saved.query, QStringLiteral("select dname, loc from dept"));
    EXPECT_EQ(saved.columns, (QStringList{QStringLiteral("DNAME"), QStringLiteral("LOC")}));
    report->close();

    // A file that is not a valid report, to check the explorer's load error.
    QFile bad(QDir(informes).filePath(QStringLiteral("roto.informe")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no es un informe");
    bad.close();

    main_->findChild<QAction*>(QStringLiteral("MIExplorador"))->trigger();
    auto* explorer = main_->findChild<exporting::TFrmExplorador*>();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->root(), informes);
    // Both files are listed, including the unreadable one.
    EXPECT_EQ(explorer->reportNames(),
              (QStringList{QStringLiteral("departamentos.informe"), QStringLiteral("roto.informe")}));
    EXPECT_FALSE(explorer->openReportFile(QDir(informes).filePath(QStringLiteral("roto.informe"))));
    EXPECT_EQ(dialogs_->texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Imposible cargar el archivo \"roto.informe\".\r\n")});
    int closed = 0;
    closeModalLater(&closed);
    // Opening a valid report shows its preview modally; closeModalLater closes it so the call can
    // return.
    EXPECT_TRUE(explorer->openReportFile(QDir(informes).filePath(QStringLiteral("departamentos.informe"))));
    EXPECT_EQ(closed, 1);  // the report's preview was shown
    delete explorer;

    const exporting::ReportExplorerConfig config =
        exporting::readReportExplorerConfig(exporting::reportExplorerConfigPath());
    EXPECT_EQ(config.rootDirectory, informes);
    EXPECT_EQ(config.fileName, QStringLiteral("departamentos.informe"));
}

TEST_F(ExportWindowTest, PrintingASessionSetsTheHeaderAfreshEachTime) {
    // Printer setup is not in this list, because only preview and print are checked for being
    // disabled without a window.
    for (const char* name : {"TlBtnPrevisualizar", "dxBarLargeButtonImprimir"})
        EXPECT_FALSE(main_->findChild<QAction*>(QLatin1String(name))->isEnabled()) << name;
    session::TFrmEditor* window = newWindow();
    for (const char* name : {"TlBtnPrevisualizar", "dxBarLargeButtonImprimir", "MIConfigurarImpresora"})
        EXPECT_TRUE(main_->findChild<QAction*>(QLatin1String(name))->isEnabled()) << name;

    window->editor()->setText(QStringLiteral("select *\nfrom emp"));
    exporting::TextPrintOptions options;
    options.author = "Ana";
    const auto first = exporting::sessionPrintDocument(*window, main_->windowTitle(), options);
    const auto second = exporting::sessionPrintDocument(*window, main_->windowTitle(), options);
    // Two documents built one after another have identical headers; if header lines were added on
    // every build, the second would be longer.
    EXPECT_EQ(first.header(), second.header());
    ASSERT_EQ(first.header().size(), 3u);
    EXPECT_EQ(first.header()[0].text, "Orvane - " + main_->windowTitle().toStdString());
    EXPECT_EQ(first.header()[1].text, "Autor del documento: Ana");
    options.author.clear();
    options.footer = false;
    // An empty author removes the author line, leaving 2 header lines, and footer = false leaves
    // no footer lines.
    const auto anonymous = exporting::sessionPrintDocument(*window, main_->windowTitle(), options);
    EXPECT_EQ(anonymous.header().size(), 2u);
    EXPECT_TRUE(anonymous.footer().empty());
}

}  // namespace
