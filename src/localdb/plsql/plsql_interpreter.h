#pragma once

// The PL/SQL interpreter of anonymous blocks. A block is parsed into a tree,
// compiled (names checked, its SQL statements prepared, so that a block with
// an error runs none of its statements), then run. Expressions are evaluated
// here where that is simple (variables, literals, comparisons, logic,
// concatenation, integer arithmetic) and otherwise by the engine as
// SELECT <expression> FROM DUAL with the variables bound; SQL statements run
// through the session with the PL/SQL variables they name turned into binds.

#include <memory>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_program.h"
#include "oracle/connection.h"

namespace orv::localdb {
namespace plsql {

// Runs an anonymous block; the caller's bind variables are read and written
// by name (an OUT bind the caller did not declare is added). Errors: ORA-06550
// with the PLS- message for a block that does not compile; an unhandled
// exception as its ORA- error followed by "ORA-06512: at line N".
void runAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql,
                       std::vector<oracle::BindVariable>& binds);

// Compiles a block without running it (DBMS_JOB.SUBMIT's parse of WHAT).
void compileAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql);

// A block parsed and compiled once and run as often as wanted (a trigger
// body fires for every row). The SQL text the tokens view must outlive it.
class CompiledBlock {
  public:
    // Throws what runAnonymousBlock throws for a block that does not compile.
    CompiledBlock(Host& host, std::vector<Token> tokens, std::string_view sql);

    void run(Host& host, std::vector<oracle::BindVariable>& binds) const;

  private:
    std::vector<Token> tokens_;
    std::unique_ptr<Block> block_;
    Program program_;
};

}  // namespace plsql
}  // namespace orv::localdb
