#include "localdb/session/session_registry.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/owner_only_file.h"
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
  PROCESS_ID INTEGER NOT NULL, PROCESS_START INTEGER NOT NULL, LOGON_TIME TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS COUNTERS (NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL);
)SQL";

OracleError registryError(const std::string& path, const std::string& detail) {
    return OracleError::ora(1157, "cannot identify/lock data file - the session registry \"" + path +
                                      "\" cannot be used: " + detail);
}

// A registry file SQLite cannot use as it is: damaged, truncated, not a
// database, unreadable, or of another layout. Never one that is only busy.
class DamagedRegistry : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void raiseRegistryError(const std::string& path, int rc, const std::string& detail) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL ||
        primary == SQLITE_NOMEM)
        throw registryError(path, detail);
    throw DamagedRegistry(detail);
}

// Removes a registry file and what SQLite keeps beside it.
void removeRegistryFiles(const std::string& path) {
    for (const char* extra : {"", "-journal", "-wal", "-shm"})
        std::remove((path + extra).c_str());
}

// Runs a piece of work on the registry; a damaged registry is made anew and
// the work tried once more.
template <typename Work>
auto withRebuiltRegistry(const std::string& path, Work work) {
    try {
        return work();
    } catch (const DamagedRegistry&) {
        removeRegistryFiles(path);
    }
    try {
        return work();
    } catch (const DamagedRegistry& again) {
        throw registryError(path, again.what());
    }
}

// One open connection to the registry file.
class RegistryFile {
  public:
    explicit RegistryFile(const std::string& path) : path_(path) {
        if (path.empty()) throw registryError(path, "the database has no file");
        base::createOwnerOnlyFile(path);
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close_v2(db_);
            raiseRegistryError(path, rc, detail);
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
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string detail = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            raiseRegistryError(path_, rc, detail);
        }
    }

    // A statement of the registry's own; one that does not compile means a
    // file of another layout.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) raiseRegistryError(path_, rc, sqlite3_errmsg(db_));
        return stmt;
    }

    // Steps a statement that returns no rows, then finalizes it.
    void run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        std::string detail = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) raiseRegistryError(path_, rc, detail);
    }

    // Steps a query: true on a row, false at its end; errors raised.
    bool step(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        std::string detail = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        raiseRegistryError(path_, rc, detail);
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
    long long value = file.step(read) ? sqlite3_column_int64(read, 0) : initial;
    sqlite3_finalize(read);
    sqlite3_stmt* write = file.prepare(
        "INSERT INTO COUNTERS (NAME, VALUE) VALUES (?1, ?2) ON CONFLICT (NAME) DO UPDATE SET VALUE = ?2");
    sqlite3_bind_text(write, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, value + 1);
    file.run(write);
    return value;
}

// A process as the registry knows it: its id and when it started.
using ProcessKey = std::pair<long long, long long>;

bool hasEnded(const ProcessKey& process) {
    const auto& [pid, start] = process;
    // This process's own id with another start time was an earlier process's.
    if (pid == currentProcessId()) return start != 0 && start != processStartTime(pid);
    return !processIsRunning(pid, start);
}

// The processes named in the registry that no longer run (never this one).
std::set<ProcessKey> endedProcesses(RegistryFile& file) {
    std::set<ProcessKey> ended;
    sqlite3_stmt* query = file.prepare("SELECT DISTINCT PROCESS_ID, PROCESS_START FROM SESSIONS");
    while (file.step(query)) {
        const ProcessKey process{sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1)};
        if (hasEnded(process)) ended.insert(process);
    }
    sqlite3_finalize(query);
    return ended;
}

void removeSessionsOf(RegistryFile& file, const std::set<ProcessKey>& processes) {
    for (const auto& [pid, start] : processes) {
        sqlite3_stmt* remove =
            file.prepare("DELETE FROM SESSIONS WHERE PROCESS_ID = ?1 AND PROCESS_START = ?2");
        sqlite3_bind_int64(remove, 1, pid);
        sqlite3_bind_int64(remove, 2, start);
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
    if (session.processId == 0) session.processId = currentProcessId();
    if (session.processStart == 0) session.processStart = processStartTime(session.processId);
    if (session.logonTime.empty()) session.logonTime = catalog_internal::nowText();
    return withRebuiltRegistry(path_, [&] { return enter(session); });
}

SessionRecord SessionRegistry::enter(SessionRecord session) {
    RegistryFile file(path_);
    file.exec("BEGIN IMMEDIATE");
    base::ScopeGuard rollBackOnFailure(
        [&file] { sqlite3_exec(file.db(), "ROLLBACK", nullptr, nullptr, nullptr); });
    removeSessionsOf(file, endedProcesses(file));
    int sid = 1;
    {
        sqlite3_stmt* taken = file.prepare("SELECT SID FROM SESSIONS ORDER BY SID");
        while (file.step(taken) && sqlite3_column_int(taken, 0) == sid)
            ++sid;
        sqlite3_finalize(taken);
    }
    session.sid = sid;
    session.serial = nextCounter(file, "SERIAL#", 1);
    if (session.auditSessionId == 0) {
        session.auditSessionId = nextCounter(file, "AUDSID", firstAuditSessionId());
    }
    sqlite3_stmt* insert = file.prepare(
        "INSERT INTO SESSIONS (SID, SERIAL, AUDSID, USER_ID, USERNAME, SCHEMANAME, OSUSER, MACHINE,"
        " TERMINAL, PROGRAM, CONNECT_AS, PROCESS_ID, PROCESS_START, LOGON_TIME)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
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
    sqlite3_bind_int64(insert, 13, session.processStart);
    sqlite3_bind_text(insert, 14, session.logonTime.c_str(), -1, SQLITE_TRANSIENT);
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
    if (path_.empty()) return {};
    return withRebuiltRegistry(path_, [this] { return readLiveSessions(); });
}

std::vector<SessionRecord> SessionRegistry::readLiveSessions() {
    std::vector<SessionRecord> sessions;
    RegistryFile file(path_);
    const std::set<ProcessKey> ended = endedProcesses(file);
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
        " CONNECT_AS, PROCESS_ID, PROCESS_START, LOGON_TIME FROM SESSIONS ORDER BY SID");
    while (file.step(query)) {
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
        s.processStart = sqlite3_column_int64(query, 12);
        s.logonTime = columnText(query, 13);
        if (!ended.count({s.processId, s.processStart})) sessions.push_back(std::move(s));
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

long long processStartTime(long long processId) {
#ifdef __linux__
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    // The command name in parentheses may hold blanks and parentheses: the
    // fields are counted from the last ")", which ends it. The start time is
    // field 22 of the line, the 20th after the name.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    try {
        return fields ? std::stoll(field) : 0;
    } catch (const std::exception&) {
        return 0;
    }
#else
    (void)processId;
    return 0;
#endif
}

bool processIsRunning(long long processId, long long startTime) {
    if (!processIsRunning(processId)) return false;
    if (startTime == 0) return true;
    const long long now = processStartTime(processId);
    return now == 0 || now == startTime;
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
