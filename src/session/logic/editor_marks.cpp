/*
 * Decides whether a bookmark toggle clears or sets, and builds the offset text counted from a
 * marker line.
 */
#include "session/logic/editor_marks.h"

namespace orv::session {

BookmarkToggle bookmarkToggle(std::optional<TextPosition> bookmark, TextPosition caret) {
    return bookmark && *bookmark == caret ? BookmarkToggle::Clear : BookmarkToggle::SetAtCaret;
}

std::string offsetPanelText(std::optional<int> markerLine, int caretLine) {
    if (!markerLine || caretLine < *markerLine) return {};
    // Counts inclusively: marker 10 and caret 12 give "Offset: 3"; a caret above the marker gives
    // empty text.
    return "Offset: " + std::to_string(caretLine - *markerLine + 1);
}

}  // namespace orv::session
