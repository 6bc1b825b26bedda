#pragma once

#include <optional>
#include <string>

namespace orv::session {

// A place in the editor: 0-based line and column.
struct TextPosition {
    int line = 0;
    int column = 0;
    bool operator==(const TextPosition&) const = default;
};

// The numbered bookmarks of an editor, 0 to 9.
inline constexpr int kBookmarkCount = 10;

enum class BookmarkToggle { Clear, SetAtCaret };

// Toggling a bookmark: it is cleared when it is set exactly at the caret (same
// line and same column); otherwise it is set there, moving it if it was
// elsewhere. The menu entry is checked when the bookmark ends set.
BookmarkToggle bookmarkToggle(std::optional<TextPosition> bookmark, TextPosition caret);

// Status panel 1: empty without a gutter marker or with the caret above it;
// otherwise "Offset: n" with n = caret line - marker line + 1 (1 on the
// marker's own line).
std::string offsetPanelText(std::optional<int> markerLine, int caretLine);

// The sizes of the editor's "Tamaño de fuente" menu, in points; 10 at start.
inline constexpr int kEditorFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24};
inline constexpr int kDefaultEditorFontSize = 10;

}  // namespace orv::session
