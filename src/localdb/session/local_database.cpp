#include "localdb/session/local_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "base/owner_only_file.h"
#include "base/scope_guard.h"
#include "localdb/catalog/account_store.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_dynamic_views.h"
#include "localdb/catalog/failed_logons.h"
#include "localdb/catalog/privileges.h"
#include "localdb/lex/sql_script.h"
#include "localdb/session/job_queue.h"
#include "localdb/session/local_connection.h"
#include "localdb/session/session_registry.h"
#include "localdb/session/sqlite_error_map.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::ConnectAs;
using oracle::LogonParams;
using oracle::OracleError;
using oracle::oraError;

namespace fs = std::filesystem;

namespace {

std::mutex defaultMutex;
LocalDatabaseOptions defaultOptions;

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// A user name as Oracle keeps it: upper case unless written in double quotes.
std::string accountName(std::string_view written) {
    std::string name = trimmed(written);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
    return upperCase(name);
}

// A password as typed, without the double quotes that may enclose it.
std::string passwordText(const std::string& written) {
    if (written.size() >= 2 && written.front() == '"' && written.back() == '"') {
        return written.substr(1, written.size() - 2);
    }
    return written;
}

OracleError notALocalDatabase(const std::string& path) {
    return OracleError::ora(1507, "database not mounted: \"" + path + "\" is not a local database file");
}

constexpr int kOlderCatalogCode = 39700;

// While it lives, the writes a logon makes of its own (the count of failed
// logons) wait for another session's write lock at most half a second: what
// a busy database cannot take then is left undone rather than holding up or
// refusing the logon.
class BriefLockWait {
  public:
    static constexpr int kMilliseconds = 500;
    BriefLockWait(sqlite3* db, int busyTimeoutMs) : db_(db), busyTimeoutMs_(busyTimeoutMs) {
        sqlite3_busy_timeout(db_, std::min(busyTimeoutMs_, kMilliseconds));
    }
    ~BriefLockWait() { sqlite3_busy_timeout(db_, busyTimeoutMs_); }
    BriefLockWait(const BriefLockWait&) = delete;
    BriefLockWait& operator=(const BriefLockWait&) = delete;

  private:
    sqlite3* db_;
    int busyTimeoutMs_;
};

OracleError olderCatalog(const std::string& path) {
    return OracleError::ora(kOlderCatalogCode, "database must be opened with UPGRADE option: \"" + path +
                                                   "\" was made by an older version of Orvane");
}

void closeQuietly(sqlite3* db) {
    sqlite3_close_v2(db);
}

// Runs a statement of the connection set-up; errors as Oracle errors, with a
// file that is not a database named as such.
void setUp(sqlite3* db, const char* sql, const std::string& path) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if ((rc & 0xff) == SQLITE_NOTADB) throw notALocalDatabase(path);
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) {
        throw OracleError::ora(16000, "database open for read-only access: the local database file \"" +
                                          path + "\" cannot be written");
    }
    throw oracleErrorFromSqlite(rc, text);
}

// Opens a local database file for one session: WAL mode, so that readers and
// the one writer do not block each other; functions trusted inside views and
// triggers; SQLite's own foreign keys off (the catalog's triggers enforce them).
sqlite3* openDatabaseFile(const std::string& path, bool create, int busyTimeoutMs,
                          const std::string& shownPath) {
    sqlite3* db = nullptr;
    // The file holds the accounts' password hashes: only its owner reads it.
    // SQLite gives its -wal and -shm files the database file's permissions.
    if (create) base::createOwnerOnlyFile(path);
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        closeQuietly(db);
        throw OracleError::ora(1157, "cannot identify/lock data file - the local database file \"" +
                                         shownPath + "\" cannot be opened");
    }
    base::ScopeGuard closeOnFailure([&db] { closeQuietly(db); });
    {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        if (sqlite3_db_readonly(db, "main") == 1) {
            throw OracleError::ora(16000, "database open for read-only access: the local database file \"" +
                                              shownPath + "\" cannot be written");
        }
        setUp(db, "PRAGMA journal_mode=WAL", shownPath);
        setUp(db, "PRAGMA trusted_schema=ON; PRAGMA foreign_keys=OFF; PRAGMA case_sensitive_like=ON",
              shownPath);
        // The journal mode is only known to be WAL once the file has been read.
        sqlite3_stmt* stmt = nullptr;
        int step = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
        if (step == SQLITE_OK) step = sqlite3_step(stmt);
        std::string mode =
            step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
        sqlite3_finalize(stmt);
        if (step != SQLITE_ROW) setUp(db, "PRAGMA journal_mode", shownPath);  // raises the error it meets
        if (mode != "wal") {
            throw OracleError::ora(16000, "database open for read-only access: the local database file \"" +
                                              shownPath + "\" cannot be written");
        }
        registerDynamicViewFunctions(db);
    }
    closeOnFailure.dismiss();
    return db;
}

long long nextSessionNumber() {
    // Session numbers only need to differ between the sessions of one run;
    // starting from the clock keeps them apart across runs too.
    static std::atomic<long long> next{
        (std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() %
         100000) *
            100 +
        1};
    return next++;
}

// The name of this machine as the system gives it ("localhost" when it gives none).
std::string localHostName() {
#ifndef _WIN32
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return name;
#endif
    return "localhost";
}

SessionState sessionFor(const std::string& user, int userId) {
    static std::atomic<int> nextSid{1};
    SessionState session;
    session.user = user;
    session.currentSchema = user;
    session.userId = userId;
    // SYS sessions carry Oracle's fixed audit session id.
    session.sessionId = user == "SYS" ? 4294967295LL : nextSessionNumber();
    session.sid = nextSid++;
    if (const char* os = std::getenv("USER"))
        session.osUser = os;
    else if (const char* win = std::getenv("USERNAME"))
        session.osUser = win;
#ifndef _WIN32
    else if (const passwd* account = ::getpwuid(::geteuid()))
        session.osUser = account->pw_name;
#endif
    if (const char* host = std::getenv("HOSTNAME"))
        session.host = host;
    else if (const char* win = std::getenv("COMPUTERNAME"))
        session.host = win;
    else
        session.host = localHostName();
    session.program = "orvane";
    return session;
}

std::string readScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw OracleError::ora(1501, "CREATE DATABASE failed: the script \"" + file + "\" cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces each &<USER>_PASSWORD of the script by that user's initial password
// as a quoted identifier, the form of a password Oracle takes verbatim.
std::string substitutePasswords(const std::string& script,
                                const std::map<std::string, std::string>& passwords) {
    static const std::string suffix = "_PASSWORD";
    std::string out;
    out.reserve(script.size());
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] != '&') {
            out += script[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < script.size() && (std::isalnum(static_cast<unsigned char>(script[end])) ||
                                       script[end] == '_' || script[end] == '$' || script[end] == '#'))
            ++end;
        std::string name = upperCase(std::string_view(script).substr(i + 1, end - i - 1));
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            out += script[i++];
            continue;
        }
        const std::string user = name.substr(0, name.size() - suffix.size());
        std::string password;
        for (const auto& [key, value] : passwords) {
            if (upperCase(key) == user) password = value;
        }
        if (password.empty() || password.find_first_of("\"\r\n", 0) != std::string::npos ||
            password.find('\0') != std::string::npos) {
            throw OracleError::ora(988, "missing or invalid password(s): the initial password of " + user +
                                            " is empty or holds a double quote or a line break");
        }
        out += '"';
        out += password;
        out += '"';
        i = end;
    }
    return out;
}

void removeDatabaseFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* extra : {"", "-wal", "-shm", "-journal"})
        fs::remove(path + extra, ignored);
}

// A session that stays in its database's session registry (V$SESSION) as
// long as it is open.
class RegisteredConnection final : public oracle::Connection {
  public:
    RegisteredConnection(SessionRegistration registration, std::unique_ptr<LocalConnection> connection)
        : registration_(std::move(registration)), connection_(std::move(connection)) {}

    oracle::StatementResult execute(const std::string& sql,
                                    std::vector<oracle::BindVariable>& binds) override {
        connection_->setFetchProgress(fetchProgress());
        return connection_->execute(sql, binds);
    }
    oracle::StatementResult executeStreaming(const std::string& sql, std::vector<oracle::BindVariable>& binds,
                                             oracle::RowSink& sink) override {
        connection_->setFetchProgress(fetchProgress());
        return connection_->executeStreaming(sql, binds, sink);
    }
    void commit() override { connection_->commit(); }
    void rollback() override { connection_->rollback(); }
    void cancel() override { connection_->cancel(); }
    std::vector<std::string> takeServerOutput() override { return connection_->takeServerOutput(); }
    std::string username() const override { return connection_->username(); }
    ConnectAs connectAs() const override { return connection_->connectAs(); }

  private:
    SessionRegistration registration_;  // left after the connection has closed
    std::unique_ptr<LocalConnection> connection_;
};

const char* connectAsName(ConnectAs as) {
    switch (as) {
        case ConnectAs::SysDba:
            return "SYSDBA";
        case ConnectAs::SysOper:
            return "SYSOPER";
        case ConnectAs::Normal:
            break;
    }
    return "NORMAL";
}

// Enters the session in the registry of its database file, which gives it
// its SID and, unless it is SYS's, its audit session id.
SessionRegistration registerSession(sqlite3* db, SessionState& session, ConnectAs as) {
    const char* file = sqlite3_db_filename(db, "main");
    SessionRecord record;
    record.auditSessionId = session.user == "SYS" ? session.sessionId : 0;
    record.userId = session.userId;
    record.username = session.user;
    record.schemaName = session.currentSchema;
    record.osUser = session.osUser;
    record.machine = session.host;
    record.terminal = session.terminal;
    record.program = session.program;
    record.connectAs = connectAsName(as);
    record = SessionRegistry(file ? file : "").add(record);
    session.sid = record.sid;
    session.sessionId = record.auditSessionId;
    return SessionRegistration(file ? file : "", record.sid, record.serial);
}

std::unique_ptr<oracle::Connection> logon(const std::string& path, const LogonParams& params,
                                          int busyTimeoutMs) {
    sqlite3* db = openDatabaseFile(path, false, busyTimeoutMs, path);
    base::ScopeGuard closeOnFailure([&db] { closeQuietly(db); });
    try {
        const std::optional<int> format = Catalog::catalogFormat(db);
        if (!format) throw notALocalDatabase(path);
        if (*format < Catalog::kCatalogFormat) throw olderCatalog(path);
    } catch (const OracleError&) {
        throw;
    } catch (...) {
        throw notALocalDatabase(path);  // what SQLite cannot read as a catalog
    }
    std::string user = accountName(params.username);
    const std::string password = passwordText(params.password);
    if (user.empty()) throw oraError(1017);
    if (password.empty()) throw oraError(1005);
    int userId = 0;
    {
        Catalog catalog(db);
        const bool passwordMatches = catalog.checkPassword(user, password);
        // Failed logons count and lock only ordinary connections: an
        // administrative one must always be able to unlock the accounts.
        const bool counted = params.connectAs == ConnectAs::Normal;
        FailedLogons failures(db);
        {
            BriefLockWait brief(db, busyTimeoutMs);
            if (counted) failures.endPassedLock(user);
            if (!passwordMatches) {
                if (counted) failures.recordFailure(user);
                throw oraError(1017);
            }
        }
        try {
            user = authorizeLogon(db, user, connectAsName(params.connectAs));
        } catch (const OracleError& error) {
            const std::string newPassword = passwordText(params.newPassword);
            if (error.code() != 28001 || newPassword.empty()) throw;
            AccountStore accounts(db);
            accounts.setPassword(user, newPassword);
            accounts.endPasswordExpiry(user);
            user = authorizeLogon(db, user, connectAsName(params.connectAs));
        }
        userId = catalog.userId(user).value_or(0);
        if (counted) {
            BriefLockWait brief(db, busyTimeoutMs);
            failures.clear(user);
        }
    }
    SessionState session = sessionFor(user, userId);
    ensureDynamicViews(db);
    SessionRegistration registration = registerSession(db, session, params.connectAs);
    closeOnFailure.dismiss();  // the connection owns the file from here on, also when it fails
    auto connection =
        std::make_unique<LocalConnection>(db, std::move(session), params.connectAs, busyTimeoutMs);
    return std::make_unique<RegisteredConnection>(std::move(registration), std::move(connection));
}

// True when the file holds a catalog older than the engine's.
bool madeByOlderVersion(const LocalDatabaseOptions& options) {
    sqlite3* db = nullptr;
    try {
        db = openDatabaseFile(options.path, false, options.busyTimeoutMs, options.path);
    } catch (const OracleError&) {
        return false;  // the logon reports what is wrong with the file
    }
    const std::optional<int> format = Catalog::catalogFormat(db);
    closeQuietly(db);
    return format && *format < Catalog::kCatalogFormat;
}

// The default database is the program's own demo database: one made by an
// older version is kept under another name (nothing in it is lost) and a new
// one takes its place.
void setAsideOlderDemoDatabase(const std::string& path) {
    std::string kept = path + ".anterior";
    std::error_code error;
    for (int n = 2; fs::exists(kept, error); ++n)
        kept = path + ".anterior" + std::to_string(n);
    fs::rename(path, kept, error);
    if (error) {
        throw OracleError::ora(1501, "CREATE DATABASE failed: the older demo database \"" + path +
                                         "\" cannot be renamed: " + error.message());
    }
    for (const char* extra : {"-wal", "-shm"}) {
        if (fs::exists(path + extra, error)) fs::rename(path + extra, kept + extra, error);
    }
}

}  // namespace

void setDefaultDatabase(LocalDatabaseOptions options) {
    std::lock_guard lock(defaultMutex);
    defaultOptions = std::move(options);
}

LocalDatabaseOptions defaultDatabase() {
    std::lock_guard lock(defaultMutex);
    return defaultOptions;
}

std::unique_ptr<oracle::Connection> connect(const LogonParams& params) {
    LocalDatabaseOptions options = defaultDatabase();
    const bool useDefault = trimmed(params.database).empty();
    if (!useDefault) options.path = trimmed(params.database);
    if (options.path.empty()) {
        throw OracleError::ora(12162,
                               "TNS:net service name is incorrectly specified: no default local database");
    }
    // Creation is serialised within the process; another process creating
    // the same file at the same time makes one of the two renames fail.
    static std::mutex creationMutex;
    auto createIfMissing = [&] {
        std::error_code error;
        if (fs::exists(options.path, error)) return;
        if (useDefault) {
            fs::path parent = fs::path(options.path).parent_path();
            if (!parent.empty()) fs::create_directories(parent, error);
        }
        std::lock_guard lock(creationMutex);
        if (!fs::exists(options.path, error)) createDemoDatabase(options);
    };
    createIfMissing();
    try {
        return logon(options.path, params, options.busyTimeoutMs);
    } catch (const OracleError& e) {
        if (!useDefault || e.code() != kOlderCatalogCode) throw;
    }
    {
        std::lock_guard lock(creationMutex);
        if (madeByOlderVersion(options)) setAsideOlderDemoDatabase(options.path);
    }
    createIfMissing();
    return logon(options.path, params, options.busyTimeoutMs);
}

void createDemoDatabase(const LocalDatabaseOptions& options) {
    std::error_code error;
    if (options.path.empty()) throw oraError(1501);
    if (fs::exists(options.path, error)) {
        throw OracleError::ora(1501,
                               "CREATE DATABASE failed: the file \"" + options.path + "\" already exists");
    }
    // Built under a temporary name and renamed at the end: a failed creation
    // leaves no half-made database behind.
    const std::string building = options.path + ".creating";
    removeDatabaseFiles(building);
    // Gone at the end either way: renamed on success (its -wal and -shm, if
    // the close left any), thrown away on failure.
    base::ScopeGuard removeBuilding([&building] { removeDatabaseFiles(building); });
    {
        std::string script;
        if (!options.demoScript.empty()) {
            script = substitutePasswords(readScript(options.demoScript), options.initialPasswords);
        }
        sqlite3* db = openDatabaseFile(building, true, options.busyTimeoutMs, options.path);
        // Nothing needs to reach the disk before the end: a creation that
        // does not finish leaves only the temporary file, which is thrown away.
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        base::ScopeGuard closeOnFailure([&db] { closeQuietly(db); });
        {
            Catalog::createDatabase(db);
            ensureDynamicViews(db);
            Catalog catalog(db);
            for (const char* account : {"SYS", "SYSTEM"}) {
                auto found = options.initialPasswords.find(account);
                if (found != options.initialPasswords.end() && !found->second.empty()) {
                    catalog.setPassword(account, found->second);
                }
            }
        }
        closeOnFailure.dismiss();  // the connection owns the file from here on
        {
            LocalConnection connection(db, sessionFor("SYS", 0), ConnectAs::SysDba, options.busyTimeoutMs);
            for (const ScriptCommand& command : splitSqlScript(script)) {
                std::vector<oracle::BindVariable> binds;
                try {
                    connection.execute(command.text, binds);
                } catch (const OracleError& e) {
                    const int line = command.line + std::max(e.line(), 1) - 1;
                    throw OracleError(e.code(),
                                      e.message() + " (line " + std::to_string(line) + " of the script \"" +
                                          fs::path(options.demoScript).filename().string() + "\")",
                                      line);
                }
            }
            connection.commit();
            // Everything on disk before the file takes its name.
            char* message = nullptr;
            if (sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                             &message) != SQLITE_OK) {
                std::string text = message ? message : "checkpoint failed";
                sqlite3_free(message);
                throw OracleError::ora(1501, "CREATE DATABASE failed: " + text);
            }
        }
        fs::rename(building, options.path, error);
        if (error) {
            throw OracleError::ora(1501, "CREATE DATABASE failed: the file \"" + options.path +
                                             "\" cannot be written: " + error.message());
        }
    }
}

std::unique_ptr<oracle::Connection> connectJobSession(const std::string& databasePath,
                                                      const std::string& user, const std::string& schema,
                                                      int busyTimeoutMs) {
    sqlite3* db = openDatabaseFile(databasePath, false, busyTimeoutMs, databasePath);
    base::ScopeGuard closeOnFailure([&db] { closeQuietly(db); });
    const std::optional<int> userId = Catalog(db).userId(user);
    if (!userId) throw oraError(1017);
    SessionState session = sessionFor(user, *userId);
    session.currentSchema = schema.empty() ? user : schema;
    session.program = "orvane (J000)";
    ensureDynamicViews(db);
    SessionRegistration registration = registerSession(db, session, ConnectAs::Normal);
    closeOnFailure.dismiss();
    auto connection =
        std::make_unique<LocalConnection>(db, std::move(session), ConnectAs::Normal, busyTimeoutMs);
    return std::make_unique<RegisteredConnection>(std::move(registration), std::move(connection));
}

}  // namespace orv::localdb
