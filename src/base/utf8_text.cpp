/*
 * Works on UTF-8 text one character at a time. utf8CharSize measures a character and falls back to
 * a single byte for anything malformed, and utf8Length, utf8Offset and utf8Decode build on it. The
 * code-point case maps cover ASCII and Latin-1, plus the pair ÿ and Ÿ, which lies outside Latin-1.
 * mapCodePoints decodes, maps and re-encodes each character, and the upper, lower and INITCAP
 * functions are that one walk with different maps.
 */
#include "base/utf8_text.h"

namespace orv::base {

// pos must be below text.size(). Leads 0xF0-0xF7 give 4 bytes, 0xE0-0xEF give 3 and 0xC0-0xDF give
// 2; continuation bytes and 0xF8-0xFF give 1. The size is kept only when the text is long enough
// and every following byte is a continuation (10xxxxxx), so a lone "\xC3" at the end counts as 1.
std::size_t utf8CharSize(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t size = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        size = 4;
    else if (lead >= 0xE0)
        size = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        size = 2;
    if (pos + size > text.size()) return 1;
    for (std::size_t i = 1; i < size; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return size;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[pos]);
        // ASCII bytes skip the call; "añ" (61 C3 B1) counts 2.
        pos += c < 0x80 ? 1 : utf8CharSize(text, pos);
    }
    return count;
}

std::size_t utf8Offset(std::string_view text, std::size_t charIndex) {
    std::size_t pos = 0;
    // Example: in "añb", index 2 walks through offsets 0, 1 and 3 and gives 3. Any index past the
    // last character gives text.size().
    for (std::size_t i = 0; i < charIndex && pos < text.size(); ++i)
        pos += utf8CharSize(text, pos);
    return pos < text.size() ? pos : text.size();
}

char32_t utf8Decode(std::string_view text, std::size_t pos) {
    const std::size_t size = utf8CharSize(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (size == 1) return lead;
    // The lead byte keeps 5, 4 or 3 bits depending on the size: C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9, é.
    char32_t cp = lead & (size == 2 ? 0x1F : size == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < size; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return cp;
}

void utf8Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t upperCodePoint(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Latin-1 lower-case letters sit 0x20 above their capitals. ÷ (0xF7) has no capital and is
    // skipped, and ß (0xDF) lies below the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

char32_t lowerCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    return c;
}

char32_t foldCodePoint(char32_t c) {
    c = upperCodePoint(c);
    // Upper-casing first lets both cases fold: é (0xE9) becomes 0xC9 and then 'E'. Characters such
    // as Ñ (0xD1) and Æ (0xC6) fall in no range and stay as they are.
    if (c >= 0xC0 && c <= 0xC5) return 'A';
    if (c == 0xC7) return 'C';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c >= 0xD2 && c <= 0xD6) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    return c;
}

bool isAlphanumericCodePoint(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // × and ÷ are the only non-letters taken out of this block; code points 0x80-0xBF and
    // 0x250-0x36F count as non-word.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return c >= 0x370;  // letters of other scripts: treated as word characters
}

namespace {

template <typename Map>
std::string mapCodePoints(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            out += static_cast<char>(map(c));
            ++pos;
            continue;
        }
        const std::size_t size = utf8CharSize(text, pos);
        // A malformed byte is copied raw: decoding it would give its own value as a code point,
        // which utf8Append would then write as two bytes.
        if (size == 1) {
            out += text[pos];
        } else {
            utf8Append(out, map(utf8Decode(text, pos)));
        }
        pos += size;
    }
    return out;
}

}  // namespace

std::string utf8Upper(std::string_view text) {
    return mapCodePoints(text, upperCodePoint);
}

std::string utf8Lower(std::string_view text) {
    return mapCodePoints(text, lowerCodePoint);
}

std::string utf8InitCap(std::string_view text) {
    bool inWord = false;
    // inWord is captured by reference, so its value lasts across calls even though mapCodePoints
    // takes the map by value. Digits count as word characters: "3rd o'neil" becomes "3rd O'Neil".
    // Malformed bytes never reach the map and leave inWord as it was.
    return mapCodePoints(text, [&inWord](char32_t c) {
        const bool word = isAlphanumericCodePoint(c);
        const char32_t mapped = word ? (inWord ? lowerCodePoint(c) : upperCodePoint(c)) : c;
        inWord = word;
        return mapped;
    });
}

}  // namespace orv::base
