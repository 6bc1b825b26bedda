/*
 * Looks up names on the frame stack, innermost frame first. After each frame the walk jumps to
 * that frame's visibleBelow, so a subprogram call's frame skips its caller's frames and sees only
 * the frames of the scope that declares the subprogram. Variables, records and cursors share
 * findNamed through a pointer to a Frame member. Exceptions and the declaring depth use the same
 * walk directly.
 */
#include "localdb/plsql/plsql_frames.h"

#include <algorithm>

#include "localdb/plsql/plsql_exception.h"

namespace orv::localdb::plsql {

// Calls visit(frame, depth) on each frame a name can be found in, innermost
// first, until it returns true.
template <typename F>
void FrameStack::forVisible(F&& visit) const {
    // k is one past the frame to visit. With frames 0, 1 and 2, where frame 2 has visibleBelow 1,
    // the walk visits 2, then 0, and skips 1. A frame pushed with the default visibleBelow (its
    // own index) sees the frame just below it; visit receives k, which is never 0.
    for (std::size_t k = frames_.size(); k > 0; k = frames_[k - 1].visibleBelow)
        if (visit(*frames_[k - 1].frame, k)) return;
}

// The first field equal to the name wins, compared case-sensitively; values are read at the same
// index as fields.
Value Record::field(const std::string& name) const {
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (fields[k] == name) return values[k];
    return Value::null();
}

// The pointer refers into the frame's map, so it stays valid only while that frame is pushed and
// the entry is not erased; nullptr when no visible frame has the name.
template <typename T>
T* FrameStack::findNamed(std::unordered_map<std::string, T> Frame::*member, const std::string& name) const {
    T* result = nullptr;
    forVisible([&](Frame& frame, std::size_t) {
        auto& map = frame.*member;
        auto found = map.find(name);
        if (found == map.end()) return false;
        result = &found->second;
        return true;
    });
    return result;
}

Variable* FrameStack::findVariable(const std::string& name) {
    return findNamed(&Frame::variables, name);
}

Record* FrameStack::findRecord(const std::string& name) {
    return findNamed(&Frame::records, name);
}

CursorState* FrameStack::findCursor(const std::string& name) {
    return findNamed(&Frame::cursors, name);
}

// Subprograms are compared by address. The result is the declaring frame's index plus one, which,
// used as a call frame's visibleBelow, lets the call see that frame and everything it sees.
std::size_t FrameStack::depthDeclaring(const SubprogramDecl& subprogram) const {
    std::size_t depth = 0;
    forVisible([&](Frame& frame, std::size_t k) {
        if (std::find(frame.subprograms.begin(), frame.subprograms.end(), &subprogram) ==
            frame.subprograms.end())
            return false;
        depth = k;
        return true;
    });
    return depth;
}

// The declaration comes from the innermost visible frame that declares the name, and the code from
// the innermost visible frame with an EXCEPTION_INIT for it, defaulting to 1. A name that is not
// declared falls back to STANDARD's exceptions with no declaration attached, and gets code 0 when
// it is not predefined either.
ExceptionRef FrameStack::findException(const std::string& name) const {
    const Declaration* declared = nullptr;
    forVisible([&](Frame& frame, std::size_t) {
        auto found = frame.exceptions.find(name);
        if (found == frame.exceptions.end()) return false;
        declared = found->second;
        return true;
    });
    if (declared) {
        ExceptionRef ref{declared, 1, name};
        forVisible([&](Frame& frame, std::size_t) {
            auto code = frame.exceptionCodes.find(name);
            if (code == frame.exceptionCodes.end()) return false;
            ref.code = code->second;
            return true;
        });
        return ref;
    }
    ExceptionRef ref;
    ref.code = predefinedException(name).value_or(0);
    ref.name = name;
    return ref;
}

}  // namespace orv::localdb::plsql
