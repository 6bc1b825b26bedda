/*
 * A report explorer window that lists the report files of one root folder and opens the chosen one
 * with the session credentials given at construction. The constructor resolves the starting root
 * and file through explorerStart, from the command-line file and the saved configuration, then
 * creates the root and fills the list. Opening goes through openReportFile, which loads the file
 * and then runs it. The destructor saves the root and the last opened or preselected file for the
 * next start.
 */
#include "export/ui/frm_explorador.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include "config/program_folder.h"
#include "export/ui/report_runner.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "ui_frm_explorador.h"

namespace orv::exporting {

// The configuration file sits in the program folder, so the root is shared by every explorer
// window.
QString reportExplorerConfigPath() {
    return QDir(config::ProgramFolder::path()).filePath(QStringLiteral("ReportExplorer.config"));
}

TFrmExplorador::TFrmExplorador(std::optional<oracle::LogonParams> logon, const QString& commandLineFile,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TFrmExplorador>()), logon_(std::move(logon)) {
    ui_->setupUi(this);
    // Closing deletes the window, which runs the destructor that saves the configuration.
    setAttribute(Qt::WA_DeleteOnClose);

    // The list shows names relative to the root, so the full path is rebuilt from root_. The Abrir
    // button and item activation share this lambda.
    auto openCurrent = [this] {
        if (QListWidgetItem* item = ui_->LstVwInformes->currentItem())
            openReportFile(QDir(root_).filePath(item->text()));
    };
    connect(ui_->BtnAbrir, &QPushButton::clicked, this, openCurrent);
    connect(ui_->LstVwInformes, &QListWidget::itemActivated, this, openCurrent);
    connect(ui_->BtnActualizar, &QPushButton::clicked, this, &TFrmExplorador::refreshList);

    // If explorerStart throws, the error is reported, root_ stays empty and the list is not
    // filled.
    shell::runReportingErrors([&] {
        const ExplorerStart start =
            explorerStart(commandLineFile, reportExplorerConfigPath(), config::ProgramFolder::path());
        root_ = start.root;
        // Creating the root first means a fresh root shows an empty list rather than failing.
        QDir().mkpath(root_);
        refreshList();
        if (!start.reportFile.isEmpty()) {
            reportFile_ = start.reportFile;
            // The list holds only files directly in the root, so a start file in a subfolder or
            // outside the root finds no match and nothing is selected.
            const QString name = QDir(root_).relativeFilePath(reportFile_);
            const QList<QListWidgetItem*> found = ui_->LstVwInformes->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty()) ui_->LstVwInformes->setCurrentItem(found.first());
        }
    });
}

TFrmExplorador::~TFrmExplorador() {
    ReportExplorerConfig config;
    config.rootDirectory = root_;
    // The file is stored relative to the root. With no file remembered, fileName keeps its
    // default.
    if (!reportFile_.isEmpty()) config.fileName = QDir(root_).relativeFilePath(reportFile_);
    try {
        // Exceptions must not leave a destructor, so any failure while saving is swallowed.
        writeReportExplorerConfig(reportExplorerConfigPath(), config);
    } catch (const std::exception&) {
        // The configuration is a convenience; the explorer closes without it.
    }
}

QStringList TFrmExplorador::reportNames() const {
    QStringList names;
    for (int i = 0; i < ui_->LstVwInformes->count(); ++i)
        names << ui_->LstVwInformes->item(i)->text();
    return names;
}

void TFrmExplorador::refreshList() {
    ui_->LblRaiz->setText(QDir::toNativeSeparators(root_));
    ui_->LstVwInformes->clear();
    // Only regular files with the report extension, sorted by name. Subfolders are not searched.
    ui_->LstVwInformes->addItems(QDir(root_).entryList(
        {QStringLiteral("*") + QLatin1String(ReportFile::kExtension)}, QDir::Files, QDir::Name));
}

// Returns false on a load error or without credentials, and otherwise whatever runReportingErrors
// returns.
bool TFrmExplorador::openReportFile(const QString& path) {
    ReportFile report;
    try {
        report = loadReportFile(path);
    } catch (const ReportFileError& e) {
        shell::dialogs().error(QString::fromUtf8(shell::kApplicationTitle), QString::fromUtf8(e.what()));
        return false;
    }
    // Set after a successful load, even without credentials, so the destructor remembers the last
    // file loaded.
    reportFile_ = path;
    if (!logon_) {
        shell::dialogs().warning(QString::fromUtf8(shell::kApplicationTitle),
                                 QStringLiteral("Para abrir un informe hace falta una sesi\u00F3n abierta."));
        return false;
    }
    return shell::runReportingErrors([&] { openReport(report, *logon_); });
}

}  // namespace orv::exporting
