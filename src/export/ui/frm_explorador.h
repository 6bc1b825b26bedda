#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "export/logic/report_file.h"
#include "oracle/connection.h"

namespace Ui {
class TFrmExplorador;
}

namespace orv::exporting {

// The report explorer "Explorador de informes": the report files (".informe")
// of its root folder, opened as grid reports with the credentials it is given
// (the active session's). It starts where "ReportExplorer.config" of the
// program folder says (or on the report file named on the command line) and
// writes that file back when it goes. A report file that cannot be loaded is
// reported as "Imposible cargar el archivo ..." and the explorer stays open.
class TFrmExplorador : public QWidget {
    Q_OBJECT
  public:
    TFrmExplorador(std::optional<oracle::LogonParams> logon, const QString& commandLineFile,
                   QWidget* parent = nullptr);
    ~TFrmExplorador() override;

    const QString& root() const { return root_; }
    const QString& reportFile() const { return reportFile_; }
    QStringList reportNames() const;
    // Fills the list from the root folder.
    void refreshList();
    // Loads the report file and opens it; false (after the message) when it
    // cannot be loaded or run.
    bool openReportFile(const QString& path);

  private:
    std::unique_ptr<Ui::TFrmExplorador> ui_;
    std::optional<oracle::LogonParams> logon_;
    QString root_;
    QString reportFile_;
};

// The path of "ReportExplorer.config" in the program folder.
QString reportExplorerConfigPath();

}  // namespace orv::exporting
