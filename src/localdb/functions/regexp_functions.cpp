// REGEXP_LIKE, REGEXP_REPLACE, REGEXP_SUBSTR, REGEXP_INSTR and REGEXP_COUNT
// over PCRE2 in UTF-8 mode, which reads Oracle's patterns (POSIX classes
// such as [[:alpha:]], anchors, quantifiers, groups, back references and
// the Perl escapes \d \w \s) the same way. Every match runs under match,
// depth and heap limits, so a pattern that backtracks without end raises an
// error instead of holding the session.

#define PCRE2_CODE_UNIT_WIDTH 8

#include <pcre2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "base/utf8_text.h"
#include "localdb/functions/sql_function_support.h"

namespace orv::localdb::sqlfn {

namespace {

// How much work one search may do before it is given up (ORA-12722).
constexpr uint32_t kMatchLimit = 10'000'000;
// The depth limit bounds how deeply backtracking may nest. The heap limit is in kibibytes, so 64 *
// 1024 lets one match use up to 64 MiB for backtracking.
constexpr uint32_t kDepthLimit = 100'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

// These deleters let std::unique_ptr free PCRE2 objects with the library's own free functions. An
// error raised while compiling or matching then still releases them.
struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

// One cache slot. key is the pattern text plus the resolved flags; a slot whose code is null is
// empty and never answers a lookup.
struct CompiledPattern {
    std::string key;
    Code code;
};

// Oracle's error for a pattern PCRE2 cannot compile.
[[noreturn]] void patternError(int code) {
    // Maps PCRE2's compile error code to the nearest Oracle error, and any code not listed becomes
    // ORA-12722. Since this function is [[noreturn]], each fail() leaves it and no case falls into
    // the next.
    switch (code) {
        case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
        case 122:  // unmatched closing parenthesis
            fail(12725, "unmatched parentheses in regular expression");
        case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
            fail(12726, "unmatched bracket in regular expression");
        case 115:  // reference to a group that does not exist
            fail(12727, "invalid back reference in regular expression");
        case 108:  // range out of order in a class
            fail(12728, "invalid range in regular expression");
        case 130:  // unknown POSIX class name
            fail(12729, "invalid character class in regular expression");
        default:
            fail(12722, "regular expression internal error");
    }
}

// The compiled form of a pattern with Oracle's match parameter (i c n m x),
// from a cache of the last few patterns of this thread.
const pcre2_code& compiled(std::string_view pattern, std::string_view matchParameter) {
    // Letters are read left to right, and a later i or c wins: 'ic' ends case-sensitive, 'ci'
    // case-insensitive. Any other letter, upper case included, is ORA-01760.
    bool ignoreCase = false;
    bool dotAll = false;
    bool multiline = false;
    bool extended = false;
    for (char c : matchParameter) {
        if (c == 'i')
            ignoreCase = true;
        else if (c == 'c')
            ignoreCase = false;
        else if (c == 'n')
            dotAll = true;
        else if (c == 'm')
            multiline = true;
        else if (c == 'x')
            extended = true;
        else
            fail(1760, "illegal argument for function");
    }
    // The cache key is the pattern, a 0x01 separator, then one fixed-position character per flag.
    // Pattern 'a' with 'im' gives 'a\x01i-m-'. Because the key uses the resolved flags, 'ic' and
    // 'c' share one entry.
    std::string key(pattern);
    key += '\x01';
    key += ignoreCase ? 'i' : 'c';
    key += dotAll ? 'n' : '-';
    key += multiline ? 'm' : '-';
    key += extended ? 'x' : '-';
    // Eight slots per thread, refilled round-robin through next, so the oldest entry is
    // overwritten first. A reference returned here stays valid only until eight more distinct
    // patterns are compiled on the same thread.
    thread_local std::array<CompiledPattern, 8> cache;
    thread_local std::size_t next = 0;
    // A hit skips both the whitespace stripping and the compilation.
    for (const CompiledPattern& p : cache)
        if (p.code && p.key == key) return *p.code;
    // The pattern is compiled from a copy because x strips white space from it. The key keeps the
    // unstripped text.
    std::string source(pattern);
    // x: white space in the pattern is no part of it.
    if (extended)
        std::erase_if(source, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    // Oracle's '.' stops at a new line unless n is given; '$' is the end of
    // the text (or of a line with m), not also before a final new line.
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    if (dotAll) options |= PCRE2_DOTALL;
    options |= multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    // On failure, error receives PCRE2's compile error code, which patternError turns into an
    // Oracle error.
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error,
                            &errorOffset, nullptr));
    // A failed compile raises before any slot is touched, so a bad pattern never evicts a cached
    // one.
    if (!code) patternError(error);
    // Moving code into the slot frees whatever pattern the slot held before.
    CompiledPattern& slot = cache[next];
    next = (next + 1) % cache.size();
    slot.key = std::move(key);
    slot.code = std::move(code);
    return *slot.code;
}

// The matches of one pattern in one text, found one after another.
class Matcher {
  public:
    // The match data is sized from the pattern, so it has room for every capture group. The
    // context carrying the three limits is built once per thread and shared by every Matcher on
    // that thread.
    Matcher(const pcre2_code& code, std::string_view text)
        : code_(code), text_(text), data_(pcre2_match_data_create_from_pattern(&code, nullptr)) {
        thread_local std::unique_ptr<pcre2_match_context, MatchContextDeleter> limits = [] {
            std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(
                pcre2_match_context_create(nullptr));
            pcre2_set_match_limit(context.get(), kMatchLimit);
            pcre2_set_depth_limit(context.get(), kDepthLimit);
            pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
            return context;
        }();
        context_ = limits.get();
        if (!data_) throw std::bad_alloc();
    }

    // The first match at or after byte `from`; false when there is none.
    bool find(std::size_t from) {
        // The whole text is passed with a start offset instead of a cut substring, so lookbehind
        // still sees the bytes before from. Reaching any of the limits, or any other PCRE2 error,
        // becomes ORA-12722.
        const int rc = pcre2_match(&code_, reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), from, 0,
                                   data_.get(), context_);
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
            fail(12722, "regular expression internal error");
        if (rc < 0) fail(12722, "regular expression internal error");
        return true;
    }
    // After a match, the next place to search from: past it, or one
    // character on when it was empty.
    std::size_t resume() const {
        // Example over 'ab': an empty match at 0 has b = e = 0, so this returns the byte offset of
        // the next character, 1. An empty match at the end, e = 2, returns 3. That is past the
        // size and ends callers' loops, which test at <= size.
        const std::size_t b = begin(0), e = end(0);
        if (e > b) return e;
        if (e >= text_.size()) return e + 1;
        return e + base::utf8Offset(text_.substr(e), 1);
    }
    // Indices outside the ovector are rejected before it is read. A group that took no part in the
    // match has its start set to PCRE2_UNSET.
    bool matched(int group) const {
        return group >= 0 && static_cast<uint32_t>(group) < pcre2_get_ovector_count(data_.get()) &&
               pcre2_get_ovector_pointer(data_.get())[2 * group] != PCRE2_UNSET;
    }
    // begin and end read the ovector without checks. Call them only for a group that matched()
    // accepts, or for group 0 after find() returned true.
    std::size_t begin(int group) const { return pcre2_get_ovector_pointer(data_.get())[2 * group]; }
    std::size_t end(int group) const { return pcre2_get_ovector_pointer(data_.get())[2 * group + 1]; }
    std::string_view group(int group) const {
        return matched(group) ? text_.substr(begin(group), end(group) - begin(group)) : std::string_view();
    }

  private:
    const pcre2_code& code_;
    std::string_view text_;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
    pcre2_match_context* context_ = nullptr;
};

// An argument past argc and an SQL NULL both read as an empty string. So a NULL match parameter
// means no flags, and a NULL replacement deletes the matches.
std::string optionalText(int argc, sqlite3_value** argv, int index, const NlsSettings& nls) {
    if (index >= argc || isNull(argv[index])) return std::string();
    return std::string(TextArg(argv[index], nls, false).str());
}

// As optionalText: a missing or NULL argument gives the fallback.
long long optionalInteger(int argc, sqlite3_value** argv, int index, long long fallback) {
    if (index >= argc || isNull(argv[index])) return fallback;
    return toInteger(argv[index]);
}

// Byte offset of the 1-based character position (ORA-01428 below 1).
std::size_t startOffset(std::string_view s, long long position) {
    // Position 1 is byte 0. Position 3 in 'äbc' skips two characters and gives byte 3, since ä
    // takes two bytes in UTF-8.
    if (position < 1) fail(1428, "argument '" + std::to_string(position) + "' is out of range");
    return base::utf8Offset(s, static_cast<std::size_t>(position - 1));
}

// The occurrence-th match at or after `from`; false when there is none.
bool findOccurrence(Matcher& matcher, std::size_t from, std::size_t size, long long occurrence) {
    // For occurrence 2, the first match is counted, the search resumes past it, and the function
    // returns true at the second match. On true the matcher holds that occurrence's groups.
    // Because resume() goes beyond size after an end match, repeated empty matches there cannot
    // loop forever.
    if (occurrence < 1) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    for (long long found = 0; from <= size;) {
        if (!matcher.find(from)) return false;
        if (++found == occurrence) return true;
        from = matcher.resume();
    }
    return false;
}

void fnRegexpLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL source or pattern gives NULL, not 0. Otherwise the result is 1 when the pattern
    // matches anywhere in the source.
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    Matcher matcher(compiled(pattern.str(), optionalText(argc, argv, 2, nls)), source.str());
    sqlite3_result_int(ctx, matcher.find(0) ? 1 : 0);
}

// The replacement of a match: Oracle's \1..\9 are the groups, \\ a backslash.
void appendReplacement(std::string& out, std::string_view replacement, const Matcher& matcher) {
    // \0 inserts the whole match and \1..\9 the groups. A group that did not match, or does not
    // exist, adds nothing, because group() returns an empty view. Example: '<\1>' with group 1 =
    // 'ab' gives '<ab>'. A backslash before any other character, or at the end, is copied as it
    // is.
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\' && i + 1 < replacement.size() && replacement[i + 1] >= '0' &&
            replacement[i + 1] <= '9') {
            out += matcher.group(replacement[++i] - '0');
        } else if (c == '\\' && i + 1 < replacement.size() && replacement[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else {
            out += c;
        }
    }
}

void fnRegexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    // A NULL pattern returns the source unchanged rather than NULL.
    if (isNull(argv[1])) return resultText(ctx, source.str());
    const TextArg pattern(argv[1], nls, false);
    const std::string replacement = optionalText(argc, argv, 2, nls);
    const long long position = optionalInteger(argc, argv, 3, 1);
    // Occurrence 0, the default, replaces every match. A negative occurrence is ORA-01428.
    const long long occurrence = optionalInteger(argc, argv, 4, 0);
    if (occurrence < 0) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    const pcre2_code& code = compiled(pattern.str(), optionalText(argc, argv, 5, nls));
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    // A start position past the end leaves the text as it is, and no match is tried.
    if (from >= s.size()) return resultText(ctx, s);
    Matcher matcher(code, s);
    // The text before the start position is copied untouched.
    std::string out(s.substr(0, from));
    if (occurrence == 0) {
        // Every match from `from` on; an empty match keeps the character after it.
        std::size_t copied = from;
        // Each pass copies the gap since copied, adds the replacement, then resumes. Trace with
        // 'x*' over 'ab' and replacement R: empty matches at 0, 1 and 2 give 'RaRbR'.
        for (std::size_t at = from; at <= s.size() && matcher.find(at);) {
            out += s.substr(copied, matcher.begin(0) - copied);
            appendReplacement(out, replacement, matcher);
            copied = matcher.end(0);
            at = matcher.resume();
            // resume() has just stepped over the character after an empty match, so that character
            // is copied now. Otherwise it would fall out of the next gap.
            if (matcher.end(0) == matcher.begin(0) && copied < s.size()) {
                out += s.substr(copied, at - copied);
                copied = at;
            }
        }
        if (copied < s.size()) out += s.substr(copied);
        return resultText(ctx, out);
    }
    // Only the chosen occurrence is replaced. When there are fewer matches than that, the source
    // comes back unchanged.
    if (!findOccurrence(matcher, from, s.size(), occurrence)) return resultText(ctx, s);
    out += s.substr(from, matcher.begin(0) - from);
    appendReplacement(out, replacement, matcher);
    out += s.substr(matcher.end(0));
    resultText(ctx, out);
}

void fnRegexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const long long occurrence = optionalInteger(argc, argv, 3, 1);
    const pcre2_code& code = compiled(pattern.str(), optionalText(argc, argv, 4, nls));
    const long long group = optionalInteger(argc, argv, 5, 0);
    // Group 0 means the whole match; 1 to 9 are the capture groups.
    if (group < 0 || group > 9) fail(1428, "argument '" + std::to_string(group) + "' is out of range");
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    Matcher matcher(code, s);
    // A start past the text, too few matches, or a group that did not match all give NULL.
    if (from > s.size() || !findOccurrence(matcher, from, s.size(), occurrence))
        return sqlite3_result_null(ctx);
    if (!matcher.matched(static_cast<int>(group))) return sqlite3_result_null(ctx);
    resultText(ctx, matcher.group(static_cast<int>(group)));
}

// Returns a 1-based character position: the start of the match or group, or, with a nonzero
// returnEnd, the character just after it. 'b' in 'abc' gives 2, or 3 with returnEnd 1. No match,
// or a group outside the pattern, gives 0.
void fnRegexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const long long occurrence = optionalInteger(argc, argv, 3, 1);
    const long long returnEnd = optionalInteger(argc, argv, 4, 0);
    const pcre2_code& code = compiled(pattern.str(), optionalText(argc, argv, 5, nls));
    const long long group = optionalInteger(argc, argv, 6, 0);
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    Matcher matcher(code, s);
    if (from > s.size() || !findOccurrence(matcher, from, s.size(), occurrence) ||
        !matcher.matched(static_cast<int>(group)))
        return sqlite3_result_int(ctx, 0);
    const int g = static_cast<int>(group);
    const std::size_t at = returnEnd ? matcher.end(g) : matcher.begin(g);
    // The byte offset becomes a character count through utf8Length, so multibyte characters count
    // once.
    sqlite3_result_int64(ctx, static_cast<long long>(base::utf8Length(s.substr(0, at))) + 1);
}

// Counts matches that do not overlap, from the start position on. 'a*' over 'aa' counts 'aa', then
// the empty match at the end: 2. A start past the text is clamped to the end, where an
// empty-matching pattern still counts once.
void fnRegexpCount(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const pcre2_code& code = compiled(pattern.str(), optionalText(argc, argv, 3, nls));
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    Matcher matcher(code, s);
    long long count = 0;
    for (std::size_t at = std::min(from, s.size()); at <= s.size() && matcher.find(at); at = matcher.resume())
        ++count;
    sqlite3_result_int64(ctx, count);
}

// The functions are registered with nArg -1, so SQLite passes any count and the arity is checked
// here. Too few arguments is ORA-00938, too many ORA-00939.
template <FunctionBody Body, int MinArgs, int MaxArgs>
void withArity(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < MinArgs) fail(938, "not enough arguments for function");
    if (argc > MaxArgs) fail(939, "too many arguments for function");
    Body(ctx, argc, argv);
}

}  // namespace

void registerRegexpFunctions(sqlite3* db, SessionState* session) {
    struct Definition {
        const char* name;
        FunctionBody body;
    };
    // Each body is wrapped in guarded<> and registered for any argument count as deterministic,
    // with the session pointer as user data.
    const Definition definitions[] = {
        {"ORA_REGEXP_LIKE", &guarded<&withArity<fnRegexpLike, 2, 3>>},
        {"ORA_REGEXP_REPLACE", &guarded<&withArity<fnRegexpReplace, 2, 6>>},
        {"ORA_REGEXP_SUBSTR", &guarded<&withArity<fnRegexpSubstr, 2, 6>>},
        {"ORA_REGEXP_INSTR", &guarded<&withArity<fnRegexpInstr, 2, 7>>},
        {"ORA_REGEXP_COUNT", &guarded<&withArity<fnRegexpCount, 2, 4>>},
    };
    for (const Definition& d : definitions)
        sqlite3_create_function_v2(db, d.name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, session, d.body,
                                   nullptr, nullptr, nullptr);
}

}  // namespace orv::localdb::sqlfn
