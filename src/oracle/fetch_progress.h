#pragma once

// How far a running query's fetch has got, told by the connection that
// fetches the rows and read from another thread (a busy window's status
// text). When the fetch is broken, the rows it had are left here so that the
// caller may keep them.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "oracle/result_set.h"

namespace orv::oracle {

class FetchProgress {
  public:
    // A new fetch begins: no rows, nothing left over.
    void start() {
        rows_.store(0, std::memory_order_relaxed);
        std::lock_guard lock(mutex_);
        partial_.reset();
    }
    // One more row is held (called by the fetching thread only).
    void rowFetched() { rows_.fetch_add(1, std::memory_order_relaxed); }
    // The rows held so far; any thread.
    std::size_t rows() const { return rows_.load(std::memory_order_relaxed); }

    // The fetch failed after holding these rows.
    void leave(std::shared_ptr<ResultSet> rows) {
        std::lock_guard lock(mutex_);
        partial_ = std::move(rows);
    }
    // The rows a failed fetch left (null when none), taken away.
    std::shared_ptr<ResultSet> takeLeftRows() {
        std::lock_guard lock(mutex_);
        return std::move(partial_);
    }

  private:
    std::atomic<std::size_t> rows_{0};
    std::mutex mutex_;
    std::shared_ptr<ResultSet> partial_;
};

}  // namespace orv::oracle
