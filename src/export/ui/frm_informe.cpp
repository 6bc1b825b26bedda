#include "export/ui/frm_informe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

#include "config/program_folder.h"

#include "export/logic/report_query.h"
#include "export/ui/frm_preview.h"
#include "export/ui/grid_print_document.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/session_editor.h"
#include "shell/dialogs.h"
#include "shell/error_report.h"
#include "ui_frm_informe.h"

namespace orv::exporting {

TFrmInforme::TFrmInforme(const oracle::LogonParams& logon, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TFrmInforme>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    gridModel_ = new session::ResultGridModel(ui_->cxGrid);
    ui_->cxGrid->setModel(gridModel_);
    ui_->cxGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui_->TbShtSQL->hide();
    editor()->setTabWidth(2);
    editor()->setCaretLineVisible(true);
    editor()->setCaretLineBackgroundColor(Qt::yellow);

    auto reporting = [this](void (TFrmInforme::*command)()) {
        return [this, command] { shell::runReportingErrors([this, command] { (this->*command)(); }); };
    };
    connect(ui_->TlBtnConsulta, &QToolButton::clicked, this, [this] { toggleQueryPage(); });
    connect(ui_->TlBtnActualizar, &QToolButton::clicked, this, reporting(&TFrmInforme::refreshResults));
    connect(ui_->TlBtnPrevisualizar, &QToolButton::clicked, this, reporting(&TFrmInforme::previewReport));
    connect(ui_->TlBtnGuardarInforme, &QToolButton::clicked, this, reporting(&TFrmInforme::saveReport));

    session_.setLogonUsername(logon.username);
    session_.setLogonPassword(logon.password);
    session_.setLogonDatabase(logon.database);
    session_.setConnectAs(logon.connectAs);
    session_.logOn();
    dataSet_.setSession(&session_);
    editor()->clear();
    gridModel_->setResult(nullptr);
}

TFrmInforme::~TFrmInforme() {
    gridModel_->setResult(nullptr);
    dataSet_.close();
    if (session_.connected()) session_.logOff();
}

session::SessionEditor* TFrmInforme::editor() const {
    return ui_->SynEdit;
}

bool TFrmInforme::queryPageVisible() const {
    return !ui_->TbShtSQL->isHidden();
}

void TFrmInforme::toggleQueryPage() {
    ui_->TbShtSQL->setVisible(!queryPageVisible());
    ui_->TlBtnConsulta->setChecked(queryPageVisible());
    if (queryPageVisible()) editor()->setFocus();
}

void TFrmInforme::refreshResults() {
    gridModel_->setResult(nullptr);
    editor()->markerDeleteAll(session::SessionEditor::kErrorMark);
    const std::optional<std::vector<std::string>> lines = reportQueryLines(editor()->lineTexts());
    if (!lines) {
        shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle),
                                     QString::fromUtf8(kReportQueryNeedsSemicolon));
        return;
    }
    dataSet_.sql() = *lines;
    dataSet_.close();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dataSet_.open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    gridModel_->setResult(dataSet_.resultSet());
    ui_->cxGrid->resizeColumnsToContents();
}

void TFrmInforme::previewReport() {
    if (!dataSet_.resultSet()) return;
    TFrmPreview::newReportPreview(std::make_shared<GridPrintDocument>(dataSet_.resultSet()))->exec();
}

ReportFile TFrmInforme::reportFile() const {
    ReportFile report;
    const std::optional<std::vector<std::string>> lines = reportQueryLines(editor()->lineTexts());
    if (!lines) throw std::runtime_error(kReportQueryNeedsSemicolon);
    for (const std::string& line : *lines)
        report.query +=
            (report.query.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    if (auto rows = dataSet_.resultSet())
        for (const oracle::FieldInfo& field : rows->fields())
            report.columns << QString::fromStdString(field.name);
    return report;
}

void TFrmInforme::saveReport() {
    const ReportFile report = reportFile();
    const QString folder = QDir(config::ProgramFolder::path()).filePath(QStringLiteral("Informes"));
    QDir().mkpath(folder);
    QString path = shell::dialogs().saveFileName(QStringLiteral("Guardar informe"), folder,
                                                 QStringLiteral("(*.informe) Informes (*.informe)"),
                                                 QStringLiteral("informe"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1String(ReportFile::kExtension);
    saveReportFile(report, path);
}

}  // namespace orv::exporting
