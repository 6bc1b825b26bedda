#pragma once

#include "session/logic/search_state.h"

namespace orv::session {

// The one search state of the program, read and written by the find and
// replace dialogs of every session window.
SearchState& sharedSearchState();

}  // namespace orv::session
