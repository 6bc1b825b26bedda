#pragma once

// What the PL/SQL runtime needs from the session it runs in: SQL prepared
// and run, names resolved, the session's state, its output buffer and its
// transaction.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localdb/ddl/ddl.h"
#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_value.h"
#include "localdb/sql/resolver.h"
#include "oracle/connection.h"

namespace orv::localdb {

class DbmsOutput;
struct SessionState;

namespace plsql {

// A stored unit's source as *_SOURCE keeps it, with the time of its last
// DDL: a unit compiled again has a new time even when its text stays.
struct StoredSource {
    std::string text;
    std::string lastDdlTime;
};

// The rows of a query, each value typed from its column.
struct SqlRows {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

// What a block needs from its session. Every call throws oracle::OracleError.
class Host {
  public:
    virtual ~Host() = default;
    // Prepares a statement (tokens end with an End token) under a cache key;
    // gives the names of a query's columns.
    virtual std::vector<std::string> prepare(const std::vector<Token>& tokens, const std::string& key) = 0;
    // Runs a query, fetching at most maxRows rows (0: all).
    virtual SqlRows query(const std::vector<Token>& tokens, const std::string& key,
                          std::vector<oracle::BindVariable>& binds, std::size_t maxRows) = 0;
    // Runs INSERT, UPDATE, DELETE, MERGE or LOCK TABLE inside the block's
    // transaction; gives the rows processed.
    virtual long long dml(const std::vector<Token>& tokens, const std::string& key,
                          std::vector<oracle::BindVariable>& binds) = 0;
    // COMMIT, ROLLBACK [TO], SAVEPOINT, SET TRANSACTION.
    virtual void transactionControl(const std::vector<Token>& tokens) = 0;
    virtual std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                             const std::string& name) = 0;
    virtual SessionState& session() = 0;
    virtual DbmsOutput& output() = 0;
    // Before the block writes dictionary rows itself (the job queue): joins
    // the block's transaction.
    virtual void beginWrite() = 0;
    virtual DdlContext ddlContext() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // True once the caller asked to break the block (checked before each statement).
    virtual bool cancelRequested() const { return false; }
    // The source of a stored unit ("PROCEDURE", "FUNCTION", "PACKAGE",
    // "PACKAGE BODY"); nullopt when there is none.
    virtual std::optional<StoredSource> storedSource(const std::string& owner, const std::string& name,
                                                     const std::string& type) = 0;
    // The session acts with the privileges of a unit's owner (definer's
    // rights: what was granted to the owner directly or to PUBLIC) until the
    // returned handle goes; null when nothing changes.
    virtual std::shared_ptr<void> actAsDefiner(const std::string& owner) {
        (void)owner;
        return nullptr;
    }
};

}  // namespace plsql
}  // namespace orv::localdb
