// The commands of the object tree's context menu.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>
#include <stdexcept>

#include "browser/logic/drop_plan.h"
#include "browser/logic/query_files.h"
#include "browser/ui/object_tree.h"
#include "browser/ui/object_windows.h"
#include "config/program_folder.h"
#include "oracle/dbms_job.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"

namespace orv::browser {

namespace {

// The editor copy that "Mostrar todos en resultados" keeps in the program folder.
constexpr const char* kEditorCopyFile = "consulta.tmp";

QString title() {
    return QString::fromUtf8(shell::kApplicationTitle);
}

// Switches the main window's "Tiempo sentencias" toggle off for its lifetime
// and puts it back as it was.
class StatementTimingOff {
  public:
    // toggle_ is declared before wasOn_, so it is looked up before wasOn_ reads it. A main window
    // without the toggle turns this guard into a no-op.
    explicit StatementTimingOff(shell::TFrmPrincipal& main)
        : toggle_(main.item(QStringLiteral("dxBarLargeButtonTiempo"))),
          wasOn_(toggle_ && toggle_->isChecked()) {
        if (toggle_) toggle_->setChecked(false);
    }
    // The toggle is restored on every exit from the scope, including an exception.
    ~StatementTimingOff() {
        if (toggle_) toggle_->setChecked(wasOn_);
    }
    StatementTimingOff(const StatementTimingOff&) = delete;
    StatementTimingOff& operator=(const StatementTimingOff&) = delete;

  private:
    QAction* toggle_;
    bool wasOn_;
};

// Empties the "Mensajes" pane when it goes, when lines were written to it.
class MessagesCleanup {
  public:
    MessagesCleanup(shell::SessionWindow& editor, bool wrote) : editor_(editor), wrote_(wrote) {}
    // The pane is cleared on every exit after construction, including a cancelled confirmation and
    // an exception.
    ~MessagesCleanup() {
        if (wrote_) editor_.clearMessages();
    }
    MessagesCleanup(const MessagesCleanup&) = delete;
    MessagesCleanup& operator=(const MessagesCleanup&) = delete;

  private:
    shell::SessionWindow& editor_;
    bool wrote_;
};

}  // namespace

// The menu is built from the entries table, where an entry with an empty name becomes a separator.
// Every action, separators included, is kept in entries_ under its entry.
void ObjectTree::buildMenu() {
    menu_ = new QMenu(tree_);
    menu_->setObjectName(QStringLiteral("PpMnuObjetos"));
    for (const TreeMenuEntryInfo& info : treeMenuEntries()) {
        QAction* action = nullptr;
        // An empty name marks a separator.
        if (*info.name == '\0') {
            action = menu_->addSeparator();
        } else {
            action = menu_->addAction(QString::fromUtf8(info.caption));
            action->setObjectName(QString::fromLatin1(info.name));
            action->setToolTip(QString::fromUtf8(info.hint));
            action->setStatusTip(QString::fromUtf8(info.hint));
            const TreeMenuEntry entry = info.entry;
            connect(action, &QAction::triggered, this, [this, entry] {
                // The command is looked up when the action fires, so a command set after buildMenu
                // still takes effect. Its errors are reported instead of being thrown.
                auto command = commands_.find(entry);
                if (command != commands_.end()) shell::runReportingErrors(command->second);
            });
        }
        entries_[info.entry] = action;
    }
    setCommand(TreeMenuEntry::Refrescar, [this] { refresh(); });
    setCommand(TreeMenuEntry::Contraertodos1, [this] { Contraertodos1Click(); });
    setCommand(TreeMenuEntry::MostrarTodos, [this] { MostrarTodosClick(); });
    setCommand(TreeMenuEntry::Borrar, [this] { BorrarClick(); });
    setCommand(TreeMenuEntry::Describir, [this] { openDescribeWindow(main_, selectedText()); });
    setCommand(TreeMenuEntry::Vercdigo1, [this] { openCodeViewer(main_, selectedText()); });
}

void ObjectTree::setCommand(TreeMenuEntry entry, std::function<void()> command) {
    // A later call replaces the earlier command for the same entry.
    commands_[entry] = std::move(command);
}

void ObjectTree::setNewObjectCommand(ObjectKind kind, std::function<void()> command) {
    newObjectCommands_[kind] = std::move(command);
    // The single "Nuevo ..." command is installed again on every call. It picks the builder that
    // matches the selected node's kind when it runs, so nothing happens for a kind without a
    // builder.
    setCommand(TreeMenuEntry::CrearNuevo, [this] {
        const std::optional<NodeKind> node = SelectedObjectKind();
        if (!node) return;
        auto builder = newObjectCommands_.find(node->kind);
        if (builder != newObjectCommands_.end()) builder->second();
    });
}

QAction* ObjectTree::menuEntry(TreeMenuEntry entry) const {
    auto found = entries_.find(entry);
    // A separator, or an entry without a command, gives nullptr.
    if (found == entries_.end() || found->second->isSeparator() || !commands_.count(entry)) return nullptr;
    return found->second;
}

void ObjectTree::PpMnuObjetosPopup() {
    const std::optional<NodeKind> node = SelectedObjectKind();
    TreeMenuState state;
    if (node) {
        state = treeMenuFor(*node);
    } else {
        // With nothing selected, only Refrescar can show.
        state.visible[static_cast<std::size_t>(TreeMenuEntry::Refrescar)] = true;
    }
    for (const auto& [entry, action] : entries_) {
        if (entry == TreeMenuEntry::CrearNuevo) action->setText(QString::fromStdString(state.newCaption));
        // An entry whose window the program does not have yet stays out of the menu.
        bool available = action->isSeparator() || commands_.count(entry) == 1;
        // "Nuevo ..." also needs a builder for the selected kind, so it stays hidden when no node
        // is selected.
        if (entry == TreeMenuEntry::CrearNuevo) available = node && newObjectCommands_.count(node->kind) == 1;
        action->setVisible(state.isVisible(entry) && available);
    }
}

void ObjectTree::Contraertodos1Click() {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        tree_->topLevelItem(i)->setExpanded(false);
}

void ObjectTree::MostrarTodosClick() {
    const std::optional<NodeKind> node = SelectedObjectKind();
    // Only folders list all their objects.
    if (!node || !node->isFolder) return;
    session::TFrmEditor& editor = activeEditor();
    const std::vector<std::string> lines = loadQueryFile(listAllQueryFile(node->kind, filter()));

    // Statement timing stays off for the whole command and is put back on return.
    StatementTimingOff timing(main_);
    const QString copyPath = config::ProgramFolder::file(QString::fromLatin1(kEditorCopyFile));
    QFile copy(copyPath);
    // The editor's text is saved to a file before it is replaced. A write failure throws before
    // the editor is touched.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        copy.write(editor.editor()->text().toUtf8()) < 0)
        throw std::runtime_error("No se puede escribir el fichero " + copyPath.toStdString() + ": " +
                                 copy.errorString().toStdString());
    copy.close();
    // The modified flag is kept because setText would change it. It is restored after the original
    // text comes back.
    const bool wasModified = editor.editor()->isModified();

    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    editor.editor()->setText(text.join(QLatin1Char('\n')));
    editor.action(QStringLiteral("ActOracleEjecutarConsulta"))->trigger();

    if (!copy.open(QIODevice::ReadOnly))
        throw std::runtime_error("No se puede leer el fichero " + copyPath.toStdString() + ": " +
                                 copy.errorString().toStdString());
    // The original text is read back from the copy, and the file is then deleted.
    editor.editor()->setText(QString::fromUtf8(copy.readAll()));
    copy.close();
    copy.remove();
    editor.editor()->setModified(wasModified);
}

void ObjectTree::BorrarClick() {
    const std::optional<NodeKind> node = SelectedObjectKind();
    // Only object nodes can be dropped; folders are ignored.
    if (!node || node->isFolder) return;
    shell::runReportingErrors([&] {
        const DropPlan plan = planDrop(node->kind, selectedObject());
        shell::SessionWindow& editor = activeSession();
        StatementTimingOff timing(main_);
        // The pane is cleared first, so a refusal or the reminders start from an empty pane.
        editor.clearMessages();
        if (plan.refusal) {
            shell::dialogs().warning(title(), QString::fromStdString(*plan.refusal));
            return;
        }
        QStringList reminders;
        for (const std::string& line : plan.reminderLines)
            reminders << QString::fromStdString(line);
        if (!reminders.isEmpty()) editor.showMessages(reminders);
        // The cleanup is created after showMessages, so any reminders go away on every return
        // below.
        MessagesCleanup cleanup(editor, !reminders.isEmpty());

        if (!shell::dialogs().confirm(title(), QString::fromUtf8(kDropConfirmation),
                                      shell::ConfirmIcon::Warning))
            return;
        // A job is removed through DbmsJob instead of by a statement.
        if (plan.jobNumber) {
            oracle::DbmsJob(editor.session()).remove(*plan.jobNumber);
        } else {
            std::size_t okAnswers = 0;
            // The questions are asked in order, and the first "no" stops asking. For example,
            // three questions answered yes then no give okAnswers 1, and the third question is
            // never shown.
            for (const std::string& question : plan.questions) {
                if (!shell::dialogs().confirm(title(), QString::fromStdString(question),
                                              shell::ConfirmIcon::Question))
                    break;
                ++okAnswers;
            }
            editor.treeQueries().execute({plan.statementAfter(okAnswers)});
        }
        // The folders are rebuilt after the drop, so the expanded folders are filled again from
        // the session.
        refresh();
    });
}

}  // namespace orv::browser
