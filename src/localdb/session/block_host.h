#pragma once

// The session as PL/SQL blocks see it (block_host.cpp), for the session's
// own sources only.

#include <sqlite3.h>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/privileges.h"
#include "localdb/catalog/stored_code_store.h"
#include "localdb/ddl/ddl.h"
#include "localdb/plsql/plsql_host.h"
#include "localdb/session/local_connection.h"
#include "localdb/session/row_fetch.h"
#include "localdb/session/statement_cache.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

// A block's statements run through the session with the transaction rules
// of one call: the first write of the block takes a savepoint, and an
// exception the block does not handle undoes everything the block did since
// (what it committed stays). A statement that fails inside the block undoes
// only itself, as SQLite undoes a failed statement.
class LocalConnection::BlockHost : public plsql::Host {
  public:
    BlockHost(LocalConnection& connection, StatementScope& scope) : c_(connection), scope_(scope) {
        // A block resolves the names of stored code before it prepares any
        // statement: grants and DDL since the last statement count already.
        c_.statements_->checkSchemaVersion();
    }

    bool cancelRequested() const override { return c_.cancelRequested_.load(std::memory_order_relaxed); }

    std::vector<std::string> prepare(const std::vector<Token>& tokens, const std::string& key) override {
        PreparedStatement& prepared = c_.statements_->prepare(tokens, key);
        std::vector<std::string> names;
        names.reserve(prepared.fields.size());
        for (const oracle::FieldInfo& f : prepared.fields)
            names.push_back(f.name);
        return names;
    }

    plsql::SqlRows query(const std::vector<Token>& tokens, const std::string& key,
                         std::vector<oracle::BindVariable>& binds, std::size_t maxRows) override {
        PreparedStatement& prepared = c_.statements_->prepare(tokens, key);
        bindVariables(prepared, binds);
        return fetchValues(c_.db_, *c_.catalog_, prepared, maxRows);
    }

    long long dml(const std::vector<Token>& tokens, const std::string& key,
                  std::vector<oracle::BindVariable>& binds) override {
        beginWrite();
        if (tokens.front().isWord("LOCK")) {
            c_.runLockTable(tokens, scope_);
            return 0;
        }
        return c_.runDml(tokens, key, binds, scope_).rowsProcessed;
    }

    void transactionControl(const std::vector<Token>& tokens) override {
        const Token& first = tokens.front();
        if (first.isWord("COMMIT")) {
            c_.endScope(scope_, true);
            c_.runCommit(tokens);
        } else if (first.isWord("ROLLBACK")) {
            c_.runRollback(tokens, &scope_);
        } else if (first.isWord("SAVEPOINT")) {
            c_.runSavepoint(tokens, &scope_);
        } else {
            if (scope_.active) {
                throw oracle::oraError(1453);
            }
            c_.runSetTransaction(tokens);
        }
    }

    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                     const std::string& name) override {
        return c_.statements_->resolver().resolve(owner, name);
    }
    SessionState& session() override { return c_.session_; }
    DbmsOutput& output() override { return c_.dbmsOutput_; }

    void beginWrite() override {
        if (scope_.hasSavepoint) return;
        c_.beginWrite(scope_);
        c_.exec((std::string("SAVEPOINT ") + kStatementSavepoint).c_str());
        scope_.hasSavepoint = true;
    }

    DdlContext ddlContext() override { return c_.ddlContext(); }

    std::shared_ptr<void> actAsDefiner(const std::string& owner) override {
        std::shared_ptr<SessionPrivileges> privileges = c_.session_.privileges;
        if (!privileges || !privileges->current.checked() || privileges->current.user == owner)
            return nullptr;
        auto saved = std::make_shared<PrivilegeSet>(std::move(privileges->current));
        privileges->current = loadDefinerPrivileges(c_.db_, owner);
        return std::shared_ptr<void>(nullptr,
                                     [privileges, saved](void*) { privileges->current = std::move(*saved); });
    }

    std::optional<plsql::StoredSource> storedSource(const std::string& owner, const std::string& name,
                                                    const std::string& type) override {
        std::optional<long long> id = ObjectStore(*c_.catalog_).find(owner, name, type);
        if (!id) return std::nullopt;
        plsql::StoredSource source;
        source.text = StoredCodeStore(c_.db_).source(*id);
        catalog_sql::Statement ddlTime(c_.db_, "SELECT LAST_DDL_TIME FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
        if (ddlTime.bind(1, *id).step()) source.lastDdlTime = ddlTime.text(0);
        return source;
    }

    void commit() override {
        c_.endScope(scope_, true);
        c_.commitTransaction();
    }

    void rollback() override {
        c_.endScope(scope_, true);
        c_.rollbackTransaction();
    }

  protected:
    LocalConnection& c_;
    StatementScope& scope_;
};

}  // namespace orv::localdb
