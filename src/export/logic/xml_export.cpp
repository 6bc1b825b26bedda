/*
 * Writes a result set as an XML document. writeXml builds each field's opening and closing tag
 * once with encodeXmlName, then assembles one line per row with cell text escaped by
 * appendEscapedText. Both the name encoder and the escaper decode UTF-8 into code points with
 * codePoints, test them against XML character classes, and write them back with appendUtf8 or as
 * an "_xHHHH_" code.
 */
#include "export/logic/xml_export.h"

#include <cstdio>
#include <vector>

#include "export/logic/cell_text.h"

namespace orv::exporting {

namespace {

// The XML 1.0 name-start classes without ":". encodeXmlName therefore never keeps a colon.
bool isNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Adds the characters XML allows after the first: "-", ".", digits, U+00B7 and two combining
// ranges.
bool isNameChar(char32_t c) {
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The code points of UTF-8 text; a malformed byte stands for itself (as in Latin-1).
std::vector<char32_t> codePoints(std::string_view text) {
    // The lead byte fixes how many continuation bytes follow, and 0x3F >> extra masks its payload
    // (0x1F, 0x0F or 0x07). For "é" (C3 A9), extra is 1 and c = 0xC3 & 0x1F = 3, then (3 << 6) |
    // 0x29 = 0xE9. A lone continuation byte gets extra 0 and fails the ok test.
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = lead < 0x80 || extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // On a bad sequence only the lead byte is consumed. A truncated C3 at the end becomes
        // U+00C3, and the following bytes are decoded afresh.
        if (!ok) {
            points.push_back(lead);
            ++i;
        } else {
            points.push_back(c);
            i += static_cast<std::size_t>(extra) + 1;
        }
    }
    return points;
}

// Encodes by range into 1 to 4 bytes. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Four hex digits within the basic plane, six beyond it. "(" gives "_x0028_", and U+1F600 gives
// "_x01F600_".
void appendEscapeCode(std::string& out, char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, c > 0xFFFF ? "_x%06X_" : "_x%04X_", static_cast<unsigned>(c));
    out += code;
}

bool isHexDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when points[i] is the "_" of something shaped "_xHHHH_".
bool startsEscapeShape(const std::vector<char32_t>& points, std::size_t i) {
    // Needs seven points from i, so i + 6 must be a valid index. For "_x0041_" (7 points) at i =
    // 0, index 6 is the closing "_".
    if (points[i] != '_' || i + 6 >= points.size() || points[i + 1] != 'x' || points[i + 6] != '_')
        return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!isHexDigit(points[k])) return false;
    return true;
}

bool startsWithXml(const std::vector<char32_t>& points) {
    // Folds ASCII letters only, so "XmL" also counts as reserved.
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return points.size() >= 3 && lower(points[0]) == 'x' && lower(points[1]) == 'm' &&
           lower(points[2]) == 'l';
}

bool isXmlChar(char32_t c) {
    // The XML 1.0 Char production. Surrogates, U+FFFE and U+FFFF, and control characters other
    // than tab, LF and CR are excluded.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendEscapedText(std::string& out, std::string_view text) {
    // The fast path scans raw bytes. Text with no markup character, CR, non-ASCII or control byte
    // is appended as-is without decoding. Tab and LF pass through, and quotes need no escape in
    // element content.
    bool plain = true;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '&' || c == '<' || c == '>' || c == '\r' || b >= 0x80 ||
            (b < 0x20 && c != '\t' && c != '\n')) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += text;
        return;
    }
    for (char32_t c : codePoints(text)) {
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
            case '\r':
                out += "&#13;";  // kept through the reader's line-end normalisation
                break;
            default:
                // A malformed byte decoded as itself, such as 0xFF, becomes U+00FF and is
                // re-encoded as C3 BF. A lone surrogate fails isXmlChar and becomes U+FFFD, so the
                // output stays UTF-8.
                appendUtf8(out, isXmlChar(c) ? c : 0xFFFD);
        }
    }
}

}  // namespace

// Each point is tested for its position. "1A" gives "_x0031_A", "a:b" gives "a_x003A_b", and
// "xmlA" gives "_x0078_mlA". In "_x0041_", the leading "_" starts an escape shape and becomes
// "_x005F_", giving "_x005F_x0041_".
std::string encodeXmlName(std::string_view name) {
    const std::vector<char32_t> points = codePoints(name);
    if (points.empty()) return "_";
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        const bool valid = i == 0 ? isNameStartChar(c) : isNameChar(c);
        if (!valid || c == ':' || startsEscapeShape(points, i) || (i == 0 && startsWithXml(points)))
            appendEscapeCode(out, c);
        else
            appendUtf8(out, c);
    }
    return out;
}

void writeXml(const oracle::ResultSet& rows, std::ostream& stream) {
    // Tags are built once per field rather than once per cell; index i of both vectors is field i.
    std::vector<std::string> open, close;
    for (const oracle::FieldInfo& field : rows.fields()) {
        const std::string name = encodeXmlName(field.name);
        open.push_back("<" + name + ">");
        close.push_back("</" + name + ">");
    }
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RESULTADOS>\n";
    std::string line, scratch;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        // The row is assembled in one reused buffer and written to the stream in a single call.
        line = "  <fila>";
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (rows.isNull(r, c)) {
                // A NULL is written as a self-closing tag: the open tag without its final ">" plus
                // "/>", so "<NAME>" becomes "<NAME/>".
                line.append(open[i], 0, open[i].size() - 1);
                line += "/>";
                continue;
            }
            line += open[i];
            appendEscapedText(line, cellText(rows, r, c, scratch));
            line += close[i];
        }
        line += "</fila>\n";
        stream << line;
    }
    stream << "</RESULTADOS>\n";
}

}  // namespace orv::exporting
