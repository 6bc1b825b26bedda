#pragma once

// Where a dialog that remembers its position goes when it opens: a position
// that was never stored, or that lies off every screen now (a monitor was
// removed, the resolution changed), must not leave it in a corner or out of
// sight.
#include <optional>
#include <vector>

#include "session/logic/replace_prompt_placement.h"

namespace orv::session {

// The stored top-left when the dialog placed there lies wholly on one of the
// screens (their available areas); otherwise the dialog centred over its
// owner window and moved inside the screen holding the owner's centre (the
// first screen when none does).
ScreenPoint dialogPosition(std::optional<ScreenPoint> stored, int width, int height, const ScreenRect& owner,
                           const std::vector<ScreenRect>& screens);

}  // namespace orv::session
