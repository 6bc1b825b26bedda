/*
 * Sets up streamed output. StreamedRows notes which columns need date formatting and announces the
 * columns to the sink before any row. streamHeldRows replays a held ResultSet through one reused
 * RowBuffer.
 */
#include "oracle/row_sink.h"

namespace orv::oracle {

StreamedRows::StreamedRows(RowSink& sink, std::vector<FieldInfo> fields,
                           ResultSet::DateFormatter dateFormatter)
    : sink_(sink), dateFormatter_(std::move(dateFormatter)) {
    for (const FieldInfo& f : fields)
        isDate_.push_back(f.type == FieldType::Date || f.type == FieldType::Timestamp);
    sink_.start(fields);
}

void streamHeldRows(const ResultSet& rows, RowSink& sink) {
    sink.start(rows.fields());
    RowBuffer row;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        row.clear();
        for (int c = 0; c < rows.fieldCount(); ++c) {
            if (rows.isNull(r, c))
                row.appendNull();
            else
                row.appendValue(rows.text(r, c));
        }
        sink.row(row);
    }
}

}  // namespace orv::oracle
