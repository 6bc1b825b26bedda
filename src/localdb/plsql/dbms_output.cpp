/*
 * Keeps a session's DBMS_OUTPUT lines in a queue beside one unfinished line, counting the bytes of
 * both against an optional limit. Every write passes through beforeWrite and append. Reads set a
 * flag that makes the next write drop the lines left unread.
 */
#include "localdb/plsql/dbms_output.h"

#include <algorithm>

#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using oracle::OracleError;

void DbmsOutput::enable(std::optional<long long> size) {
    // Example: enable(500) sets a 2000-byte limit. While enabled, enable(8000) raises it to 8000,
    // and a later enable(3000) leaves 8000. After enable with no size the buffer stays unlimited.
    if (size) size = std::clamp(*size, 2000LL, 1000000LL);
    // Enabling again never makes the buffer smaller than it is.
    if (!enabled_ || !size)
        limit_ = size;
    else if (limit_ && *size > *limit_)
        limit_ = size;
    enabled_ = true;
}

void DbmsOutput::disable() {
    enabled_ = false;
    lines_.clear();
    partial_.clear();
    bytes_ = 0;
    readSinceWrite_ = false;
}

void DbmsOutput::beforeWrite() {
    if (readSinceWrite_) {
        lines_.clear();
        // Only the unfinished line survives, so the byte count restarts at its size.
        bytes_ = static_cast<long long>(partial_.size());
        readSinceWrite_ = false;
    }
}

void DbmsOutput::append(const std::string& text) {
    if (limit_ && bytes_ + static_cast<long long>(text.size()) > *limit_) {
        throw OracleError::ora(20000,
                               "ORU-10027: buffer overflow, limit of " + std::to_string(*limit_) + " bytes");
    }
    if (partial_.size() + text.size() > kMaxLineBytes) {
        throw oracle::oraError(20000);
    }
    partial_ += text;
    bytes_ += static_cast<long long>(text.size());
}

void DbmsOutput::put(const std::string& text) {
    if (!enabled_) return;
    beforeWrite();
    append(text);
}

void DbmsOutput::putLine(const std::string& text) {
    if (!enabled_) return;
    beforeWrite();
    append(text);
    lines_.push_back(std::move(partial_));
    partial_.clear();
}

void DbmsOutput::newLine() {
    putLine({});
}

std::optional<std::string> DbmsOutput::getLine() {
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    bytes_ -= static_cast<long long>(line.size());
    readSinceWrite_ = true;
    return line;
}

std::vector<std::string> DbmsOutput::getLines(std::size_t count) {
    std::vector<std::string> out;
    while (out.size() < count) {
        std::optional<std::string> line = getLine();
        if (!line) break;
        out.push_back(std::move(*line));
    }
    // The flag is set even when no line was returned, so the next write still drops the unread
    // lines.
    readSinceWrite_ = true;
    return out;
}

}  // namespace orv::localdb
