/*
 * Builds the web-page export. writeHtmlReport streams the page head, the user and time, the
 * caller's SQL fragment and a result table through EncodedOutput, which re-encodes each piece.
 * sqlHtmlFragment turns highlighted runs into nested style tags with escaped text and CR LF line
 * ends. Table rows are each built in one string before they are written.
 */
#include "export/logic/html_report.h"

#include <cstdio>

#include "export/logic/cell_text.h"

namespace orv::exporting {

namespace {

// Only & < > and " are replaced; single quotes and all other bytes, UTF-8 sequences included, pass
// through unchanged.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// Escaped text whose line ends are CR LF.
void appendEscapedLines(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR followed by LF is skipped so the pair yields one CR LF, and a lone CR or LF becomes
        // CR LF too; e.g. "a CR LF b CR c" becomes "a CR LF b CR LF c".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += "\r\n";
        else
            appendEscaped(out, text.substr(i, 1));
    }
}

std::string hexColour(std::uint32_t colour) {
    char text[8];
    // Only the low 24 bits are printed, so 0x12ABCDEF becomes "#ABCDEF"; eight chars hold '#', six
    // digits and the terminator.
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

// Writes a bold header row of field names, then one row per record; scratch is shared by every
// cellText call for date conversions.
void writeRows(const oracle::ResultSet& rows, EncodedOutput& out) {
    std::string line;
    line += "<tr>\r\n";
    for (const oracle::FieldInfo& field : rows.fields()) {
        line += "<td width=\"50%\"><b>";
        appendEscaped(line, field.name);
        line += "</b></td>\r\n";
    }
    line += "</tr>\r\n";
    out << line;
    std::string scratch;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        line = "<tr>\r\n";
        for (int c = 0; c < rows.fieldCount(); ++c) {
            line += "<td width=\"50%\">";
            // NULL is tested here because cellText returns an empty view for it, which would leave
            // the cell empty.
            if (rows.isNull(r, c))
                line += "&nbsp;";
            else
                appendEscaped(line, cellText(rows, r, c, scratch));
            line += "</td>\r\n";
        }
        line += "</tr>\r\n";
        out << line;
    }
}

}  // namespace

std::string htmlEscape(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

std::string sqlHtmlFragment(const std::vector<StyledRun>& runs) {
    std::string html = "\r\n<body text=\"#000000\" bgcolor=\"#FFFFFF\">\r\n";
    html += "<pre><code><font size=3 face=\"Courier New\">";
    for (const StyledRun& run : runs) {
        // Colour 0 after masking (black) gets no font tag, so the run takes the body's text
        // colour.
        const bool coloured = (run.colour & 0xFFFFFFu) != 0;
        if (coloured) html += "<font color=\"" + hexColour(run.colour) + "\">";
        if (run.bold) html += "<b>";
        if (run.italic) html += "<i>";
        if (run.underline) html += "<u>";
        appendEscapedLines(html, run.text);
        // Closing in the reverse order of opening keeps the u, i, b and font tags nested.
        if (run.underline) html += "</u>";
        if (run.italic) html += "</i>";
        if (run.bold) html += "</b>";
        if (coloured) html += "</font>";
    }
    html += "</font>\r\n</code></pre>\r\n";
    return html;
}

void writeHtmlReport(const SessionReport& report, std::string_view sqlFragment, std::ostream& stream,
                     TextEncoding encoding) {
    EncodedOutput out(stream, encoding);
    const std::string banner = htmlEscape(report.banner());
    out << "<html>\r\n<head>\r\n";
    out << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" << encodingName(encoding)
        << "\">\r\n";
    out << "<title>Fichero exportado por " << banner << "</title>\r\n";
    out << "</head>\r\n";
    out << "<!-- Fichero generado por " << banner << " -->\r\n";
    out << "<pre>\r\n<b>Fichero exportado por " << banner << " </b>\r\n</pre>\r\n";
    out << "<pre>\r\n";
    // The user line appears only with rows; the time line always does.
    if (report.hasRows())
        out << "Usuario      : <b>" << htmlEscape(report.user + "@" + report.database) << "</b>\r\n";
    out << "Fecha y hora : <b>" << htmlEscape(report.dateTime) << "</b>\r\n\r\n\r\n</pre>\r\n";
    out << "<pre>\r\n<b><h3>Sentencia(s):</h3></b>\r\n</pre>\r\n";
    // The fragment is already HTML, so it is written without escaping and only re-encoded.
    out << sqlFragment;
    if (report.hasRows()) {
        out << "<pre>\r\n<b><h3>Filas seleccionadas: (" << std::to_string(report.rows->rowCount())
            << " Filas en total)</h3></b>\r\n</pre>\r\n";
        out << "<table border=\"1\" width=\"100%\">\r\n";
        writeRows(*report.rows, out);
        out << "</table>\r\n";
    }
    out << "\r\n</body>\r\n</html>";
}

}  // namespace orv::exporting
