/*
 * Runs a session's text in statement or script mode on the calling thread, or hands a Work
 * callable to one worker thread started on first use. start, cancel, workerLoop and the destructor
 * share work_, done_, busy_ and stopping_ under mutex_ and signal each other through changed_. The
 * session is held for the worker from start until the work returns, and is released before busy_
 * clears and done runs.
 */
#include "session/logic/session_runner.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "oracle/oracle_error.h"
#include "oracle/script.h"
#include "oracle/session.h"
#include "session/logic/run_text.h"
#include "session/logic/unit_errors.h"

namespace orv::session {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock, so changes to the wall clock do not alter measured times.
std::chrono::milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

}  // namespace

SessionRunner::SessionRunner(oracle::Session& session) : session_(session) {}

SessionRunner::~SessionRunner() {
    {
        std::unique_lock lock(mutex_);
        // Set first, so start refuses new work and the worker loop returns once its current work
        // ends.
        stopping_ = true;
    }
    // Breaks a running call so join does not wait for it to finish; cancel does nothing when idle.
    cancel();
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

StatementRun SessionRunner::runStatement(std::vector<std::string> typed, oracle::RowSink* streamTo) const {
    std::vector<std::string> lines = trimStatementLines(typed);
    if (lines.empty()) throw NothingToRun();
    StatementRun run = runLines(lines, streamTo);
    // Compilation errors are fetched only after a successful open that left a warning; runLines
    // stored the trimmed lines in typed, so they are replaced by the typed ones next.
    if (!run.error && run.dataSet.lastResult().warning) run.unitErrors = unitErrors(session_, lines);
    run.typed = std::move(typed);
    return run;
}

StatementRun SessionRunner::runLines(std::vector<std::string> lines, oracle::RowSink* streamTo) const {
    if (lines.empty()) throw NothingToRun();
    StatementRun run;
    run.typed = lines;
    run.dataSet.setSession(&session_);
    run.dataSet.sql() = std::move(lines);
    // Resets the progress counter shared with rowsFetched before it is hooked on the connection.
    progress_->start();
    oracle::Connection& connection = session_.connection();
    connection.setFetchProgress(progress_);
    // The guard unhooks the progress on every way out, thrown non-Oracle errors included.
    base::ScopeGuard unhook([&connection] { connection.setFetchProgress(nullptr); });
    const Clock::time_point start = Clock::now();
    try {
        // A cancel requested before the open fails the run as a cancelled call without opening the
        // data set.
        if (cancelRequested()) throw oracle::cancelledError();
        if (streamTo)
            run.dataSet.openStreaming(*streamTo);
        else
            run.dataSet.open();
    } catch (const oracle::OracleError& e) {
        // The data set's own error line wins when positive; otherwise the error's line is used.
        const int line = run.dataSet.errorLine() > 0 ? run.dataSet.errorLine() : e.line();
        run.error = RunError{line, e.message()};
        // The rows fetched before the failure are taken out in every case, but kept only for a
        // cancel that left at least one row.
        std::shared_ptr<oracle::ResultSet> left = progress_->takeLeftRows();
        if (e.code() == oracle::kCancelledCode && left && left->rowCount() > 0)
            run.rowsBeforeCancel = std::move(left);
    }
    run.elapsed = since(start);
    return run;
}

ScriptRun SessionRunner::runScript(std::vector<std::string> lines,
                                   std::function<void(std::string)> outputSink) const {
    ScriptRun run;
    oracle::Script script(&session_);
    script.setOutputSink(std::move(outputSink));
    script.lines() = std::move(lines);
    // Capturing run by reference holds because the script lives only inside this call.
    script.setOnError([&run](oracle::Script& s) {
        const int line =
            scriptErrorLine(s.lines(), static_cast<std::size_t>(std::max(0, s.errorFirstLine())));
        run.errors.push_back({line, trimBlanks(s.errorMessage())});
    });
    // The script polls this to stop after the command a cancel broke.
    script.setStopRequested([this] { return cancelRequested(); });
    const Clock::time_point start = Clock::now();
    // With no lines nothing is executed, and the run carries only an elapsed time of about zero
    // plus the script's empty results.
    if (!script.lines().empty()) script.execute();
    run.elapsed = since(start);
    run.output = script.output();
    run.exitStatus = script.exitStatus();
    // Moved out last, after output and exit status have been read from the script.
    run.lines = std::move(script.lines());
    return run;
}

bool SessionRunner::start(Work work, Done done) {
    std::unique_lock lock(mutex_);
    if (busy_ || stopping_) return false;
    // The worker thread is created on the first start and reused by every later one.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    // Clears a cancel left from an earlier run, under the lock cancel also takes.
    cancelRequested_.store(false);
    progress_->start();
    work_ = std::move(work);
    done_ = std::move(done);
    busy_ = true;
    // Held from now on, so that no call of another thread slips in before
    // the worker takes the session.
    session_.hold(worker_.get_id());
    // Unlocking before the notify lets the woken worker take the mutex at once.
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool SessionRunner::busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

void SessionRunner::cancel() {
    {
        // Set under the lock, so that no break outlives the run it was meant for.
        std::lock_guard lock(mutex_);
        if (!busy_) return;
        cancelRequested_.store(true);
    }
    // Called outside the lock, so a slow break does not block busy, start or the worker.
    session_.cancel();
}

void SessionRunner::waitIdle() {
    std::unique_lock lock(mutex_);
    // Also returns when no worker was ever started, so waiting before any start does not block.
    changed_.wait(lock, [this] { return !busy_ || !worker_.joinable(); });
}

void SessionRunner::workerLoop() {
    while (true) {
        Work work;
        Done done;
        {
            std::unique_lock lock(mutex_);
            // Wakes for new work or stopping; work already handed over still runs when stopping is
            // set.
            changed_.wait(lock, [this] { return stopping_ || work_; });
            if (!work_) return;  // stopping with nothing left to run
            work = std::move(work_);
            done = std::move(done_);
            work_ = nullptr;
            done_ = nullptr;
        }
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Released before busy_ clears, so a thread woken by waitIdle finds the session free.
        session_.release();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            // Clearing the flag here keeps a cancel aimed at this work from reaching the next one.
            cancelRequested_.store(false);
        }
        changed_.notify_all();
        // Runs outside the lock with busy_ already false, so done may call start; the loop picks
        // that work up on its next turn.
        if (done) done(failure);
        std::lock_guard lock(mutex_);
        // Checked after done, so a stop requested meanwhile ends the loop before it waits again.
        if (stopping_) return;
    }
}

}  // namespace orv::session
