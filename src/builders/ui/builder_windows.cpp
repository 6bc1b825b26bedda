/*
 * Holds the per-main-window registry of builder windows and the helpers that builders use. The
 * helpers turn a dialog into a tool window, tell the user things, reach the active session, and
 * hook entries into "Crear", the object tree and the Oracle toolbar. The registry is a child
 * QObject of the main window, found again by its object name, so it lives as long as that window.
 */
#include "builders/ui/builder_windows.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "browser/ui/object_tree.h"
#include "builders/ui/builder_window.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/create_menu.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"

namespace orv::builders {

BuilderWindows::BuilderWindows(shell::TFrmPrincipal& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("BuilderWindows"));
}

BuilderWindows& BuilderWindows::of(shell::TFrmPrincipal& main) {
    auto* found =
        main.findChild<BuilderWindows*>(QStringLiteral("BuilderWindows"), Qt::FindDirectChildrenOnly);
    // The lookup covers only direct children, by name. The constructor sets that name and parents
    // the new registry to main, so later calls find it.
    return found ? *found : *new BuilderWindows(main);
}

void BuilderWindows::bringToFront(QWidget* window) {
    window->show();
    window->raise();
    // Together, show, raise and activate bring back a hidden or covered window and give it focus.
    window->activateWindow();
}

void tellUser(const QString& text) {
    shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle), text);
}

void makeBuilderDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    // deleteLater on finished frees the dialog however it closes. The registry's QPointer then
    // reads null, so the next show makes a new window.
    QObject::connect(&dialog, &QDialog::finished, &dialog, &QObject::deleteLater);
}

void setUpPlainBuilder(QDialog& dialog, const QString& helpKeyword, QPushButton* ok, QPushButton* cancel,
                       std::function<void()> accept) {
    makeBuilderDialog(dialog);
    dialog.setWhatsThis(helpKeyword);
    shell::TFrmAyuda::installHelpKey(dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog,
                     [accept = std::move(accept)] { shell::runReportingErrors(accept); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The size is fixed from the size hint once the form is built.
    dialog.setFixedSize(dialog.sizeHint());
}

shell::SessionWindow* activeSessionOrTell(shell::TFrmPrincipal& main) {
    shell::SessionWindow* window = main.activeSession();
    // When this returns nullptr the user has already been told, so the caller only has to stop.
    if (!window) tellUser(QString::fromUtf8(kNoActiveSession));
    return window;
}

QAction* addBuilderEntry(shell::TFrmPrincipal& main, const QString& name, const QString& caption,
                         std::function<void()> open) {
    auto* entry = new QAction(caption, &main);
    entry->setObjectName(name);
    QObject::connect(entry, &QAction::triggered, &main,
                     [open = std::move(open)] { shell::runReportingErrors(open); });
    shell::addCreateEntry(main, entry);
    return entry;
}

void setNewObjectCommand(shell::TFrmPrincipal& main, browser::ObjectKind kind, std::function<void()> open) {
    // Without an object tree nothing is set and open is dropped.
    if (auto* tree = main.findChild<browser::ObjectTree*>()) tree->setNewObjectCommand(kind, std::move(open));
}

void addCreateDropDown(shell::TFrmPrincipal& main) {
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("BarOracle"));
    // The named button marks that the drop-down is already there, so a second call adds nothing. A
    // missing toolbar also means nothing is done.
    if (!bar || bar->findChild<QToolButton*>(QStringLiteral("TlBtnCrear"))) return;
    QAction* menuAction = main.createMenu()->menuAction();
    const QList<QAction*> existing = bar->actions();
    // The menu is inserted before the first action so it leads the bar. On an empty bar, nullptr
    // appends it.
    bar->insertAction(existing.isEmpty() ? nullptr : existing.first(), menuAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(menuAction))) {
        button->setObjectName(QStringLiteral("TlBtnCrear"));
        // InstantPopup opens the menu on any press of the button, not only on its arrow.
        button->setPopupMode(QToolButton::InstantPopup);
    }
}

}  // namespace orv::builders
