#include "oracle/dbms_job.h"

#include "oracle/session.h"

namespace orv::oracle {

long long DbmsJob::submit(const std::string& what, const std::string& nextDate, const std::string& interval,
                          bool noParse) {
    // The BOOLEAN argument cannot be bound: it is written as a literal.
    std::string sql = "BEGIN DBMS_JOB.SUBMIT(:JOB, :WHAT, :NEXT_DATE, :INTERVAL, ";
    sql += noParse ? "TRUE" : "FALSE";
    sql += "); END;";
    std::vector<BindVariable> binds = {
        {"JOB", BindVariable::Type::Integer, std::nullopt},
        {"WHAT", BindVariable::Type::String, what.empty() ? std::nullopt : std::optional<std::string>(what)},
        {"NEXT_DATE", BindVariable::Type::Date,
         nextDate.empty() ? std::nullopt : std::optional<std::string>(nextDate)},
        // DBMS_JOB takes 'null' as the interval of a job that runs once.
        {"INTERVAL", BindVariable::Type::String, interval.empty() ? std::string("null") : interval},
    };
    session_.connection().execute(sql, binds);
    if (!binds[0].value) throw AccessError("DBMS_JOB.SUBMIT no ha devuelto el número del trabajo");
    return std::stoll(*binds[0].value);
}

void DbmsJob::remove(long long job) {
    std::vector<BindVariable> binds = {{"JOB", BindVariable::Type::Integer, std::to_string(job)}};
    session_.connection().execute("BEGIN DBMS_JOB.REMOVE(:JOB); END;", binds);
}

}  // namespace orv::oracle
