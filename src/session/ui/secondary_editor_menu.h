#pragma once

class QMenu;
class QsciScintilla;

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::session {

// The context menu shared by the secondary editors (generated SQL of the
// builders, report SQL, template editor, code viewer...): "Guardar en
// disco...", "Pegar desde ventana activa", cut, copy, paste, select all, undo
// and redo, all acting on the editor the menu is opened on.

// Builds the menu for `editor`; the menu belongs to the editor. Undo and redo
// are enabled as the editor can undo or redo when the menu is about to show.
QMenu* buildSecondaryEditorMenu(QsciScintilla& editor, shell::TFrmPrincipal& main);

// Gives `editor` that menu as its context menu.
void installSecondaryEditorMenu(QsciScintilla& editor, shell::TFrmPrincipal& main);

// "Guardar en disco...": asks for a file (empty name, "*.SQL") and writes the
// editor's text to it. False when cancelled.
bool saveEditorToDisk(QsciScintilla& editor);

// "Pegar desde ventana activa": the whole text of the active session window's
// editor goes through the clipboard into `editor` at its caret. False when no
// session window exists.
bool pasteFromActiveSession(QsciScintilla& editor, shell::TFrmPrincipal& main);

}  // namespace orv::session
