#include "tabletools/ui/table_builder_commands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "browser/logic/object_kinds.h"
#include "browser/ui/object_tree.h"
#include "session/ui/frm_editor.h"
#include "shell/create_menu.h"
#include "shell/main_window.h"
#include "tabletools/ui/frm_estructura_bd.h"
#include "tabletools/ui/frm_reconstruir_create_table.h"
#include "tabletools/ui/frm_visual_tabla.h"
#include "tabletools/ui/table_tool_windows.h"

namespace orv::tabletools {

namespace {

// Set on a session window whose logons and logoffs the entries follow.
const char* const kFollowedProperty = "orvaneTableToolsFollowed";

// Shows the one window of a kind, making it first when there is none.
template <typename Window>
void showOnce(QPointer<Window>& window, shell::TFrmPrincipal& main) {
    if (!window) window = new Window(main);
    window->show();
    window->raise();
    window->activateWindow();
}

QAction* newAction(shell::TFrmPrincipal& main, const char* name, const QString& caption,
                   const QString& hint) {
    auto* action = new QAction(caption, &main);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

// The entries are enabled exactly while the active session is connected:
// checked when a session window becomes active, when its session logs on or
// off and before the menu opens. Without a session window they keep their
// state, as the other entries that need a connection do.
void followActiveConnection(shell::TFrmPrincipal& main, QMenu* menu, const QList<QAction*>& entries) {
    auto update = [&main, entries] {
        if (shell::SessionWindow* active = main.activeSession())
            for (QAction* entry : entries)
                entry->setEnabled(active->isConnected());
    };
    for (QAction* entry : entries)
        entry->setEnabled(false);
    QObject::connect(menu, &QMenu::aboutToShow, entries.first(), update);
    auto* area = main.findChild<QMdiArea*>(QStringLiteral("MdiArea"));
    if (!area) return;
    QPointer<QAction> guard(entries.first());
    QObject::connect(area, &QMdiArea::subWindowActivated, entries.first(), [&main, update, guard] {
        update();
        auto* editor = activeEditor(main);
        if (!editor || editor->property(kFollowedProperty).toBool()) return;
        editor->setProperty(kFollowedProperty, true);
        // Queued: the session may be going away with its window.
        auto listener = [guard, update] {
            if (guard) QMetaObject::invokeMethod(guard, update, Qt::QueuedConnection);
        };
        editor->session().addChangeListener(listener);
        editor->session().addAfterLogOnListener(listener);
    });
}

// After "&Información de la sesión" when it is there, else before the
// separator that opens the menu's last group.
void insertIntoOracleMenu(QMenu* oracle, const QList<QAction*>& entries) {
    const QList<QAction*> existing = oracle->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i < existing.size(); ++i)
        if (existing[i]->objectName() == QStringLiteral("dxBarButtonInformacion"))
            before = i + 1 < existing.size() ? existing[i + 1] : nullptr;
    if (!before)
        for (QAction* action : existing)
            if (action->objectName() == QStringLiteral("dxBarLargeButtonFormatoFechas")) {
                const qsizetype at = existing.indexOf(action);
                before = at > 0 && existing[at - 1]->isSeparator() ? existing[at - 1] : action;
            }
    oracle->insertActions(before, entries);
}

// The open windows of the main window, one of each at most.
class TableToolWindows : public QObject {
  public:
    explicit TableToolWindows(shell::TFrmPrincipal& main) : QObject(&main) {}
    QPointer<TFrmVisualTabla> builder;
    QPointer<TFrmEstructuraBD> structure;
    QPointer<TFrmReconstruirCreateTable> reconstruction;
};

}  // namespace

void installTableBuilderCommands(shell::TFrmPrincipal& main) {
    auto* windows = new TableToolWindows(main);
    auto openBuilder = [&main, windows] { showOnce(windows->builder, main); };

    QAction* table = newAction(main, "dxBarButtonTabla", QStringLiteral("Tabla"),
                               QStringLiteral("Construcci\u00F3n de tablas"));
    QObject::connect(table, &QAction::triggered, &main, openBuilder);
    shell::addCreateEntry(main, table);

    QAction* outline = newAction(main, "dxBarButtonEstructuraBD", QStringLiteral("&Estructura de la BD"),
                                 QStringLiteral("Estructura de la base de datos"));
    QObject::connect(outline, &QAction::triggered, &main,
                     [&main, windows] { showOnce(windows->structure, main); });
    QAction* ddl = newAction(main, "dxBarButtonReconstruirCreateTAble",
                             QStringLiteral("&Reconstruir sentencia CREATE TABLE"),
                             QStringLiteral("Obtener sentencia CREATE TABLE"));
    QObject::connect(ddl, &QAction::triggered, &main,
                     [&main, windows] { showOnce(windows->reconstruction, main); });
    if (auto* oracle = main.findChild<QMenu*>(QStringLiteral("MIOracle"))) {
        insertIntoOracleMenu(oracle, {outline, ddl});
        followActiveConnection(main, oracle, {outline, ddl});
    }

    if (auto* tree = main.findChild<browser::ObjectTree*>())
        tree->setNewObjectCommand(browser::ObjectKind::Tables, openBuilder);
}

}  // namespace orv::tabletools
