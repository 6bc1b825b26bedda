#pragma once

// The PL/SQL compiler: a parsed block checked and turned into a Program
// before any of it runs. Names are resolved through the block's scopes (a
// second declaration, an undeclared name, a constant assigned, a wrong type
// where BOOLEAN is wanted, EXIT outside a loop are PLS- errors), %TYPE is
// resolved, and every SQL statement and engine-evaluated expression is
// prepared with its PL/SQL names turned into binds, so that a block with an
// error runs none of its statements. Errors: ORA-06550 with the PLS- message
// at its line and column, followed by "PL/SQL: Statement ignored" where
// Oracle reports one.

#include <string_view>
#include <vector>

#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_program.h"

namespace orv::localdb::plsql {

Program compileBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql, const Block& block);

struct StoredUnit;
// Compiles a stored unit once, with its owner's schema current: sets
// unit.program, or marks the unit (or a package's body) invalid.
void compileStoredUnit(Host& host, StoredUnit& unit);

}  // namespace orv::localdb::plsql
