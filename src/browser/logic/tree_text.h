#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::browser {

// A node of a tree kept as text: one node per line, its depth given by the
// number of leading tabs (the format of "VistaObjetos.tvo").
struct TreeTextNode {
    std::string text;
    std::vector<TreeTextNode> children;
};

// The top-level nodes of a tree text. Blank lines are skipped; a line deeper
// than one level below the previous one hangs from the previous line.
std::vector<TreeTextNode> parseTreeText(std::string_view text);

// The file of the object tree's initial folders, in the program folder.
inline constexpr const char* kInitialFoldersFile = "VistaObjetos.tvo";
// The text of the child that gives an unfilled folder its expand button.
inline constexpr const char* kPlaceholderNode = "New Node";

}  // namespace orv::browser
