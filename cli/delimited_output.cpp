/*
 * Builds each output line in line_ one field at a time, escaping every field by the writer's kind,
 * and writes the line whole when it ends. start writes the header from the column names and row
 * writes one line per fetched row; both join fields with a comma for CSV or a tab for TSV. Nothing
 * from one line outlives endLine, so only the current line is held.
 */
#include "cli/delimited_output.h"

namespace orv::cli {

void DelimitedWriter::appendField(std::string_view value) {
    if (kind_ == Kind::Csv) {
        // A field with no comma, quote, CR or LF is copied as it is; otherwise it is wrapped in
        // quotes and each inner quote doubled, so a"b becomes "a""b".
        if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
            line_.append(value);
            return;
        }
        line_ += '"';
        for (char c : value) {
            if (c == '"') line_ += '"';
            line_ += c;
        }
        line_ += '"';
        return;
    }
    // TSV has no quoting, so a tab or line break is escaped instead: a value holding a tab is
    // written as backslash followed by t, and it never splits a column or a line.
    if (value.find_first_of("\\\t\n\r") == std::string_view::npos) {
        line_.append(value);
        return;
    }
    for (char c : value) {
        switch (c) {
            case '\\':
                line_ += "\\\\";
                break;
            case '\t':
                line_ += "\\t";
                break;
            case '\n':
                line_ += "\\n";
                break;
            case '\r':
                line_ += "\\r";
                break;
            default:
                line_ += c;
        }
    }
}

void DelimitedWriter::endLine() {
    line_ += kind_ == Kind::Csv ? "\r\n" : "\n";
    // The finished line goes out in one write, and the buffer is cleared to be reused for the next
    // line.
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
}

void DelimitedWriter::start(const std::vector<oracle::FieldInfo>& fields) {
    const char separator = kind_ == Kind::Csv ? ',' : '\t';
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0) line_ += separator;
        appendField(fields[c].name);
    }
    endLine();
}

void DelimitedWriter::row(const oracle::RowBuffer& row) {
    const char separator = kind_ == Kind::Csv ? ',' : '\t';
    for (int c = 0; c < row.size(); ++c) {
        if (c > 0) line_ += separator;
        // A NULL adds nothing between its separators, so it reads the same as an empty string.
        if (!row.isNull(c)) appendField(row.text(c));
    }
    endLine();
}

}  // namespace orv::cli
