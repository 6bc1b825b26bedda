#pragma once

// The test double of Oracle's client library: what tests call besides the
// OCI entry points. The double answers from a server that the test installs:
// a function opening a connection of the local database engine.

#include <memory>

#include "oracle/connection.h"

using OrvaneDoubleServer = std::unique_ptr<orv::oracle::Connection> (*)(const orv::oracle::LogonParams&);

extern "C" {
// The connection that OCISessionBegin opens for user, password and role; the
// connect string given to OCIServerAttach is passed as the database name
// after the double maps it (see OrvaneDoubleSetDatabase).
void OrvaneDoubleSetServer(OrvaneDoubleServer server);
// The local database every connect string reaches ("" for the default one).
void OrvaneDoubleSetDatabase(const char* database);
// The next fetch blocks until OCIBreak is called on its service context,
// then fails with ORA-01013.
void OrvaneDoubleBlockNextFetch();
// Waits until a fetch armed by OrvaneDoubleBlockNextFetch is blocked.
void OrvaneDoubleWaitUntilBlocked();
// The next logon of that user (upper case) fails with ORA-28001 until
// OCIPasswordChange gives it a new password.
void OrvaneDoubleExpirePassword(const char* user);
// Handles allocated and not freed (statements not released included).
int OrvaneDoubleLiveHandles();
}
