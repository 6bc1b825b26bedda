#include "export/ui/frm_explorador.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/program_folder.h"
#include "export/ui/report_runner.h"
#include "shell/dialogs.h"
#include "shell/error_report.h"

namespace orv::exporting {

QString reportExplorerConfigPath() {
    return QDir(config::ProgramFolder::path()).filePath(QStringLiteral("ReportExplorer.config"));
}

TFrmExplorador::TFrmExplorador(std::optional<oracle::LogonParams> logon, const QString& commandLineFile,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), logon_(std::move(logon)) {
    setObjectName(QStringLiteral("TFrmExplorador"));
    setWindowTitle(QStringLiteral("Explorador de informes"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    rootLabel_ = new QLabel(this);
    rootLabel_->setObjectName(QStringLiteral("LblRaiz"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LstVwInformes"));
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("&Abrir"), this);
    open->setObjectName(QStringLiteral("BtnAbrir"));
    auto* refresh = new QPushButton(QStringLiteral("A&ctualizar"), this);
    refresh->setObjectName(QStringLiteral("BtnActualizar"));
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(open);
    layout->addWidget(rootLabel_);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    auto openCurrent = [this] {
        if (QListWidgetItem* item = list_->currentItem()) openReportFile(QDir(root_).filePath(item->text()));
    };
    connect(open, &QPushButton::clicked, this, openCurrent);
    connect(list_, &QListWidget::itemActivated, this, openCurrent);
    connect(refresh, &QPushButton::clicked, this, &TFrmExplorador::refreshList);

    shell::runReportingErrors([&] {
        const ExplorerStart start =
            explorerStart(commandLineFile, reportExplorerConfigPath(), config::ProgramFolder::path());
        root_ = start.root;
        QDir().mkpath(root_);
        refreshList();
        if (!start.reportFile.isEmpty()) {
            reportFile_ = start.reportFile;
            const QString name = QDir(root_).relativeFilePath(reportFile_);
            const QList<QListWidgetItem*> found = list_->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty()) list_->setCurrentItem(found.first());
        }
    });
}

TFrmExplorador::~TFrmExplorador() {
    ReportExplorerConfig config;
    config.rootDirectory = root_;
    if (!reportFile_.isEmpty()) config.fileName = QDir(root_).relativeFilePath(reportFile_);
    try {
        writeReportExplorerConfig(reportExplorerConfigPath(), config);
    } catch (const std::exception&) {
        // The configuration is a convenience; the explorer closes without it.
    }
}

QStringList TFrmExplorador::reportNames() const {
    QStringList names;
    for (int i = 0; i < list_->count(); ++i)
        names << list_->item(i)->text();
    return names;
}

void TFrmExplorador::refreshList() {
    rootLabel_->setText(QDir::toNativeSeparators(root_));
    list_->clear();
    list_->addItems(QDir(root_).entryList({QStringLiteral("*") + QLatin1String(ReportFile::kExtension)},
                                          QDir::Files, QDir::Name));
}

bool TFrmExplorador::openReportFile(const QString& path) {
    ReportFile report;
    try {
        report = loadReportFile(path);
    } catch (const ReportFileError& e) {
        shell::dialogs().error(QString::fromUtf8(shell::kApplicationTitle), QString::fromUtf8(e.what()));
        return false;
    }
    reportFile_ = path;
    if (!logon_) {
        shell::dialogs().warning(QString::fromUtf8(shell::kApplicationTitle),
                                 QStringLiteral("Para abrir un informe hace falta una sesi\u00F3n abierta."));
        return false;
    }
    return shell::runReportingErrors([&] { openReport(report, *logon_); });
}

}  // namespace orv::exporting
