/*
 * Runs a saved report from start to end: it logs a new session on with the given credentials,
 * opens the report's query in a data set, and wraps the result in a grid print document limited to
 * the report's columns. It then applies the report's paper, orientation and margins to the
 * preview's printer and shows the preview modally. The session and data set stay on this stack
 * until the preview closes.
 */
#include "export/ui/report_runner.h"

#include <QPageSize>

#include "export/ui/frm_preview.h"
#include "export/ui/grid_print_document.h"
#include "oracle/data_set.h"
#include "oracle/session.h"

namespace orv::exporting {

namespace {

// Compares the name, ignoring case, with the key or the display name of five sizes; any other
// name, an empty one included, gives A4.
QPageSize pageSizeNamed(const QString& name) {
    for (QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5})
        if (QPageSize(id).key().compare(name, Qt::CaseInsensitive) == 0 ||
            QPageSize(id).name().compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    return QPageSize(QPageSize::A4);
}

}  // namespace

void openReport(const ReportFile& report, const oracle::LogonParams& logon) {
    oracle::Session session;
    session.setLogonUsername(logon.username);
    session.setLogonPassword(logon.password);
    session.setLogonDatabase(logon.database);
    session.setConnectAs(logon.connectAs);
    session.logOn();
    oracle::DataSet dataSet(&session);
    dataSet.setSql(report.query.toStdString());
    dataSet.open();
    std::vector<std::string> columns;
    for (const QString& column : report.columns)
        columns.push_back(column.toStdString());
    auto rows = dataSet.resultSet();
    TFrmPreview* preview = TFrmPreview::newReportPreview(std::make_shared<GridPrintDocument>(rows, columns));
    QPrinter& printer = preview->printer();
    printer.setPageSize(pageSizeNamed(report.paper));
    printer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(report.leftMm, report.topMm, report.rightMm, report.bottomMm),
                           QPageLayout::Millimeter);
    preview->refresh();
    preview->exec();
}

}  // namespace orv::exporting
