#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv::browser {

// The seventeen kinds of object the object tree shows, in folder order. The
// index of a kind (0-16) selects its folder, queries, menu entries and icons.
enum class ObjectKind {
    Functions,
    Procedures,
    Packages,
    Sequences,
    Synonyms,
    Types,
    Libraries,
    Indexes,
    Tables,
    Views,
    MaterializedViews,
    Jobs,
    Triggers,
    Users,
    Profiles,
    Tablespaces,
    Clusters,
};

inline constexpr int kObjectKindCount = 17;

// The filters of the object tree's combo, by their index in it.
enum class ObjectFilter { AllObjects = 0, MyObjects = 1, AdministratorObjects = 2, Personalised = 3 };

// One row of the kinds table.
struct ObjectKindInfo {
    ObjectKind kind;
    const char* folder;            // folder text (UTF-8, accents included)
    const char* allObjectsQuery;   // query file for "Todos los objetos"
    const char* myObjectsQuery;    // query file for "Mis objetos"
    const char* adminQuery;        // query file for "Objetos ABD"
    const char* personalisedType;  // OBJECT_TYPE for the personalised filter; nullptr: the empty query
    int icon;                      // image of the kind's objects
};

// The query file that returns no rows.
inline constexpr const char* kEmptyQuery = "VACIA";
// Image of the folders; objects use 12 + the kind's index.
inline constexpr int kFolderIcon = 0;
inline constexpr int kFirstObjectIcon = 12;

const std::array<ObjectKindInfo, kObjectKindCount>& objectKinds();
const ObjectKindInfo& objectKindInfo(ObjectKind kind);
inline int kindIndex(ObjectKind kind) {
    return static_cast<int>(kind);
}
// The kind of an index 0-16; nothing otherwise.
std::optional<ObjectKind> kindFromIndex(int index);
// The kind whose folder text is exactly the text; nothing otherwise.
std::optional<ObjectKind> kindOfFolder(std::string_view folderText);

// What a tree node is: a folder or an object, and its kind.
struct NodeKind {
    ObjectKind kind;
    bool isFolder;
    bool operator==(const NodeKind&) const = default;
};

// The kind of a tree node: a top-level node is a folder whose kind is the
// position of its text in the kinds table; a node below it is an object whose
// kind is its image index - 12. Nothing when neither rule finds a kind.
std::optional<NodeKind> SelectedObjectKind(bool topLevel, std::string_view text, int imageIndex);

}  // namespace orv::browser
