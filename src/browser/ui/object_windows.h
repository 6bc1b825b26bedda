#pragma once

#include <QString>

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::browser {

class TFrmDescribe;
class TFrmInformacion;
class TFrmVerCodigo;

// Entry points of the small windows that work on the active session window.
// Each creates a new window, shows it without blocking (it stays on top and is
// freed when closed) and fills it; a database error is shown by the standard
// error report and leaves the window partly filled.

// With no session window active these two open nothing and give nullptr.
// The columns of the table shown in the object tree as `nodeText` (NAME, or
// OWNER.NAME for another user's table), on a connection of the window's own.
TFrmDescribe* openDescribeWindow(shell::TFrmPrincipal& main, const QString& nodeText);

// The source lines of the stored code shown in the object tree as `nodeText`.
TFrmVerCodigo* openCodeViewer(shell::TFrmPrincipal& main, const QString& nodeText);

// The session-information window of the active session window (empty when
// there is none).
TFrmInformacion* openSessionInformation(shell::TFrmPrincipal& main);

}  // namespace orv::browser
