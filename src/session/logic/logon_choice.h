#pragma once

namespace orv::session {

// Where the connect action of a session window takes the password from.
enum class PasswordSource {
    LogonDialog,         // ask through the logon dialog, preset with the auto-login name
    ConfiguredPassword,  // the auto-login password of the configuration
    PreviousWindow,      // the password of the window that was in front before this one
};

// The only session window asks unless the password is kept in the settings;
// later windows reuse the configured password or the previous window's one.
PasswordSource choosePasswordSource(int sessionWindowCount, bool passwordKeptInSettings);

}  // namespace orv::session
