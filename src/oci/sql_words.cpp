#include "oci/sql_words.h"

#include <algorithm>
#include <cctype>

#include "base/oracle_lexer.h"

namespace orv::oci {

namespace {

bool isWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Skips a comment starting at i; returns the position after it, or i.
std::size_t skipComment(std::string_view sql, std::size_t i) {
    if (sql.compare(i, 2, "--") == 0) {
        std::size_t end = sql.find('\n', i);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        std::size_t end = sql.find("*/", i + 2);
        return end == std::string_view::npos ? sql.size() : end + 2;
    }
    return i;
}

// Skips a literal or quoted identifier starting at i (q'[...]', '...', "...");
// returns the position after it, or i.
std::size_t skipQuoted(std::string_view sql, std::size_t i) {
    char c = sql[i];
    if ((c == 'q' || c == 'Q') && i + 2 < sql.size() && sql[i + 1] == '\'' &&
        (i == 0 || !isWordChar(sql[i - 1]))) {
        char close = base::closingQuoteDelimiter(sql[i + 2]);
        for (std::size_t k = i + 3; k + 1 < sql.size(); ++k) {
            if (sql[k] == close && sql[k + 1] == '\'') return k + 2;
        }
        return sql.size();
    }
    if (c != '\'' && c != '"') return i;
    for (std::size_t k = i + 1; k < sql.size(); ++k) {
        if (sql[k] != c) continue;
        if (c == '\'' && k + 1 < sql.size() && sql[k + 1] == '\'') {
            ++k;  // a doubled quote inside the literal
            continue;
        }
        return k + 1;
    }
    return sql.size();
}

}  // namespace

std::vector<std::string> leadingWords(std::string_view sql, std::size_t count) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < sql.size() && words.size() < count) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        std::size_t after = skipComment(sql, i);
        if (after != i) {
            i = after;
            continue;
        }
        if (!isWordChar(sql[i])) break;
        std::size_t end = i;
        while (end < sql.size() && isWordChar(sql[end]))
            ++end;
        words.push_back(upper(sql.substr(i, end - i)));
        i = end;
    }
    return words;
}

std::vector<std::string> bindPlaceholders(std::string_view sql) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < sql.size()) {
        std::size_t after = skipComment(sql, i);
        if (after == i) after = skipQuoted(sql, i);
        if (after != i) {
            i = after;
            continue;
        }
        if (sql[i] != ':' || i + 1 >= sql.size()) {
            ++i;
            continue;
        }
        std::string name;
        std::size_t k = i + 1;
        if (sql[k] == '"') {
            std::size_t close = sql.find('"', k + 1);
            if (close == std::string_view::npos) break;
            name = std::string(sql.substr(k + 1, close - k - 1));
            k = close + 1;
        } else {
            while (k < sql.size() && isWordChar(sql[k]))
                ++k;
            name = upper(sql.substr(i + 1, k - i - 1));
        }
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        i = k > i + 1 ? k : i + 1;
    }
    return names;
}

}  // namespace orv::oci
