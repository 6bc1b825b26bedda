#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/growing_array.h"

namespace orv::oracle {

// Oracle's external data types as a result column reports them.
enum class FieldType { Number, Varchar2, Char, Date, Timestamp, Clob, Blob, Raw, Long, RowId, Unknown };

struct FieldInfo {
    std::string name;  // as Oracle names the column ("EMPNO", "COUNT(*)", "Alias")
    FieldType type = FieldType::Unknown;
    int size = 0;       // display size / data length
    int precision = 0;  // NUMBER precision, 0 when not given
    int scale = 0;
    bool nullable = true;
};

// The rows of one query, fetched once and held compactly: one text buffer per
// column with an end offset per row and a null flag per row, not one object per
// cell. Numbers are held in Oracle's canonical text; DATE and TIMESTAMP values
// in the canonical form "YYYY-MM-DD HH24:MI:SS[.FF]" so they stay exact, and are
// shown through the session's date formatter (NLS_DATE_FORMAT) by text().
class ResultSet {
  public:
    using DateFormatter = std::function<std::string(std::string_view canonical)>;

    explicit ResultSet(std::vector<FieldInfo> fields = {});

    const std::vector<FieldInfo>& fields() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // Index of the field with that name (case-insensitive, as Oracle folds
    // unquoted names), -1 when there is none.
    int fieldIndex(std::string_view name) const;

    std::size_t rowCount() const { return rows_; }

    bool isNull(std::size_t row, int col) const;
    // The stored value: canonical text for numbers and dates, the text itself otherwise.
    std::string_view raw(std::size_t row, int col) const;
    // The value as a user sees it: dates formatted with the session's date
    // format, everything else as raw(); empty for NULL.
    std::string text(std::size_t row, int col) const;

    void setDateFormatter(DateFormatter f) { dateFormatter_ = std::move(f); }

    // Building: append one row's cells in field order.
    void beginRow() { building_ = 0; }
    void appendNull() {
        Column& c = buildingColumn();
        c.ends.push_back(static_cast<std::uint32_t>(c.data.size()));
        c.nulls.push_back(true);
    }
    void appendValue(std::string_view value) {
        Column& c = buildingColumn();
        c.data.append(value.data(), value.size());
        c.ends.push_back(static_cast<std::uint32_t>(c.data.size()));
        c.nulls.push_back(false);
    }
    void endRow() { ++rows_; }
    void reserveRows(std::size_t n);
    // Building done: gives back the room the buffers kept for more rows.
    void shrinkToFit();

    // Bytes held by the cell buffers, offsets and null flags.
    std::size_t memoryUsage() const;

  private:
    struct Column {
        GrowingArray<char> data;
        GrowingArray<std::uint32_t> ends;
        std::vector<bool> nulls;
    };
    Column& buildingColumn() {
        if (static_cast<std::size_t>(building_) >= columns_.size())
            throw std::out_of_range("ResultSet: more values than fields in a row");
        return columns_[static_cast<std::size_t>(building_++)];
    }
    std::vector<FieldInfo> fields_;
    std::vector<Column> columns_;
    std::size_t rows_ = 0;
    int building_ = 0;
    DateFormatter dateFormatter_;
};

}  // namespace orv::oracle
