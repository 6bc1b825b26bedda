/*
 * Chooses where a dialog opens: its stored position if the dialog fits wholly on a screen there,
 * else centred over the owner window and clamped into one screen.
 */
#include "session/logic/dialog_placement.h"

#include <algorithm>

namespace orv::session {

namespace {

bool contains(const ScreenRect& screen, int left, int top, int width, int height) {
    return left >= screen.left && top >= screen.top && left + width <= screen.right() &&
           top + height <= screen.top + screen.height;
}

int clampInto(int position, int size, int areaStart, int areaSize) {
    // A dialog larger than the area keeps its top-left corner inside it.
    return std::max(areaStart, std::min(position, areaStart + areaSize - size));
}

}  // namespace

ScreenPoint dialogPosition(std::optional<ScreenPoint> stored, int width, int height, const ScreenRect& owner,
                           const std::vector<ScreenRect>& screens) {
    if (stored) {
        for (const ScreenRect& screen : screens)
            if (contains(screen, stored->x, stored->y, width, height)) return *stored;
    }
    ScreenPoint centred{owner.left + (owner.width - width) / 2, owner.top + (owner.height - height) / 2};
    // With no screens given, the centred position is returned unclamped.
    if (screens.empty()) return centred;
    const int centreX = owner.left + owner.width / 2;
    const int centreY = owner.top + owner.height / 2;
    const ScreenRect* target = &screens.front();
    for (const ScreenRect& screen : screens)
        if (contains(screen, centreX, centreY, 0, 0)) target = &screen;
    centred.x = clampInto(centred.x, width, target->left, target->width);
    centred.y = clampInto(centred.y, height, target->top, target->height);
    return centred;
}

}  // namespace orv::session
