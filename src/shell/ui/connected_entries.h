#pragma once

#include <QList>

class QAction;

namespace orv::shell {

class TFrmPrincipal;

// Keeps main-window entries enabled exactly while the active session window's
// session is connected (session information, the table tools, the builders
// that read the dictionary as they open). The state is checked when a session
// window becomes active, when its session logs on or off, when the session
// menus change and before a menu of the menu bar opens. When the last session
// window closes the entries keep their state.
void enableWhileConnected(TFrmPrincipal& main, const QList<QAction*>& entries);

}  // namespace orv::shell
