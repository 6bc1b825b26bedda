#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/row_sink.h"

namespace orv::cli {

// Writes a query's rows as they are fetched, holding none of them:
// - CSV after RFC 4180: a header line with the column names, then one line per
//   row, CRLF line ends; a field holding a comma, a quote or a line break is
//   quoted, with its quotes doubled;
// - tab-separated values: a header line, then one line per row; a backslash,
//   tab or line break inside a value is escaped as \\, \t, \n or \r.
// NULL is an empty field.
class DelimitedWriter final : public oracle::RowSink {
  public:
    enum class Kind { Csv, Tsv };
    DelimitedWriter(Kind kind, std::ostream& out) : kind_(kind), out_(out) {}

    void start(const std::vector<oracle::FieldInfo>& fields) override;
    void row(const oracle::RowBuffer& row) override;

  private:
    void appendField(std::string_view value);
    void endLine();

    Kind kind_;
    std::ostream& out_;
    std::string line_;  // the line being made, reused for the next
};

}  // namespace orv::cli
