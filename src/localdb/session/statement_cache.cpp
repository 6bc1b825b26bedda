#include "localdb/session/statement_cache.h"

#include <sqlite3.h>

#include <charconv>

#include "localdb/catalog/privileges.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/session/insert_shape.h"
#include "localdb/session/sqlite_error_map.h"
#include "localdb/session/table_triggers.h"
#include "localdb/sql/field_types.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::FieldInfo;
using oracle::FieldType;
using oracle::OracleError;

namespace {

// Oracle keeps at most this many prepared statements per session in its
// cursor cache; beyond it the cache starts again.
constexpr std::size_t kStatementCacheLimit = 256;

// The line of the first token whose name appears in a SQLite message ("no
// such column: E.FOO"), or of the statement's first token.
int lineOfName(const std::vector<Token>& tokens, std::string_view message) {
    // Takes the text after the first colon, drops leading spaces, keeps what follows the last dot
    // and strips enclosing quotes; "no such column: E.FOO" gives FOO, which is then matched
    // exactly or after folding both sides.
    std::size_t colon = message.find(':');
    if (colon != std::string_view::npos) {
        std::string name(message.substr(colon + 1));
        name.erase(0, name.find_first_not_of(' '));
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
        // A name that starts with a quote loses its first and last characters.
        if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
        for (const Token& t : tokens) {
            if (t.isName() && (t.value == name || foldUnquoted(t.value) == foldUnquoted(name))) return t.line;
        }
    }
    // With no matching name the error points at the statement's first line, or at 0 when there are
    // no tokens.
    return tokens.empty() ? 0 : tokens.front().line;
}

}  // namespace

// sqlite3_finalize on a null handle does nothing, so a translation that runs as steps and leaves
// stmt null is finalized without a check.
PreparedStatement::~PreparedStatement() {
    sqlite3_finalize(stmt);
    for (sqlite3_stmt* step : steps)
        sqlite3_finalize(step);
}

std::optional<ObjectRef> CachingResolver::resolve(const std::optional<std::string>& owner,
                                                  const std::string& name) const {
    // An explicit owner is used as it is; an unqualified name gets 0x1f before the current schema,
    // so "SCOTT\x1eEMP" (owner given) and "\x1fSCOTT\x1eEMP" (resolved in SCOTT) are separate
    // entries.
    std::string key = owner ? *owner : "\x1f" + inner_.currentSchema();
    key += '\x1e';
    key += name;
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    std::optional<ObjectRef> object = inner_.resolve(owner, name);
    // Only names that were found are kept, so a miss goes to the inner resolver every time and an
    // object created later is still seen.
    if (object) {  // what does not exist yet may be created by anyone
        // At 1024 entries the whole cache is dropped before the new one goes in.
        if (cache_.size() >= 1024) cache_.clear();
        cache_.emplace(std::move(key), *object);
    }
    return object;
}

StatementCache::StatementCache(sqlite3* db, SessionState& session, const NameResolver& resolver)
    : db_(db), session_(session), resolver_(resolver) {}

// Prepared statements are finalized before the schema-version statement; the connection itself is
// not closed here.
StatementCache::~StatementCache() {
    statements_.clear();
    insertShapes_.clear();
    sqlite3_finalize(schemaVersionStatement_);
}

void StatementCache::checkSchemaVersion() {
    if (!schemaVersionStatement_) {
        int rc = sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                    &schemaVersionStatement_, nullptr);
        if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errmsg(db_));
    }
    int rc = sqlite3_step(schemaVersionStatement_);
    if (rc != SQLITE_ROW) {
        // The error is built before the reset so that sqlite3_errmsg still describes the failed
        // step, and the reset leaves the statement ready for the next check.
        OracleError error = oracleErrorFromSqlite(rc, sqlite3_errmsg(db_));
        sqlite3_reset(schemaVersionStatement_);
        throw error;
    }
    int version = sqlite3_column_int(schemaVersionStatement_, 0);
    sqlite3_reset(schemaVersionStatement_);
    // schemaVersion_ starts at -1, so the first check clears the caches and reads the privileges
    // even when nothing has changed.
    if (version != schemaVersion_) {
        clear();
        // Grants and revokes change the schema too: privileges are read again.
        refreshPrivileges(db_, session_);
        schemaVersion_ = version;
    }
}

// References returned by prepare and pointers returned by prepareInsertShape are left dangling by
// this; the schema-version statement is kept.
void StatementCache::clear() {
    statements_.clear();
    insertShapes_.clear();
    triggers_.clear();
    resolver_.clear();
}

// A null result for a table without triggers is cached as well, so such a table is looked up once
// until the next clear.
std::shared_ptr<const TableTriggers> StatementCache::triggersOn(long long objectId) {
    auto found = triggers_.find(objectId);
    if (found != triggers_.end()) return found->second;
    return triggers_.emplace(objectId, loadTableTriggers(db_, objectId)).first->second;
}

const std::shared_ptr<const TableTriggers>& StatementCache::triggersOf(PreparedStatement& prepared) {
    // Worked out once per prepared statement: triggers are kept only when the target has one for
    // the statement's command; an INSERT on a table that has only DELETE triggers keeps null.
    if (!prepared.triggersKnown) {
        const std::optional<ObjectRef>& target = prepared.translation.target;
        const std::string& command = prepared.translation.command;
        std::shared_ptr<const TableTriggers> all = target ? triggersOn(target->objectId) : nullptr;
        const bool fires = all && ((command == "INSERT" && all->firesOn(plsql::TriggerEvent::Insert)) ||
                                   (command == "UPDATE" && all->firesOn(plsql::TriggerEvent::Update)) ||
                                   (command == "DELETE" && all->firesOn(plsql::TriggerEvent::Delete)));
        if (fires) prepared.triggers = std::move(all);
        prepared.triggersKnown = true;
    }
    return prepared.triggers;
}

// The cache lookup happens after the schema check, so a hit is never a statement prepared before
// the schema changed; the returned reference lasts until the next clear.
PreparedStatement& StatementCache::prepare(const std::vector<Token>& tokens, std::string_view key) {
    checkSchemaVersion();
    std::string cacheKey = session_.currentSchema;
    cacheKey += '\x1f';
    cacheKey += key;
    auto found = statements_.find(cacheKey);
    if (found != statements_.end()) return *found->second;

    auto prepared = std::make_unique<PreparedStatement>();
    prepared->translation = translateStatement(tokens, resolver_);
    rejectReadOnlyMaterializedView(db_, prepared->translation, tokens.front().line);
    // Lives while the statements are compiled; a prepare that ends in SQLITE_AUTH is reported as
    // its denial on the statement's first line.
    AccessCheck access(session_, tokens);
    auto compile = [&](const std::string& sql, sqlite3_stmt** stmt) {
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    stmt, nullptr);
        if (rc == SQLITE_AUTH) throw access.denial(tokens.front().line);
        if (rc != SQLITE_OK) {
            std::string message = sqlite3_errmsg(db_);
            throw oracleErrorFromSqlite(rc, message, lineOfName(tokens, message));
        }
        // SQLite can succeed and still give no statement, as for text holding only a comment; that
        // is reported as ORA-00900.
        if (!*stmt) throw oracle::oraError(900, {}, tokens.front().line);
    };
    // A translation is either one statement or a list of steps; steps get one handle each, in
    // order, and stmt stays null.
    if (prepared->translation.steps.empty()) compile(prepared->translation.sql, &prepared->stmt);
    for (const TranslationStep& step : prepared->translation.steps) {
        prepared->steps.push_back(nullptr);
        compile(step.sql, &prepared->steps.back());
    }

    const int count = sqlite3_column_count(prepared->stmt);
    const auto& columns = prepared->translation.columns;
    prepared->fields.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // SQLite may report more columns than the translator described; the extra ones take
        // SQLite's names and an empty type.
        const bool known = static_cast<std::size_t>(i) < columns.size();
        std::string name =
            known && !columns[i].name.empty() ? columns[i].name : sqlite3_column_name(prepared->stmt, i);
        // The translator knows the type of every expression; a plain column
        // also has its declaration, which carries the length, precision and
        // scale ("NUMBER(7,2)").
        std::string type = known ? columns[i].oracleType : std::string();
        const char* declared = sqlite3_column_decltype(prepared->stmt, i);
        FieldInfo info = fieldInfoFromType(std::move(name), type);
        if (declared) {
            FieldInfo fromDeclaration = fieldInfoFromType(info.name, declared);
            // The declaration replaces the translator's field when that field's type is Unknown or
            // of the same type, so NUMBER from the translator and a column declared NUMBER(7,2)
            // give precision 7 and scale 2; a different declared type is ignored.
            if (info.type == FieldType::Unknown || info.type == fromDeclaration.type) info = fromDeclaration;
        }
        prepared->fields.push_back(std::move(info));
    }

    // Clearing at the limit also forgets names, triggers and shapes; the new statement is added
    // afterwards, so the returned reference is valid.
    if (statements_.size() >= kStatementCacheLimit) clear();
    PreparedStatement& result = *prepared;
    statements_.emplace(std::move(cacheKey), std::move(prepared));
    return result;
}

PreparedStatement* StatementCache::prepareInsertShape(const std::vector<Token>& tokens) {
    // Both the literal list and the key buffer are reused between calls to avoid allocating for
    // each statement of a long INSERT script.
    thread_local std::vector<LiteralValue> literals;
    literals.clear();
    shapeKey_.assign(session_.currentSchema);
    shapeKey_ += '\x1f';
    // insertShape appends the shape to the key after the schema prefix and collects the literals;
    // anything that is not a literals-only INSERT returns nullptr before the schema is even
    // checked.
    if (!insertShape(tokens, shapeKey_, literals)) return nullptr;
    // Comes after insertShape because a changed schema empties insertShapes_, which the lookup
    // below must see.
    checkSchemaVersion();  // may forget every shape
    PreparedStatement* prepared = nullptr;
    auto found = insertShapes_.find(shapeKey_);
    if (found != insertShapes_.end()) {
        prepared = found->second.get();
    } else {
        auto made = std::make_unique<PreparedStatement>();
        try {
            made->translation = translateStatement(shapeTokens(tokens), resolver_);
            rejectReadOnlyMaterializedView(db_, made->translation, tokens.front().line);
        } catch (const OracleError&) {
            // Any failure returns nullptr rather than throwing, so the caller can prepare the full
            // statement and report its error there.
            return nullptr;  // the statement as written reports its own error
        }
        for (const std::string& name : made->translation.bindNames) {
            std::size_t index = 0;
            // Each bind name must be a whole decimal index into the literals: "2" with three
            // literals maps to literals[2]; "2x", "-1" or "3" gives up on the shape.
            auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
            if (ec != std::errc() || ptr != name.data() + name.size() || index >= literals.size())
                return nullptr;
            made->literalOfParameter.push_back(index);
        }
        const std::string& sql = made->translation.sql;
        AccessCheck access(session_, tokens);
        // A failed or empty prepare, including an SQLITE_AUTH one, also gives nullptr here instead
        // of an error.
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &made->stmt, nullptr) != SQLITE_OK ||
            !made->stmt)
            return nullptr;
        // Only the shape cache is emptied at its limit; prepared statements and names stay.
        if (insertShapes_.size() >= kStatementCacheLimit) insertShapes_.clear();
        prepared = made.get();
        insertShapes_.emplace(shapeKey_, std::move(made));
    }
    // Rebinds on every call, cached or new; parameter p is SQLite's 1-based p+1 and takes the
    // literal literalOfParameter[p] names.
    for (std::size_t p = 0; p < prepared->literalOfParameter.size(); ++p)
        bindLiteral(prepared->stmt, static_cast<int>(p) + 1, literals[prepared->literalOfParameter[p]]);
    return prepared;
}

}  // namespace orv::localdb
