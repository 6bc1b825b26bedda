#pragma once

#include <string>
#include <vector>

namespace orv::localdb {

// One open session of a local database, as V$SESSION and V$PROCESS show it.
struct SessionRecord {
    int sid = 0;                   // SID: the lowest number no live session holds
    long long serial = 0;          // SERIAL#: differs for every session of the file
    long long auditSessionId = 0;  // AUDSID = USERENV('SESSIONID'); 0 asks the registry for a new one
    int userId = 0;
    std::string username;
    std::string schemaName;
    std::string osUser;
    std::string machine;
    std::string terminal;
    std::string program;
    std::string connectAs;       // "NORMAL", "SYSDBA", "SYSOPER"
    long long processId = 0;     // the operating-system process that holds the session
    long long processStart = 0;  // when that process started (0: unknown), told apart from a reused id
    std::string logonTime;       // canonical DATE text
};

// The sessions open on one database file, from every process that uses it.
// They are kept in a small SQLite file beside the database (its name plus
// "-sessions"), apart from the database itself, so that logging on and off
// never waits for another session's open transaction. Rows left behind by a
// process that ended without logging off are removed whenever the registry
// is read or written; a process id the system has given to a new process
// since does not keep them (each row records its process's start time). The
// registry is disposable: a damaged, truncated or unreadable file is made
// anew rather than keeping anyone from an intact database.
class SessionRegistry {
  public:
    // databasePath: the full name of the database file.
    explicit SessionRegistry(std::string databasePath);

    static std::string registryPathFor(const std::string& databasePath);

    // Enters a session and returns it with its SID, SERIAL#, audit session
    // id (when it asked for one) and logon time (when empty) filled in.
    // Throws OracleError when the registry cannot be written.
    SessionRecord add(SessionRecord session);

    // Removes a session; false when it could not (the row then goes when its
    // process has ended).
    bool remove(int sid, long long serial) noexcept;

    // The live sessions in SID order.
    std::vector<SessionRecord> liveSessions();

  private:
    SessionRecord enter(SessionRecord session);
    std::vector<SessionRecord> readLiveSessions();

    std::string path_;
};

// Keeps a session in the registry for as long as it lives.
class SessionRegistration {
  public:
    SessionRegistration() = default;
    SessionRegistration(std::string databasePath, int sid, long long serial);
    ~SessionRegistration();
    SessionRegistration(SessionRegistration&& other) noexcept;
    SessionRegistration& operator=(SessionRegistration&& other) noexcept;
    SessionRegistration(const SessionRegistration&) = delete;
    SessionRegistration& operator=(const SessionRegistration&) = delete;

  private:
    void release() noexcept;

    std::string databasePath_;
    int sid_ = 0;
    long long serial_ = 0;
};

// The id of this process, and whether a process still runs.
long long currentProcessId();
bool processIsRunning(long long processId);
// When a process started, in the system's own units (clock ticks since boot
// on Linux); 0 when the system does not tell.
long long processStartTime(long long processId);
// Whether the process that started at that time (0: any) still runs under
// that id.
bool processIsRunning(long long processId, long long startTime);

}  // namespace orv::localdb
