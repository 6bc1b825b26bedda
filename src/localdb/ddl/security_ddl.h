#pragma once

// The DDL of users, profiles, roles, tablespaces and privileges, one family
// per file: ddl_users.cpp (users), ddl_profiles.cpp (profiles), ddl_roles_grants.cpp (roles,
// GRANT and REVOKE), ddl_tablespaces.cpp (tablespaces); ddl_security.cpp
// tells which family a statement belongs to. Each family's statements share
// the pieces of SecurityDdl. Not part of the engine's interface.

#include <sqlite3.h>

#include <optional>
#include <string>

#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/grant_store.h"
#include "localdb/catalog/privileges.h"
#include "localdb/catalog/profile_store.h"
#include "localdb/catalog/tablespace_store.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/lex/reserved_words.h"
#include "localdb/session/session_state.h"

namespace orv::localdb {

class SecurityDdl {
  public:
    explicit SecurityDdl(DdlExecutor& executor)
        : e_(executor),
          c_(executor.cursor_),
          db_(executor.db_),
          catalog_(executor.catalog_),
          session_(*executor.context_.session) {}

    // A word of the statement as written: a name, a keyword, or a reserved
    // word used as a name (CONNECT and RESOURCE are both).
    static std::string word(DdlCursor& c, int code = 922, const char* text = "missing or invalid option");

  protected:
    using Statement = catalog_sql::Statement;
    using OracleError = oracle::OracleError;

    // The next statement of any session reads privileges again.
    void privilegesChanged() { GrantStore(db_).privilegesChanged(); }

    PrivilegeSet privileges() const { return loadPrivileges(db_, session_.user, session_.connectAs); }

    bool isUser(const std::string& name) const { return catalog_.userExists(name); }

    // The tablespace's CONTENTS, ORA-00959 when it does not exist.
    std::string tablespaceContents(const std::string& name, int line) const {
        std::optional<std::string> contents = TablespaceStore(db_).contents(name);
        if (!contents) throw OracleError::ora(959, "tablespace '" + name + "' does not exist", line);
        return *contents;
    }

    void requireProfile(const std::string& name, int line) const {
        if (!ProfileStore(db_).exists(name))
            throw OracleError::ora(2380, "profile " + name + " does not exist", line);
    }

  public:
    // A password after IDENTIFIED BY: a quoted name (not empty), a name that
    // is not a reserved word, or a number.
    static std::string password(DdlCursor& c) {
        const Token& token = c.peek();
        if (token.kind == Token::Kind::QuotedIdentifier) {
            if (token.value.empty()) throw c.error(988);
            return c.next().value;
        }
        if ((token.kind == Token::Kind::Identifier && !isReservedWord(token.value, ReservedIn::Ddl)) ||
            token.kind == Token::Kind::Number)
            return std::string(c.next().text);
        throw c.error(988);
    }

  protected:
    DdlExecutor& e_;
    DdlCursor& c_;
    sqlite3* db_;
    Catalog& catalog_;
    SessionState& session_;
};

// The statements of each family; verb is CREATE, ALTER or DROP, the cursor
// after the object kind's word (USER, ROLE, PROFILE) or, for tablespaces,
// after the verb.
DdlResult runUserDdl(DdlExecutor& executor, const std::string& verb);     // ddl_users.cpp
DdlResult runProfileDdl(DdlExecutor& executor, const std::string& verb);  // ddl_profiles.cpp
DdlResult runRoleDdl(DdlExecutor& executor, const std::string& verb);     // ddl_roles_grants.cpp
DdlResult runGrant(DdlExecutor& executor);                                // ddl_roles_grants.cpp
DdlResult runRevoke(DdlExecutor& executor);                               // ddl_roles_grants.cpp
std::optional<DdlResult> runTablespaceDdl(DdlExecutor& executor,
                                          const std::string& verb);  // ddl_tablespaces.cpp

}  // namespace orv::localdb
