// Text helpers of the translator: quoting, Oracle type names, names that are
// no column.

#include <algorithm>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

// Wraps name in double quotes and doubles each embedded double quote, so a"b becomes "a""b"; an
// empty name gives "".
std::string quoteIdentifier(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Wraps text in single quotes and doubles each embedded quote, so O'Neil becomes 'O''Neil'.
std::string quoteLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// Only the bytes a to z change; other bytes, including those of UTF-8 text, are kept as they are.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Drops every character inside parentheses, counting depth so that nested ones go too, and keeps
// text after them. For example, "timestamp(6) with time zone" becomes "TIMESTAMP WITH TIME ZONE".
// Trailing blanks are trimmed and the result is uppercased, which is the form the is*Type tests
// compare against.
std::string baseType(std::string_view type) {
    std::string out;
    int depth = 0;
    for (char c : type) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return upperAscii(out);
}

bool isCharType(const std::string& t) {
    return t == "CHAR" || t == "VARCHAR2" || t == "NVARCHAR2" || t == "NCHAR" || t == "VARCHAR" ||
           t == "CLOB" || t == "NCLOB" || t == "LONG";
}

bool isDateType(const std::string& t) {
    return t == "DATE";
}
bool isTimestampType(const std::string& t) {
    // A prefix test, so "TIMESTAMP WITH TIME ZONE" also counts as a timestamp.
    return t.rfind("TIMESTAMP", 0) == 0;
}
bool isNumberType(const std::string& t) {
    return t == "NUMBER" || t == "FLOAT" || t == "INTEGER" || t == "BINARY_FLOAT" || t == "BINARY_DOUBLE";
}

// Expects an uppercase base type name as baseType returns it; the families do not overlap, so the
// order of the tests does not matter.
int typeFamily(const std::string& t) {
    if (isNumberType(t)) return 1;
    if (isCharType(t)) return 2;
    if (isDateType(t) || isTimestampType(t)) return 3;
    if (t == "RAW") return 4;
    if (t == "ROWID" || t == "UROWID") return 5;
    return 0;
}

bool isGroupingNeutral(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Null:
        case Expr::Kind::Bind:
        case Expr::Kind::DateLiteral:
        case Expr::Kind::TimestampLiteral:
        case Expr::Kind::Star:
        case Expr::Kind::Subquery:
        case Expr::Kind::Exists:
            return true;
        default:
            return false;
    }
}

bool isGroupFunctionName(const std::string& n) {
    return isAggregateName(n) || n == "STDDEV" || n == "VARIANCE" || n == "MEDIAN" || n == "STDDEV_POP" ||
           n == "STDDEV_SAMP" || n == "VAR_POP" || n == "VAR_SAMP" || n == "LISTAGG";
}

bool isAggregateName(const std::string& n) {
    return n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX";
}

bool isPseudoName(const std::string& n) {
    return n == "ROWNUM" || n == "LEVEL" || n == "ROWID" || n == "SYSDATE" || n == "SYSTIMESTAMP" ||
           n == "USER" || n == "UID" || n == "CURRENT_DATE" || n == "CURRENT_TIMESTAMP" ||
           n == "CONNECT_BY_ISLEAF";
}

bool isBareName(const Expr& e, const char* name) {
    return e.kind == Expr::Kind::Name && e.names.size() == 1 && !e.names[0].quoted &&
           e.names[0].value == name;
}

bool isIntegerLiteral(const Expr& e, long long* value) {
    // Signs, decimal points and exponents are rejected; the limit of 15 digits keeps std::stoll
    // within the range of long long.
    if (e.kind != Expr::Kind::Number || e.text.find_first_not_of("0123456789") != std::string::npos ||
        e.text.size() > 15)
        return false;
    *value = std::stoll(e.text);
    return true;
}

// For example, with items a, b, c, d, e, width 2, open "(", close ")" and sep " AND ", the first
// round gives (a AND b), (c AND d), e. The second round gives ((a AND b) AND (c AND d)), e. Those
// two are joined into ((a AND b) AND (c AND d)) AND e.
std::string groupedChain(std::vector<std::string> items, const std::string& sep, const std::string& open,
                         const std::string& close, std::size_t width) {
    auto join = [&](std::size_t begin, std::size_t end) {
        std::string sql;
        for (std::size_t i = begin; i < end; ++i) {
            if (i > begin) sql += sep;
            sql += items[i];
        }
        return sql;
    };
    while (items.size() > width) {
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < items.size(); i += width) {
            std::size_t end = std::min(items.size(), i + width);
            // A group with only one leftover item is moved as it is, without open and close around
            // it.
            groups.push_back(end - i == 1 ? std::move(items[i]) : open + join(i, end) + close);
        }
        items = std::move(groups);
    }
    return join(0, items.size());
}

}  // namespace orv::localdb::translation
