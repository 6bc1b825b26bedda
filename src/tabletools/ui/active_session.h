#pragma once

#include <functional>

namespace orv::shell {
class SessionWindow;
}

namespace orv::tabletools {

// How a tool window that outlives session windows finds the active one at
// each use: nullptr when there is none.
using ActiveSession = std::function<shell::SessionWindow*()>;

// The active session window; a runtime_error (shown by the standard error
// report) when there is none.
shell::SessionWindow& requireActiveSession(const ActiveSession& active);

}  // namespace orv::tabletools
