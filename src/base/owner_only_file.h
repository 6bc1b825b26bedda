#pragma once

// Files that hold what only their owner may read (database files with their
// password hashes, the session registry): made readable and writable by
// their owner alone before anyone writes them.

#include <string>

namespace orv::base {

// Makes an empty file at `path` with owner-only permissions (0600) when no
// file is there; an existing file is left as it is. Returns false when the
// file could not be made (the caller's own open then reports why).
bool createOwnerOnlyFile(const std::string& path);

}  // namespace orv::base
