/*
 * Small text helpers for composing Oracle SQL from names and typed values: literal escaping,
 * splitting OWNER.NAME, quoting identifiers only when needed, and ASCII upper-casing.
 */
#include "browser/logic/sql_text.h"

namespace orv::browser {

std::string escapeSqlLiteral(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        out += c;
        // O'BRIEN becomes O''BRIEN.
        if (c == '\'') out += '\'';
    }
    return out;
}

std::optional<QualifiedName> splitQualifiedName(std::string_view text) {
    std::size_t dot = text.find('.');
    // ".X" gives an empty owner and the name X. "A.B.C" gives nothing, and nodeObjectName then
    // keeps it whole as the name.
    if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos)
        return std::nullopt;
    return QualifiedName{std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

QualifiedName nodeObjectName(std::string_view displayText) {
    if (std::optional<QualifiedName> parts = splitQualifiedName(displayText)) return *parts;
    return {std::string(), std::string(displayText)};
}

namespace {

bool isOrdinaryIdentifier(std::string_view name) {
    // An ordinary name starts with A-Z and holds only A-Z, digits, _, $ and #, up to 128 bytes.
    // EMP_1 passes; Emp does not.
    if (name.empty() || name.size() > 128) return false;
    if (name.front() < 'A' || name.front() > 'Z') return false;
    for (char c : name) {
        const bool ordinary =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
        if (!ordinary) return false;
    }
    return true;
}

}  // namespace

std::string sqlIdentifier(std::string_view name) {
    if (isOrdinaryIdentifier(name)) return std::string(name);
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // Emp becomes "Emp", and a"b becomes "a""b".
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string sqlObjectReference(const QualifiedName& object) {
    if (object.owner.empty()) return sqlIdentifier(object.name);
    return sqlIdentifier(object.owner) + "." + sqlIdentifier(object.name);
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    // Only a-z change; the bytes of accented UTF-8 letters stay as they are.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace orv::browser
