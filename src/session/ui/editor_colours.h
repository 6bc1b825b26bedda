#pragma once

#include <QPalette>

class QsciScintilla;

namespace orv::session {

// Whether a palette is a dark one (dark base behind light text).
bool isDarkPalette(const QPalette& palette);
// The paper and text colours of the editors on the dark theme.
QColor darkEditorPaper();
QColor darkEditorText();

// Colours an editor and its highlighter for the palette it shows: the
// highlighter's own colours on a light palette, light text and a matching set
// of token colours on a dark one; margins, caret, caret line and selection
// follow.
void applyEditorColours(QsciScintilla& editor, const QPalette& palette);

}  // namespace orv::session
