#pragma once

namespace orv::session {

// A rectangle in screen coordinates.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Where the replace confirmation goes, given the session window's client
// rectangle, the dialog's size and the editor's line height: at x 300, moved
// left to stay inside the window (centred on it when the window is not wider
// than the dialog); 4 pixels below the line at y 300, or above it when that
// line lies in the lower third of the window.
ScreenPoint replacePromptPosition(const ScreenRect& window, int dialogWidth, int dialogHeight,
                                  int lineHeight);

}  // namespace orv::session
