#pragma once

// The owner of the comment rows of the dictionary (SYS.COM$): COMMENT ON
// TABLE and COMMENT ON COLUMN write here, and column changes keep the
// comments of their columns in step.

#include <string>

struct sqlite3;

namespace orv::localdb {

class CommentStore {
  public:
    explicit CommentStore(sqlite3* db) : db_(db) {}

    // The comment of a table or view (empty column) or of one of its columns;
    // an empty text removes it.
    void set(long long objectId, const std::string& column, const std::string& text);
    void renameColumn(long long objectId, const std::string& from, const std::string& to);
    void removeColumn(long long objectId, const std::string& column);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
