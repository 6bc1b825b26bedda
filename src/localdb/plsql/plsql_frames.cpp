#include "localdb/plsql/plsql_frames.h"

#include "localdb/plsql/plsql_exception.h"

namespace orv::localdb::plsql {

namespace {

template <typename T>
T* findIn(std::vector<std::unique_ptr<Frame>>& frames, std::unordered_map<std::string, T> Frame::*member,
          const std::string& name) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        auto& map = (**it).*member;
        auto found = map.find(name);
        if (found != map.end()) return &found->second;
    }
    return nullptr;
}

}  // namespace

Value Record::field(const std::string& name) const {
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (fields[k] == name) return values[k];
    return Value::null();
}

Variable* FrameStack::findVariable(const std::string& name) {
    return findIn(frames_, &Frame::variables, name);
}

Record* FrameStack::findRecord(const std::string& name) {
    return findIn(frames_, &Frame::records, name);
}

CursorState* FrameStack::findCursor(const std::string& name) {
    return findIn(frames_, &Frame::cursors, name);
}

ExceptionRef FrameStack::findException(const std::string& name) const {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        auto found = (*it)->exceptions.find(name);
        if (found == (*it)->exceptions.end()) continue;
        ExceptionRef ref{found->second, 1, name};
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            auto code = (*f)->exceptionCodes.find(name);
            if (code != (*f)->exceptionCodes.end()) {
                ref.code = code->second;
                break;
            }
        }
        return ref;
    }
    ExceptionRef ref;
    ref.code = predefinedException(name).value_or(0);
    ref.name = name;
    return ref;
}

}  // namespace orv::localdb::plsql
