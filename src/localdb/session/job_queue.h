#pragma once

// The job queue of a local database: jobs whose NEXT_DATE has come and that
// are not broken run one at a time, each on a session of its own logged on
// as the job's PRIV_USER in its SCHEMA_USER, through DBMS_JOB.RUN (which
// moves LAST_DATE and NEXT_DATE on, counts FAILURES and breaks a job after
// 16 failures in a row). A job that fails is tried again after 1 minute,
// then 2, 4, 8 ... as Oracle's job queue does. The time is the engine's
// (currentDateTime(), which tests can fix).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "oracle/connection.h"

namespace orv::localdb {

class JobQueue {
  public:
    explicit JobQueue(std::string databasePath, int busyTimeoutMs = 5000);

    // Runs every job due now, earliest NEXT_DATE first; a job that becomes
    // due again while they run waits for the next call. Returns how many
    // jobs ran, well or not. A database file that does not exist (yet) has
    // no jobs.
    int runDueJobs();

  private:
    std::string path_;
    int busyTimeoutMs_;
};

// Runs a JobQueue on a thread of its own every few seconds, from its
// construction until its destruction, which waits for the job running then.
class BackgroundJobQueue {
  public:
    explicit BackgroundJobQueue(std::string databasePath, int busyTimeoutMs = 5000,
                                std::chrono::milliseconds period = std::chrono::seconds(5));
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

  private:
    void loop();

    JobQueue queue_;
    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// A session of the job queue: logged on as user, without a password, with
// schema as its current schema. Throws OracleError as a logon does.
std::unique_ptr<oracle::Connection> connectJobSession(const std::string& databasePath,
                                                      const std::string& user, const std::string& schema,
                                                      int busyTimeoutMs);

}  // namespace orv::localdb
