/*
 * Holds the first rows in a ResultSet until sizingRows_ of them have come. It then builds a
 * TextTableLayout from them and writes the header, the underline and the held rows, and after that
 * it writes each row through the layout as it comes. start resets both members for a new query,
 * and finish writes a sample that never reached sizingRows_.
 */
#include "cli/table_output.h"

namespace orv::cli {

void TableWriter::start(const std::vector<oracle::FieldInfo>& fields) {
    layout_.reset();
    sample_.emplace(fields);
}

void TableWriter::row(const oracle::RowBuffer& row) {
    if (layout_) {
        out_ << layout_->line(row) << '\n';
        return;
    }
    sample_->beginRow();
    for (int c = 0; c < row.size(); ++c) {
        if (row.isNull(c))
            sample_->appendNull();
        else
            sample_->appendValue(row.text(c));
    }
    sample_->endRow();
    // With the default of 1000, the 1000th row sizes the table and writes all of them.
    if (sample_->rowCount() >= sizingRows_) writeSample();
}

void TableWriter::writeSample() {
    layout_.emplace(*sample_);
    out_ << layout_->header() << '\n' << layout_->underline() << '\n';
    for (std::size_t r = 0; r < sample_->rowCount(); ++r)
        out_ << layout_->line(*sample_, r) << '\n';
    std::vector<oracle::FieldInfo> fields = sample_->fields();
    // The sample is replaced by an empty set with the same fields. This frees the held rows while
    // keeping sample_ engaged, which finish relies on.
    sample_.emplace(std::move(fields));  // the held rows go
}

bool TableWriter::finish() {
    // sample_ is empty only when start was never called.
    if (!sample_) return false;
    if (!layout_) writeSample();
    return true;
}

}  // namespace orv::cli
