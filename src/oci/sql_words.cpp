/*
 * Collects bind placeholder names by walking the tokens of the Oracle lexer. A BindVariable token
 * gives an upper-cased name, and a closed quoted name that directly follows a lone ":" token gives
 * its name as written. The previous token is remembered only when it is that lone colon, and names
 * are kept in first-seen order with repeats dropped.
 */
#include "oci/sql_words.h"

#include <algorithm>

#include "base/oracle_lexer.h"

namespace orv::oci {

namespace {

// Only ASCII a-z are raised; every other byte passes unchanged.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string_view textOf(std::string_view sql, const base::LexicalToken& token) {
    return sql.substr(token.begin, token.end - token.begin);
}

}  // namespace

std::vector<std::string> bindPlaceholders(std::string_view sql) {
    using Kind = base::LexicalToken::Kind;
    std::vector<std::string> names;
    base::OracleLexer lexer(sql);
    std::optional<base::LexicalToken> colon;  // a ":" that a "quoted name" may follow (:"Name")
    while (std::optional<base::LexicalToken> token = lexer.next()) {
        std::string name;
        if (token->kind == Kind::BindVariable) {
            // substr(1) drops the leading colon before upper-casing.
            name = upper(textOf(sql, *token).substr(1));
        } else if (token->kind == Kind::QuotedName && token->closed && colon && colon->end == token->begin) {
            const std::string_view quoted = textOf(sql, *token);
            // Strips the surrounding quotes and keeps the case, so :"Name" and :NAME give the
            // distinct names "Name" and "NAME".
            name = std::string(quoted.substr(1, quoted.size() - 2));
        }
        colon =
            textOf(sql, *token) == ":" ? token : std::nullopt;  // the lexer leaves a lone ":" unclassified
        // The linear search keeps first-appearance order and skips a placeholder already
        // collected.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

}  // namespace orv::oci
