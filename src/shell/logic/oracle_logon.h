#pragma once

#include "oracle/session.h"

namespace orv::shell {

// The shared logon component: asks for user, password, database and role
// through the Dialogs service, preset with the session's values and the logon
// history, and logs the session on. A failed logon is reported and the dialog
// asked again; true once the session is logged on, false when the user
// cancels. Successful logons go to the history, whose failures are reported.
bool runLogonDialog(oracle::Session& session);

}  // namespace orv::shell
