#pragma once

// The owner of the view rows of the dictionary (SYS.VIEW$: the text of each
// view as written, and its WITH READ ONLY and WITH CHECK OPTION flags).

#include <optional>
#include <string>

struct sqlite3;

namespace orv::localdb {

class ViewStore {
  public:
    explicit ViewStore(sqlite3* db) : db_(db) {}

    void insert(long long viewId, const std::string& text, bool readOnly, bool checkOption);
    std::optional<std::string> text(long long viewId) const;

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
