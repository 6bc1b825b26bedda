#pragma once

// How deep the parsers and the tree walks of the engine may nest: a statement
// nested deeper is refused with ORA-03095 before it can exhaust the stack of
// the thread that runs it. Flat chains of one operator (a + b + c ..., a OR b
// OR c ...) do not nest: they stay one node however long they are.

#include <string>

#include "oracle/error_texts.h"

namespace orv::localdb {

inline constexpr int kMaxNestingDepth = 255;

// Throws ORA-03095 at `line` when `depth` passes kMaxNestingDepth.
inline void checkNestingDepth(int depth, int line) {
    if (depth > kMaxNestingDepth) throw oracle::oraError(3095, {std::to_string(kMaxNestingDepth)}, line);
}

// Counts one level of nesting for as long as it lives.
class NestingDepth {
  public:
    // Throws ORA-03095 at `line` when the level passes kMaxNestingDepth.
    NestingDepth(int& depth, int line) : depth_(depth) {
        checkNestingDepth(depth_ + 1, line);
        ++depth_;
    }
    ~NestingDepth() { --depth_; }
    NestingDepth(const NestingDepth&) = delete;
    NestingDepth& operator=(const NestingDepth&) = delete;

  private:
    int& depth_;
};

}  // namespace orv::localdb
