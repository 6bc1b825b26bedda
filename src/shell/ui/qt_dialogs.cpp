/*
 * Implements the dialog service with modal Qt windows, each parented to whichever window is active
 * at the call. Message boxes carry Spanish captions on custom buttons and map the clicked button
 * back to the service's answers, while the file, colour, password and logon calls return an empty
 * or absent value when the user cancels, so callers can tell a cancel from a choice.
 */
#include "shell/ui/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "shell/ui/logon_dialog.h"

namespace orv::shell {

namespace {
// Returns nullptr when no application window is active, and each dialog then opens as a top-level
// window.
QWidget* parentWindow() {
    return QApplication::activeWindow();
}
}  // namespace

void QtDialogs::information(const QString& title, const QString& text) {
    QMessageBox::information(parentWindow(), title, text);
}

void QtDialogs::warning(const QString& title, const QString& text) {
    QMessageBox::warning(parentWindow(), title, text);
}

void QtDialogs::error(const QString& title, const QString& text) {
    QMessageBox::critical(parentWindow(), title, text);
}

Answer QtDialogs::question(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton* yes = box.addButton(QStringLiteral("S\u00ED"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    // Any way of closing other than Sí or No, including Escape and the window's close button, ends
    // up here as Cancel.
    return Answer::Cancel;
}

bool QtDialogs::confirm(const QString& title, const QString& text, ConfirmIcon icon) {
    // Error maps to a critical box and Warning to a warning box; every other icon value gets the
    // question icon.
    QMessageBox::Icon boxIcon = icon == ConfirmIcon::Error     ? QMessageBox::Critical
                                : icon == ConfirmIcon::Warning ? QMessageBox::Warning
                                                               : QMessageBox::Question;
    QMessageBox box(boxIcon, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    // Only the Aceptar button confirms; Escape or closing the box yields false.
    return box.clickedButton() == ok;
}

QString QtDialogs::openFileName(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, filter);
}

std::optional<QColor> QtDialogs::colour(const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parentWindow());
    // QColorDialog reports a cancel as an invalid colour, which becomes nullopt here.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

QString QtDialogs::saveFileName(const QString& title, const QString& folder, const QString& filter,
                                const QString& defaultSuffix) {
    QFileDialog dialog(parentWindow(), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Appended when the user types a name without an extension, e.g. suffix "sql" turns "q1" into
    // "q1.sql".
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::newPassword(const QString& title, const QString& text) {
    // Loops until both entries match: an empty first entry or a mismatch shows a warning and
    // starts again from the first prompt, and cancelling either prompt returns nullopt.
    for (;;) {
        bool ok = false;
        const QString first =
            QInputDialog::getText(parentWindow(), title, text, QLineEdit::Password, {}, &ok);
        if (!ok) return std::nullopt;
        if (first.isEmpty()) {
            warning(title, QStringLiteral("La contraseña no puede quedar vacía."));
            continue;
        }
        const QString second =
            QInputDialog::getText(parentWindow(), title, QStringLiteral("Repita la nueva contraseña:"),
                                  QLineEdit::Password, {}, &ok);
        if (!ok) return std::nullopt;
        if (first == second) return first;
        warning(title, QStringLiteral("Las contraseñas no coinciden."));
    }
}

std::optional<LogonAnswer> QtDialogs::logon(const LogonRequest& request) {
    TOracleLogon dialog(request.preset, request.history, parentWindow());
    // The logon window is filled from the request's preset and history; anything but acceptance
    // returns nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return LogonAnswer{dialog.values(), dialog.savePassword()};
}

}  // namespace orv::shell
