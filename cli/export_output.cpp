/*
 * Chooses a writer for the requested output format and sends it either to the output file or to
 * out. The html and txt writers build a session report from the options, the current local date
 * and time, the statement lines and the rows; the xml and xlsx writers take only the result set.
 * The writer is held in a std::function, so that the file target and the stream target share one
 * path at the end.
 */
#include "cli/export_output.h"

#include <QDateTime>
#include <QLocale>

#include "cli/cli_runner.h"
#include "export/logic/export_file.h"
#include "export/logic/html_report.h"
#include "export/logic/session_report.h"
#include "export/logic/txt_report.h"
#include "export/logic/xlsx_export.h"
#include "export/logic/xml_export.h"

namespace orv::cli {

namespace {

using exporting::TextEncoding;

// The report only points at rows, which may be null when the statement returns no result set, so
// the data set must outlive the report.
exporting::SessionReport sessionReport(const CliOptions& options, const oracle::ResultSet* rows,
                                       const std::string& sqlText) {
    exporting::SessionReport report;
    report.user = options.user;
    report.database = options.database;
    report.dateTime = exporting::formatReportDateTime(QDateTime::currentDateTime(), QLocale());
    report.sqlLines = exporting::editorLines(sqlText);
    report.rows = rows;
    return report;
}

}  // namespace

int writeExport(const CliOptions& options, const oracle::DataSet& dataSet, const std::string& sqlText,
                std::ostream& out, std::ostream& err) {
    // Null when the statement produced no result set.
    const oracle::ResultSet* rows = dataSet.resultSet().get();
    const TextEncoding encoding = options.windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    std::function<void(std::ostream&)> write;
    switch (options.format) {
        case OutputFormat::Html: {
            // The fragment is built once from a single unstyled run that holds the whole
            // statement, and it is copied into the lambda. Everything else is captured by
            // reference, which holds because write runs before this function returns.
            const std::string fragment = exporting::sqlHtmlFragment({exporting::StyledRun{sqlText}});
            write = [&, fragment](std::ostream& o) {
                exporting::writeHtmlReport(sessionReport(options, rows, sqlText), fragment, o, encoding);
            };
            break;
        }
        case OutputFormat::Txt:
            write = [&](std::ostream& o) {
                exporting::writeTxtReport(sessionReport(options, rows, sqlText), o, encoding);
            };
            break;
        case OutputFormat::Xml:
            // No result set and an empty one are treated alike: a warning is printed, nothing is
            // written, and the status is still success.
            if (!rows || rows->rowCount() == 0) {
                err << "orvane-cli: Advertencia: No se exportarán resultados puestos que no hay resultados "
                       "disponibles.\n";
                return kExitOk;
            }
            write = [&](std::ostream& o) { exporting::writeXml(*rows, o); };
            break;
        case OutputFormat::Xlsx:
            // Only xlsx fails outright when there are no rows. It is written straight to the named
            // file, outside the write path below.
            if (!rows) {
                err << "orvane-cli: la sentencia no devuelve filas\n";
                return kExitFailure;
            }
            exporting::writeXlsx(*rows, *options.outputFile);
            return kExitOk;
        // Any other format leaves write empty, so the function returns the usage status before the
        // target is chosen.
        default:
            return kExitUsage;
    }
    // With a file, writeFile is given the path and the writer to run on it; without one, the
    // writer runs on out.
    if (options.outputFile)
        exporting::writeFile(*options.outputFile, write);
    else
        write(out);
    return kExitOk;
}

}  // namespace orv::cli
