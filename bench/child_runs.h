/*
 * Starts command-line programs from a helper process and reports each run's wall time, CPU time
 * and peak memory. A Spawner forks that helper when it is built, so the helper stays as small as
 * the benchmark was at that moment. After that, run() sends a one-byte command index down a pipe
 * and reads back the raw bytes of a ChildRun. The helper times a fork and exec of the command and
 * reports failure as negative seconds. median() reduces several ChildRuns of one command to one,
 * measure by measure.
 */
#pragma once

// Running programs beside a benchmark: their wall and CPU time and peak
// memory, measured from a small process forked before the benchmark grows.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds and microseconds are summed apart and may carry over, e.g. user 1 s 600000 µs plus
// system 0 s 500000 µs gives 1 + 1100000/1e6 = 2.1 s.
inline double cpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double selfCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

// This is the high-water mark of the whole process, not its current size, so a difference of two
// readings shows only growth past the earlier peak.
inline long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakRssKb = 0;
};

// The median of each measure over several runs of one command.
inline ChildRun median(std::vector<ChildRun> runs) {
    // Each measure is picked separately, so the result can mix fields from different runs; for an
    // even count the upper middle is taken, e.g. 4 values 1,2,3,4 give index 2, value 3.
    if (runs.empty()) return {};
    auto middle = [&runs](auto field) {
        std::vector<double> values;
        for (const ChildRun& run : runs)
            values.push_back(static_cast<double>(run.*field));
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    ChildRun result;
    result.seconds = middle(&ChildRun::seconds);
    result.cpuSeconds = middle(&ChildRun::cpuSeconds);
    result.peakRssKb = static_cast<long>(middle(&ChildRun::peakRssKb));
    return result;
}

// Starts programs from a small process forked before this one grows: a
// child's peak memory as the system reports it includes the memory of the
// process it was forked from. The commands are fixed when it starts; their
// output goes to /dev/null.
class Spawner {
  public:
    struct Command {
        std::vector<std::string> args;
        std::string inputFile;  // empty: /dev/null
    };

    // commands_ is filled before fork(), so the helper has its own copy of the commands; the
    // parent keeps only the write end toward the helper and the read end back from it.
    explicit Spawner(std::vector<Command> commands) : commands_(std::move(commands)) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(toChild[0], fromChild[1]);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        toChild_ = toChild[1];
        fromChild_ = fromChild[0];
    }
    // Closing the write end makes the helper's read() return 0, which ends serve() and its
    // process, so waitpid() can reap it.
    ~Spawner() {
        close(toChild_);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(fromChild_);
    }
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    // The index is sent as one byte, so only the first 256 commands can be addressed. A short read
    // (the helper exited) or negative seconds are both thrown as a failure of that command.
    ChildRun run(unsigned char index) {
        if (write(toChild_, &index, 1) != 1) throw std::runtime_error("spawner gone");
        ChildRun result;
        if (read(fromChild_, &result, sizeof result) != static_cast<ssize_t>(sizeof result) ||
            result.seconds < 0)
            throw std::runtime_error("failed: " + commands_.at(index).args.at(0));
        return result;
    }

  private:
    // Any exception from runOne, including an index past the command list, is turned into seconds
    // = -1 so the helper keeps serving later requests.
    void serve(int in, int out) {
        unsigned char index = 0;
        while (read(in, &index, 1) == 1) {
            ChildRun result;
            try {
                result = runOne(commands_.at(index));
            } catch (const std::exception&) {
                result.seconds = -1;
            }
            if (write(out, &result, sizeof result) != static_cast<ssize_t>(sizeof result)) break;
        }
    }

    // argv points into the Command's strings, which outlive the exec; wait4 gives the rusage of
    // that child alone, and the time includes the fork.
    static ChildRun runOne(const Command& command) {
        std::vector<char*> argv;
        for (const std::string& a : command.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        Clock::time_point start = Clock::now();
        pid_t pid = fork();
        // Standard input comes from the command's file or /dev/null and standard output goes to
        // /dev/null, while standard error is left as it is; if execvp fails, exit code 127 makes
        // the parent throw.
        if (pid == 0) {
            int input = open(command.inputFile.empty() ? "/dev/null" : command.inputFile.c_str(), O_RDONLY);
            int output = open("/dev/null", O_WRONLY);
            dup2(input, 0);
            dup2(output, 1);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        ChildRun run;
        run.seconds = secondsSince(start);
        run.cpuSeconds = cpuSeconds(usage);
        run.peakRssKb = usage.ru_maxrss;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed");
        return run;
    }

    std::vector<Command> commands_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

}  // namespace orv::bench
