/*
 * Shows a session's execution buffer in a modal dialog. The constructor builds the slot list, a
 * read-only SQL preview and the two buttons, then fill adds one row per buffer row and clears the
 * selection. Clicking or moving to a row calls showSlot, which maps the row's position back to a
 * slot through selectedSlot and shows that slot's text. The dialog holds only a reference to the
 * buffer, so the buffer must outlive it and must not change while it is open, because row
 * positions are read as slot positions.
 */
#include "session/ui/buffer_dialog.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::session {

// Joins the slot's lines with bare newlines; a slot with no lines gives an empty string.
QString slotText(const ExecutionSlot& slot) {
    QStringList lines;
    for (const std::string& line : slot.text)
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

TFrmBuffer::TFrmBuffer(const ExecutionBuffer& buffer, int capacity, QWidget* parent)
    : QDialog(parent), buffer_(buffer) {
    setObjectName(QStringLiteral("FrmBuffer"));
    setWindowTitle(QStringLiteral("Buffer circular de ejecuciones"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* indexRow = new QHBoxLayout;
    indexRow->addWidget(new QLabel(QStringLiteral("\u00CDndice actual"), this));
    index_ = new QLineEdit(this);
    index_->setObjectName(QStringLiteral("EdtIndice"));
    index_->setReadOnly(true);
    indexRow->addWidget(index_, 1);
    left->addLayout(indexRow);
    slots_ = new QTreeWidget(this);
    slots_->setObjectName(QStringLiteral("LstVwSlots"));
    slots_->setColumnCount(3);
    slots_->setHeaderLabels({QStringLiteral("\u00CDndice"), QStringLiteral("Hora"), QStringLiteral("Error")});
    slots_->setRootIsDecorated(false);
    slots_->setSelectionMode(QAbstractItemView::SingleSelection);
    slots_->setMinimumWidth(220);
    left->addWidget(slots_, 1);
    body->addLayout(left);

    preview_ = new QsciScintilla(this);
    preview_->setObjectName(QStringLiteral("SynEditBuffer"));
    auto* lexer = new QsciLexerSQL(preview_);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    preview_->setLexer(lexer);
    preview_->setUtf8(true);
    preview_->setReadOnly(true);
    preview_->setMinimumWidth(380);
    body->addWidget(preview_, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* recover = new QPushButton(QStringLiteral("Recuperar"), this);
    recover->setObjectName(QStringLiteral("cxButtonOK"));
    recover->setToolTip(QStringLiteral("Recuperar la sentencia seleccionada"));
    recover->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cxButtonCancel"));
    buttons->addWidget(recover);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(recover, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals lead to showSlot, so the preview follows mouse clicks and keyboard moves alike.
    connect(slots_, &QTreeWidget::itemClicked, this, &TFrmBuffer::showSlot);
    connect(slots_, &QTreeWidget::currentItemChanged, this, &TFrmBuffer::showSlot);

    // Resizing before the move makes the centring use the final size.
    resize(720, 420);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Filled last, once every widget it touches exists.
    fill(capacity);
}

void TFrmBuffer::fill(int capacity) {
    preview_->clear();
    slots_->clear();
    for (const ExecutionBufferRow& row : executionBufferRows(buffer_)) {
        auto* item = new QTreeWidgetItem(slots_);
        item->setText(0, QString::fromStdString(row.index));
        item->setText(1, QString::fromStdString(row.time));
        item->setText(2, QString::fromStdString(row.error));
    }
    // Starting with no row selected leaves the preview empty until a row is chosen; the
    // currentItemChanged this emits runs showSlot, which clears the preview.
    slots_->setCurrentItem(nullptr);
    slots_->clearSelection();
    index_->setText(QString::fromStdString(executionBufferIndexText(buffer_, capacity)));
}

const ExecutionSlot* TFrmBuffer::selectedSlot() const {
    const QList<QTreeWidgetItem*> selected = slots_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    // The row's position in the list is taken as the slot's position, which holds only while the
    // rows were added in the order executionBufferRows gives them.
    return buffer_.slotAt(slots_->indexOfTopLevelItem(selected.first()));
}

void TFrmBuffer::showSlot() {
    const ExecutionSlot* slot = selectedSlot();
    preview_->setText(slot ? slotText(*slot) : QString());
}

}  // namespace orv::session
