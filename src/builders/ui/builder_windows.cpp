#include "builders/ui/builder_windows.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "browser/ui/object_tree.h"
#include "shell/create_menu.h"
#include "shell/error_report.h"
#include "shell/main_window.h"

namespace orv::builders {

BuilderWindows::BuilderWindows(shell::TFrmPrincipal& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("BuilderWindows"));
}

BuilderWindows& BuilderWindows::of(shell::TFrmPrincipal& main) {
    auto* found =
        main.findChild<BuilderWindows*>(QStringLiteral("BuilderWindows"), Qt::FindDirectChildrenOnly);
    return found ? *found : *new BuilderWindows(main);
}

void BuilderWindows::bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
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
    if (auto* tree = main.findChild<browser::ObjectTree*>()) tree->setNewObjectCommand(kind, std::move(open));
}

void addCreateDropDown(shell::TFrmPrincipal& main) {
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("BarOracle"));
    if (!bar || bar->findChild<QToolButton*>(QStringLiteral("TlBtnCrear"))) return;
    QAction* menuAction = main.createMenu()->menuAction();
    const QList<QAction*> existing = bar->actions();
    bar->insertAction(existing.isEmpty() ? nullptr : existing.first(), menuAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(menuAction))) {
        button->setObjectName(QStringLiteral("TlBtnCrear"));
        button->setPopupMode(QToolButton::InstantPopup);
    }
}

}  // namespace orv::builders
