/*
 * Reads and sizes the column-wise storage of ResultSet. Each column keeps all its cell texts end
 * to end in one buffer, and ends[r] is the offset just past row r's text, so a cell is found from
 * two offsets with no object per cell. text() adds NULL handling and date formatting on top of
 * raw(). reserveRows and shrinkToFit act on every column, during and after building.
 */
#include "oracle/result_set.h"

#include <cctype>

namespace orv::oracle {

namespace {
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Different lengths can never match; the loop then compares each byte after toupper.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

ResultSet::ResultSet(std::vector<FieldInfo> fields) : fields_(std::move(fields)), columns_(fields_.size()) {}

int ResultSet::fieldIndex(std::string_view name) const {
    // An exact match wins first: with columns "Ename" and "ENAME", the name "ENAME" finds the
    // second. Only when no name is exactly equal does the case-insensitive pass take the first
    // that matches.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (sameNameIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

bool ResultSet::isNull(std::size_t row, int col) const {
    return columns_.at(col).nulls.at(row);
}

std::string_view ResultSet::raw(std::size_t row, int col) const {
    const Column& c = columns_.at(col);
    if (row >= c.ends.size()) throw std::out_of_range("ResultSet: no such row");
    // A cell starts at the previous row's end: with ends {3, 3, 8}, row 1 is empty (3..3) and row
    // 2 spans 3..8. A NULL cell also gets an empty span.
    std::uint32_t begin = row == 0 ? 0 : c.ends[row - 1];
    std::uint32_t end = c.ends[row];
    return std::string_view(c.data.data() + begin, end - begin);
}

std::string ResultSet::text(std::size_t row, int col) const {
    if (isNull(row, col)) return {};
    std::string_view value = raw(row, col);
    FieldType type = fields_.at(col).type;
    // Without a formatter, dates come back in their canonical form.
    if ((type == FieldType::Date || type == FieldType::Timestamp) && dateFormatter_)
        return dateFormatter_(value);
    return std::string(value);
}

void ResultSet::reserveRows(std::size_t n) {
    for (Column& c : columns_) {
        c.ends.reserve(n);
        c.nulls.reserve(n);
    }
}

void ResultSet::shrinkToFit() {
    for (Column& c : columns_) {
        c.data.shrinkToFit();
        c.ends.shrinkToFit();
        c.nulls.shrink_to_fit();
    }
}

std::size_t ResultSet::memoryUsage() const {
    std::size_t total = 0;
    for (const Column& c : columns_)
        total += c.data.capacity() + c.ends.capacity() * sizeof(std::uint32_t) + c.nulls.capacity() / 8;
    return total;
}

}  // namespace orv::oracle
