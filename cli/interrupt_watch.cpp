#include "cli/interrupt_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace orv::cli {

namespace {

constexpr char kInterrupt = 1;
constexpr char kEnd = 0;

// The pipe's writing end, for the handler; set before the handler is
// installed and cleared after it is taken away.
volatile std::sig_atomic_t handlerPipe = -1;
struct sigaction previousAction {};

void onInterrupt(int) {
    const int savedErrno = errno;
    const char byte = kInterrupt;
    [[maybe_unused]] const ssize_t written = write(handlerPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void()> stop) : stop_(std::move(stop)) {
    if (pipe2(pipe_, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    handlerPipe = pipe_[1];
    thread_ = std::thread([this] { watch(); });
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // One interrupt is caught; the next one ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previousAction);
}

InterruptWatch::~InterruptWatch() {
    sigaction(SIGINT, &previousAction, nullptr);
    handlerPipe = -1;
    const char byte = kEnd;
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
    thread_.join();
    close(pipe_[0]);
    close(pipe_[1]);
}

void InterruptWatch::watch() {
    char byte = kEnd;
    while (true) {
        const ssize_t got = read(pipe_[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kEnd) return;
        interrupted_.store(true);
        stop_();
    }
}

}  // namespace orv::cli
