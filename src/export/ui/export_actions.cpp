/*
 * Adds the export, print and report menu items to the main window and keeps their enabled states
 * in step with the active session window. installExportActions builds "&Exportar" from kItems and
 * inserts it into "&Archivo". Each item triggers the like-named action of the active window's
 * SessionExports. It then calls addPrintItems and addReportsMenu, which place their entries
 * relative to menus already there. The follow lambda runs at once, on each MDI subwindow
 * activation and before the submenu opens. Commands look up the active editor when triggered
 * instead of holding a window.
 */
#include "export/ui/export_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>

#include "export/ui/frm_explorador.h"
#include "export/ui/frm_informe.h"
#include "export/ui/frm_preview.h"
#include "export/ui/session_exports.h"
#include "export/ui/session_printing.h"
#include "session/ui/frm_editor.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"

namespace orv::exporting {

namespace {

// One export entry. name is the menu action's object name, and sessionAction is the object name of
// the session window's action that it triggers. needsResult ties the entry to an open result.
// kItems is read by position alongside the created actions in updateItems and
// installExportActions. Its order therefore fixes which entry gets Ctrl+H (the first) and where
// the separator falls (before the first entry needing a result).
struct ExportItem {
    const char* name;
    const char* caption;
    const char* sessionAction;
    bool needsResult;
};

// Ctrl+T is "Tiempo sentencias" in this window, so the TXT export has no
// shortcut of its own here (one key cannot start two commands).
const ExportItem kItems[] = {
    {"TlBtnExportarHTML", "&HTML", "ActArchivoExportarHTML", false},
    {"dxBarLargeButtonExportarTXT", "&TXT", "ActArchivoExportarTXT", false},
    {"dxBarLargeButtonExportarXML", "XML", "ActArchivoExportarXML", true},
    {"dxBarLargeButtonExportarExcel", "Excel", "ActArchivoExportarExcel", true},
};

// Null when no window is active or the active one is not an editor.
session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main) {
    return dynamic_cast<session::TFrmEditor*>(main.activeSession());
}

// The item states for the active window (none: everything off).
void updateItems(QMenu* menu, const std::vector<QAction*>& items, session::TFrmEditor* window) {
    // Without a session window the whole submenu is disabled, not just its entries.
    menu->menuAction()->setEnabled(window != nullptr);
    const bool resultOpen = window && SessionExports::of(*window).resultOpen();
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setEnabled(window && (!kItems[i].needsResult || resultOpen));
}

// The credentials of a session window, for a connection of one's own.
oracle::LogonParams activeLogon(session::TFrmEditor& window) {
    // The credentials, password included, are copied so a report window can open a connection of
    // its own, apart from the session's.
    oracle::LogonParams logon;
    logon.username = window.session().logonUsername();
    logon.password = window.session().logonPassword();
    logon.database = window.session().logonDatabase();
    logon.connectAs = window.session().connectAs();
    return logon;
}

// A command on the active session window; errors go to the standard report.
void onActiveWindow(shell::TFrmPrincipal& main, const std::function<void(session::TFrmEditor&)>& command) {
    // Does nothing without an active editor. An exception from the command goes to
    // runReportingErrors instead of leaving the slot.
    if (session::TFrmEditor* window = activeEditor(main))
        shell::runReportingErrors([&] { command(*window); });
}

// "&Previsualizar" (Ctrl+W), "Configurar &impresora" and "Imprimir" in
// "&Archivo" after "&Exportar", the first and the last also on the bar
// "Archivo". Ctrl+I stays with "&Información de la sesión".
std::vector<QAction*> addPrintItems(shell::TFrmPrincipal& main) {
    auto* preview = new QAction(QStringLiteral("&Previsualizar"), &main);
    preview->setObjectName(QStringLiteral("TlBtnPrevisualizar"));
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    preview->setToolTip(QStringLiteral("Previsualizar"));
    // Capturing main by reference is sound because each action is parented to main and dies with
    // it.
    QObject::connect(preview, &QAction::triggered, &main, [&main] {
        onActiveWindow(main, [&main](session::TFrmEditor& w) { previewSession(w, main.windowTitle()); });
    });
    auto* setup = new QAction(QStringLiteral("Configurar &impresora"), &main);
    setup->setObjectName(QStringLiteral("MIConfigurarImpresora"));
    // Page setup needs no session window, so follow never disables this item.
    QObject::connect(setup, &QAction::triggered, &main, [] { TFrmPreview::instance().pageSetup(); });
    auto* print = new QAction(QStringLiteral("Imprimir"), &main);
    print->setObjectName(QStringLiteral("dxBarLargeButtonImprimir"));
    print->setToolTip(QStringLiteral("Imprimir"));
    QObject::connect(print, &QAction::triggered, &main, [&main] {
        onActiveWindow(main, [&main](session::TFrmEditor& w) { printSession(w, main.windowTitle()); });
    });
    // Looks for the entry just after the "&Exportar" submenu, so installExportActions must insert
    // that submenu first. If it is missing or last, before stays null and the items are appended
    // at the end of "&Archivo".
    if (auto* file = main.menuBar()->findChild<QMenu*>(QStringLiteral("MIArchivo"))) {
        QAction* before = nullptr;
        const QList<QAction*> entries = file->actions();
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i]->menu() && entries[i]->menu()->objectName() == QLatin1String("MIExportar") &&
                i + 1 < entries.size())
                before = entries[i + 1];
        file->insertSeparator(before);
        file->insertActions(before, {preview, setup, print});
    }
    // The toolbar is optional; without a "BarArchivo" the items appear in the menu only.
    if (auto* bar = main.findChild<QToolBar*>(QStringLiteral("BarArchivo"))) {
        bar->addSeparator();
        bar->addAction(preview);
        bar->addAction(print);
    }
    return {preview, setup, print};
}

// The menu "&Informes" before "&Oracle": "Generar informe" with "Nuevo" (a
// report window on the active session's credentials) and "A partir de
// resultados" (the active window's grid report, enabled while its result is
// open). Returns the last.
QAction* addReportsMenu(shell::TFrmPrincipal& main) {
    auto* reports = new QMenu(QStringLiteral("&Informes"), &main);
    reports->setObjectName(QStringLiteral("MIInformes"));
    QMenu* generate = reports->addMenu(QStringLiteral("Generar informe"));
    generate->setObjectName(QStringLiteral("MIGenerarInforme"));
    QAction* newReport = generate->addAction(QStringLiteral("Nuevo"));
    newReport->setObjectName(QStringLiteral("MINuevoInforme"));
    newReport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Ctrl+G opens an independent report window, parented to main, on a copy of the active
    // session's credentials.
    QObject::connect(newReport, &QAction::triggered, &main, [&main] {
        onActiveWindow(main,
                       [&main](session::TFrmEditor& w) { (new TFrmInforme(activeLogon(w), &main))->show(); });
    });
    QAction* fromResults = generate->addAction(QStringLiteral("A partir de resultados"));
    fromResults->setObjectName(QStringLiteral("MIAPartirDeResultados"));
    QObject::connect(fromResults, &QAction::triggered, &main, [&main] {
        onActiveWindow(main, [](session::TFrmEditor& w) { SessionExports::of(w).previewGridReport(); });
    });
    QAction* explorer = reports->addAction(QStringLiteral("Explorador"));
    explorer->setObjectName(QStringLiteral("MIExplorador"));
    explorer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QObject::connect(explorer, &QAction::triggered, &main, [&main] {
        // The explorer opens even without a session window; logon then stays empty. The first
        // command-line argument, or an empty string when there is none, is passed as the report
        // file to start with.
        std::optional<oracle::LogonParams> logon;
        if (session::TFrmEditor* window = activeEditor(main)) logon = activeLogon(*window);
        (new TFrmExplorador(logon, QCoreApplication::arguments().value(1), &main))->show();
    });
    QAction* before = nullptr;
    // Inserts before the last "&Oracle" entry found. When there is none, the menu goes to the end
    // of the menu bar.
    for (QAction* entry : main.menuBar()->actions())
        if (entry->menu() && entry->menu()->objectName() == QLatin1String("MIOracle")) before = entry;
    main.menuBar()->insertMenu(before, reports);
    return fromResults;
}

}  // namespace

QMenu* installExportActions(shell::TFrmPrincipal& main) {
    auto* menu = new QMenu(QStringLiteral("&Exportar"), &main);
    menu->setObjectName(QStringLiteral("MIExportar"));
    std::vector<QAction*> items;
    for (const ExportItem& entry : kItems) {
        // A separator is added once, where an entry needing a result follows one that does not.
        // With the current kItems, that is between TXT and XML.
        if (entry.needsResult && !items.empty() && !kItems[items.size() - 1].needsResult) menu->addSeparator();
        auto* item = menu->addAction(QString::fromUtf8(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.name));
        const QString target = QString::fromLatin1(entry.sessionAction);
        // target is captured by value, since entry is a loop variable.
        QObject::connect(item, &QAction::triggered, &main, [&main, target] {
            if (session::TFrmEditor* window = activeEditor(main))
                SessionExports::of(*window).action(target)->trigger();
        });
        items.push_back(item);
    }
    // items[0] is the HTML entry, as kItems lists it first.
    items[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // "&Exportar" sits after "G&uardar como" in "&Archivo".
    if (auto* file = main.menuBar()->findChild<QMenu*>(QStringLiteral("MIArchivo"))) {
        // Finds the entry after "G&uardar como"; without one, the separator and submenu are
        // appended at the end of "&Archivo".
        QAction* before = nullptr;
        const QList<QAction*> entries = file->actions();
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i]->objectName() == QStringLiteral("dxBarLargeButtonGuardarcomo") &&
                i + 1 < entries.size())
                before = entries[i + 1];
        file->insertSeparator(before);
        file->insertMenu(before, menu);
    }

    // Must run after "&Exportar" is in place, since addPrintItems positions itself after that
    // submenu.
    const std::vector<QAction*> printItems = addPrintItems(main);
    QAction* fromResults = addReportsMenu(main);
    // The vectors are captured by copy, so the lambda outlives this function's locals.
    auto follow = [&main, menu, items, printItems, fromResults] {
        session::TFrmEditor* window = activeEditor(main);
        updateItems(menu, items, window);
        fromResults->setEnabled(window && SessionExports::of(*window).resultOpen());
        // The "Nuevo" action is found by object name, as addReportsMenu returns only "A partir de
        // resultados".
        if (auto* newReport = main.findChild<QAction*>(QStringLiteral("MINuevoInforme")))
            newReport->setEnabled(window != nullptr);
        for (QAction* item : printItems)
            if (item->objectName() != QLatin1String("MIConfigurarImpresora"))
                item->setEnabled(window != nullptr);
        // Without a window the states are already set to off, and there is nothing to connect.
        if (!window) return;
        SessionExports& exports = SessionExports::of(*window);
        // The property marks a SessionExports already connected, so activating the same window
        // again adds no duplicate connection. The slot re-reads the active window instead of using
        // the sender, because the signal can come from a window that is no longer active. Using
        // menu as the context removes the connection when the menu is destroyed.
        if (exports.property("followedByMain").toBool()) return;
        exports.setProperty("followedByMain", true);
        QObject::connect(&exports, &SessionExports::resultStateChanged, menu,
                         [&main, menu, items, fromResults] {
                             session::TFrmEditor* active = activeEditor(main);
                             updateItems(menu, items, active);
                             fromResults->setEnabled(active && SessionExports::of(*active).resultOpen());
                         });
    };
    // Without an MDI area, the states refresh only when the submenu opens and in the first call
    // below.
    if (auto* area = main.findChild<QMdiArea*>())
        QObject::connect(area, &QMdiArea::subWindowActivated, menu, follow);
    QObject::connect(menu, &QMenu::aboutToShow, menu, follow);
    // Sets the initial states before any window activation happens.
    follow();
    return menu;
}

}  // namespace orv::exporting
