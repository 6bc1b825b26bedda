/*
 * Builds and installs a context menu for an editor: save to disk, paste the whole text of the
 * active session window, and the usual cut, copy, paste, select all, undo and redo entries. The
 * menu is a child of the editor, and its lambdas reach the editor and the main window through
 * pointers. Each time the menu is about to show, it enables its entries from the editor's current
 * state. Undo and redo follow whether they are available, cut and both pastes need a writable
 * editor, and the session paste also needs an active session window.
 */
#include "session/ui/secondary_editor_menu.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>
#include <QSaveFile>

#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"

namespace orv::session {

namespace {

const QString kSaveTitle = QStringLiteral("Guardar en disco ...");
const QString kSaveFilter = QStringLiteral("Ficheros SQL (*.SQL *.sql);;Todos (*)");

}  // namespace

// Returns false when the file dialog is cancelled and true once the file is written. Any failure
// throws with the path in its message.
bool saveEditorToDisk(QsciScintilla& editor) {
    const QString path =
        shell::dialogs().saveFileName(kSaveTitle, QString(), kSaveFilter, QStringLiteral("SQL"));
    if (path.isEmpty()) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    const QByteArray bytes = editor.text().toUtf8();
    // A short write counts as a failure, the same as a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("No se puede escribir el fichero " + path).toStdString());
    return true;
}

bool pasteFromActiveSession(QsciScintilla& editor, shell::TFrmPrincipal& main) {
    // Only a TFrmEditor can be pasted from; any other active window, or none, gives false.
    auto* window = dynamic_cast<TFrmEditor*>(main.activeSession());
    if (!window) return false;
    SessionEditor* source = window->editor();
    // An empty session editor pastes nothing but still counts as done.
    if (source->length() == 0) return true;
    int line = 0, index = 0;
    source->getCursorPosition(&line, &index);
    // The copy goes through the clipboard, replacing what it held. The source's cursor is put back
    // afterwards, but its earlier selection is lost to selectAll.
    source->selectAll();
    source->copy();
    source->setCursorPosition(line, index);
    editor.paste();
    return true;
}

QMenu* buildSecondaryEditorMenu(QsciScintilla& editor, shell::TFrmPrincipal& main) {
    auto* menu = new QMenu(&editor);
    menu->setObjectName(QStringLiteral("PpMnuSynEditDefecto"));
    // An empty key sequence leaves the action with no shortcut.
    auto add = [&](const QString& name, const QString& caption, const QKeySequence& shortcut = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        return a;
    };
    QsciScintilla* target = &editor;
    shell::TFrmPrincipal* mainWindow = &main;
    QObject::connect(add(QStringLiteral("ActGuardarSentencia"), QStringLiteral("Guardar en disco...")),
                     &QAction::triggered, menu,
                     [target] { shell::runReportingErrors([target] { saveEditorToDisk(*target); }); });
    QAction* pasteFromSession =
        add(QStringLiteral("MIPegarDesdeVentanaActiva"), QStringLiteral("Pegar desde ventana activa"));
    QObject::connect(pasteFromSession, &QAction::triggered, menu,
                     [target, mainWindow] { pasteFromActiveSession(*target, *mainWindow); });
    menu->addSeparator();
    QAction* cut =
        add(QStringLiteral("MICortar"), QStringLiteral("Cor&tar"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QObject::connect(cut, &QAction::triggered, menu, [target] { target->cut(); });
    QObject::connect(
        add(QStringLiteral("MICopiar"), QStringLiteral("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C)),
        &QAction::triggered, menu, [target] { target->copy(); });
    QAction* paste =
        add(QStringLiteral("MIPegar"), QStringLiteral("&Pegar"), QKeySequence(Qt::CTRL | Qt::Key_V));
    QObject::connect(paste, &QAction::triggered, menu, [target] { target->paste(); });
    menu->addSeparator();
    QObject::connect(add(QStringLiteral("MISeleccionarTodo"), QStringLiteral("Seleccion&ar todo"),
                         QKeySequence(Qt::CTRL | Qt::Key_A)),
                     &QAction::triggered, menu, [target] { target->selectAll(); });
    menu->addSeparator();
    QAction* undo = add(QStringLiteral("ActEdicionDeshacer"), QStringLiteral("Deshacer"),
                        QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(undo, &QAction::triggered, menu, [target] { target->undo(); });
    QAction* redo = add(QStringLiteral("ActEdicionRehacer"), QStringLiteral("Rehacer"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QObject::connect(redo, &QAction::triggered, menu, [target] { target->redo(); });
    // Everything is captured by value, including the action pointers; the menu owns those actions.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [=] {
        undo->setEnabled(target->isUndoAvailable());
        redo->setEnabled(target->isRedoAvailable());
        const bool writable = !target->isReadOnly();
        cut->setEnabled(writable);
        paste->setEnabled(writable);
        // This is enabled for any active session window, although the paste itself also needs that
        // window to be a TFrmEditor.
        pasteFromSession->setEnabled(writable && mainWindow->activeSession() != nullptr);
    });
    return menu;
}

void installSecondaryEditorMenu(QsciScintilla& editor, shell::TFrmPrincipal& main) {
    QMenu* menu = buildSecondaryEditorMenu(editor, main);
    // CustomContextMenu makes the editor emit customContextMenuRequested instead of showing its
    // own menu.
    editor.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&editor, &QWidget::customContextMenuRequested, menu,
                     [menu, &editor](const QPoint& at) { menu->popup(editor.viewport()->mapToGlobal(at)); });
}

}  // namespace orv::session
