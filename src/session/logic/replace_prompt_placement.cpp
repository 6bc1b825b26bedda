/*
 * Places the replace dialog at x 300, kept inside the window, and beside the line at y 300.
 */
#include "session/logic/replace_prompt_placement.h"

#include <cmath>

namespace orv::session {

ScreenPoint replacePromptPosition(const ScreenRect& window, int dialogWidth, int dialogHeight,
                                  int lineHeight) {
    constexpr int kLineTop = 300;
    const int lineBottom = kLineTop + lineHeight;
    ScreenPoint point{300, 0};
    if (window.width <= dialogWidth)
        point.x = window.left - (dialogWidth - window.width) / 2;
    else if (point.x + dialogWidth > window.right())
        point.x = window.right() - dialogWidth;
    // With the window at top 0 and height 600, the lower third starts at 400; a 20-pixel line ends
    // at 320, so y is 324.
    const int lowerThird = window.top + static_cast<int>(std::lround(window.height * 2.0 / 3.0));
    point.y = lineBottom > lowerThird ? kLineTop - dialogHeight - 4 : lineBottom + 4;
    return point;
}

}  // namespace orv::session
