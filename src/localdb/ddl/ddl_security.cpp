// Users, roles, profiles, tablespaces and GRANT/REVOKE: which family a
// statement belongs to (the families are in ddl_users.cpp,
// ddl_roles_grants.cpp and ddl_tablespaces.cpp).

#include "localdb/ddl/security_ddl.h"

namespace orv::localdb {

// Reads an account or profile name. A quoted name must not be empty (1741), any name over 30
// characters raises 972, and anything else raises the caller's code and text. Each check runs
// before the token is consumed, so the error points at that token.
std::string SecurityDdl::word(DdlCursor& c, int code, const char* text) {
    const Token& token = c.peek();
    if (token.kind == Token::Kind::QuotedIdentifier) {
        if (token.value.empty()) throw c.error(1741);
        if (token.value.size() > 30) throw c.error(972);
        return c.next().value;
    }
    if (token.kind != Token::Kind::Identifier) throw c.error(code, text);
    if (token.value.size() > 30) throw c.error(972);
    return c.next().value;
}

namespace {

// Matches, from index at, an optional BIGFILE or SMALLFILE, then an optional TEMPORARY or UNDO,
// then TABLESPACE, so CREATE BIGFILE TEMPORARY TABLESPACE matches.
bool isTablespaceStart(const DdlCursor& c, std::size_t at) {
    std::size_t i = at;
    if (c.isWord("BIGFILE", i) || c.isWord("SMALLFILE", i)) ++i;
    if (c.isWord("TEMPORARY", i) || c.isWord("UNDO", i)) ++i;
    return c.isWord("TABLESPACE", i);
}

}  // namespace

std::optional<DdlResult> runSecurityDdl(DdlExecutor& executor) {
    if (!isSecurityDdl(executor.cursor_.tokens())) return std::nullopt;
    DdlCursor& c = executor.cursor_;
    // If runTablespaceDdl declines, the cursor goes back to this position so another handler can
    // read the statement from its start.
    const std::size_t start = c.position();
    if (c.acceptWord("GRANT")) return runGrant(executor);
    if (c.acceptWord("REVOKE")) return runRevoke(executor);
    // isSecurityDdl has already ensured this token is CREATE, ALTER or DROP.
    const std::string verb = c.next().value;  // CREATE, ALTER or DROP
    if (c.acceptWord("USER")) return runUserDdl(executor, verb);
    if (c.acceptWord("ROLE")) return runRoleDdl(executor, verb);
    if (c.acceptWord("PROFILE")) return runProfileDdl(executor, verb);
    std::optional<DdlResult> result = runTablespaceDdl(executor, verb);
    if (!result) c.seek(start);
    return result;
}

bool isSecurityDdl(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    DdlCursor c(tokens);
    if (c.isWord("GRANT") || c.isWord("REVOKE")) return true;
    if (!c.isWord("CREATE") && !c.isWord("ALTER") && !c.isWord("DROP")) return false;
    if (c.isWord("USER", 1) || c.isWord("ROLE", 1) || c.isWord("PROFILE", 1)) return true;
    // The size and kind words are allowed only after CREATE; ALTER and DROP need TABLESPACE
    // directly after the verb.
    if (c.isWord("CREATE")) return isTablespaceStart(c, 1);
    return c.isWord("TABLESPACE", 1);
}

}  // namespace orv::localdb
