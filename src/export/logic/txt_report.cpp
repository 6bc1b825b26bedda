/*
 * Writes the plain-text session report through an EncodedOutput. writeTxtReport emits the header
 * lines and the SQL text, then, only when the report has rows, a count line and the table.
 * writeTable measures every column with columnWidths first, then writes the header line and each
 * row with writeCell padding to those widths. Cell text comes from cellText into one scratch
 * string reused for every cell.
 */
#include "export/logic/txt_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "export/logic/cell_text.h"

namespace orv::exporting {

namespace {

// Strips spaces only, not tabs. A text that is empty or all blanks gives an empty view. For "  ab
// ", first is 2 and the last non-blank is at 3, so substr(2, 2) is "ab".
std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each width starts at the field name's UTF-8 character count and grows to the longest cell text.
// The +1 at the end makes every cell end with a blank. For example, name "ID" with values "7" and
// "1234" gives 4 + 1 = 5. Widths are measured on the untrimmed text, so a trimmed cell never needs
// more room.
std::vector<std::size_t> columnWidths(const oracle::ResultSet& rows) {
    std::vector<std::size_t> widths;
    for (const oracle::FieldInfo& field : rows.fields())
        widths.push_back(utf8Length(field.name));
    std::string scratch;
    for (std::size_t r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], utf8Length(cellText(rows, r, c, scratch)));
    for (std::size_t& width : widths)
        ++width;
    return widths;
}

// Padding comes from a static 256-blank string in chunks, so a wide column needs no allocation.
// The min keeps the unsigned subtraction from wrapping when the text is longer than the width.
// Width 10 and "abc" give 7 blanks in one chunk.
void writeCell(EncodedOutput& out, std::string_view text, std::size_t width) {
    out << text;
    static const std::string blanks(256, ' ');
    for (std::size_t pad = width - std::min(width, utf8Length(text)); pad > 0;) {
        const std::size_t chunk = std::min(pad, blanks.size());
        out << std::string_view(blanks).substr(0, chunk);
        pad -= chunk;
    }
}

// Writes the header line of field names, then one line per row, each ended with CR LF and padded
// to the same widths.
void writeTable(const oracle::ResultSet& rows, EncodedOutput& out) {
    const std::vector<std::size_t> widths = columnWidths(rows);
    for (int c = 0; c < rows.fieldCount(); ++c)
        writeCell(out, rows.fields()[static_cast<std::size_t>(c)].name, widths[static_cast<std::size_t>(c)]);
    out << "\r\n";
    std::string scratch;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.fieldCount(); ++c) {
            writeCell(out, trimBlanks(cellText(rows, r, c, scratch)), widths[static_cast<std::size_t>(c)]);
        }
        out << "\r\n";
    }
}

}  // namespace

void writeTxtReport(const SessionReport& report, std::ostream& stream, TextEncoding encoding) {
    EncodedOutput out(stream, encoding);
    out << "Fichero exportado por " << report.banner() << "\r\n";
    // hasRows is false for a null or zero-row result, so the user line is left out for a
    // disconnected session as well as for an empty result.
    if (report.hasRows()) out << "Usuario      : " << report.user << "@" << report.database << "\r\n";
    out << "Fecha y hora : " << report.dateTime << "\r\n\r\n\r\n";
    out << "Consulta SQL:\r\n";
    for (const std::string& line : report.sqlLines)
        out << line << "\r\n";
    if (report.hasRows()) {
        out << "\r\n"
            << "Tuplas seleccionadas: (" << std::to_string(report.rows->rowCount())
            << " Tuplas en total)\r\n\r\n";
        writeTable(*report.rows, out);
        out << "\r\n";
    }
    out << "\r\n\r\n";
}

}  // namespace orv::exporting
