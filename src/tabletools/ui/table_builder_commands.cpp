/*
 * Adds the table tools to the main window: a "Tabla" action in the create entries, two actions in
 * the Oracle menu for the structure report and the CREATE TABLE reconstruction, and the object
 * tree's new-table command. A TableToolWindows object parented to the main window keeps one
 * QPointer per window. Each window is made on first use, raised while it exists and made again
 * after it is destroyed. The lambdas capture that holder and the main window, both of which
 * outlive the actions parented to the main window.
 */
#include "tabletools/ui/table_builder_commands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "browser/logic/object_kinds.h"
#include "browser/ui/object_tree.h"
#include "session/ui/frm_editor.h"
#include "shell/ui/connected_entries.h"
#include "shell/ui/create_menu.h"
#include "shell/ui/main_window.h"
#include "tabletools/ui/frm_estructura_bd.h"
#include "tabletools/ui/frm_reconstruir_create_table.h"
#include "tabletools/ui/frm_visual_tabla.h"
#include "tabletools/ui/table_tool_windows.h"

namespace orv::tabletools {

namespace {

// Set on a session window whose logons and logoffs the entries follow.

// Shows the one window of a kind, making it first when there is none.
template <typename Window>
void showOnce(QPointer<Window>& window, shell::TFrmPrincipal& main) {
    // A QPointer turns null when its window is destroyed, so a window gone since the last call is
    // built again here.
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

// After "&Información de la sesión" when it is there, else before the
// separator that opens the menu's last group.
void insertIntoOracleMenu(QMenu* oracle, const QList<QAction*>& entries) {
    const QList<QAction*> existing = oracle->actions();
    QAction* before = nullptr;
    // The last match wins. With actions [A, Info, Sep, B], before becomes Sep and the new entries
    // land between Info and Sep. If Info is the last action, before stays null and the search
    // below runs.
    for (qsizetype i = 0; i < existing.size(); ++i)
        if (existing[i]->objectName() == QStringLiteral("dxBarButtonInformacion"))
            before = i + 1 < existing.size() ? existing[i + 1] : nullptr;
    if (!before)
        for (QAction* action : existing)
            if (action->objectName() == QStringLiteral("dxBarLargeButtonFormatoFechas")) {
                const qsizetype at = existing.indexOf(action);
                // With [..., Sep, FormatoFechas], before becomes Sep, so the entries go ahead of
                // the separator; with no separator just before it, they go directly ahead of
                // FormatoFechas.
                before = at > 0 && existing[at - 1]->isSeparator() ? existing[at - 1] : action;
            }
    // If neither entry is found, before is null and insertActions appends the entries at the end.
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
    // The menu action and the tree command share openBuilder, so both reach the same single
    // builder.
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
    // Without the menu the two actions are not shown there, but they are still made and still
    // follow the connection.
    if (auto* oracle = main.findChild<QMenu*>(QStringLiteral("MIOracle")))
        insertIntoOracleMenu(oracle, {outline, ddl});
    // The "Tabla" entry is left out of this list, so its enabling is not tied to the connection
    // here.
    shell::enableWhileConnected(main, {outline, ddl});

    if (auto* tree = main.findChild<browser::ObjectTree*>())
        tree->setNewObjectCommand(browser::ObjectKind::Tables, openBuilder);
}

}  // namespace orv::tabletools
