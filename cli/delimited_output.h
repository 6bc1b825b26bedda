#pragma once

#include <ostream>

#include "oracle/result_set.h"

namespace orv::cli {

// Writes a result as CSV after RFC 4180: a header line with the column names,
// then one line per row, CRLF line ends; a field holding a comma, a quote or a
// line break is quoted, with its quotes doubled. NULL is an empty field.
void writeCsv(const oracle::ResultSet& rows, std::ostream& out);

// Writes a result as tab-separated values: a header line, then one line per
// row; a backslash, tab or line break inside a value is escaped as \\, \t, \n
// or \r. NULL is an empty field.
void writeTsv(const oracle::ResultSet& rows, std::ostream& out);

}  // namespace orv::cli
