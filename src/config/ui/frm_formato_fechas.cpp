/*
 * Fills a two-column list from kDateFormatElements and edits a single expression field from it. A
 * double click on a row inserts that row's element at the caret through insertDateFormatElement,
 * and the copy button puts the whole field on the clipboard.
 */
#include "config/ui/frm_formato_fechas.h"

#include <QClipboard>
#include <QGuiApplication>

#include "config/date_formats.h"
#include "shell/ui/help_window.h"
#include "ui_frm_formato_fechas.h"

namespace orv::config {

TFrmFormatoFechas::TFrmFormatoFechas(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TFrmFormatoFechas>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    ui_->LstVwElems->setColumnWidth(0, 60);
    ui_->LstVwElems->setColumnWidth(1, 308);
    for (const DateFormatElement& e : kDateFormatElements)
        ui_->LstVwElems->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::fromLatin1(e.element), QString::fromUtf8(e.description)}));
    connect(ui_->LstVwElems, &QTreeWidget::itemDoubleClicked, this,
            &TFrmFormatoFechas::insertSelectedElement);
    connect(ui_->SpdBtnCopiar, &QToolButton::clicked, this, &TFrmFormatoFechas::copyExpression);
    connect(ui_->BitBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cxButton1, &QPushButton::clicked, this, &QDialog::reject);
    // The fixed size is the layout's size hint, enlarged to at least 420 by 420.
    setFixedSize(sizeHint().expandedTo(QSize(420, 420)));
}

TFrmFormatoFechas::~TFrmFormatoFechas() = default;

void TFrmFormatoFechas::insertSelectedElement() {
    QTreeWidgetItem* row = ui_->LstVwElems->currentItem();
    // A current row that is not selected inserts nothing.
    if (!row || !row->isSelected()) return;
    QLineEdit* field = ui_->EdtFormato;
    // A selection is not replaced: the element goes in at its start.
    const int caret = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    // insertDateFormatElement returns the new text and the caret after the inserted element. The
    // caret is restored explicitly because setText moves it to the end.
    const DateFormatInsertion result = insertDateFormatElement(field->text(), caret, row->text(0));
    field->setText(result.expression);
    field->setFocus();
    field->deselect();
    field->setCursorPosition(result.caret);
}

void TFrmFormatoFechas::copyExpression() {
    QLineEdit* field = ui_->EdtFormato;
    // Copying keeps the caret where it was and drops the selection.
    const int caret = field->cursorPosition();
    QGuiApplication::clipboard()->setText(field->text());
    field->deselect();
    field->setCursorPosition(caret);
}

}  // namespace orv::config
