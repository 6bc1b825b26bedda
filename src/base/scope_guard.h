#pragma once

#include <utility>

namespace orv::base {

// Runs a clean-up when the scope it guards ends, whether by return or by an
// exception, unless dismiss() was called first:
//
//     ScopeGuard undo([&] { rollBack(); });
//     doTheWork();      // throws: rollBack() runs
//     undo.dismiss();   // reached: nothing to undo
//
// The clean-up runs in a destructor and must not throw.
template <typename Cleanup>
class [[nodiscard]] ScopeGuard {
  public:
    explicit ScopeGuard(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ~ScopeGuard() {
        if (armed_) cleanup_();
    }

    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void dismiss() { armed_ = false; }

  private:
    Cleanup cleanup_;
    bool armed_ = true;
};

}  // namespace orv::base
