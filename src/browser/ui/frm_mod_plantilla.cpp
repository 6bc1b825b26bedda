/*
 * A dialog that loads one template file into an editor with Windows line endings and writes it
 * back on "Aceptar". save and accept run together inside runReportingErrors, so a failed write is
 * reported and the dialog stays open.
 */
#include "browser/ui/frm_mod_plantilla.h"

#include <QFile>
#include <QSaveFile>

#include "config/ini_file.h"
#include "shell/logic/error_report.h"
#include "shell/logic/text_file.h"
#include "ui_frm_mod_plantilla.h"

namespace orv::browser {

TFrmModPlantilla::TFrmModPlantilla(const QString& templateFile, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmModPlantilla>()), file_(templateFile) {
    ui_->setupUi(this);
    ui_->SynEdit->setEolMode(QsciScintilla::EolWindows);
    // An unreadable file leaves the editor empty.
    if (std::optional<QStringList> lines = shell::ReadTextFileLines(file_))
        ui_->SynEdit->setText(lines->join(QStringLiteral("\r\n")));
    connect(ui_->BitBtnAceptar, &QPushButton::clicked, this, [this] {
        shell::runReportingErrors([this] {
            save();
            accept();
        });
    });
    connect(ui_->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmModPlantilla::~TFrmModPlantilla() = default;

void TFrmModPlantilla::save() const {
    // QSaveFile replaces the target only on commit, so a failed write keeps the old file.
    QSaveFile file(file_);
    QStringList lines;
    for (const std::string& line : ui_->SynEdit->lineTexts())
        lines << QString::fromStdString(line);
    QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8();
    // Every line, the last included, ends in CRLF; no lines writes an empty file.
    if (!lines.isEmpty()) bytes += "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw config::WriteError(file_);
}

}  // namespace orv::browser
