#pragma once

// The runtime's frames: each block, FOR loop and open cursor's parameters
// push one; names are looked up from the innermost frame outwards. A frame is
// pushed for the life of a ScopedFrame, so it is popped however its body ends.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_tree.h"
#include "localdb/plsql/plsql_value.h"

namespace orv::localdb::plsql {

struct Variable {
    TypeSpec type;
    Value value;
    bool constant = false;
};

struct Record {
    std::vector<std::string> fields;
    std::vector<Value> values;

    // The field's value; NULL for a field it does not have.
    Value field(const std::string& name) const;
};

struct CursorState {
    const CursorDecl* decl = nullptr;
    bool open = false;
    SqlRows rows;
    std::size_t next = 0;
    long long rowCount = 0;
    std::optional<bool> found;  // nullopt before the first fetch
};

struct Frame {
    std::unordered_map<std::string, Variable> variables;
    std::unordered_map<std::string, Record> records;
    std::unordered_map<std::string, const Declaration*> exceptions;
    std::unordered_map<std::string, int> exceptionCodes;  // PRAGMA EXCEPTION_INIT
    std::unordered_map<std::string, CursorState> cursors;
    // Subprograms declared here, by the declaration their callers name.
    std::vector<const SubprogramDecl*> subprograms;
};

// What an exception name stands for where it is used.
struct ExceptionRef {
    const void* user = nullptr;  // the declaration of a user-defined exception
    int code = 0;                // its Oracle error (1 for a user-defined one without EXCEPTION_INIT)
    std::string name;
};

class FrameStack {
  public:
    Frame& top() { return *frames_.back().frame; }
    Variable* findVariable(const std::string& name);
    Record* findRecord(const std::string& name);
    CursorState* findCursor(const std::string& name);
    // A declared exception (with its EXCEPTION_INIT code) or a predefined one
    // (code 0 when the name is neither).
    ExceptionRef findException(const std::string& name) const;
    // The frames pushed so far.
    std::size_t depth() const { return frames_.size(); }
    // The depth just above the visible frame that declares the subprogram
    // (0 when none does): a call's frame sees that frame and what it sees.
    std::size_t depthDeclaring(const SubprogramDecl& subprogram) const;

  private:
    friend class ScopedFrame;
    struct Entry {
        Frame* frame;
        std::size_t visibleBelow;  // the frames [0, visibleBelow) this one sees past itself
    };
    template <typename F>
    void forVisible(F&& visit) const;
    template <typename T>
    T* findNamed(std::unordered_map<std::string, T> Frame::*member, const std::string& name) const;
    std::vector<Entry> frames_;
};

// Pushes a frame for its lifetime: one of its own, or one owned elsewhere (a
// package's state). A call's frame sees only the frames below visibleBelow.
class ScopedFrame {
  public:
    explicit ScopedFrame(FrameStack& stack, std::unique_ptr<Frame> frame = std::make_unique<Frame>(),
                         std::optional<std::size_t> visibleBelow = std::nullopt)
        : stack_(stack), owned_(std::move(frame)) {
        push(owned_.get(), visibleBelow);
    }
    ScopedFrame(FrameStack& stack, Frame& shared) : stack_(stack) { push(&shared, std::nullopt); }
    ~ScopedFrame() { stack_.frames_.pop_back(); }
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;
    Frame& frame() { return *stack_.frames_.back().frame; }

  private:
    void push(Frame* frame, std::optional<std::size_t> visibleBelow) {
        stack_.frames_.push_back({frame, visibleBelow.value_or(stack_.frames_.size())});
    }
    FrameStack& stack_;
    std::unique_ptr<Frame> owned_;
};

}  // namespace orv::localdb::plsql
