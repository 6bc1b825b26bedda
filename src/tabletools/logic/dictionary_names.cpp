/*
 * Thin wrappers that turn object-tree node text and dictionary names into the identifier and
 * owner-qualified forms built by the browser's SQL text helpers.
 */
#include "tabletools/logic/dictionary_names.h"

#include <optional>

#include "browser/logic/sql_text.h"

namespace orv::tabletools {

std::string identifier(std::string_view name) {
    return browser::sqlIdentifier(name);
}

TreeObject treeObject(std::string_view nodeText, std::string_view sessionUser) {
    if (std::optional<browser::QualifiedName> parts = browser::splitQualifiedName(nodeText))
        return {parts->owner, parts->name, true};
    // When the text names no owner, the session user, upper-cased, becomes the owner and qualified
    // stays false, so objectReference leaves the owner out.
    return {browser::upperCased(sessionUser), std::string(nodeText), false};
}

std::string objectReference(const TreeObject& object) {
    return browser::sqlObjectReference({object.qualified ? object.owner : std::string(), object.name});
}

}  // namespace orv::tabletools
