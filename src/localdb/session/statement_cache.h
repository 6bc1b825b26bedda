#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/resolver.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/result_set.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orv::localdb {

// A statement translated to SQLite and prepared once, kept for the next time
// the session runs the same text.
struct TableTriggers;

struct PreparedStatement {
    Translation translation;
    sqlite3_stmt* stmt = nullptr;      // null when the translation runs as steps
    std::vector<sqlite3_stmt*> steps;  // the statements of translation.steps
    std::vector<oracle::FieldInfo>
        fields;  // queries: Unknown where neither the translation nor SQLite know the type
    std::vector<std::size_t> literalOfParameter;  // insert shapes: the literal each parameter takes
    // DML: the enabled triggers of the table written, looked up on first use.
    std::shared_ptr<const TableTriggers> triggers;
    bool triggersKnown = false;

    PreparedStatement() = default;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    ~PreparedStatement();
};

// Remembers the objects a session's statements name, so that a script of many
// statements on one table looks the table up once. The answers hold while the
// schema stays as it is: the engine forgets them when the database schema
// changes and after the session's own DDL.
class CachingResolver final : public NameResolver {
  public:
    explicit CachingResolver(const NameResolver& inner) : inner_(inner) {}

    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                     const std::string& name) const override;
    std::string currentSchema() const override { return inner_.currentSchema(); }
    void clear() { cache_.clear(); }

  private:
    const NameResolver& inner_;
    mutable std::unordered_map<std::string, ObjectRef> cache_;
};

// The prepared statements of one session, as Oracle's cursor cache keeps
// them: by the statement's text and the schema it ran in. A change of the
// database schema (by this session or another) forgets them all and reads the
// session's privileges again.
class StatementCache {
  public:
    StatementCache(sqlite3* db, SessionState& session, const NameResolver& resolver);
    ~StatementCache();

    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement prepared for the tokens, whose text is key. Throws
    // OracleError for what the translation or SQLite refuse, ORA-01031 and
    // kin for what the session may not do.
    PreparedStatement& prepare(const std::vector<Token>& tokens, std::string_view key);

    // An INSERT ... VALUES of literals only, prepared once per shape with its
    // literals as parameters and bound to this statement's literals; nullptr
    // when the statement has another form.
    PreparedStatement* prepareInsertShape(const std::vector<Token>& tokens);

    // The enabled triggers of a table or view; null when it has none.
    std::shared_ptr<const TableTriggers> triggersOn(long long objectId);
    // Those of the table a DML statement writes.
    const std::shared_ptr<const TableTriggers>& triggersOf(PreparedStatement& prepared);

    // Forgets every prepared statement and every resolved name.
    void clear();

    // The resolver whose answers the cache keeps.
    const CachingResolver& resolver() const { return resolver_; }

    // Forgets what a change of the database schema (DDL, a grant or a
    // revoke, by any session) made stale, before names are resolved.
    void checkSchemaVersion();

  private:
    sqlite3* db_;
    SessionState& session_;
    CachingResolver resolver_;
    std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> statements_;
    std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> insertShapes_;
    std::unordered_map<long long, std::shared_ptr<const TableTriggers>> triggers_;
    std::string shapeKey_;  // reused buffer
    sqlite3_stmt* schemaVersionStatement_ = nullptr;
    int schemaVersion_ = -1;
};

}  // namespace orv::localdb
