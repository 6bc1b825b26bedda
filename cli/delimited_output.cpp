#include "cli/delimited_output.h"

#include <string>

namespace orv::cli {

namespace {

void writeCsvField(std::string_view value, std::ostream& out) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out << value;
        return;
    }
    out << '"';
    for (char c : value) {
        if (c == '"') out << '"';
        out << c;
    }
    out << '"';
}

void writeTsvField(std::string_view value, std::ostream& out) {
    for (char c : value) {
        switch (c) {
            case '\\':
                out << "\\\\";
                break;
            case '\t':
                out << "\\t";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            default:
                out << c;
        }
    }
}

template <typename WriteField>
void writeDelimited(const oracle::ResultSet& rows, std::ostream& out, char separator, const char* lineEnd,
                    WriteField writeField) {
    for (int c = 0; c < rows.fieldCount(); ++c) {
        if (c > 0) out << separator;
        writeField(rows.fields()[c].name, out);
    }
    out << lineEnd;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.fieldCount(); ++c) {
            if (c > 0) out << separator;
            if (!rows.isNull(r, c)) writeField(rows.text(r, c), out);
        }
        out << lineEnd;
    }
}

}  // namespace

void writeCsv(const oracle::ResultSet& rows, std::ostream& out) {
    writeDelimited(rows, out, ',', "\r\n", writeCsvField);
}

void writeTsv(const oracle::ResultSet& rows, std::ostream& out) {
    writeDelimited(rows, out, '\t', "\n", writeTsvField);
}

}  // namespace orv::cli
