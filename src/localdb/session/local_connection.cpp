#include "localdb/session/local_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/ddl/ddl.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/oracle_functions.h"
#include "localdb/plsql/plsql_interpreter.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/plsql/stored_code_unit.h"
#include "localdb/session/sqlite_error_map.h"
#include "localdb/sql/field_types.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::FieldInfo;
using oracle::FieldType;
using oracle::OracleError;
using oracle::ResultSet;
using oracle::StatementResult;

namespace {

// Oracle keeps at most this many prepared statements per session in its
// cursor cache; beyond it the cache starts again.
constexpr std::size_t kStatementCacheLimit = 256;

constexpr const char* kStatementSavepoint = "\"ORV$STATEMENT\"";

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isName(const Token& t) {
    return t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier;
}

// The savepoint as SQLite knows it: a prefix keeps user names apart from the
// engine's own savepoints.
std::string sqliteSavepointName(const std::string& name) {
    return quoteIdentifier("U$" + name);
}

OracleError notProperlyEnded(const Token& at) {
    return OracleError::ora(933, "SQL command not properly ended", at.line);
}

// A statement sent through the call interface carries no ';' (only a PL/SQL
// block ends with one): Oracle refuses it as an invalid character.
void rejectTrailingSemicolon(const std::vector<Token>& tokens) {
    if (tokens.size() >= 2 && tokens[tokens.size() - 2].isOp(";")) {
        throw OracleError::ora(911, "invalid character", tokens[tokens.size() - 2].line);
    }
}

Token endTokenAt(const Token& at) {
    Token end;
    end.kind = Token::Kind::End;
    end.offset = at.offset;
    end.line = at.line;
    return end;
}

// The line of the first token whose name appears in a SQLite message ("no
// such column: E.FOO"), or of the statement's first token.
int lineOfName(const std::vector<Token>& tokens, std::string_view message) {
    std::size_t colon = message.find(':');
    if (colon != std::string_view::npos) {
        std::string name(message.substr(colon + 1));
        name.erase(0, name.find_first_not_of(' '));
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
        if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
        for (const Token& t : tokens) {
            if (isName(t) && (t.value == name || upperCase(t.value) == upperCase(name))) return t.line;
        }
    }
    return tokens.empty() ? 0 : tokens.front().line;
}

const BindVariable* findBind(const std::vector<BindVariable>& binds, const std::string& name) {
    for (const BindVariable& b : binds) {
        if (b.name == name) return &b;
    }
    for (const BindVariable& b : binds) {
        std::string_view n = b.name;
        if (!n.empty() && n.front() == ':') n.remove_prefix(1);
        if (upperCase(n) == name) return &b;
    }
    return nullptr;
}


void bindValue(sqlite3_stmt* stmt, int index, const BindVariable& b) {
    int rc = SQLITE_OK;
    if (!b.value || b.value->empty()) {
        rc = sqlite3_bind_null(stmt, index);  // Oracle's empty string is NULL
    } else {
        const std::string& v = *b.value;
        const char* first = v.data();
        const char* last = v.data() + v.size();
        switch (b.type) {
            case BindVariable::Type::Integer: {
                long long n = 0;
                auto [ptr, ec] = std::from_chars(first, last, n);
                if (ec == std::errc() && ptr == last) {
                    rc = sqlite3_bind_int64(stmt, index, n);
                    break;
                }
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            case BindVariable::Type::Float: {
                double d = 0;
                auto [ptr, ec] = std::from_chars(first, last, d);
                if (ec == std::errc() && ptr == last) {
                    if (d == static_cast<double>(static_cast<long long>(d)) && d > -9.2e18 && d < 9.2e18) {
                        rc = sqlite3_bind_int64(stmt, index, static_cast<long long>(d));
                    } else {
                        rc = sqlite3_bind_double(stmt, index, d);
                    }
                    break;
                }
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            case BindVariable::Type::String:
            case BindVariable::Type::Date:
                rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
        }
    }
    if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errstr(rc));
}

// The canonical text of a real that is a short decimal (at most 15
// significant digits, at most 6 after the point): the same text as
// numberToText() gives, written without building a decimal expansion. 0 when
// the value is of another kind.
std::size_t shortRealText(double value, char* buffer) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr long long kIntegerPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15)) return 0;  // also NaN
    char* out = buffer;
    if (magnitude == std::trunc(magnitude)) {
        out = std::to_chars(out, out + 24, static_cast<long long>(value)).ptr;
        return static_cast<std::size_t>(out - buffer);
    }
    for (int k = 1; k <= 6; ++k) {
        const double scaled = magnitude * kPowers[k];
        if (!(scaled < 1e15)) return 0;
        const long long n = std::llround(scaled);
        if (static_cast<double>(n) / kPowers[k] != magnitude) continue;
        const long long whole = n / kIntegerPowers[k];
        long long fraction = n % kIntegerPowers[k];
        if (value < 0) *out++ = '-';
        if (whole > 0) out = std::to_chars(out, out + 24, whole).ptr;
        *out++ = '.';
        int digits = k;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int d = digits - 1; d >= 0; --d) {
            out[d] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += digits;
        return static_cast<std::size_t>(out - buffer);
    }
    return 0;
}

// A column value of the current row as the result set holds it: numbers in
// Oracle's canonical text, RAW in hexadecimal. nullopt for NULL (and for an
// empty text, which Oracle does not have).
std::optional<std::string> cellText(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER: {
            char buffer[32];
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_int64(stmt, col));
            return std::string(buffer, ptr);
        }
        case SQLITE_FLOAT:
            return numberToText(sqlite3_column_double(stmt, col));
        case SQLITE_BLOB: {
            static const char digits[] = "0123456789ABCDEF";
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, col));
            int size = sqlite3_column_bytes(stmt, col);
            if (size == 0) return std::nullopt;
            std::string hex;
            hex.reserve(static_cast<std::size_t>(size) * 2);
            for (int i = 0; i < size; ++i) {
                hex += digits[data[i] >> 4];
                hex += digits[data[i] & 0xf];
            }
            return hex;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            int size = sqlite3_column_bytes(stmt, col);
            if (size == 0) return std::nullopt;
            return std::string(text, static_cast<std::size_t>(size));
        }
    }
}

// One literal of an INSERT ... VALUES list as the translated statement would
// hold it: SQLite reads a number of digits alone as an integer when it fits
// in 64 bits and any other number as a real; the empty string is NULL.
struct LiteralValue {
    enum class Kind { Null, Text, Integer, Real };
    Kind kind = Kind::Null;
    const std::string* text = nullptr;
    long long integer = 0;
    double real = 0;
};

bool numberLiteral(const std::string& digits, bool negative, LiteralValue& out) {
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
        unsigned long long magnitude = 0;
        auto [ptr, ec] = std::from_chars(first, last, magnitude);
        constexpr unsigned long long largest = 9223372036854775807ULL;
        if (ec == std::errc() && ptr == last && magnitude <= largest + (negative ? 1 : 0)) {
            out.kind = LiteralValue::Kind::Integer;
            out.integer =
                negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
            return true;
        }
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return false;  // out of range: left to SQLite's own reading
    out.kind = LiteralValue::Kind::Real;
    out.real = negative ? -value : value;
    return true;
}

// Recognises INSERT INTO [owner.]table [(column, ...)] VALUES (value, ...)
// where every value is a string literal, a number literal (maybe signed) or
// NULL. Appends to key the statement with each literal replaced by a marker,
// and collects the literals in order. Any other form gives false.
bool insertShape(const std::vector<Token>& tokens, std::string& key, std::vector<LiteralValue>& literals) {
    std::size_t i = 0;
    auto name = [&] { return isName(tokens[i]); };
    if (!tokens[i++].isWord("INSERT") || !tokens[i++].isWord("INTO") || !name()) return false;
    ++i;
    if (tokens[i].isOp(".")) {
        ++i;
        if (!name()) return false;
        ++i;
    }
    if (tokens[i].isOp("(")) {
        do {
            ++i;
            if (!name()) return false;
            ++i;
        } while (tokens[i].isOp(","));
        if (!tokens[i++].isOp(")")) return false;
    }
    if (!tokens[i++].isWord("VALUES") || !tokens[i].isOp("(")) return false;
    std::size_t valuesEnd = i;
    do {
        ++i;
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::String) {
            LiteralValue v;
            if (!t.value.empty()) {
                v.kind = LiteralValue::Kind::Text;
                v.text = &t.value;
            }
            literals.push_back(v);
        } else if (t.kind == Token::Kind::Number ||
                   ((t.isOp("-") || t.isOp("+")) && tokens[i + 1].kind == Token::Kind::Number)) {
            bool negative = t.isOp("-");
            if (t.kind == Token::Kind::Operator) ++i;
            LiteralValue v;
            if (!numberLiteral(tokens[i].value, negative, v)) return false;
            literals.push_back(v);
        } else if (!t.isWord("NULL")) {
            return false;
        }
        ++i;
    } while (tokens[i].isOp(","));
    if (!tokens[i++].isOp(")") || tokens[i].kind != Token::Kind::End) return false;
    valuesEnd = i;
    if (literals.empty()) return false;

    std::size_t literal = 0;
    for (std::size_t k = 0; k < valuesEnd; ++k) {
        const Token& t = tokens[k];
        const bool sign = (t.isOp("-") || t.isOp("+")) && tokens[k + 1].kind == Token::Kind::Number;
        if (t.kind == Token::Kind::String || t.kind == Token::Kind::Number || sign) {
            if (sign) ++k;
            key += '\x01';
            ++literal;
            continue;
        }
        key += static_cast<char>('A' + static_cast<int>(t.kind));
        key += t.value;
        key += '\0';
    }
    return literal == literals.size();
}

// The statement with each literal of an insertShape() replaced by the
// parameter :n (n counting the literals from 0).
std::vector<Token> shapeTokens(const std::vector<Token>& tokens) {
    std::vector<Token> out;
    out.reserve(tokens.size());
    std::size_t literal = 0;
    bool inValues = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.isWord("VALUES")) inValues = true;
        const bool sign =
            inValues && (t.isOp("-") || t.isOp("+")) && tokens[k + 1].kind == Token::Kind::Number;
        if (inValues && (t.kind == Token::Kind::String || t.kind == Token::Kind::Number || sign)) {
            if (sign) ++k;
            Token parameter = tokens[k];
            parameter.kind = Token::Kind::BindVariable;
            parameter.value = std::to_string(literal++);
            out.push_back(std::move(parameter));
            continue;
        }
        out.push_back(t);
    }
    return out;
}
}  // namespace

// Remembers the objects a session's statements name, so that a script of many
// statements on one table looks the table up once. The answers hold while the
// schema stays as it is: the engine forgets them when the database schema
// changes and after the session's own DDL.
class CachingResolver final : public NameResolver {
  public:
    explicit CachingResolver(const NameResolver& inner) : inner_(inner) {}

    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                     const std::string& name) const override {
        std::string key = owner ? *owner : "\x1f" + inner_.currentSchema();
        key += '\x1e';
        key += name;
        auto found = cache_.find(key);
        if (found != cache_.end()) return found->second;
        std::optional<ObjectRef> object = inner_.resolve(owner, name);
        if (object) {  // what does not exist yet may be created by anyone
            if (cache_.size() >= 1024) cache_.clear();
            cache_.emplace(std::move(key), *object);
        }
        return object;
    }
    std::string currentSchema() const override { return inner_.currentSchema(); }
    void clear() { cache_.clear(); }

  private:
    const NameResolver& inner_;
    mutable std::unordered_map<std::string, ObjectRef> cache_;
};

struct LocalConnection::PreparedStatement {
    Translation translation;
    sqlite3_stmt* stmt = nullptr;
    std::vector<FieldInfo> fields;  // queries: Unknown where neither the translation nor SQLite know the type
    std::vector<std::size_t> literalOfParameter;  // insert shapes: the literal each parameter takes

    ~PreparedStatement() { sqlite3_finalize(stmt); }
};

StatementType classifyStatement(const std::vector<Token>& tokens) {
    if (tokens.empty() || tokens.front().kind == Token::Kind::End) return StatementType::Empty;
    if (plsql::isAnonymousBlock(tokens)) return StatementType::Block;  // also <<label>> BEGIN ...
    std::size_t i = 0;
    while (tokens[i].isOp("("))
        ++i;
    const Token& first = tokens[i];
    if (first.isWord("SELECT") || first.isWord("WITH")) return StatementType::Query;
    if (i > 0) return StatementType::Unknown;
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE") || first.isWord("MERGE")) {
        return StatementType::Dml;
    }
    if (first.isWord("BEGIN") || first.isWord("DECLARE")) return StatementType::Block;
    if (first.isWord("COMMIT")) return StatementType::Commit;
    if (first.isWord("ROLLBACK")) return StatementType::Rollback;
    if (first.isWord("SAVEPOINT")) return StatementType::Savepoint;
    const Token& second = tokens.size() > 1 ? tokens[1] : first;
    if (first.isWord("SET") && second.isWord("TRANSACTION")) return StatementType::SetTransaction;
    if (first.isWord("ALTER") && second.isWord("SESSION")) return StatementType::AlterSession;
    if (first.isWord("LOCK") && second.isWord("TABLE")) return StatementType::LockTable;
    static const char* const ddlWords[] = {"CREATE",  "ALTER", "DROP",      "TRUNCATE",  "COMMENT",
                                           "RENAME",  "GRANT", "REVOKE",    "AUDIT",     "NOAUDIT",
                                           "ANALYZE", "PURGE", "FLASHBACK", "ASSOCIATE", "DISASSOCIATE"};
    for (const char* word : ddlWords) {
        if (first.isWord(word)) return StatementType::Ddl;
    }
    return StatementType::Unknown;
}

LocalConnection::LocalConnection(sqlite3* db, SessionState session, oracle::ConnectAs connectAs,
                                 int busyTimeoutMs)
    : db_(db), session_(std::move(session)), connectAs_(connectAs), busyTimeoutMs_(busyTimeoutMs) {
    try {
        if (session_.currentSchema.empty()) session_.currentSchema = session_.user;
        setLockWait(busyTimeoutMs_);
        sqlite3_progress_handler(db_, 1000, &LocalConnection::progressStep, this);
        registerOracleFunctions(db_, &session_);
        session_.connectAs = connectAs == oracle::ConnectAs::SysDba    ? "SYSDBA"
                             : connectAs == oracle::ConnectAs::SysOper ? "SYSOPER"
                                                                       : "NORMAL";
        Catalog::registerSessionFunctions(db_, &session_);
        refreshPrivileges(db_, session_);
        catalog_ = std::make_unique<Catalog>(db_);
        resolver_ = catalog_->resolverFor(session_);
        cachedResolver_ = std::make_unique<CachingResolver>(*resolver_);
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

LocalConnection::~LocalConnection() {
    cancelRequested_.store(false);
    statements_.clear();
    sqlite3_finalize(schemaVersionStatement_);
    // A session that ends without COMMIT loses its open transaction.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cachedResolver_.reset();
    resolver_.reset();
    catalog_.reset();
    sqlite3_close_v2(db_);
}

bool LocalConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

void LocalConnection::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    setLockWait(milliseconds);
}

void LocalConnection::setLockWait(int milliseconds) {
    lockWaitMs_ = milliseconds;
    sqlite3_busy_handler(db_, milliseconds > 0 ? &LocalConnection::lockWaitStep : nullptr, this);
}

int LocalConnection::lockWaitStep(void* connection, int attempt) {
    constexpr int kStepMs = 10;
    auto* self = static_cast<LocalConnection*>(connection);
    if (self->cancelRequested_.load(std::memory_order_relaxed) || attempt * kStepMs >= self->lockWaitMs_)
        return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}

int LocalConnection::progressStep(void* connection) {
    return static_cast<LocalConnection*>(connection)->cancelRequested_.load(std::memory_order_relaxed) ? 1 : 0;
}

StatementResult LocalConnection::execute(const std::string& sql, std::vector<BindVariable>& binds) {
    cancelRequested_.store(false);
    try {
        // Every row of one statement sees the same SYSDATE.
        session_.statementTime = canonicalTimestamp(currentDateTime());
        std::vector<Token> tokens = tokenizeStatement(sql);
        return dispatch(tokens, sql, binds);
    } catch (const OracleError&) {
        // A broken lock wait ends as "resource busy": the user asked for it.
        if (cancelRequested_.load()) throw oracle::cancelledError();
        throw;
    } catch (const std::bad_alloc&) {
        throw OracleError::ora(4030, "out of process memory");
    } catch (const std::exception& e) {
        throw OracleError::ora(600,
                               std::string("internal error code, arguments: [localdb], [") + e.what() + "]");
    }
}

StatementResult LocalConnection::dispatch(const std::vector<Token>& tokens, std::string_view sql,
                                          std::vector<BindVariable>& binds) {
    switch (classifyStatement(tokens)) {
        case StatementType::Empty:
            throw OracleError::ora(900, "invalid SQL statement");
        case StatementType::Unknown:
            throw OracleError::ora(900, "invalid SQL statement", tokens.front().line);
        case StatementType::Query: {
            rejectTrailingSemicolon(tokens);
            // SELECT ... FOR UPDATE locks: the engine takes the write lock.
            std::size_t forUpdate = tokens.size();
            int depth = 0;
            for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
                if (tokens[i].isOp("("))
                    ++depth;
                else if (tokens[i].isOp(")"))
                    --depth;
                else if (depth == 0 && tokens[i].isWord("FOR") && tokens[i + 1].isWord("UPDATE")) {
                    forUpdate = i;
                    break;
                }
            }
            if (forUpdate == tokens.size()) return runQuery(tokens, sql, binds);
            bool noWait = false;
            for (std::size_t i = forUpdate; i < tokens.size(); ++i)
                noWait = noWait || tokens[i].isWord("NOWAIT");
            std::vector<Token> query(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(forUpdate));
            query.push_back(endTokenAt(tokens[forUpdate]));
            StatementScope scope;
            if (noWait) setLockWait(0);
            try {
                beginWrite(scope);
            } catch (...) {
                setLockWait(busyTimeoutMs_);
                throw;
            }
            setLockWait(busyTimeoutMs_);
            try {
                StatementResult result = runQuery(query, sql.substr(0, tokens[forUpdate].offset), binds);
                endScope(scope, true);
                return result;
            } catch (...) {
                endScope(scope, false);
                throw;
            }
        }
        case StatementType::Dml: {
            rejectTrailingSemicolon(tokens);
            StatementScope scope;
            try {
                StatementResult result = runDml(tokens, sql, binds, scope, true);
                endScope(scope, true);
                return result;
            } catch (...) {
                endScope(scope, false);
                throw;
            }
        }
        case StatementType::Ddl:
            return runDdl(tokens, sql);
        case StatementType::Block:
            return runBlock(tokens, sql, binds);
        case StatementType::Commit:
            rejectTrailingSemicolon(tokens);
            return runCommit(tokens);
        case StatementType::Rollback:
            rejectTrailingSemicolon(tokens);
            return runRollback(tokens, nullptr);
        case StatementType::Savepoint:
            rejectTrailingSemicolon(tokens);
            return runSavepoint(tokens, nullptr);
        case StatementType::SetTransaction:
            rejectTrailingSemicolon(tokens);
            return runSetTransaction(tokens);
        case StatementType::AlterSession:
            rejectTrailingSemicolon(tokens);
            return runAlterSession(tokens);
        case StatementType::LockTable: {
            rejectTrailingSemicolon(tokens);
            StatementScope scope;
            try {
                StatementResult result = runLockTable(tokens, scope);
                endScope(scope, true);
                return result;
            } catch (...) {
                endScope(scope, false);
                throw;
            }
        }
    }
    throw OracleError::ora(900, "invalid SQL statement");
}

// ---------------------------------------------------------------------------
// Queries and DML

void LocalConnection::checkSchemaVersion() {
    if (!schemaVersionStatement_) {
        int rc = sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                    &schemaVersionStatement_, nullptr);
        if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errmsg(db_));
    }
    int rc = sqlite3_step(schemaVersionStatement_);
    if (rc != SQLITE_ROW) {
        OracleError error = oracleErrorFromSqlite(rc, sqlite3_errmsg(db_));
        sqlite3_reset(schemaVersionStatement_);
        throw error;
    }
    int version = sqlite3_column_int(schemaVersionStatement_, 0);
    sqlite3_reset(schemaVersionStatement_);
    if (version != schemaVersion_) {
        clearStatementCache();
        // Grants and revokes change the schema too: privileges are read again.
        refreshPrivileges(db_, session_);
        schemaVersion_ = version;
    }
}

void LocalConnection::clearStatementCache() {
    statements_.clear();
    insertShapes_.clear();
    cachedResolver_->clear();
}

LocalConnection::PreparedStatement& LocalConnection::prepare(const std::vector<Token>& tokens,
                                                             std::string_view key) {
    checkSchemaVersion();
    std::string cacheKey = session_.currentSchema;
    cacheKey += '\x1f';
    cacheKey += key;
    auto found = statements_.find(cacheKey);
    if (found != statements_.end()) return *found->second;

    auto prepared = std::make_unique<PreparedStatement>();
    prepared->translation = translateStatement(tokens, *cachedResolver_);
    rejectReadOnlyMaterializedView(db_, prepared->translation, tokens.front().line);
    const std::string& sql = prepared->translation.sql;
    AccessCheck access(session_, tokens);
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &prepared->stmt, nullptr);
    if (rc == SQLITE_AUTH) throw access.denial(tokens.front().line);
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        throw oracleErrorFromSqlite(rc, message, lineOfName(tokens, message));
    }
    if (!prepared->stmt) throw OracleError::ora(900, "invalid SQL statement", tokens.front().line);

    const int count = sqlite3_column_count(prepared->stmt);
    const auto& columns = prepared->translation.columns;
    prepared->fields.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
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
            if (info.type == FieldType::Unknown || info.type == fromDeclaration.type) info = fromDeclaration;
        }
        prepared->fields.push_back(std::move(info));
    }

    if (statements_.size() >= kStatementCacheLimit) clearStatementCache();
    PreparedStatement& result = *prepared;
    statements_.emplace(std::move(cacheKey), std::move(prepared));
    return result;
}

LocalConnection::PreparedStatement* LocalConnection::prepareInsertShape(const std::vector<Token>& tokens) {
    thread_local std::vector<LiteralValue> literals;
    literals.clear();
    shapeKey_.assign(session_.currentSchema);
    shapeKey_ += '\x1f';
    if (!insertShape(tokens, shapeKey_, literals)) return nullptr;
    checkSchemaVersion();  // may forget every shape
    PreparedStatement* prepared = nullptr;
    auto found = insertShapes_.find(shapeKey_);
    if (found != insertShapes_.end()) {
        prepared = found->second.get();
    } else {
        auto made = std::make_unique<PreparedStatement>();
        try {
            made->translation = translateStatement(shapeTokens(tokens), *cachedResolver_);
            rejectReadOnlyMaterializedView(db_, made->translation, tokens.front().line);
        } catch (const OracleError&) {
            return nullptr;  // the statement as written reports its own error
        }
        for (const std::string& name : made->translation.bindNames) {
            std::size_t index = 0;
            auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
            if (ec != std::errc() || ptr != name.data() + name.size() || index >= literals.size())
                return nullptr;
            made->literalOfParameter.push_back(index);
        }
        const std::string& sql = made->translation.sql;
        AccessCheck access(session_, tokens);
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &made->stmt, nullptr) != SQLITE_OK ||
            !made->stmt)
            return nullptr;
        if (insertShapes_.size() >= kStatementCacheLimit) insertShapes_.clear();
        prepared = made.get();
        insertShapes_.emplace(shapeKey_, std::move(made));
    }
    for (std::size_t p = 0; p < prepared->literalOfParameter.size(); ++p) {
        const LiteralValue& v = literals[prepared->literalOfParameter[p]];
        const int index = static_cast<int>(p) + 1;
        int rc = SQLITE_OK;
        switch (v.kind) {
            case LiteralValue::Kind::Null:
                rc = sqlite3_bind_null(prepared->stmt, index);
                break;
            case LiteralValue::Kind::Text:
                rc = sqlite3_bind_text(prepared->stmt, index, v.text->data(),
                                       static_cast<int>(v.text->size()), SQLITE_TRANSIENT);
                break;
            case LiteralValue::Kind::Integer:
                rc = sqlite3_bind_int64(prepared->stmt, index, v.integer);
                break;
            case LiteralValue::Kind::Real:
                rc = sqlite3_bind_double(prepared->stmt, index, v.real);
                break;
        }
        if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errstr(rc));
    }
    return prepared;
}

void LocalConnection::bindAll(PreparedStatement& prepared, const std::vector<BindVariable>& binds) {
    const auto& names = prepared.translation.bindNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const BindVariable* bind = findBind(binds, names[i]);
        if (!bind) throw OracleError::ora(1008, "not all variables bound");
        bindValue(prepared.stmt, static_cast<int>(i) + 1, *bind);
    }
}

OracleError LocalConnection::stepError(int rc) {
    std::string message = sqlite3_errmsg(db_);
    if (!isOracleMessage(message) && (rc & 0xff) == SQLITE_CONSTRAINT) {
        if (auto mapped = catalog_->mapConstraintError(message)) return *mapped;
    }
    return oracleErrorFromSqlite(rc, message, 0);
}

std::shared_ptr<ResultSet> LocalConnection::fetchAll(PreparedStatement& prepared) {
    sqlite3_stmt* stmt = prepared.stmt;
    int rc = sqlite3_step(stmt);
    std::vector<FieldInfo> fields = prepared.fields;
    const int count = static_cast<int>(fields.size());
    bool hasDates = false;
    for (int i = 0; i < count; ++i) {
        FieldInfo& f = fields[static_cast<std::size_t>(i)];
        if (f.type == FieldType::Unknown) {
            // Neither the translation nor the declaration tell: the first
            // row's value does.
            int type = rc == SQLITE_ROW ? sqlite3_column_type(stmt, i) : SQLITE_TEXT;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                f.type = FieldType::Number;
                f.size = 22;
            } else if (type == SQLITE_BLOB) {
                f.type = FieldType::Raw;
            } else {
                f.type = FieldType::Varchar2;
            }
        }
        hasDates = hasDates || f.type == FieldType::Date || f.type == FieldType::Timestamp;
    }
    auto rows = std::make_shared<ResultSet>(std::move(fields));
    {
        // Holding the connection's lock for the whole fetch lets the values
        // of a row be read without taking it again for every cell.
        struct Lock {
            sqlite3_mutex* mutex;
            explicit Lock(sqlite3_mutex* m) : mutex(m) { sqlite3_mutex_enter(mutex); }
            ~Lock() { sqlite3_mutex_leave(mutex); }
        } lock(sqlite3_db_mutex(db_));
        while (rc == SQLITE_ROW) {
            rows->beginRow();
            for (int i = 0; i < count; ++i) {
                sqlite3_value* value = sqlite3_column_value(stmt, i);
                switch (sqlite3_value_type(value)) {
                    case SQLITE_NULL:
                        rows->appendNull();
                        break;
                    case SQLITE_TEXT: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                        int size = sqlite3_value_bytes(value);
                        if (size == 0) {
                            rows->appendNull();
                        } else {
                            rows->appendValue(std::string_view(text, static_cast<std::size_t>(size)));
                        }
                        break;
                    }
                    case SQLITE_INTEGER: {
                        char buffer[32];
                        auto [ptr, ec] =
                            std::to_chars(buffer, buffer + sizeof buffer, sqlite3_value_int64(value));
                        rows->appendValue(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
                        break;
                    }
                    case SQLITE_FLOAT: {
                        char buffer[64];
                        const double real = sqlite3_value_double(value);
                        if (std::size_t size = shortRealText(real, buffer)) {
                            rows->appendValue(std::string_view(buffer, size));
                        } else {
                            rows->appendValue(numberToText(real));
                        }
                        break;
                    }
                    default: {
                        std::optional<std::string> text = cellText(stmt, i);
                        if (text)
                            rows->appendValue(*text);
                        else
                            rows->appendNull();
                        break;
                    }
                }
            }
            rows->endRow();
            rc = sqlite3_step(stmt);
        }
    }
    if (rc != SQLITE_DONE) {
        OracleError error = stepError(rc);
        sqlite3_reset(stmt);
        throw error;
    }
    sqlite3_reset(stmt);
    rows->shrinkToFit();
    if (hasDates) {
        NlsSettings nls = session_.nls;
        rows->setDateFormatter([nls](std::string_view canonical) -> std::string {
            try {
                return formatDate(canonical, canonical.size() > 19 ? nls.timestampFormat : nls.dateFormat,
                                  nls);
            } catch (const OracleError&) {
                return std::string(canonical);  // not a date after all: shown as stored
            }
        });
    }
    return rows;
}

StatementResult LocalConnection::runQuery(const std::vector<Token>& tokens, std::string_view key,
                                          std::vector<BindVariable>& binds) {
    PreparedStatement& prepared = prepare(tokens, key);
    bindAll(prepared, binds);
    StatementResult result;
    result.kind = StatementResult::Kind::Query;
    result.command = "SELECT";
    result.rows = fetchAll(prepared);
    result.rowsProcessed = static_cast<long long>(result.rows->rowCount());
    return result;
}

StatementResult LocalConnection::runDml(const std::vector<Token>& tokens, std::string_view key,
                                        std::vector<BindVariable>& binds, StatementScope& scope,
                                        bool literalShapes) {
    PreparedStatement* shaped = literalShapes ? prepareInsertShape(tokens) : nullptr;
    PreparedStatement& prepared = shaped ? *shaped : prepare(tokens, key);
    if (!shaped) bindAll(prepared, binds);
    beginWrite(scope);
    sqlite3_stmt* stmt = prepared.stmt;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        OracleError error = stepError(rc);
        sqlite3_reset(stmt);
        throw error;
    }
    StatementResult result;
    result.kind = StatementResult::Kind::Dml;
    result.command =
        prepared.translation.command.empty() ? upperCase(tokens.front().value) : prepared.translation.command;
    result.rowsProcessed = sqlite3_changes64(db_);
    sqlite3_reset(stmt);
    return result;
}

// ---------------------------------------------------------------------------
// Transactions

void LocalConnection::exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw oracleErrorFromSqlite(rc, text);
    }
}

void LocalConnection::beginTransaction() {
    // IMMEDIATE takes the write lock now: a session that holds uncommitted
    // changes makes the others wait here, up to the busy timeout.
    exec("BEGIN IMMEDIATE");
}

void LocalConnection::commitTransaction() {
    if (inTransaction()) {
        DdlContext context{db_, &session_, catalog_.get()};
        refreshOnCommitViews(context);
        exec("COMMIT");
    }
    savepoints_.clear();
}

void LocalConnection::rollbackTransaction() {
    if (inTransaction()) exec("ROLLBACK");
    savepoints_.clear();
}

void LocalConnection::beginWrite(StatementScope& scope) {
    if (scope.active) return;
    if (!inTransaction()) {
        beginTransaction();
        scope.startedTransaction = true;
    }
    scope.active = true;
}

// Ends the atomic unit of one call. A failed statement leaves the transaction
// as it was before the call; a transaction the call opened is rolled back.
void LocalConnection::endScope(StatementScope& scope, bool succeeded) {
    if (!scope.active) {
        scope = {};
        return;
    }
    const bool started = scope.startedTransaction;
    const bool hasSavepoint = scope.hasSavepoint;
    scope = {};
    if (!inTransaction()) {
        // SQLite gave the transaction up itself (disk full, I/O error).
        std::erase_if(savepoints_, [](const UserSavepoint& s) { return !s.beforeTransaction; });
        return;
    }
    if (succeeded) {
        if (hasSavepoint) exec((std::string("RELEASE ") + kStatementSavepoint).c_str());
        return;
    }
    if (started) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::erase_if(savepoints_, [](const UserSavepoint& s) { return !s.beforeTransaction; });
        return;
    }
    if (!hasSavepoint) return;  // one statement: SQLite already undid it
    std::string undo = std::string("ROLLBACK TO ") + kStatementSavepoint + "; RELEASE " + kStatementSavepoint;
    if (sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        savepoints_.clear();
    }
}

void LocalConnection::commit() {
    cancelRequested_.store(false);  // a break meant for an earlier call
    commitTransaction();
}

void LocalConnection::rollback() {
    cancelRequested_.store(false);
    rollbackTransaction();
}

StatementResult LocalConnection::runCommit(const std::vector<Token>& tokens) {
    std::size_t i = 1;
    if (tokens[i].isWord("WORK")) ++i;
    if (tokens[i].isWord("COMMENT")) {
        ++i;
        if (tokens[i].kind != Token::Kind::String) throw notProperlyEnded(tokens[i]);
        ++i;
    }
    if (tokens[i].isWord("WRITE")) {
        ++i;
        while (tokens[i].isWord("WAIT") || tokens[i].isWord("NOWAIT") || tokens[i].isWord("IMMEDIATE") ||
               tokens[i].isWord("BATCH"))
            ++i;
    }
    if (tokens[i].kind != Token::Kind::End) throw notProperlyEnded(tokens[i]);
    commitTransaction();
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "COMMIT";
    return result;
}

StatementResult LocalConnection::runRollback(const std::vector<Token>& tokens, StatementScope* scope) {
    std::size_t i = 1;
    if (tokens[i].isWord("WORK")) ++i;
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "ROLLBACK";
    if (tokens[i].kind == Token::Kind::End) {
        if (scope) endScope(*scope, true);
        rollbackTransaction();
        return result;
    }
    if (!tokens[i].isWord("TO")) throw notProperlyEnded(tokens[i]);
    ++i;
    if (tokens[i].isWord("SAVEPOINT")) ++i;
    if (!isName(tokens[i])) {
        if (tokens[i].kind == Token::Kind::End) {
            throw OracleError::ora(905, "missing keyword", tokens[i].line);
        }
        throw notProperlyEnded(tokens[i]);
    }
    const std::string name = tokens[i].value;
    if (tokens[i + 1].kind != Token::Kind::End) throw notProperlyEnded(tokens[i + 1]);

    auto found = std::find_if(savepoints_.rbegin(), savepoints_.rend(),
                              [&](const UserSavepoint& s) { return s.name == name; });
    if (found == savepoints_.rend()) {
        throw OracleError::ora(1086,
                               "savepoint '" + name + "' never established in this session or is invalid");
    }
    if (scope) endScope(*scope, true);
    const std::size_t index = static_cast<std::size_t>(savepoints_.rend() - found) - 1;
    if (savepoints_[index].beforeTransaction) {
        if (inTransaction()) exec("ROLLBACK");
    } else {
        exec(("ROLLBACK TO " + sqliteSavepointName(name)).c_str());
    }
    savepoints_.resize(index + 1);
    return result;
}

StatementResult LocalConnection::runSavepoint(const std::vector<Token>& tokens, StatementScope* scope) {
    if (!isName(tokens[1])) {
        if (tokens[1].kind == Token::Kind::End)
            throw OracleError::ora(905, "missing keyword", tokens[1].line);
        throw notProperlyEnded(tokens[1]);
    }
    if (tokens[2].kind != Token::Kind::End) throw notProperlyEnded(tokens[2]);
    const std::string name = tokens[1].value;
    if (scope) endScope(*scope, true);
    // A savepoint set again under the same name moves: the earlier one is gone.
    std::erase_if(savepoints_, [&](const UserSavepoint& s) { return s.name == name; });
    if (inTransaction()) {
        exec(("SAVEPOINT " + sqliteSavepointName(name)).c_str());
        savepoints_.push_back({name, false});
    } else {
        // No change to undo yet: rolling back to it undoes the whole
        // transaction that follows, without holding a lock now.
        savepoints_.push_back({name, true});
    }
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "SAVEPOINT";
    return result;
}

StatementResult LocalConnection::runSetTransaction(const std::vector<Token>& tokens) {
    if (inTransaction()) {
        throw OracleError::ora(1453, "SET TRANSACTION must be first statement of transaction");
    }
    std::size_t i = 2;
    if (tokens[i].isWord("READ") && tokens[i + 1].isWord("WRITE")) {
        i += 2;
    } else if (tokens[i].isWord("READ") && tokens[i + 1].isWord("ONLY")) {
        throw OracleError::ora(3001, "unimplemented feature", tokens[i].line);
    } else if (tokens[i].isWord("ISOLATION") && tokens[i + 1].isWord("LEVEL")) {
        i += 2;
        if (tokens[i].isWord("SERIALIZABLE")) {
            i += 1;
        } else if (tokens[i].isWord("READ") && tokens[i + 1].isWord("COMMITTED")) {
            i += 2;
        } else {
            throw OracleError::ora(905, "missing keyword", tokens[i].line);
        }
    } else if (!tokens[i].isWord("NAME")) {
        throw OracleError::ora(905, "missing keyword", tokens[i].line);
    }
    if (tokens[i].isWord("NAME")) {
        if (tokens[i + 1].kind != Token::Kind::String)
            throw OracleError::ora(905, "missing keyword", tokens[i].line);
        i += 2;
    }
    if (tokens[i].kind != Token::Kind::End) throw notProperlyEnded(tokens[i]);
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "SET TRANSACTION";
    return result;
}

StatementResult LocalConnection::runLockTable(const std::vector<Token>& tokens, StatementScope& scope) {
    std::size_t i = 2;
    while (true) {
        if (!isName(tokens[i])) throw OracleError::ora(903, "invalid table name", tokens[i].line);
        std::optional<std::string> owner;
        std::string name = tokens[i].value;
        if (tokens[i + 1].isOp(".") && isName(tokens[i + 2])) {
            owner = name;
            name = tokens[i + 2].value;
            i += 2;
        }
        if (!resolver_->resolve(owner, name)) {
            throw OracleError::ora(942, "table or view does not exist", tokens[i].line);
        }
        ++i;
        if (!tokens[i].isOp(",")) break;
        ++i;
    }
    if (!tokens[i].isWord("IN")) throw OracleError::ora(969, "missing ON keyword", tokens[i].line);
    ++i;
    while (isName(tokens[i]) && !tokens[i].isWord("MODE"))
        ++i;
    if (!tokens[i].isWord("MODE")) throw OracleError::ora(905, "missing keyword", tokens[i].line);
    ++i;
    bool noWait = false;
    if (tokens[i].isWord("NOWAIT")) {
        noWait = true;
        ++i;
    } else if (tokens[i].isWord("WAIT") && tokens[i + 1].kind == Token::Kind::Number) {
        i += 2;
    }
    if (tokens[i].kind != Token::Kind::End) throw notProperlyEnded(tokens[i]);
    if (noWait) setLockWait(0);
    try {
        beginWrite(scope);
    } catch (...) {
        setLockWait(busyTimeoutMs_);
        throw;
    }
    setLockWait(busyTimeoutMs_);
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "LOCK TABLE";
    return result;
}

// ---------------------------------------------------------------------------
// DDL

StatementResult LocalConnection::runDdl(const std::vector<Token>& tokens, std::string_view sql) {
    // Oracle commits before DDL and again after it; a failed DDL statement
    // leaves nothing behind, but the commit before it stays.
    commitTransaction();
    clearStatementCache();  // no statement of ours may hold a table the DDL changes
    beginTransaction();
    DdlContext context;
    context.db = db_;
    context.session = &session_;
    context.catalog = catalog_.get();
    try {
        exec((std::string("SAVEPOINT ") + kStatementSavepoint).c_str());
        DdlResult ddl = executeDdl(tokens, sql, context);
        exec((std::string("RELEASE ") + kStatementSavepoint).c_str());
        exec("COMMIT");
        StatementResult result;
        result.kind = StatementResult::Kind::Ddl;
        result.command = ddl.command;
        result.warning = ddl.warning;
        clearStatementCache();
        return result;
    } catch (...) {
        if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        clearStatementCache();
        throw;
    }
}

// ---------------------------------------------------------------------------
// ALTER SESSION

namespace {

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return value == a; });
}

OracleError invalidNlsValue(int line) {
    return OracleError::ora(12705, "Cannot access NLS data files or invalid environment specified", line);
}

}  // namespace

StatementResult LocalConnection::runAlterSession(const std::vector<Token>& tokens) {
    if (!tokens[2].isWord("SET")) {
        if (tokens[2].kind == Token::Kind::End)
            throw OracleError::ora(922, "missing or invalid option", tokens[2].line);
        throw OracleError::ora(3001, "unimplemented feature", tokens[2].line);
    }
    NlsSettings nls = session_.nls;
    std::string schema = session_.currentSchema;
    std::size_t i = 3;
    if (tokens[i].kind == Token::Kind::End)
        throw OracleError::ora(922, "missing or invalid option", tokens[i].line);
    while (tokens[i].kind != Token::Kind::End) {
        const Token& nameToken = tokens[i];
        if (nameToken.kind != Token::Kind::Identifier) {
            throw OracleError::ora(922, "missing or invalid option", nameToken.line);
        }
        if (!tokens[i + 1].isOp("="))
            throw OracleError::ora(922, "missing or invalid option", tokens[i + 1].line);
        const Token& valueToken = tokens[i + 2];
        if (valueToken.kind != Token::Kind::String && valueToken.kind != Token::Kind::Identifier &&
            valueToken.kind != Token::Kind::QuotedIdentifier && valueToken.kind != Token::Kind::Number) {
            throw OracleError::ora(922, "missing or invalid option", valueToken.line);
        }
        const std::string& name = nameToken.value;
        const std::string value = valueToken.value;
        const std::string upper = upperCase(value);
        const int line = valueToken.line;
        if (name == "NLS_DATE_FORMAT" || name == "NLS_TIMESTAMP_FORMAT") {
            if (valueToken.kind != Token::Kind::String)
                throw OracleError::ora(922, "missing or invalid option", line);
            // A model that cannot format a date is refused here, not at the
            // first query that shows one.
            try {
                formatDate(name == "NLS_DATE_FORMAT" ? "2000-01-01 00:00:00" : "2000-01-01 00:00:00.000000",
                           value, nls);
            } catch (const OracleError& e) {
                throw e.withLine(line);
            }
            (name == "NLS_DATE_FORMAT" ? nls.dateFormat : nls.timestampFormat) = value;
        } else if (name == "NLS_TIMESTAMP_TZ_FORMAT") {
            nls.timestampTzFormat = value;
        } else if (name == "NLS_TIME_FORMAT") {
            nls.timeFormat = value;
        } else if (name == "NLS_TIME_TZ_FORMAT") {
            nls.timeTzFormat = value;
        } else if (name == "NLS_DATE_LANGUAGE") {
            if (!oneOf(upper, {"SPANISH", "AMERICAN", "ENGLISH"})) throw invalidNlsValue(line);
            nls.dateLanguage = upper;
        } else if (name == "NLS_LANGUAGE") {
            if (!oneOf(upper, {"SPANISH", "AMERICAN", "ENGLISH"})) throw invalidNlsValue(line);
            nls.language = upper;
            nls.dateLanguage = upper;
            nls.sort = upper == "SPANISH" ? "SPANISH" : "BINARY";
        } else if (name == "NLS_TERRITORY") {
            // The territory brings its own formats, as in Oracle.
            if (upper == "SPAIN") {
                nls.territory = upper;
                nls.dateFormat = "DD/MM/RR";
                nls.timestampFormat = "DD/MM/RR HH24:MI:SSXFF";
                nls.timestampTzFormat = "DD/MM/RR HH24:MI:SSXFF TZR";
                nls.timeFormat = "HH24:MI:SSXFF";
                nls.timeTzFormat = "HH24:MI:SSXFF TZR";
                nls.numericCharacters = ",.";
                nls.currency = "€";
                nls.isoCurrency = "SPAIN";
                nls.dualCurrency = "€";
            } else if (upper == "AMERICA") {
                nls.territory = upper;
                nls.dateFormat = "DD-MON-RR";
                nls.timestampFormat = "DD-MON-RR HH.MI.SSXFF AM";
                nls.timestampTzFormat = "DD-MON-RR HH.MI.SSXFF AM TZR";
                nls.timeFormat = "HH.MI.SSXFF AM";
                nls.timeTzFormat = "HH.MI.SSXFF AM TZR";
                nls.numericCharacters = ".,";
                nls.currency = "$";
                nls.isoCurrency = "AMERICA";
                nls.dualCurrency = "$";
            } else {
                throw invalidNlsValue(line);
            }
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            auto allowed = [](char c) {
                return !std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '<' &&
                       c != '>';
            };
            if (value.size() != 2 || value[0] == value[1] || !allowed(value[0]) || !allowed(value[1])) {
                throw invalidNlsValue(line);
            }
            nls.numericCharacters = value;
        } else if (name == "NLS_SORT") {
            if (!oneOf(upper, {"BINARY", "SPANISH", "XSPANISH", "WEST_EUROPEAN"}))
                throw invalidNlsValue(line);
            nls.sort = upper;
        } else if (name == "NLS_COMP") {
            if (!oneOf(upper, {"BINARY", "LINGUISTIC", "ANSI"})) throw invalidNlsValue(line);
            nls.comp = upper;
        } else if (name == "NLS_CURRENCY") {
            nls.currency = value;
        } else if (name == "NLS_DUAL_CURRENCY") {
            nls.dualCurrency = value;
        } else if (name == "NLS_ISO_CURRENCY") {
            if (!oneOf(upper, {"SPAIN", "AMERICA"})) throw invalidNlsValue(line);
            nls.isoCurrency = upper;
        } else if (name == "NLS_CALENDAR") {
            if (upper != "GREGORIAN") throw invalidNlsValue(line);
            nls.calendar = upper;
        } else if (name == "NLS_LENGTH_SEMANTICS") {
            if (!oneOf(upper, {"BYTE", "CHAR"}))
                throw OracleError::ora(12705, "invalid value for NLS_LENGTH_SEMANTICS", line);
            nls.lengthSemantics = upper;
        } else if (name == "NLS_NCHAR_CONV_EXCP") {
            if (!oneOf(upper, {"TRUE", "FALSE"}))
                throw OracleError::ora(922, "missing or invalid option", line);
            nls.ncharConvExcp = upper;
        } else if (name == "CURRENT_SCHEMA") {
            if (!isName(valueToken)) throw OracleError::ora(922, "missing or invalid option", line);
            if (!catalog_->userExists(value)) throw OracleError::ora(1435, "user does not exist", line);
            schema = value;
        } else {
            throw OracleError::ora(2248, "invalid option for ALTER SESSION", nameToken.line);
        }
        i += 3;
    }
    session_.nls = std::move(nls);
    if (schema != session_.currentSchema) {
        session_.currentSchema = std::move(schema);
    }
    StatementResult result;
    result.kind = StatementResult::Kind::SessionControl;
    result.command = "ALTER SESSION";
    return result;
}

// ---------------------------------------------------------------------------
// PL/SQL

// A block's statements run through the session with the transaction rules
// of one call: the first write of the block takes a savepoint, and an
// exception the block does not handle undoes everything the block did since
// (what it committed stays). A statement that fails inside the block undoes
// only itself, as SQLite undoes a failed statement.
class LocalConnection::BlockHost final : public plsql::Host {
  public:
    BlockHost(LocalConnection& connection, StatementScope& scope) : c_(connection), scope_(scope) {}

    bool cancelRequested() const override { return c_.cancelRequested_.load(std::memory_order_relaxed); }

    std::vector<std::string> prepare(const std::vector<Token>& tokens, const std::string& key) override {
        PreparedStatement& prepared = c_.prepare(tokens, key);
        std::vector<std::string> names;
        names.reserve(prepared.fields.size());
        for (const FieldInfo& f : prepared.fields)
            names.push_back(f.name);
        return names;
    }

    plsql::SqlRows query(const std::vector<Token>& tokens, const std::string& key, std::vector<BindVariable>& binds,
                         std::size_t maxRows) override {
        PreparedStatement& prepared = c_.prepare(tokens, key);
        c_.bindAll(prepared, binds);
        sqlite3_stmt* stmt = prepared.stmt;
        plsql::SqlRows out;
        for (const FieldInfo& f : prepared.fields)
            out.columns.push_back(f.name);
        const int count = static_cast<int>(prepared.fields.size());
        int rc;
        while ((maxRows == 0 || out.rows.size() < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<plsql::Value> row;
            row.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                const int type = sqlite3_column_type(stmt, i);
                std::optional<std::string> text = cellText(stmt, i);
                if (!text) {
                    row.push_back(plsql::Value::null());
                    continue;
                }
                const FieldType field = prepared.fields[static_cast<std::size_t>(i)].type;
                if (field == FieldType::Date || field == FieldType::Timestamp) {
                    row.push_back(isCanonicalDate(*text) || isCanonicalTimestamp(*text)
                                      ? plsql::Value::date(std::move(*text))
                                      : plsql::Value::textValue(std::move(*text)));
                } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    row.push_back(field == FieldType::Varchar2 || field == FieldType::Char
                                      ? plsql::Value::textValue(std::move(*text))
                                      : plsql::Value::number(std::move(*text)));
                } else if (field == FieldType::Number) {
                    std::optional<double> n = parseNumberText(*text);
                    row.push_back(n ? plsql::Value::number(numberToText(*n))
                                    : plsql::Value::textValue(std::move(*text)));
                } else if (field == FieldType::Unknown && (isCanonicalDate(*text) || isCanonicalTimestamp(*text))) {
                    row.push_back(plsql::Value::date(std::move(*text)));
                } else {
                    row.push_back(plsql::Value::textValue(std::move(*text)));
                }
            }
            out.rows.push_back(std::move(row));
        }
        if (maxRows == 0 || out.rows.size() < maxRows) {
            if (rc != SQLITE_DONE) {
                OracleError error = c_.stepError(rc);
                sqlite3_reset(stmt);
                throw error;
            }
        }
        sqlite3_reset(stmt);
        return out;
    }

    long long dml(const std::vector<Token>& tokens, const std::string& key, std::vector<BindVariable>& binds) override {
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
                throw OracleError::ora(1453, "SET TRANSACTION must be first statement of transaction");
            }
            c_.runSetTransaction(tokens);
        }
    }

    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner, const std::string& name) override {
        return c_.cachedResolver_->resolve(owner, name);
    }
    SessionState& session() override { return c_.session_; }
    DbmsOutput& output() override { return c_.dbmsOutput_; }

    void beginWrite() override {
        if (scope_.hasSavepoint) return;
        c_.beginWrite(scope_);
        c_.exec((std::string("SAVEPOINT ") + kStatementSavepoint).c_str());
        scope_.hasSavepoint = true;
    }

    DdlContext ddlContext() override {
        DdlContext context;
        context.db = c_.db_;
        context.session = &c_.session_;
        context.catalog = c_.catalog_.get();
        return context;
    }

    void commit() override {
        c_.endScope(scope_, true);
        c_.commitTransaction();
    }

    void rollback() override {
        c_.endScope(scope_, true);
        c_.rollbackTransaction();
    }

  private:
    LocalConnection& c_;
    StatementScope& scope_;
};

StatementResult LocalConnection::runBlock(const std::vector<Token>& tokens, std::string_view sql,
                                          std::vector<BindVariable>& binds) {
    StatementScope scope;
    BlockHost host(*this, scope);
    const std::string schema = session_.currentSchema;
    try {
        plsql::runAnonymousBlock(host, tokens, sql, binds);
        endScope(scope, true);
    } catch (...) {
        session_.currentSchema = schema;
        endScope(scope, false);
        throw;
    }
    StatementResult result;
    result.kind = StatementResult::Kind::PlSql;
    result.command = "PL/SQL";
    return result;
}

}  // namespace orv::localdb
