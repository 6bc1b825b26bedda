#pragma once

// Dictionary look-ups of the table tools on the active session's second data
// set, with bind variables: each look-up starts and ends with no variables
// left on the data set, so the object tree's own queries never meet them.

#include <string>
#include <utility>
#include <vector>

#include "oracle/data_set.h"

namespace orv::session {
class TreeQueries;
}

namespace orv::tabletools {

using StringBinds = std::vector<std::pair<std::string, std::string>>;

// Runs the lines with the string variables bound; the data set stays open on
// the rows. Errors propagate.
oracle::DataSet& lookUp(session::TreeQueries& queries, std::vector<std::string> lines,
                        const StringBinds& binds = {});

// Runs a statement that returns no rows (a COMMENT, a GRANT) with no
// variables left from an earlier look-up. Errors propagate.
void runStatement(session::TreeQueries& queries, const std::string& statement);

// The values of one column of every row, from the first record on; a NULL
// gives an empty text.
std::vector<std::string> columnValues(oracle::DataSet& rows, const std::string& column);

}  // namespace orv::tabletools
