#pragma once

// Rows handed over one at a time as a query fetches them, for writers that
// stream (CSV, TSV, ...) and so hold none of them: each row is passed in one
// buffer that is reused for the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/result_set.h"

namespace orv::oracle {

// One row's cells as a user sees them (dates in the session's formats):
// one text with an end offset and a null flag per cell.
class RowBuffer {
  public:
    int size() const { return static_cast<int>(ends_.size()); }
    bool isNull(int col) const { return nulls_[static_cast<std::size_t>(col)]; }
    std::string_view text(int col) const {
        const std::size_t c = static_cast<std::size_t>(col);
        const std::uint32_t begin = c == 0 ? 0 : ends_[c - 1];
        return std::string_view(data_).substr(begin, ends_[c] - begin);
    }

    void clear() {
        data_.clear();
        ends_.clear();
        nulls_.clear();
    }
    void appendNull() {
        ends_.push_back(static_cast<std::uint32_t>(data_.size()));
        nulls_.push_back(true);
    }
    void appendValue(std::string_view value) {
        data_.append(value);
        ends_.push_back(static_cast<std::uint32_t>(data_.size()));
        nulls_.push_back(false);
    }

  private:
    std::string data_;
    std::vector<std::uint32_t> ends_;
    std::vector<bool> nulls_;
};

// Where a streamed query's rows go.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The query's columns, before its first row.
    virtual void start(const std::vector<FieldInfo>& fields) = 0;
    virtual void row(const RowBuffer& row) = 0;
};

// The building end that the drivers' fetch loops write to, in the shape of
// ResultSet's building calls, passing each finished row to a sink. Date and
// timestamp values come in canonical form and are formatted here, as
// ResultSet::text() formats them.
class StreamedRows {
  public:
    StreamedRows(RowSink& sink, std::vector<FieldInfo> fields, ResultSet::DateFormatter dateFormatter = {});

    void beginRow() {
        row_.clear();
        column_ = 0;
    }
    void appendNull() {
        row_.appendNull();
        ++column_;
    }
    void appendValue(std::string_view value) {
        if (dateFormatter_ && isDate_[column_])
            row_.appendValue(dateFormatter_(value));
        else
            row_.appendValue(value);
        ++column_;
    }
    void endRow() {
        sink_.row(row_);
        ++rows_;
    }

    std::size_t rowCount() const { return rows_; }

  private:
    RowSink& sink_;
    ResultSet::DateFormatter dateFormatter_;
    std::vector<bool> isDate_;
    RowBuffer row_;
    std::size_t column_ = 0;
    std::size_t rows_ = 0;
};

// Hands rows held already to a sink, as a stream would have.
void streamHeldRows(const ResultSet& rows, RowSink& sink);

}  // namespace orv::oracle
