#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "oracle/result_set.h"
#include "oracle/row_sink.h"
#include "oracle/script_output.h"

namespace orv::cli {

// Writes a query's rows as a text table while they are fetched: the first
// rows (up to sizingRows) are held to size the columns, then written with the
// header, and every later row is written as it comes. Memory does not grow
// with the rows.
class TableWriter final : public oracle::RowSink {
  public:
    static constexpr std::size_t kSizingRows = 1000;
    explicit TableWriter(std::ostream& out, std::size_t sizingRows = kSizingRows)
        : out_(out), sizingRows_(sizingRows) {}

    void start(const std::vector<oracle::FieldInfo>& fields) override;
    void row(const oracle::RowBuffer& row) override;
    // Writes what is still held; true when a query started the table.
    bool finish();

  private:
    void writeSample();

    std::ostream& out_;
    std::size_t sizingRows_;
    std::optional<oracle::ResultSet> sample_;
    std::optional<oracle::TextTableLayout> layout_;
};

}  // namespace orv::cli
