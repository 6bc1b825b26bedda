#include "browser/logic/sql_text.h"

namespace orv::browser {

std::string escapeSqlLiteral(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

std::optional<QualifiedName> splitQualifiedName(std::string_view text) {
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos)
        return std::nullopt;
    return QualifiedName{std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace orv::browser
