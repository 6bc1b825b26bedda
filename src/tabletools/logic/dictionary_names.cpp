#include "tabletools/logic/dictionary_names.h"

#include <optional>

#include "browser/logic/sql_text.h"

namespace orv::tabletools {

namespace {

bool isOrdinaryIdentifier(std::string_view name) {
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

std::string identifier(std::string_view name) {
    if (isOrdinaryIdentifier(name)) return std::string(name);
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

TreeObject treeObject(std::string_view nodeText, std::string_view sessionUser) {
    if (std::optional<browser::QualifiedName> parts = browser::splitQualifiedName(nodeText))
        return {parts->owner, parts->name, true};
    return {browser::upperCased(sessionUser), std::string(nodeText), false};
}

std::string objectReference(const TreeObject& object) {
    if (object.qualified) return identifier(object.owner) + "." + identifier(object.name);
    return identifier(object.name);
}

}  // namespace orv::tabletools
