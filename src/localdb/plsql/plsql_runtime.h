#pragma once

// The PL/SQL runtime: a compiled block run statement by statement. Each
// block, FOR loop and cursor opened with parameters has a frame of its own
// (plsql_frames.h); an exception raised in a block unwinds to the nearest
// handler that names it, and the block's unhandled exception ends the run as
// its ORA- error followed by "ORA-06512: at line N" (ORA-06510 for a
// user-defined exception). SQL runs through the Host with the PL/SQL values
// bound; expressions the runtime evaluates itself use plsql_value_ops.h.

#include <vector>

#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_program.h"

namespace orv::localdb::plsql {

// Runs the block compiled into program; the caller's binds are read and
// written by name (an OUT bind the caller did not declare is added).
void runProgram(Host& host, const std::vector<Token>& tokens, const Program& program, const Block& block,
                std::vector<oracle::BindVariable>& binds);

}  // namespace orv::localdb::plsql
