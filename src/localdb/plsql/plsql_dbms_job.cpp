// DBMS_JOB in the local database.
//
// Jobs are kept in the JobStore and shown by USER_/ALL_/DBA_JOBS with Oracle's
// columns. DBMS_JOB.RUN runs a job now in the calling session and moves its
// NEXT_DATE on by its INTERVAL; the job queue (session/job_queue.h) runs due
// jobs through it on sessions of their own. SUBMIT, REMOVE, CHANGE and
// BROKEN are part of the caller's transaction, as in Oracle.

#include <chrono>
#include <cmath>

#include "localdb/catalog/job_store.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_builtins.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

using P = BuiltinParam;
using D = BuiltinParam::Default;

// NULL gives ORA-23421, text that is not a number gives ORA-06502, and a fractional number is
// rounded half away from zero, so 2.5 becomes job 3.
long long jobNumber(const Value& v) {
    if (v.isNull()) throw oracle::oraError(23421);
    std::optional<double> d = parseNumberText(v.text);
    if (!d) throw oracle::oraError(6502, {": character to number conversion error"});
    return std::llround(*d);
}

// A NULL date stays NULL; any other date text is cut to its first 19 characters.
std::optional<std::string> dateArg(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.text.substr(0, 19);
}

// The NLS_ENV text stored with a job: the session's NLS settings as NAME='value' pairs separated
// by spaces.
std::string nlsEnvironment(const NlsSettings& nls) {
    return "NLS_LANGUAGE='" + nls.language + "' NLS_TERRITORY='" + nls.territory + "' NLS_CURRENCY='" +
           nls.currency + "' NLS_ISO_CURRENCY='" + nls.isoCurrency + "' NLS_NUMERIC_CHARACTERS='" +
           nls.numericCharacters + "' NLS_DATE_FORMAT='" + nls.dateFormat + "' NLS_DATE_LANGUAGE='" +
           nls.dateLanguage + "' NLS_SORT='" + nls.sort + "'";
}

// The block a job runs: WHAT may read and set job, next_date and broken.
std::string jobBlock(const std::string& what) {
    // JOB and MYDATE are read into the block's variables; after WHAT runs, next_date is written
    // back to :MYDATE and broken to :B as 1 or 0, which runJob reads back from its binds.
    return "DECLARE\n  job BINARY_INTEGER := :JOB;\n  next_date DATE := :MYDATE;\n  broken BOOLEAN := "
           "FALSE;\nBEGIN\n" +
           what + "\n  :MYDATE := next_date;\n  IF broken THEN :B := 1; ELSE :B := 0; END IF;\nEND;";
}

// Only compiles the job block, so a WHAT with a PL/SQL error raises before any job is stored or
// changed.
void parseWhat(BuiltinCall& c, const std::string& what) {
    c.compileBlock(jobBlock(what));
}

JobStore jobs(BuiltinCall& c) {
    return JobStore(c.host->ddlContext().db);
}

// The job, when the session's user may change it; ORA-23421 otherwise.
JobRow ownJob(BuiltinCall& c, long long job) {
    // A missing job and a job the user may not change both give ORA-23421 with the job number; the
    // session user must equal the job's privUser or schemaUser.
    std::optional<JobRow> row = jobs(c).find(job);
    const std::string& user = c.host->session().user;
    if (!row || (row->privUser != user && row->schemaUser != user))
        throw oracle::oraError(23421, {std::to_string(job)});
    return *row;
}

JobRow newJob(long long job, const std::string& logUser, const std::string& privUser,
              const std::string& schemaUser, const std::optional<std::string>& nextDate,
              const std::string& interval, const std::string& what, const std::string& nlsEnv) {
    // Fields not passed here keep JobRow's defaults; ijobSubmit sets broken afterwards.
    JobRow row;
    row.job = job;
    row.logUser = logUser;
    row.privUser = privUser;
    row.schemaUser = schemaUser;
    row.nextDate = nextDate;
    row.interval = interval;
    row.what = what;
    row.nlsEnv = nlsEnv;
    return row;
}

// A NULL NEXT_DATE means now, as a canonical date; any other value goes through dateArg.
std::optional<std::string> nextDateOrNow(const Value& v) {
    if (v.isNull()) return canonicalDate(currentDateTime());
    return dateArg(v);
}

// Arguments are indexed in jobBuiltins' order: JOB (OUT), WHAT, NEXT_DATE, INTERVAL, NO_PARSE.
// WHAT is compiled first unless NO_PARSE is TRUE, so a bad block fails before the write begins or
// a number is taken; a NULL INTERVAL is stored as the text 'null', which evaluateInterval treats
// as run once.
void submit(BuiltinCall& c) {
    const std::string what = c.textOf(c.args[1]);
    const std::string interval = c.args[3].isNull() ? "null" : c.textOf(c.args[3]);
    if (!c.args[4].boolean) parseWhat(c, what);
    // The write begins before the store is touched, so the insert is part of the caller's
    // transaction.
    c.host->beginWrite();
    JobStore store = jobs(c);
    const long long job = store.nextNumber();
    SessionState& session = c.host->session();
    store.insert(newJob(job, session.user, session.user, session.currentSchema, nextDateOrNow(c.args[2]),
                        interval, what, nlsEnvironment(session.nls)));
    // The number taken from the store is returned through the OUT JOB argument.
    c.args[0] = Value::number(std::to_string(job));
}

// As submit, but the caller chooses the number, and NEXT_DATE has no default in ISUBMIT's
// parameter list.
void isubmit(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    const std::string what = c.textOf(c.args[1]);
    const std::string interval = c.args[3].isNull() ? "null" : c.textOf(c.args[3]);
    if (!c.args[4].boolean) parseWhat(c, what);
    c.host->beginWrite();
    SessionState& session = c.host->session();
    jobs(c).insert(newJob(job, session.user, session.user, session.currentSchema, nextDateOrNow(c.args[2]),
                          interval, what, nlsEnvironment(session.nls)));
}

// DBMS_IJOB.SUBMIT: a job submitted by SYS on behalf of other users.
void ijobSubmit(BuiltinCall& c) {
    // Neither ownership nor WHAT is checked. The three user arguments are LUSER, PUSER and CUSER
    // in that order, and a NULL NLSENV falls back to the session's settings.
    const long long job = jobNumber(c.args[0]);
    c.host->beginWrite();
    // Each byte is uppercased through unsigned char, so 'scott' is stored as 'SCOTT'.
    auto user = [&](const Value& v) {
        std::string name = c.textOf(v);
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return name;
    };
    const std::string nlsEnv =
        c.args[8].isNull() ? nlsEnvironment(c.host->session().nls) : c.textOf(c.args[8]);
    JobRow row = newJob(job, user(c.args[1]), user(c.args[2]), user(c.args[3]), nextDateOrNow(c.args[4]),
                        c.args[5].isNull() ? "null" : c.textOf(c.args[5]), c.textOf(c.args[7]), nlsEnv);
    row.broken = c.args[6].boolean;
    JobStore store = jobs(c);
    store.insert(row);
    store.numberUsed(job);
}

void removeJob(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    c.host->beginWrite();
    jobs(c).remove(job);
}

// Each call begins a write before it changes the column, so CHANGE with three arguments begins one
// three times; a nullopt value stores NULL.
void setColumn(BuiltinCall& c, long long job, JobColumn column, const std::optional<std::string>& value) {
    c.host->beginWrite();
    jobs(c).set(job, column, value);
}

// Only non-NULL arguments change their column. WHAT is compiled before anything is set, so an
// invalid WHAT leaves the job as it was.
void change(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    if (!c.args[1].isNull()) {
        const std::string what = c.textOf(c.args[1]);
        parseWhat(c, what);
        setColumn(c, job, JobColumn::What, what);
    }
    if (!c.args[2].isNull()) setColumn(c, job, JobColumn::NextDate, dateArg(c.args[2]));
    if (!c.args[3].isNull()) setColumn(c, job, JobColumn::Interval, c.textOf(c.args[3]));
}

void setWhat(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    const std::string what = c.textOf(c.args[1]);
    parseWhat(c, what);
    setColumn(c, job, JobColumn::What, what);
}

void setNextDate(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    setColumn(c, job, JobColumn::NextDate, dateArg(c.args[1]));
}

void setInterval(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    // A NULL interval is stored as 'null', so the job runs once more and is then removed.
    setColumn(c, job, JobColumn::Interval, c.args[1].isNull() ? std::string("null") : c.textOf(c.args[1]));
}

// Marking a job broken stores 'Y' and moves NEXT_DATE to kBrokenJobNextDate; unmarking it stores
// 'N' and takes NEXT_DATE from the argument, or now when that is NULL.
void setBroken(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    ownJob(c, job);
    if (c.args[1].boolean) {
        setColumn(c, job, JobColumn::Broken, std::string("Y"));
        setColumn(c, job, JobColumn::NextDate, std::string(kBrokenJobNextDate));
    } else {
        setColumn(c, job, JobColumn::Broken, std::string("N"));
        setColumn(c, job, JobColumn::NextDate, nextDateOrNow(c.args[2]));
    }
}

// The date the job's INTERVAL gives now; nullopt for 'null' (run once).
std::optional<std::string> evaluateInterval(BuiltinCall& c, const std::string& interval) {
    // Blanks, tabs and line breaks are trimmed from both ends. For an all-blank interval the first
    // erase removes everything and npos + 1 wraps to 0, so the second erase removes nothing.
    std::string text = interval;
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    std::string upper = text;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Empty or 'null' in any case means no next date.
    if (upper.empty() || upper == "NULL") return std::nullopt;
    std::vector<BindVariable> binds;
    // 'SYSDATE + 1' runs as BEGIN SELECT SYSDATE + 1 INTO :NEXT_DATE FROM DUAL; END; and its
    // result is cut to 19 characters; a NULL result also gives nullopt.
    c.runBlock("BEGIN SELECT " + text + " INTO :NEXT_DATE FROM DUAL; END;", binds);
    for (const BindVariable& b : binds)
        if (b.name == "NEXT_DATE" && b.value) return b.value->substr(0, 19);
    return std::nullopt;
}

// The job must be one the user may change. The caller's work is committed first, so the rollback
// on failure undoes only the run.
void runJob(BuiltinCall& c) {
    const long long job = jobNumber(c.args[0]);
    const JobRow row = ownJob(c, job);
    // The run is a transaction of its own, as a job queue process has.
    c.host->commit();
    // The steady clock times the run for recordRun's seconds, while the start date is wall-clock
    // time.
    const auto started = std::chrono::steady_clock::now();
    const std::string startDate = canonicalDate(currentDateTime());
    SessionState& session = c.host->session();
    const std::string schema = session.currentSchema;
    std::optional<std::string> nextDate;
    bool broken = false;
    try {
        // THIS_DATE is set, and the interval is evaluated before WHAT runs, so NEXT_DATE is
        // measured from the run's start.
        setColumn(c, job, JobColumn::ThisDate, startDate);
        nextDate = evaluateInterval(c, row.interval);
        // The order matters: MYDATE and B are read back from binds[1] and binds[2] after the run.
        std::vector<BindVariable> binds = {
            {"JOB", BindVariable::Type::Integer, std::to_string(job)},
            {"MYDATE", BindVariable::Type::Date, nextDate},
            {"B", BindVariable::Type::Integer, std::nullopt},
        };
        // WHAT runs with the job's schema current; the caller's schema is restored on both the
        // success and the OracleError path.
        session.currentSchema = row.schemaUser;
        c.runBlock(jobBlock(row.what), binds);
        session.currentSchema = schema;
        // WHAT may have changed next_date or set broken; a NULL next_date with broken FALSE leads
        // to the job's removal below.
        nextDate = binds[1].value ? std::optional<std::string>(binds[1].value->substr(0, 19)) : std::nullopt;
        broken = binds[2].value && *binds[2].value == "1";
    } catch (const OracleError& e) {
        session.currentSchema = schema;
        c.host->rollback();
        const long long failures = row.failures.value_or(0) + 1;
        c.host->beginWrite();
        jobs(c).recordFailure(job, failures);
        c.host->commit();
        throw OracleError(12011, "ORA-12011: execution of 1 jobs failed\n" + e.message(), e.line());
    }
    // Whole seconds, rounded down.
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    c.host->beginWrite();
    // A job left with no next date that is not broken is deleted; any other job has its run
    // recorded.
    if (!nextDate && !broken)
        jobs(c).remove(job);
    else
        jobs(c).recordRun(job, startDate, nextDate, broken, seconds);
    c.host->commit();
}

}  // namespace

// Each entry gives the package, procedure, parameters in call order and handler. The handlers
// index c.args by this order, so moving a parameter shifts every args[i] in its handler.
std::vector<Builtin> jobBuiltins() {
    const P job{"JOB"};
    const P jobOut{"JOB", false, true};
    const P what{"WHAT"};
    const P nextDate{"NEXT_DATE", true, false, false, D::SysDate};
    const P interval{"INTERVAL", true, false, false, D::Text, "null"};
    const P noParse{"NO_PARSE", true, false, true, D::False};
    const P instance{"INSTANCE", true, false, false, D::Number, "0"};
    const P force{"FORCE", true, false, true, D::False};
    std::vector<Builtin> b;
    b.push_back({"DBMS_JOB", "SUBMIT", {jobOut, what, nextDate, interval, noParse, instance, force}, submit});
    b.push_back({"DBMS_JOB", "ISUBMIT", {job, what, P{"NEXT_DATE"}, interval, noParse}, isubmit});
    b.push_back({"DBMS_JOB", "REMOVE", {job}, removeJob});
    b.push_back({"DBMS_JOB", "RUN", {job, force}, runJob});
    b.push_back({"DBMS_JOB", "BROKEN", {job, P{"BROKEN", true, false, true}, nextDate}, setBroken});
    b.push_back(
        {"DBMS_JOB",
         "CHANGE",
         {job, P{"WHAT", true, false, false, D::Null}, P{"NEXT_DATE", true, false, false, D::Null},
          P{"INTERVAL", true, false, false, D::Null}, P{"INSTANCE", true, false, false, D::Null}, force},
         change});
    b.push_back({"DBMS_JOB", "WHAT", {job, what}, setWhat});
    b.push_back({"DBMS_JOB", "NEXT_DATE", {job, P{"NEXT_DATE"}}, setNextDate});
    b.push_back({"DBMS_JOB", "INTERVAL", {job, P{"INTERVAL"}}, setInterval});
    b.push_back({"DBMS_IJOB",
                 "SUBMIT",
                 {job, P{"LUSER"}, P{"PUSER"}, P{"CUSER"}, P{"NEXT_DATE"}, P{"INTERVAL"},
                  P{"BROKEN", true, false, true}, P{"WHAT"}, P{"NLSENV", true, false, false, D::Null},
                  P{"ENV", true, false, false, D::Null}},
                 ijobSubmit,
                 true});
    return b;
}

}  // namespace orv::localdb::plsql
