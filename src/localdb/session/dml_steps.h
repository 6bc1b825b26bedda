#pragma once

// The statements of a MERGE or a multitable INSERT, run in turn.

#include "localdb/session/statement_cache.h"

struct sqlite3;

namespace orv::localdb {

class Catalog;

// Runs the bound steps of a prepared statement in order: a Watermark step's
// value goes to the later steps' watermark parameter, a FailIfRow step that
// returns a row raises its error. Returns the rows the Change steps changed.
// Throws the Oracle error of a failed step (constraint names from the catalog).
long long runDmlSteps(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared);

}  // namespace orv::localdb
