#pragma once

// Names that the table tools take from the data dictionary or the object tree
// and paste into statements. Such a name was not typed by the user, so it is
// written the way Oracle reads it back as the same name: bare when it is an
// ordinary upper-case identifier, in double quotes otherwise.

#include <string>
#include <string_view>

namespace orv::tabletools {

// The name as an identifier of a statement: NAME stays NAME, "Mixed Case" or
// a name with other characters is put in double quotes (inner quotes doubled).
std::string identifier(std::string_view name);

// The object shown in the object tree as `nodeText`: OWNER.NAME for another
// user's object, else a bare name that belongs to the session's user.
struct TreeObject {
    std::string owner;  // as the dictionary stores it
    std::string name;
    bool qualified = false;  // the node text named the owner
};
TreeObject treeObject(std::string_view nodeText, std::string_view sessionUser);

// The object as a statement names it: OWNER.NAME when the node named the
// owner, else NAME, each part an identifier().
std::string objectReference(const TreeObject& object);

}  // namespace orv::tabletools
