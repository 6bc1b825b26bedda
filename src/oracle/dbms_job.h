#pragma once

#include <string>

namespace orv::oracle {

class Session;

// Calls of the database's job queue package (DBMS_JOB) on a session.
class DbmsJob {
  public:
    explicit DbmsJob(Session& session) : session_(session) {}

    // Submits a job and returns its number. nextDate is a canonical date
    // ("YYYY-MM-DD HH24:MI:SS"); interval is the PL/SQL date expression that
    // gives the next run (empty: run once). noParse leaves the parsing of what
    // to the first run.
    long long submit(const std::string& what, const std::string& nextDate, const std::string& interval,
                     bool noParse);
    void remove(long long job);

  private:
    Session& session_;
};

}  // namespace orv::oracle
