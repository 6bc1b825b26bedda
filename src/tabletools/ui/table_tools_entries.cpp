/*
 * Installs the table tools' entry points on the main window: two actions in the "&Oracle" menu and
 * five object-tree commands. installMenuEntries builds the permissions and comments actions,
 * places them around the date-format entry and ties their enabled state to the connection. Each of
 * the two keeps a single window through a QPointer held in a shared_ptr that its slot captures.
 * installTreeCommands binds each tree command to a window built from the active TFrmEditor and the
 * tree's selected text, both read when the command fires. Every window opened here goes through
 * showTool.
 */
#include "tabletools/ui/table_tools_entries.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "browser/ui/object_tree.h"
#include "session/ui/frm_editor.h"
#include "shell/logic/error_report.h"
#include "shell/ui/connected_entries.h"
#include "shell/ui/form_geometry.h"
#include "shell/ui/main_window.h"
#include "tabletools/ui/comments_window.h"
#include "tabletools/ui/data_windows.h"
#include "tabletools/ui/permissions_window.h"
#include "tabletools/ui/table_object_windows.h"

namespace orv::tabletools {

namespace {

session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main) {
    return dynamic_cast<session::TFrmEditor*>(main.activeSession());
}

// The window is centred on the desktop, then shown, raised and activated. A window that openOnce
// shows again therefore comes to the front instead of staying behind others.
void showTool(QWidget* window) {
    shell::centreOnDesktop(*window);
    window->show();
    window->raise();
    window->activateWindow();
}

QAction* newEntry(shell::TFrmPrincipal& main, const char* name, const QString& caption, QKeySequence shortcut,
                  const QString& hint) {
    // The main window is the action's parent and owns it. The object name is what entries are
    // found by, as placeInOracleMenu does for the date-format entry. The hint serves as both
    // status tip and tool tip.
    auto* action = new QAction(caption, &main);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

// Puts the two entries into "&Oracle": "&Gestión de permisos" before the
// separator of "&Formato de fechas", "Comentarios" after it.
void placeInOracleMenu(shell::TFrmPrincipal& main, QAction* permissions, QAction* comments) {
    QMenu* menu = main.findChild<QMenu*>(QStringLiteral("MIOracle"));
    if (!menu) return;
    const QList<QAction*> entries = menu->actions();
    // If several entries carry the date-format name, the last one wins. A value of -1 means there
    // is none, and both new entries then go to the end of the menu.
    qsizetype dates = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i]->objectName() == QStringLiteral("dxBarLargeButtonFormatoFechas")) dates = i;
    if (dates < 0) {
        menu->addAction(permissions);
        menu->addAction(comments);
        return;
    }
    // Permissions goes before the separator just above the date entry when there is one, otherwise
    // straight before the date entry. With [A, sep, Fechas, B], dates is 2, so permissions lands
    // before sep and comments before B.
    QAction* separator = dates > 0 && entries[dates - 1]->isSeparator() ? entries[dates - 1] : entries[dates];
    menu->insertAction(separator, permissions);
    // entries is the list taken before the first insertion, so entries[dates + 1] still names the
    // action after the date entry. When the date entry is last, inserting before nullptr appends
    // comments at the end.
    menu->insertAction(dates + 1 < entries.size() ? entries[dates + 1] : nullptr, comments);
}

// A window the main window keeps once: made on first use, shown again after.
template <typename Window>
void openOnce(QPointer<Window>& window, const std::function<Window*()>& make) {
    // A QPointer becomes null once its window has been deleted, so a fresh window is made on the
    // next trigger. Until then the same window is shown again.
    if (!window) window = make();
    showTool(window);
}

void installMenuEntries(shell::TFrmPrincipal& main) {
    QAction* permissions =
        newEntry(main, "dxBarButtonGestionPermisos", QStringLiteral("&Gesti\u00F3n de permisos"),
                 QKeySequence(Qt::ALT | Qt::Key_G), QStringLiteral("Concede y revoca roles y privilegios"));
    QAction* comments = newEntry(main, "dxBarButtonComentarios", QStringLiteral("Comentarios"),
                                 QKeySequence(Qt::ALT | Qt::Key_M),
                                 QStringLiteral("Comentarios de las tablas y sus columnas"));
    placeInOracleMenu(main, permissions, comments);
    shell::enableWhileConnected(main, {permissions, comments});

    // Windows receive this callable rather than a session window, so they can ask for whichever
    // session window is active each time they call it.
    auto active = [&main]() -> shell::SessionWindow* { return main.activeSession(); };
    // The QPointer lives in a shared_ptr captured by the slot. It outlives this function and is
    // the same pointer on every trigger.
    auto permissionsWindow = std::make_shared<QPointer<TFrmPermisos>>();
    QObject::connect(permissions, &QAction::triggered, &main, [&main, active, permissionsWindow] {
        openOnce<TFrmPermisos>(*permissionsWindow, [&] { return new TFrmPermisos(active, &main); });
    });
    auto commentsWindow = std::make_shared<QPointer<TFrmComentarios>>();
    QObject::connect(comments, &QAction::triggered, &main, [&main, active, commentsWindow] {
        openOnce<TFrmComentarios>(*commentsWindow, [&] { return new TFrmComentarios(active, &main); });
        (*commentsWindow)->refill();
    });
}

// Opens a data window on the table selected in the tree.
template <typename Window>
void openDataWindow(shell::TFrmPrincipal& main, const browser::ObjectTree& tree) {
    session::TFrmEditor* editor = activeEditor(main);
    // Without an active TFrmEditor no window is created.
    if (!editor) return;
    auto* window = new Window(&main);
    // A failure in open is reported and the window is still shown.
    shell::runReportingErrors([&] { window->open(editor->session(), tree.selectedText()); });
    showTool(window);
}

void installTreeCommands(shell::TFrmPrincipal& main, browser::ObjectTree& tree) {
    using browser::TreeMenuEntry;
    tree.setCommand(TreeMenuEntry::Propiedades, [&main, &tree] {
        session::TFrmEditor* editor = activeEditor(main);
        std::optional<browser::NodeKind> node = tree.SelectedObjectKind();
        // Both a TFrmEditor and a node kind for the selection are required, or nothing opens.
        if (!editor || !node) return;
        auto* window = new TFrmPropiedades(&main);
        shell::runReportingErrors([&] { window->FormCreate(editor->session(), *node, tree.selectedText()); });
        showTool(window);
    });
    tree.setCommand(TreeMenuEntry::CambiarNombre, [&main, &tree] {
        if (session::TFrmEditor* editor = activeEditor(main))
            showTool(new TFrmRenameTable(
                *editor, tree.selectedText(), [&main] { main.refreshObjectTree(); }, &main));
    });
    tree.setCommand(TreeMenuEntry::ConsultarDatos,
                    [&main, &tree] { openDataWindow<TFrmConsultaDatos>(main, tree); });
    tree.setCommand(TreeMenuEntry::ModificarDatos,
                    [&main, &tree] { openDataWindow<TFrmModificarDatos>(main, tree); });
    tree.setCommand(TreeMenuEntry::Insertarfilas, [&main, &tree] {
        if (session::TFrmEditor* editor = activeEditor(main))
            showTool(new TFrmInsertarFilas(*editor, tree.selectedText(), &main));
    });
}

}  // namespace

// The menu entries are always installed. Without an ObjectTree child, the tree commands are
// skipped without any message.
void installTableDataTools(shell::TFrmPrincipal& main) {
    installMenuEntries(main);
    if (auto* tree = main.findChild<browser::ObjectTree*>()) installTreeCommands(main, *tree);
}

}  // namespace orv::tabletools
