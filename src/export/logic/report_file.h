#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace orv::exporting {

// A saved report: the query that fills it, the columns it shows and its page
// setup. Stored as a small UTF-8 JSON document (extension ".informe"):
//
//   { "formato": "orvane-informe", "version": 1,
//     "consulta": "select * from emp",
//     "columnas": ["EMPNO", "ENAME"],          // empty: every column
//     "pagina": { "papel": "A4",               // a page size name (A4, Letter, Legal, A3, A5)
//                 "horizontal": false,
//                 "margenes_mm": [12.7, 12.7, 12.7, 12.7] } }   // left, top, right, bottom
struct ReportFile {
    static constexpr const char* kExtension = ".informe";

    QString query;
    QStringList columns;
    QString paper = QStringLiteral("A4");
    bool landscape = false;
    double leftMm = 12.7, topMm = 12.7, rightMm = 12.7, bottomMm = 12.7;

    bool operator==(const ReportFile&) const = default;
};

// A report file that cannot be read or is not a report.
class ReportFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The message for a report file that cannot be loaded, with its name.
QString cannotLoadReportMessage(const QString& name);

void saveReportFile(const ReportFile& report, const QString& path);
// Throws ReportFileError (with cannotLoadReportMessage) for a missing,
// unreadable or malformed file.
ReportFile loadReportFile(const QString& path);

// "ReportExplorer.config" of the program folder: two lines name=value.
struct ReportExplorerConfig {
    QString fileName;       // "FileName": the last report, relative to the root; empty for none
    QString rootDirectory;  // "RootDirectory"
};
ReportExplorerConfig readReportExplorerConfig(const QString& path);
// Writes "FileName=..." (just "FileName" with no report) and "RootDirectory=...".
void writeReportExplorerConfig(const QString& path, const ReportExplorerConfig& config);

// Where the explorer starts: the root folder and the report to load (empty
// for none). A report file named on the command line wins (its folder is the
// root); otherwise the configuration's root and file; a root that does not
// exist falls back to the folder "Informes" of the program folder; a report
// file that does not exist is none.
struct ExplorerStart {
    QString root;
    QString reportFile;
};
ExplorerStart explorerStart(const QString& commandLineFile, const QString& configPath,
                            const QString& programFolder);

}  // namespace orv::exporting
