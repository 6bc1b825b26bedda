#pragma once

// The privilege check every DDL statement passes before it runs: creating an
// object needs CREATE <kind> (CREATE ANY <kind> in another schema); altering,
// dropping, truncating or commenting on another schema's object needs the
// ALTER ANY / DROP ANY / COMMENT ANY privilege (or the object privilege ALTER
// where Oracle accepts it); users, roles, profiles and tablespaces need their
// own system privileges. What the user may not see is reported as not
// existing, what it sees but may not change as ORA-01031.

namespace orv::localdb {

class DdlExecutor;

// Throws the Oracle error when the session's user may not run the statement
// at the executor's cursor; leaves the cursor where it was.
void authorizeDdl(DdlExecutor& executor);

}  // namespace orv::localdb
