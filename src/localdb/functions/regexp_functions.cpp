// REGEXP_LIKE, REGEXP_REPLACE, REGEXP_SUBSTR, REGEXP_INSTR and REGEXP_COUNT
// over std::regex (ECMAScript grammar, which reads Oracle's POSIX patterns
// the same way for the usual cases: classes, [[:alpha:]], anchors,
// quantifiers, groups and back references).

#include <algorithm>
#include <array>
#include <iterator>
#include <regex>
#include <string>

#include "base/utf8_text.h"
#include "localdb/functions/sql_function_support.h"

namespace orv::localdb::sqlfn {

namespace {

struct CompiledPattern {
    std::string key;
    std::regex regex;
    bool used = false;
};

// The compiled forms of the last few patterns of this thread.
const std::regex& compiled(std::string_view pattern, std::string_view matchParameter) {
    bool ignoreCase = false;
    bool multiline = false;
    bool extended = false;
    for (char c : matchParameter) {
        if (c == 'i')
            ignoreCase = true;
        else if (c == 'c')
            ignoreCase = false;
        else if (c == 'm')
            multiline = true;
        else if (c == 'x')
            extended = true;
        else if (c != 'n')
            fail(1760, "illegal argument for function");
    }
    std::string key(pattern);
    key += '\x01';
    key += ignoreCase ? 'i' : 'c';
    key += multiline ? 'm' : '-';
    key += extended ? 'x' : '-';
    thread_local std::array<CompiledPattern, 8> cache;
    thread_local std::size_t next = 0;
    for (const CompiledPattern& p : cache)
        if (p.used && p.key == key) return p.regex;
    std::string source(pattern);
    if (extended)
        std::erase_if(source, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    auto flags = std::regex::ECMAScript;
    if (ignoreCase) flags |= std::regex::icase;
    if (multiline) flags |= std::regex::multiline;
    std::regex regex;
    try {
        regex = std::regex(source, flags);
    } catch (const std::regex_error& e) {
        if (e.code() == std::regex_constants::error_paren)
            fail(12725, "unmatched parentheses in regular expression");
        if (e.code() == std::regex_constants::error_brack)
            fail(12726, "unmatched bracket in regular expression");
        fail(12722, "regular expression internal error");
    }
    CompiledPattern& slot = cache[next];
    next = (next + 1) % cache.size();
    slot.key = std::move(key);
    slot.regex = std::move(regex);
    slot.used = true;
    return slot.regex;
}

std::string optionalText(int argc, sqlite3_value** argv, int index, const NlsSettings& nls) {
    if (index >= argc || isNull(argv[index])) return std::string();
    return std::string(TextArg(argv[index], nls, false).str());
}

long long optionalInteger(int argc, sqlite3_value** argv, int index, long long fallback) {
    if (index >= argc || isNull(argv[index])) return fallback;
    return toInteger(argv[index]);
}

// Byte offset of the 1-based character position (ORA-01428 below 1).
std::size_t startOffset(std::string_view s, long long position) {
    if (position < 1) fail(1428, "argument '" + std::to_string(position) + "' is out of range");
    return base::utf8Offset(s, static_cast<std::size_t>(position - 1));
}

// The occurrence-th match at or after `from`; false when there is none.
bool findOccurrence(std::string_view s, std::size_t from, long long occurrence, const std::regex& regex,
                    std::cmatch& match) {
    if (occurrence < 1) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    const char* const end = s.data() + s.size();
    const char* p = s.data() + from;
    for (long long found = 0; p <= end;) {
        const auto flags =
            p == s.data() ? std::regex_constants::match_default : std::regex_constants::match_prev_avail;
        if (!std::regex_search(p, end, match, regex, flags)) return false;
        if (++found == occurrence) return true;
        const char* matchEnd = match[0].second;
        p = matchEnd == match[0].first ? matchEnd + 1 : matchEnd;
    }
    return false;
}

void fnRegexpLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const std::regex& regex = compiled(pattern.str(), optionalText(argc, argv, 2, nls));
    const std::string_view s = source.str();
    sqlite3_result_int(ctx, std::regex_search(s.data(), s.data() + s.size(), regex) ? 1 : 0);
}

// Oracle's \1..\9 back references become ECMAScript's $1..$9; '$' is literal.
std::string replacementFormat(std::string_view replacement) {
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\' && i + 1 < replacement.size() && replacement[i + 1] >= '0' &&
            replacement[i + 1] <= '9') {
            out += '$';
            out += replacement[++i];
        } else if (c == '\\' && i + 1 < replacement.size() && replacement[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (c == '$') {
            out += "$$";
        } else {
            out += c;
        }
    }
    return out;
}

void fnRegexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    if (isNull(argv[1])) return resultText(ctx, source.str());
    const TextArg pattern(argv[1], nls, false);
    const std::string replacement = replacementFormat(optionalText(argc, argv, 2, nls));
    const long long position = optionalInteger(argc, argv, 3, 1);
    const long long occurrence = optionalInteger(argc, argv, 4, 0);
    if (occurrence < 0) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    const std::regex& regex = compiled(pattern.str(), optionalText(argc, argv, 5, nls));
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    if (from >= s.size()) return resultText(ctx, s);
    std::string out(s.substr(0, from));
    if (occurrence == 0) {
        const auto flags =
            from == 0 ? std::regex_constants::format_default : std::regex_constants::match_prev_avail;
        std::regex_replace(std::back_inserter(out), s.data() + from, s.data() + s.size(), regex, replacement,
                           flags);
        return resultText(ctx, out);
    }
    std::cmatch match;
    if (!findOccurrence(s, from, occurrence, regex, match)) return resultText(ctx, s);
    const auto begin = static_cast<std::size_t>(match[0].first - s.data());
    const auto end = static_cast<std::size_t>(match[0].second - s.data());
    out += s.substr(from, begin - from);
    out += match.format(replacement);
    out += s.substr(end);
    resultText(ctx, out);
}

void fnRegexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const long long occurrence = optionalInteger(argc, argv, 3, 1);
    const std::regex& regex = compiled(pattern.str(), optionalText(argc, argv, 4, nls));
    const long long group = optionalInteger(argc, argv, 5, 0);
    if (group < 0 || group > 9) fail(1428, "argument '" + std::to_string(group) + "' is out of range");
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    std::cmatch match;
    if (from > s.size() || !findOccurrence(s, from, occurrence, regex, match))
        return sqlite3_result_null(ctx);
    if (static_cast<std::size_t>(group) >= match.size() || !match[group].matched)
        return sqlite3_result_null(ctx);
    resultText(ctx, std::string_view(match[group].first, static_cast<std::size_t>(match[group].length())));
}

void fnRegexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const long long occurrence = optionalInteger(argc, argv, 3, 1);
    const long long returnEnd = optionalInteger(argc, argv, 4, 0);
    const std::regex& regex = compiled(pattern.str(), optionalText(argc, argv, 5, nls));
    const long long group = optionalInteger(argc, argv, 6, 0);
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    std::cmatch match;
    if (from > s.size() || !findOccurrence(s, from, occurrence, regex, match) ||
        static_cast<std::size_t>(group) >= match.size() || !match[group].matched)
        return sqlite3_result_int(ctx, 0);
    const char* at = returnEnd ? match[group].second : match[group].first;
    sqlite3_result_int64(
        ctx,
        static_cast<long long>(base::utf8Length(s.substr(0, static_cast<std::size_t>(at - s.data())))) + 1);
}

void fnRegexpCount(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg source(argv[0], nls);
    const TextArg pattern(argv[1], nls, false);
    const long long position = optionalInteger(argc, argv, 2, 1);
    const std::regex& regex = compiled(pattern.str(), optionalText(argc, argv, 3, nls));
    const std::string_view s = source.str();
    const std::size_t from = startOffset(s, position);
    long long count = 0;
    std::cmatch match;
    const char* const end = s.data() + s.size();
    for (const char* p = s.data() + std::min(from, s.size()); p <= end;) {
        const auto flags =
            p == s.data() ? std::regex_constants::match_default : std::regex_constants::match_prev_avail;
        if (!std::regex_search(p, end, match, regex, flags)) break;
        ++count;
        p = match[0].second == match[0].first ? match[0].second + 1 : match[0].second;
    }
    sqlite3_result_int64(ctx, count);
}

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
