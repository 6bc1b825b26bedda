#pragma once

// The DBMS_OUTPUT buffer of one session.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orv::localdb {

// Lines written by PUT, PUT_LINE and NEW_LINE and read back by GET_LINE and
// GET_LINES, with Oracle's rules: nothing is kept until ENABLE; a line is
// complete at PUT_LINE or NEW_LINE; after lines have been read, the next
// write first drops the lines left unread; the buffer holds at most its size
// in bytes (ORU-10027) and a line at most 32767 bytes (ORU-10028).
class DbmsOutput {
  public:
    static constexpr long long kDefaultSize = 20000;
    static constexpr std::size_t kMaxLineBytes = 32767;

    // size nullopt: no limit. Sizes below 2000 are taken as 2000 and above
    // 1000000 as 1000000. Enabling again keeps the lines already written.
    void enable(std::optional<long long> size = kDefaultSize);
    void disable();
    bool enabled() const { return enabled_; }

    // Throw oracle::OracleError ORA-20000 (ORU-10027, ORU-10028).
    void put(const std::string& text);
    void putLine(const std::string& text);
    void newLine();

    // The next complete line; nullopt when there is none.
    std::optional<std::string> getLine();
    // Up to count complete lines.
    std::vector<std::string> getLines(std::size_t count);

  private:
    void beforeWrite();
    void append(const std::string& text);

    bool enabled_ = false;
    std::optional<long long> limit_;
    std::deque<std::string> lines_;
    std::string partial_;
    long long bytes_ = 0;
    bool readSinceWrite_ = false;
};

}  // namespace orv::localdb
