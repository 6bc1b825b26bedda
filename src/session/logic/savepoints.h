#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::session {

// The caption of savepoint n of a session: n, "- " and the name ("1- ANTES").
std::string savepointCaption(int number, const std::string& name);

// True for a name that can follow "savepoint " as it is: an unquoted Oracle
// identifier (a letter, then letters, digits, "_", "$" or "#"; at most 128
// characters). Anything else would put foreign text into the statement.
bool isValidSavepointName(const std::string& name);

// A rollback menu entry read back from its caption.
struct SavepointEntry {
    int number = 0;
    std::string name;
};

// Reads a savepoint caption: "&" characters are dropped, the number is the
// text before the first "-", the name the second "-"-separated field, trimmed.
// Nothing when the caption does not start with a number.
std::optional<SavepointEntry> parseSavepointCaption(const std::string& caption);

// The savepoints set in one session's transaction, numbered from 1, as the
// rollback drop-down lists them.
class SavepointCaptions {
  public:
    // Stores caption n (numbers start at 1); the captions after a gap are kept
    // but not listed.
    void set(int number, const std::string& name);
    // The captions 1, 2, ... up to the first one that is not set.
    std::vector<std::string> listed() const;
    // Forgets savepoint n and every later one (a rollback to savepoint n).
    void truncateFrom(int number);
    void clear() { captions_.clear(); }

  private:
    std::vector<std::string> captions_;  // index 0 is savepoint 1
};

}  // namespace orv::session
