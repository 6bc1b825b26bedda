#include "browser/ui/data_dictionary_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <vector>

#include "browser/logic/catalog_queries.h"
#include "browser/logic/query_files.h"
#include "browser/ui/object_windows.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/connected_entries.h"
#include "shell/ui/main_window.h"

namespace orv::browser {

namespace {

const QString kTimingItem = QStringLiteral("dxBarLargeButtonTiempo");
// Set on a session window whose session the session-information command follows.

// "Tiempo sentencias" released for the life of the object and put back to
// its former state afterwards, whatever happens in between.
class TimingReleased {
  public:
    explicit TimingReleased(shell::TFrmPrincipal& main) : toggle_(main.item(kTimingItem)) {
        if (!toggle_) return;
        wasDown_ = toggle_->isChecked();
        toggle_->setChecked(false);
    }
    ~TimingReleased() {
        if (toggle_) toggle_->setChecked(wasDown_);
    }
    TimingReleased(const TimingReleased&) = delete;
    TimingReleased& operator=(const TimingReleased&) = delete;

  private:
    QAction* toggle_;
    bool wasDown_ = false;
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The menu bar's menu of that object name; nullptr when there is none.
QMenu* menuNamed(shell::TFrmPrincipal& main, const char* name) {
    return main.findChild<QMenu*>(QString::fromLatin1(name));
}

void addSessionInformationCommand(shell::TFrmPrincipal& main) {
    auto* information = new QAction(QStringLiteral("&Informaci\u00F3n de la sesi\u00F3n"), &main);
    information->setObjectName(QStringLiteral("dxBarButtonInformacion"));
    information->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    information->setStatusTip(QStringLiteral("Muestra informaci\u00F3n del usuario y de la sesi\u00F3n"));
    information->setToolTip(information->statusTip());
    information->setEnabled(false);
    QObject::connect(information, &QAction::triggered, &main, [&main] { openSessionInformation(main); });

    // Enabled exactly while the active session is connected; when the last
    // session window closes it keeps its state and then opens an empty window.
    shell::enableWhileConnected(main, {information});

    QMenu* oracleMenu = menuNamed(main, "MIOracle");
    if (!oracleMenu) return;
    QAction* before = nullptr;
    const QList<QAction*> entries = oracleMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i]->menu() &&
            entries[i]->menu()->objectName() == QStringLiteral("MIControlTransacciones"))
            before = i + 1 < entries.size() ? entries[i + 1] : nullptr;
    oracleMenu->insertAction(before, information);
}

}  // namespace

void LoadCatalogQuery(shell::SessionWindow& window, const std::string& view) {
    QStringList lines;
    for (const std::string& line : loadQueryFile(view))
        lines << q(line);
    window.editor()->setText(lines.join(QLatin1Char('\n')));
}

void RunCatalogQuery(shell::TFrmPrincipal& main, const std::string& view) {
    TimingReleased released(main);
    shell::SessionWindow* window = main.newSession();
    if (!window) return;
    LoadCatalogQuery(*window, view);
    // The query is the program's, not the user's work: closing the window
    // asks nothing about saving it.
    window->editor()->setModified(false);
    window->RefreshTitle();
    if (!window->isConnected()) window->connectSession();
    if (window->isConnected()) window->runStatement();
}

// The query replaces the editor's text, runs, and is cleared again as one
// undoable step: a single Ctrl+Z brings the user's text back.
void runCurrentUserQuery(shell::TFrmPrincipal& main) {
    shell::SessionWindow* window = main.activeSession();
    if (!window) return;
    TimingReleased released(main);
    session::SessionEditor* editor = window->editor();
    QStringList lines;
    for (const std::string& line : loadQueryFile("USER_DUAL"))
        lines << q(line);
    // A read-only editor (a read-only file) lends itself to the query as well
    // and is read-only again afterwards.
    struct UndoStep {
        session::SessionEditor* editor;
        bool readOnly;
        bool keepUnmodified;
        ~UndoStep() {
            editor->selectAll();
            editor->removeSelectedText();
            editor->endUndoAction();
            if (keepUnmodified) editor->setModified(false);
            editor->setReadOnly(readOnly);
        }
    } step{editor, editor->isReadOnly(), editor->text().isEmpty() && !editor->isModified()};
    editor->setReadOnly(false);
    editor->beginUndoAction();
    editor->selectAll();
    editor->replaceSelectedText(lines.join(QLatin1Char('\n')));
    if (window->isConnected()) window->runStatement();
}

void runCatalogAction(shell::TFrmPrincipal& main, const CatalogQueryAction& action) {
    switch (action.mode) {
        case CatalogQueryMode::ActiveWindow:
            shell::runReportingErrors([&] { runCurrentUserQuery(main); });
            break;
        case CatalogQueryMode::NewWindow:
            shell::runReportingErrors([&] { RunCatalogQuery(main, action.view); });
            break;
        case CatalogQueryMode::Guarded:
            try {
                RunCatalogQuery(main, action.view);
            } catch (...) {
                shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle),
                                             QString::fromUtf8(kCatalogPermissionMessage));
            }
            break;
    }
}

QMenu* installDataDictionaryMenu(shell::TFrmPrincipal& main) {
    auto* menu = new QMenu(QStringLiteral("&Diccionario de Datos"), &main);
    menu->setObjectName(QStringLiteral("MIDiccionarioDatos"));

    std::map<std::string, QAction*> actions;
    for (const CatalogQueryAction& definition : catalogQueryActions()) {
        auto* action = new QAction(q(definition.caption), &main);
        action->setObjectName(q(definition.name));
        action->setStatusTip(q(definition.hint));
        action->setToolTip(q(definition.hint));
        QObject::connect(action, &QAction::triggered, &main,
                         [&main, &definition] { runCatalogAction(main, definition); });
        actions[definition.name] = action;
    }

    std::map<std::string, QString> groupHints;
    for (const CatalogSubmenu& group : catalogGroupSubmenus())
        groupHints[group.text] = q(group.hint);

    // Submenus by their path of texts, made as the entries first need them.
    std::map<std::vector<std::string>, QMenu*> submenus;
    auto submenuOf = [&](const std::vector<std::string>& path) {
        QMenu* parent = menu;
        std::vector<std::string> prefix;
        for (const std::string& text : path) {
            prefix.push_back(text);
            auto found = submenus.find(prefix);
            if (found == submenus.end()) {
                QMenu* sub = parent->addMenu(q(text));
                sub->setObjectName(QStringLiteral("MIDD") + q(text));
                if (prefix.size() == 1 && groupHints.count(text)) {
                    sub->menuAction()->setStatusTip(groupHints[text]);
                    sub->menuAction()->setToolTip(groupHints[text]);
                }
                found = submenus.emplace(prefix, sub).first;
            }
            parent = found->second;
        }
        return parent;
    };

    for (const CatalogMenuEntry& entry : catalogMenuEntries()) {
        QMenu* parent = submenuOf(entry.path);
        QAction* target = actions.at(entry.action);
        QAction* item = parent->addAction(q(entry.text));
        item->setObjectName(QStringLiteral("MI") + q(entry.action));
        item->setStatusTip(target->statusTip());
        item->setToolTip(target->toolTip());
        if (entry.bound) QObject::connect(item, &QAction::triggered, target, &QAction::trigger);
        if (entry.path.empty()) menu->addSeparator();
    }

    // After "&Ver", before "&Favoritos" or "&Herramientas".
    QAction* before = nullptr;
    for (const char* name : {"MIFavoritos", "MIHerramientas"})
        if (QMenu* next = menuNamed(main, name); next && !before) before = next->menuAction();
    main.menuBar()->insertMenu(before, menu);

    // Enabled while a session window exists, as the other menus that need one
    // ("Ven&tanas" among them) are.
    auto follow = [menu, actions](bool enabled) {
        menu->menuAction()->setEnabled(enabled);
        menu->setEnabled(enabled);
        for (const auto& [name, action] : actions)
            action->setEnabled(enabled);
    };
    if (QMenu* windows = menuNamed(main, "MIVentanas")) {
        QObject::connect(windows->menuAction(), &QAction::enabledChanged, menu, follow);
        follow(windows->menuAction()->isEnabled());
    }
    addSessionInformationCommand(main);
    return menu;
}

}  // namespace orv::browser
