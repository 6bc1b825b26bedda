#pragma once

// What the table tools' windows share: the active session window, the
// dictionary work run on its session's worker, and a new session window that
// receives a generated text.

#include <functional>
#include <string>
#include <vector>

namespace orv::shell {
class TFrmPrincipal;
}
namespace orv::oracle {
class Session;
}
namespace orv::session {
class TFrmEditor;
}

namespace orv::tabletools {

session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main);

// Runs work with the active session on that session's worker, the windows
// painting meanwhile. A failure goes to the standard error report; false then,
// and when there is no connected active session.
bool runOnActiveSession(shell::TFrmPrincipal& main, const std::function<void(oracle::Session&)>& work);

// A new session window with the lines as its text; nullptr when none could be
// opened (the logon was cancelled).
session::TFrmEditor* openTextInNewSession(shell::TFrmPrincipal& main, const std::vector<std::string>& lines);

}  // namespace orv::tabletools
