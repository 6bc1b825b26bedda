/*
 * Picks where the password comes from, given the number of open session windows and whether the
 * settings keep a password.
 */
#include "session/logic/logon_choice.h"

namespace orv::session {

PasswordSource choosePasswordSource(int sessionWindowCount, bool passwordKeptInSettings) {
    if (sessionWindowCount <= 1 && !passwordKeptInSettings) return PasswordSource::LogonDialog;
    if (passwordKeptInSettings) return PasswordSource::ConfiguredPassword;
    return PasswordSource::PreviousWindow;
}

}  // namespace orv::session
