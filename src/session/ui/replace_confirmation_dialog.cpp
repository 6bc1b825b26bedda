/*
 * Keeps at most one replace-confirmation dialog, held in a function-local `QPointer`: `obtain`
 * creates it on demand, `current` reads it and `release` deletes it. The `QPointer` turns null
 * when the dialog is destroyed, so `obtain` builds a fresh one after `release`. `ask` sets the
 * question, moves the dialog and runs it modally, then turns the pressed button's result code into
 * a `ReplaceAnswer`.
 */
#include "session/ui/replace_confirmation_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv::session {

namespace {

QPointer<TFrmConfirmarReemplazo>& instance() {
    static QPointer<TFrmConfirmarReemplazo> dialog;
    return dialog;
}

// Codes start at 10 so none equals `QDialog::Rejected` (0) or `Accepted` (1); closing the window
// yields Rejected, which `ask` treats as Cancel.
enum Result { kYes = 10, kNo, kCancel, kYesToAll };

}  // namespace

TFrmConfirmarReemplazo& TFrmConfirmarReemplazo::obtain() {
    if (!instance()) instance() = new TFrmConfirmarReemplazo;
    return *instance();
}

TFrmConfirmarReemplazo* TFrmConfirmarReemplazo::current() {
    return instance().data();
}

void TFrmConfirmarReemplazo::release() {
    // Deleting a null pointer does nothing, so calling this without a dialog is harmless.
    delete instance().data();
}

// Has no parent widget, so its lifetime depends only on `release`; `move` in `ask` works in screen
// coordinates.
TFrmConfirmarReemplazo::TFrmConfirmarReemplazo() : QDialog(nullptr) {
    setObjectName(QStringLiteral("FrmConfirmarReemplazo"));
    setWindowTitle(QStringLiteral("Confirmaci\u00F3n de reemplazo"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lblConfirmation"));
    text_->setWordWrap(true);
    text_->setMinimumWidth(280);
    top->addWidget(text_, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& name, const QString& caption, int result) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // Each button ends `exec()` with its own result code.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        return button;
    };
    // "Si" is the default button, so Enter answers yes.
    addButton(QStringLiteral("btnReplace"), QStringLiteral("Si"), kYes)->setDefault(true);
    addButton(QStringLiteral("btnSkip"), QStringLiteral("No"), kNo);
    addButton(QStringLiteral("btnCancel"), QStringLiteral("Cancelar"), kCancel);
    addButton(QStringLiteral("btnReplaceAll"), QStringLiteral("Si a todo"), kYesToAll);
    layout->addLayout(buttons);
    adjustSize();
    // The size is fixed from the layout before any question is set; later text wraps within that
    // width.
    setFixedSize(size());
}

TFrmConfirmarReemplazo::~TFrmConfirmarReemplazo() = default;

QString TFrmConfirmarReemplazo::questionText() const {
    return text_->text();
}

ReplaceAnswer TFrmConfirmarReemplazo::ask(const std::string& found, const QPoint& topLeft) {
    text_->setText(QString::fromStdString(replaceConfirmationText(found)));
    move(topLeft);
    // `exec()` blocks until a button or closing the window ends the dialog.
    switch (exec()) {
        case kYes:
            return ReplaceAnswer::Yes;
        case kNo:
            return ReplaceAnswer::No;
        case kYesToAll:
            return ReplaceAnswer::YesToAll;
        // Catches the Cancel code and also Rejected from closing the window.
        default:
            return ReplaceAnswer::Cancel;
    }
}

}  // namespace orv::session
