#pragma once

// The owner of the job queue's rows of the dictionary: the jobs (SYS.JOB$)
// and the counter that numbers them (SYS.JOBSEQ$). DBMS_JOB reads and writes
// jobs through here.

#include <optional>
#include <string>

struct sqlite3;

namespace orv::localdb {

// NEXT_DATE of a broken job.
inline constexpr const char* kBrokenJobNextDate = "4000-01-01 00:00:00";

struct JobRow {
    long long job = 0;
    std::string logUser;
    std::string privUser;
    std::string schemaUser;
    std::optional<std::string> nextDate;  // canonical DATE text
    std::string interval = "null";
    bool broken = false;
    std::string what;
    std::string nlsEnv;
    std::optional<long long> failures;
    long long totalTime = 0;
};

// The columns of a job that DBMS_JOB changes one at a time.
enum class JobColumn { What, NextDate, ThisDate, Interval, Broken };

class JobStore {
  public:
    explicit JobStore(sqlite3* db) : db_(db) {}

    std::optional<JobRow> find(long long job) const;
    // The next number of the counter (DBMS_JOB.SUBMIT).
    long long nextNumber();
    // A job numbered by its submitter keeps the counter past its number.
    void numberUsed(long long job);
    // ORA-00001 on I_JOB_JOB when the number is taken. A broken job's next
    // date is kBrokenJobNextDate.
    void insert(const JobRow& row);
    void set(long long job, JobColumn column, const std::optional<std::string>& value);
    void remove(long long job);
    // A failed run: 16 failures in a row break the job.
    void recordFailure(long long job, long long failures);
    // A run that ended well, started at startDate and took seconds.
    void recordRun(long long job, const std::string& startDate, const std::optional<std::string>& nextDate,
                   bool broken, long long seconds);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
