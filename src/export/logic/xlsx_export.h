#pragma once

#include <stdexcept>
#include <string>

#include "oracle/result_set.h"

namespace orv::exporting {

// The workbook could not be written; the text says why.
class XlsxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the rows as an .xlsx workbook of one sheet, row by row (the library
// keeps one row in memory). Row 1 holds the field names in bold; each column
// is min(field size, 255) characters wide (a text field one more, a date
// column at least as wide as its format). NUMBER values are stored as numbers
// (as text when they carry more digits than a spreadsheet number keeps),
// DATE and TIMESTAMP values as dates with a date format (as text outside the
// years 1900-9999), everything else as text; NULL leaves the cell empty.
// Throws XlsxError when the rows do not fit a sheet or the file cannot be
// written.
void writeXlsx(const oracle::ResultSet& rows, const std::string& path);

}  // namespace orv::exporting
