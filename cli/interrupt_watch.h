#pragma once

// Ctrl+C while orvane-cli runs a statement. The signal handler does only what
// a handler may: it writes one byte to a pipe. A thread of the watch reads it
// and calls the stop function (the runner's cancel), which breaks the running
// call. The handler catches one interrupt only: the next Ctrl+C has its
// default effect and ends the program at once.

#include <atomic>
#include <functional>
#include <thread>

namespace orv::cli {

class InterruptWatch {
  public:
    explicit InterruptWatch(std::function<void()> stop);
    // Puts back the handler there was and ends the thread.
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether Ctrl+C came (the stop function has been called or is being called).
    bool interrupted() const { return interrupted_.load(); }

  private:
    void watch();

    std::function<void()> stop_;
    std::atomic<bool> interrupted_{false};
    int pipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace orv::cli
