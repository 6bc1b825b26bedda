/*
 * Parses tab-indented tree text into nested TreeTextNode values, using a stack of pointers to the
 * last node at each depth.
 */
#include "browser/logic/tree_text.h"

#include <algorithm>

namespace orv::browser {

std::vector<TreeTextNode> parseTreeText(std::string_view text) {
    std::vector<TreeTextNode> roots;
    std::vector<TreeTextNode*> path;  // the last node at each depth
    std::size_t start = 0;
    // Using <= also takes the last line when the text ends without a newline. An empty text yields
    // one empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t depth = 0;
        while (depth < line.size() && line[depth] == '\t')
            ++depth;
        line.remove_prefix(depth);
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;
        // A jump of several tabs is clamped: three tabs after a top-level line give depth 1.
        // Resizing path before the push drops any pointer into the sibling vector that may
        // reallocate. What remains points only at ancestors, whose vectors this push leaves alone.
        depth = std::min(depth, path.size());
        path.resize(depth);
        std::vector<TreeTextNode>& siblings = depth == 0 ? roots : path.back()->children;
        siblings.push_back(TreeTextNode{std::string(line), {}});
        path.push_back(&siblings.back());
    }
    return roots;
}

}  // namespace orv::browser
