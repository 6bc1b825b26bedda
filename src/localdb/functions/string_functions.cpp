// The character functions, counting characters in UTF-8.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8_text.h"
#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

using base::utf8CharSize;
using base::utf8InitCap;
using base::utf8Length;
using base::utf8Lower;
using base::utf8Offset;
using base::utf8Upper;

namespace {

// Shared by LPAD and RPAD. Any NULL argument or a width below 1 gives NULL, and a text already at
// least width characters long is cut to width on either side, so LPAD('hello',3) gives 'hel'.
// Otherwise the pad text is repeated one character at a time until the total is width, so
// RPAD('ab',5,'xy') gives 'abxyx'.
void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    const long long width = toInteger(argv[1]);
    if (width < 1) return sqlite3_result_null(ctx);
    const std::string_view s = t.str();
    const std::size_t length = utf8Length(s);
    if (length >= static_cast<std::size_t>(width))
        return resultText(ctx, s.substr(0, utf8Offset(s, static_cast<std::size_t>(width))));
    std::string filler;
    // Without a third argument padArg is built from argv[0] only so the variable has a value, and
    // a single blank is used instead.
    const TextArg padArg = argc > 2 ? TextArg(argv[2], nls) : TextArg(argv[0], nls);
    const std::string_view padText = argc > 2 ? padArg.str() : std::string_view(" ");
    const std::size_t needed = static_cast<std::size_t>(width) - length;
    if (needed > 32767) fail(1489, "result of string concatenation is too long");
    std::size_t added = 0;
    // added counts characters, not bytes, and pos wraps to the start of the pad text when it runs
    // out.
    for (std::size_t pos = 0; added < needed; ++added) {
        if (pos >= padText.size()) pos = 0;
        const std::size_t size = utf8CharSize(padText, pos);
        filler.append(padText.substr(pos, size));
        pos += size;
    }
    resultText(ctx, left ? filler + std::string(s) : std::string(s) + filler);
}

// Compares the whole UTF-8 character at pos in s, byte for byte, with each whole character of set.
// size receives that character's byte length so the caller can step over it.
bool inSet(std::string_view set, std::string_view s, std::size_t pos, std::size_t& size) {
    size = utf8CharSize(s, pos);
    const std::string_view c = s.substr(pos, size);
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t n = utf8CharSize(set, i);
        if (set.substr(i, n) == c) return true;
        i += n;
    }
    return false;
}

// Leading trimming steps forward one character at a time. Trailing trimming finds the start of the
// last character by skipping back over continuation bytes (10xxxxxx) and drops it while it is in
// the set. The result is a view into s.
std::string_view trimSet(std::string_view s, std::string_view set, bool leading, bool trailing) {
    if (leading) {
        std::size_t pos = 0, size = 0;
        while (pos < s.size() && inSet(set, s, pos, size))
            pos += size;
        s.remove_prefix(pos);
    }
    if (trailing) {
        while (!s.empty()) {
            std::size_t start = s.size() - 1;
            while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
                --start;
            std::size_t size = 0;
            if (!inSet(set, s, start, size)) break;
            s.remove_suffix(s.size() - start);
        }
    }
    return s;
}

}  // namespace

// Character functions.

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // NULL arguments are skipped instead of making the result NULL, so CONCAT(NULL,'a') gives 'a';
    // if every argument is NULL the result is empty text and so NULL.
    const NlsSettings& nls = session(ctx).nls;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const TextArg t(argv[i], nls);
        if (!t.null()) out += t.str();
    }
    resultText(ctx, out);
}

// -1, 0 or 1 as the two texts compare once the shorter is padded with blanks.
void fnBlankPaddedCompare(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Bytes are compared unsigned, with blanks standing in past the end of the shorter text. 'a'
    // and 'a  ' give 0, and 'a' against 'a!' gives -1 because blank 0x20 is below '!' 0x21.
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const SessionState& s = session(ctx);
    const TextArg left(argv[0], s.nls), right(argv[1], s.nls);
    const std::string_view a = left.str(), b = right.str();
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (x != y) return sqlite3_result_int(ctx, x < y ? -1 : 1);
    }
    sqlite3_result_int(ctx, 0);
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // TextArg is built with dates shown, so a date is measured in its session display form and a
    // number in its canonical text.
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(utf8Length(t.str())));
}

void fnLengthb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(t.str().size()));
}

// The case mapping works on the text form, so numbers and dates are converted before mapping.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8Upper(t.str()));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8Lower(t.str()));
}

void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8InitCap(t.str()));
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const TextArg t(argv[0], session(ctx).nls);
    const std::string_view s = t.str();
    // Position 0 is treated as 1, and a negative position counts from the end: with length 5, -2
    // becomes 4. A position outside 1..length or a count below 1 gives NULL, and the count is
    // capped at the characters that remain. Character counts become byte offsets only at the end.
    const long long length = static_cast<long long>(utf8Length(s));
    long long position = toInteger(argv[1]);
    if (position == 0) position = 1;
    if (position < 0) position = length + position + 1;
    if (position < 1 || position > length) return sqlite3_result_null(ctx);
    long long count = length - position + 1;
    if (argc > 2) {
        count = std::min(count, toInteger(argv[2]));
        if (count < 1) return sqlite3_result_null(ctx);
    }
    const std::size_t begin = utf8Offset(s, static_cast<std::size_t>(position - 1));
    // The end offset is measured in the text that starts at begin, so exactly count characters are
    // taken.
    const std::size_t end = begin + utf8Offset(s.substr(begin), static_cast<std::size_t>(count));
    resultText(ctx, s.substr(begin, end - begin));
}

// A positive position searches forward from that character, and a negative one searches backward.
// Each further occurrence starts one character past the previous match start, so matches may
// overlap: INSTR('aaa','aa',1,2) gives 2. The byte offset of the match is turned back into a
// 1-based character position.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg ta(argv[0], nls);
    const TextArg tb(argv[1], nls);
    const std::string_view s = ta.str();
    const std::string_view sub = tb.str();
    const long long position = argc > 2 ? toInteger(argv[2]) : 1;
    const long long occurrence = argc > 3 ? toInteger(argv[3]) : 1;
    // An occurrence of zero or less raises ORA-01428 before the position is examined; a position
    // of 0 then returns 0.
    if (occurrence <= 0) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    if (position == 0) return sqlite3_result_int(ctx, 0);
    const long long length = static_cast<long long>(utf8Length(s));
    long long found = 0;
    std::size_t at = std::string_view::npos;
    if (position > 0) {
        if (position > length) return sqlite3_result_int(ctx, 0);
        std::size_t from = utf8Offset(s, static_cast<std::size_t>(position - 1));
        while (found < occurrence) {
            at = s.find(sub, from);
            if (at == std::string_view::npos) break;
            ++found;
            from = at + utf8CharSize(s, at);
        }
    } else {
        // For 'abcabc' and position -1, startChar is 5, so rfind may accept a match starting at
        // any byte up to 5.
        const long long startChar = length + position;  // 0-based index of the last allowed match start
        if (startChar < 0) return sqlite3_result_int(ctx, 0);
        std::size_t from = utf8Offset(s, static_cast<std::size_t>(startChar));
        while (found < occurrence) {
            at = s.rfind(sub, from);
            if (at == std::string_view::npos) break;
            ++found;
            // A match at byte 0 ends the backward search, and it is the answer only if it was the
            // occurrence wanted.
            if (at == 0) {
                if (found < occurrence) at = std::string_view::npos;
                break;
            }
            // The next backward search may start no later than the character before this match,
            // found by stepping back over continuation bytes, so backward matches can overlap too.
            from = at - 1;
            while (from > 0 && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80)
                --from;
        }
    }
    if (found < occurrence || at == std::string_view::npos) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(utf8Length(s.substr(0, at))) + 1);
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}

void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}

void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    // Without a set argument the set is a single blank; the TextArg from argv[0] only fills the
    // variable and is not read.
    const TextArg set = argc > 1 ? TextArg(argv[1], nls) : TextArg(argv[0], nls);
    resultText(ctx, trimSet(t.str(), argc > 1 ? set.str() : " ", true, false));
}

void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    const TextArg set = argc > 1 ? TextArg(argv[1], nls) : TextArg(argv[0], nls);
    resultText(ctx, trimSet(t.str(), argc > 1 ? set.str() : " ", false, true));
}

// TRIM(mode, character_or_null, value); TRIM(value) also accepted.
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const NlsSettings& nls = session(ctx).nls;
    if (argc == 1) {
        const TextArg t(argv[0], nls);
        if (t.null()) return sqlite3_result_null(ctx);
        return resultText(ctx, trimSet(t.str(), " ", true, true));
    }
    if (argc != 3) fail(909, "invalid number of arguments");
    const TextArg t(argv[2], nls);
    if (t.null()) return sqlite3_result_null(ctx);
    // A NULL mode means BOTH, and the mode is compared after trimmedUpper, so ' leading ' matches
    // LEADING.
    const std::string mode = isNull(argv[0]) ? "BOTH" : trimmedUpper(TextArg(argv[0], nls, false).str());
    std::string set = " ";
    // A NULL trim character means a blank; otherwise it must be exactly one UTF-8 character, or
    // ORA-30001 is raised.
    if (!isNull(argv[1])) {
        const TextArg c(argv[1], nls, false);
        if (utf8Length(c.str()) != 1) fail(30001, "trim set should have only one character");
        set = std::string(c.str());
    }
    const bool leading = mode == "BOTH" || mode == "LEADING";
    const bool trailing = mode == "BOTH" || mode == "TRAILING";
    resultText(ctx, trimSet(t.str(), set, leading, trailing));
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    if (t.null()) return sqlite3_result_null(ctx);
    const TextArg from(argv[1], nls);
    // A NULL search string returns the text unchanged. An empty search string also counts as NULL,
    // so f is never empty and the loop below always advances.
    if (from.null()) return resultText(ctx, t.str());
    const TextArg toArg = argc > 2 ? TextArg(argv[2], nls) : TextArg(argv[1], nls);
    // A missing or NULL replacement removes every match.
    const std::string_view to = argc > 2 && !toArg.null() ? toArg.str() : std::string_view();
    const std::string_view s = t.str();
    const std::string_view f = from.str();
    std::string out;
    std::size_t pos = 0;
    // Matches are taken left to right without overlap, resuming after each one, so
    // REPLACE('aaa','aa','b') gives 'ba'.
    while (true) {
        const std::size_t at = s.find(f, pos);
        if (at == std::string_view::npos) break;
        out.append(s.substr(pos, at - pos));
        out.append(to);
        pos = at + f.size();
    }
    out.append(s.substr(pos));
    resultText(ctx, out);
}

void fnTranslate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls), from(argv[1], nls), to(argv[2], nls);
    const auto characters = [](std::string_view src) {
        std::vector<std::string_view> list;
        for (std::size_t i = 0; i < src.size();) {
            const std::size_t n = utf8CharSize(src, i);
            list.push_back(src.substr(i, n));
            i += n;
        }
        return list;
    };
    const std::vector<std::string_view> fromChars = characters(from.str());
    const std::vector<std::string_view> toChars = characters(to.str());
    const std::string_view s = t.str();
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8CharSize(s, i);
        const std::string_view c = s.substr(i, n);
        // The first match in from at index k maps to the k-th character of to, and when to has no
        // such character the input character is dropped: TRANSLATE('abc','ab','x') gives 'xc'.
        // Characters not in from are copied.
        std::size_t k = 0;
        while (k < fromChars.size() && fromChars[k] != c)
            ++k;
        if (k == fromChars.size())
            out.append(c);
        else if (k < toChars.size())
            out.append(toChars[k]);
        i += n;
    }
    resultText(ctx, out);
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // The sign is dropped, and the code is split into bytes with the most significant first, so 65
    // gives 'A', 50089 (0xC3A9) gives bytes C3 A9, and 0 gives a single zero byte.
    long long code = toInteger(argv[0]);
    if (code < 0) code = -code;
    std::string bytes;
    do {
        bytes.insert(0, 1, static_cast<char>(code & 0xFF));
        code >>= 8;
    } while (code > 0);
    sqlite3_result_text(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    const std::string_view s = t.str();
    // The bytes of the first UTF-8 character are packed into one integer with the first byte
    // highest, which inverts CHR: bytes C3 A9 give 50089.
    const std::size_t n = utf8CharSize(s, 0);
    long long code = 0;
    for (std::size_t i = 0; i < n; ++i)
        code = (code << 8) | static_cast<unsigned char>(s[i]);
    sqlite3_result_int64(ctx, code);
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    // The text is reversed byte by byte.
    std::string out(t.str().rbegin(), t.str().rend());
    resultText(ctx, out);
}

}  // namespace orv::localdb::sqlfn
