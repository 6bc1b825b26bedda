#pragma once

// Dictionary look-ups of the table tools: one query with string binds run on
// a session, its rows read into plain values. Used by the reconstruction and
// the structure outline, whose windows and orvane-cli share them.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::oracle {
class Session;
}

namespace orv::tabletools {

// One row of a look-up: column name to value, nullopt for NULL.
using DictionaryRow = std::map<std::string, std::optional<std::string>>;
// Bind variables by name (without the colon), all declared as strings.
using StringBinds = std::vector<std::pair<std::string, std::string>>;

// Runs the query text (one line per element) with the binds and returns its
// rows in the order the database gives them. Database errors propagate.
std::vector<DictionaryRow> lookupRows(oracle::Session& session, const std::vector<std::string>& sql,
                                      const StringBinds& binds);

// The value of a column of a row; empty for NULL or a column not returned.
std::string text(const DictionaryRow& row, const std::string& column);

// The items with the separator between them.
std::string joined(const std::vector<std::string>& items, const std::string& separator);

}  // namespace orv::tabletools
