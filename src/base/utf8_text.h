#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::base {

// Character-level helpers for UTF-8 text, as Oracle's character functions
// see it (AL32UTF8): lengths and positions count characters, not bytes.
// Case mapping covers ASCII and the Latin-1 letters (á, É, ñ, Ü ...).

// Number of characters (a malformed byte counts as one character).
std::size_t utf8Length(std::string_view text);
// Byte length of the character that starts at text[pos] (1 for a malformed byte).
std::size_t utf8CharSize(std::string_view text, std::size_t pos);
// Byte offset of the character with the 0-based index; text.size() past the end.
std::size_t utf8Offset(std::string_view text, std::size_t charIndex);
// Decodes the character at text[pos]; returns the byte itself when malformed.
char32_t utf8Decode(std::string_view text, std::size_t pos);
void utf8Append(std::string& out, char32_t codePoint);

std::string utf8Upper(std::string_view text);
std::string utf8Lower(std::string_view text);
// Oracle's INITCAP: the first letter of each word upper case, the others
// lower case; words are runs of letters and digits.
std::string utf8InitCap(std::string_view text);

char32_t upperCodePoint(char32_t c);
char32_t lowerCodePoint(char32_t c);
// Upper case without accents ('é' -> 'E'), to match names leniently.
char32_t foldCodePoint(char32_t c);
bool isAlphanumericCodePoint(char32_t c);

}  // namespace orv::base
