#include "localdb/session/session_registry.h"

#include <sqlite3.h>

#include <chrono>
#include <set>
#include <utility>

#include "base/scope_guard.h"
#include "localdb/catalog/catalog_internal.h"
#include "oracle/oracle_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace orv::localdb {

using oracle::OracleError;

namespace {

constexpr int kBusyTimeoutMs = 5000;

const char* const kRegistrySchema = R"SQL(
CREATE TABLE IF NOT EXISTS SESSIONS (
  SID INTEGER PRIMARY KEY, SERIAL INTEGER NOT NULL, AUDSID INTEGER NOT NULL, USER_ID INTEGER NOT NULL,
  USERNAME TEXT, SCHEMANAME TEXT, OSUSER TEXT, MACHINE TEXT, TERMINAL TEXT, PROGRAM TEXT, CONNECT_AS TEXT,
  PROCESS_ID INTEGER NOT NULL, LOGON_TIME TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS COUNTERS (NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL);
)SQL";

OracleError registryError(const std::string& path, const std::string& detail) {
    return OracleError::ora(1157, "cannot identify/lock data file - the session registry \"" + path +
                                      "\" cannot be used: " + detail);
}

// One open connection to the registry file.
class RegistryFile {
  public:
    explicit RegistryFile(const std::string& path) : path_(path) {
        if (path.empty()) throw registryError(path, "the database has no file");
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close_v2(db_);
            throw registryError(path, detail);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        base::ScopeGuard closeOnFailure([this] { sqlite3_close_v2(db_); });
        exec(kRegistrySchema);
        closeOnFailure.dismiss();
    }
    ~RegistryFile() { sqlite3_close_v2(db_); }
    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string detail = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw registryError(path_, detail);
        }
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            throw registryError(path_, sqlite3_errmsg(db_));
        }
        return stmt;
    }

    // Steps a statement that returns no rows, then finalizes it.
    void run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        std::string detail = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw registryError(path_, detail);
    }

    sqlite3* db() const { return db_; }

  private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

// The next value of a counter of the registry (inside the caller's write
// transaction); initial is the first value of a counter not yet kept.
long long nextCounter(RegistryFile& file, const char* name, long long initial) {
    sqlite3_stmt* read = file.prepare("SELECT VALUE FROM COUNTERS WHERE NAME = ?1");
    sqlite3_bind_text(read, 1, name, -1, SQLITE_STATIC);
    long long value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int64(read, 0) : initial;
    sqlite3_finalize(read);
    sqlite3_stmt* write = file.prepare(
        "INSERT INTO COUNTERS (NAME, VALUE) VALUES (?1, ?2) ON CONFLICT (NAME) DO UPDATE SET VALUE = ?2");
    sqlite3_bind_text(write, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, value + 1);
    file.run(write);
    return value;
}

// The processes named in the registry that no longer run (never this one).
std::set<long long> endedProcesses(RegistryFile& file) {
    std::set<long long> ended;
    sqlite3_stmt* query = file.prepare("SELECT DISTINCT PROCESS_ID FROM SESSIONS");
    const long long self = currentProcessId();
    while (sqlite3_step(query) == SQLITE_ROW) {
        long long pid = sqlite3_column_int64(query, 0);
        if (pid != self && !processIsRunning(pid)) ended.insert(pid);
    }
    sqlite3_finalize(query);
    return ended;
}

void removeSessionsOf(RegistryFile& file, const std::set<long long>& processes) {
    for (long long pid : processes) {
        sqlite3_stmt* remove = file.prepare("DELETE FROM SESSIONS WHERE PROCESS_ID = ?1");
        sqlite3_bind_int64(remove, 1, pid);
        file.run(remove);
    }
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// Where audit session ids start in a new registry: apart from the ones of
// earlier registries of the same file, as far as the clock allows.
long long firstAuditSessionId() {
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return (seconds % 100000) * 100 + 1;
}

}  // namespace

SessionRegistry::SessionRegistry(std::string databasePath)
    : path_(databasePath.empty() ? std::string() : registryPathFor(databasePath)) {}

std::string SessionRegistry::registryPathFor(const std::string& databasePath) {
    return databasePath + "-sessions";
}

SessionRecord SessionRegistry::add(SessionRecord session) {
    RegistryFile file(path_);
    file.exec("BEGIN IMMEDIATE");
    base::ScopeGuard rollBackOnFailure(
        [&file] { sqlite3_exec(file.db(), "ROLLBACK", nullptr, nullptr, nullptr); });
    removeSessionsOf(file, endedProcesses(file));
    int sid = 1;
    {
        sqlite3_stmt* taken = file.prepare("SELECT SID FROM SESSIONS ORDER BY SID");
        while (sqlite3_step(taken) == SQLITE_ROW && sqlite3_column_int(taken, 0) == sid)
            ++sid;
        sqlite3_finalize(taken);
    }
    session.sid = sid;
    session.serial = nextCounter(file, "SERIAL#", 1);
    if (session.auditSessionId == 0) {
        session.auditSessionId = nextCounter(file, "AUDSID", firstAuditSessionId());
    }
    if (session.processId == 0) session.processId = currentProcessId();
    if (session.logonTime.empty()) session.logonTime = catalog_internal::nowText();
    sqlite3_stmt* insert = file.prepare(
        "INSERT INTO SESSIONS (SID, SERIAL, AUDSID, USER_ID, USERNAME, SCHEMANAME, OSUSER, MACHINE,"
        " TERMINAL, PROGRAM, CONNECT_AS, PROCESS_ID, LOGON_TIME)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    sqlite3_bind_int(insert, 1, session.sid);
    sqlite3_bind_int64(insert, 2, session.serial);
    sqlite3_bind_int64(insert, 3, session.auditSessionId);
    sqlite3_bind_int(insert, 4, session.userId);
    const std::string* texts[] = {&session.username, &session.schemaName, &session.osUser,   &session.machine,
                                  &session.terminal, &session.program,    &session.connectAs};
    int index = 5;
    for (const std::string* text : texts) {
        if (text->empty())
            sqlite3_bind_null(insert, index++);
        else
            sqlite3_bind_text(insert, index++, text->c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(insert, 12, session.processId);
    sqlite3_bind_text(insert, 13, session.logonTime.c_str(), -1, SQLITE_TRANSIENT);
    file.run(insert);
    file.exec("COMMIT");
    rollBackOnFailure.dismiss();

    return session;
}

bool SessionRegistry::remove(int sid, long long serial) noexcept {
    try {
        RegistryFile file(path_);
        sqlite3_stmt* remove = file.prepare("DELETE FROM SESSIONS WHERE SID = ?1 AND SERIAL = ?2");
        sqlite3_bind_int(remove, 1, sid);
        sqlite3_bind_int64(remove, 2, serial);
        file.run(remove);
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<SessionRecord> SessionRegistry::liveSessions() {
    std::vector<SessionRecord> sessions;
    if (path_.empty()) return sessions;
    RegistryFile file(path_);
    const std::set<long long> ended = endedProcesses(file);
    if (!ended.empty()) {
        // Another session may be writing the registry: the rows then go at
        // the next look, and are left out of this answer anyway.
        try {
            removeSessionsOf(file, ended);
        } catch (const OracleError&) {
        }
    }
    sqlite3_stmt* query = file.prepare(
        "SELECT SID, SERIAL, AUDSID, USER_ID, USERNAME, SCHEMANAME, OSUSER, MACHINE, TERMINAL, PROGRAM,"
        " CONNECT_AS, PROCESS_ID, LOGON_TIME FROM SESSIONS ORDER BY SID");
    while (sqlite3_step(query) == SQLITE_ROW) {
        SessionRecord s;
        s.sid = sqlite3_column_int(query, 0);
        s.serial = sqlite3_column_int64(query, 1);
        s.auditSessionId = sqlite3_column_int64(query, 2);
        s.userId = sqlite3_column_int(query, 3);
        s.username = columnText(query, 4);
        s.schemaName = columnText(query, 5);
        s.osUser = columnText(query, 6);
        s.machine = columnText(query, 7);
        s.terminal = columnText(query, 8);
        s.program = columnText(query, 9);
        s.connectAs = columnText(query, 10);
        s.processId = sqlite3_column_int64(query, 11);
        s.logonTime = columnText(query, 12);
        if (!ended.count(s.processId)) sessions.push_back(std::move(s));
    }
    sqlite3_finalize(query);
    return sessions;
}

SessionRegistration::SessionRegistration(std::string databasePath, int sid, long long serial)
    : databasePath_(std::move(databasePath)), sid_(sid), serial_(serial) {}

SessionRegistration::~SessionRegistration() {
    release();
}

SessionRegistration::SessionRegistration(SessionRegistration&& other) noexcept
    : databasePath_(std::move(other.databasePath_)),
      sid_(std::exchange(other.sid_, 0)),
      serial_(std::exchange(other.serial_, 0)) {}

SessionRegistration& SessionRegistration::operator=(SessionRegistration&& other) noexcept {
    if (this != &other) {
        release();
        databasePath_ = std::move(other.databasePath_);
        sid_ = std::exchange(other.sid_, 0);
        serial_ = std::exchange(other.serial_, 0);
    }
    return *this;
}

void SessionRegistration::release() noexcept {
    if (sid_ == 0) return;
    // A row that cannot be removed now (the registry file gone or locked
    // past the timeout) is removed by the first look after this process ends.
    SessionRegistry(databasePath_).remove(sid_, serial_);
    sid_ = 0;
}

long long currentProcessId() {
#ifdef _WIN32
    return static_cast<long long>(GetCurrentProcessId());
#else
    return static_cast<long long>(::getpid());
#endif
}

bool processIsRunning(long long processId) {
    if (processId <= 0) return false;
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    if (::kill(static_cast<pid_t>(processId), 0) == 0) return true;
    return errno == EPERM;  // it runs, under another user
#endif
}

}  // namespace orv::localdb
