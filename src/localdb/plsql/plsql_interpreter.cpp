/*
 * Parses, compiles and runs anonymous PL/SQL blocks: parse turns the token list into a Block,
 * compileBlock turns that Block into a Program, and runProgram runs the Program against the Block
 * and the tokens. A block therefore always compiles fully before any statement runs. CompiledBlock
 * keeps all three so that run can repeat only the last step.
 */
#include "localdb/plsql/plsql_interpreter.h"

#include <algorithm>
#include <memory>

#include "localdb/plsql/plsql_compiler.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/plsql/plsql_runtime.h"
#include "localdb/plsql/plsql_stored_units.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;

namespace {

std::unique_ptr<Block> parse(const std::vector<Token>& tokens, std::string_view sql) {
    try {
        return parseAnonymousBlock(tokens);
    } catch (const SyntaxError& e) {
        // std::min clamps e.token to the last token, so an error index past the end of the list
        // still names a real token for the message.
        throw plsqlCompileError(tokens[std::min(e.token, tokens.size() - 1)], sql, e.message);
    }
}

}  // namespace

void runAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql,
                       std::vector<BindVariable>& binds) {
    // Of the three entry points, only runAnonymousBlock marks a new top-level call on the
    // session's unit cache, and it does so before parsing.
    unitCacheOf(host.session()).beginTopLevelCall();
    std::unique_ptr<Block> block = parse(tokens, sql);
    Program program = compileBlock(host, tokens, sql, *block);
    runProgram(host, tokens, program, *block, binds);
}

void compileAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql) {
    std::unique_ptr<Block> block = parse(tokens, sql);
    compileBlock(host, tokens, sql, *block);
}

// The initializers depend on declaration order. tokens_ is filled first, then block_ parses the
// member tokens_ (the parameter has been moved from), and program_ compiles that block.
CompiledBlock::CompiledBlock(Host& host, std::vector<Token> tokens, std::string_view sql)
    : tokens_(std::move(tokens)),
      block_(parse(tokens_, sql)),
      program_(compileBlock(host, tokens_, sql, *block_)) {}

void CompiledBlock::run(Host& host, std::vector<BindVariable>& binds) const {
    runProgram(host, tokens_, program_, *block_, binds);
}

}  // namespace orv::localdb::plsql
