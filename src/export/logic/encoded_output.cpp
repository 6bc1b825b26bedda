/*
 * Converts UTF-8 text for the text and web-page exports. toWindows1252 copies ASCII bytes straight
 * across, decodes every other sequence with nextCodePoint and maps the code point to one byte with
 * windows1252Byte. utf8Length counts code points without decoding them.
 */
#include "export/logic/encoded_output.h"

#include <array>
#include <cstdint>

namespace orv::exporting {

namespace {

// The characters of bytes 0x80-0x9F in Windows-1252; 0 where the code page
// leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF equal their byte. Any other code point is looked up
// in the table and becomes 0x80 plus its index, so U+20AC gives 0x80; a code point not found
// becomes '?'.
char windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c && c != 0) return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one code point at text[i], advancing i; U+FFFD for malformed bytes.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // The lead byte sets how many continuation bytes follow: 0xC0-0xDF one, 0xE0-0xEF two,
    // 0xF0-0xF4 three. A stray continuation byte, or a lead above 0xF4, gives U+FFFD after
    // consuming only that byte.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return 0xFFFD;
    // 0x3F >> extra masks the lead's payload bits; e.g. for E2 82 AC the mask 0x0F leaves 2, then
    // 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A short or broken sequence stops at the first bad byte without consuming it, so the next
        // round starts on that byte.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

const char* encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "windows-1252";
}

std::string toWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        out += windows1252Byte(nextCodePoint(utf8, i));
    }
    return out;
}

// Counts every byte that is not a continuation byte (10xxxxxx), so "é" (C3 A9) counts once.
std::size_t utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace orv::exporting
