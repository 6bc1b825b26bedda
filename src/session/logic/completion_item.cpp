/*
 * Splits a completion item's mark-up into an icon number, a name and a detail, and tests whether
 * an item's name starts with the typed text.
 */
#include "session/logic/completion_item.h"

#include <cctype>

namespace orv::session {

namespace {

constexpr std::string_view kImageMark = "\\image{";
constexpr std::string_view kColumnMark = "\\column{}";
constexpr std::string_view kStyleMark = "\\style{";

// Removes the style marks ("\style{...}") from a piece of text.
std::string withoutStyleMarks(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t mark = text.find(kStyleMark, at);
        if (mark == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, mark - at));
        std::size_t close = text.find('}', mark);
        // A style mark with no closing "}" drops the rest of the text.
        if (close == std::string_view::npos) break;
        at = close + 1;
    }
    return out;
}

}  // namespace

CompletionItemParts parseCompletionItem(std::string_view item) {
    CompletionItemParts parts;
    std::string_view rest = item;
    // "\image{3}\column{}EMP\style{-B}(id)" gives image 3, name "EMP" and detail "(id)".
    if (rest.substr(0, kImageMark.size()) == kImageMark) {
        std::size_t close = rest.find('}');
        if (close != std::string_view::npos) {
            std::string_view number = rest.substr(kImageMark.size(), close - kImageMark.size());
            int value = 0;
            bool valid = !number.empty();
            for (char c : number) {
                if (!std::isdigit(static_cast<unsigned char>(c))) {
                    valid = false;
                    break;
                }
                value = value * 10 + (c - '0');
            }
            // An empty or non-digit number leaves image at -1, but the mark is still removed.
            if (valid) parts.image = value;
            rest.remove_prefix(close + 1);
        }
    }
    // The column mark is removed only at the very start of the text or directly after the image
    // mark.
    if (rest.substr(0, kColumnMark.size()) == kColumnMark) rest.remove_prefix(kColumnMark.size());
    std::size_t style = rest.find(kStyleMark);
    if (style == std::string_view::npos) {
        parts.name = std::string(rest);
        return parts;
    }
    parts.name = std::string(rest.substr(0, style));
    parts.detail = withoutStyleMarks(rest.substr(style));
    return parts;
}

bool completionItemMatches(const CompletionItemParts& item, std::string_view typed) {
    // Typed text longer than the name never matches; the comparison is byte by byte through
    // std::toupper.
    if (typed.size() > item.name.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(typed[i])) !=
            std::toupper(static_cast<unsigned char>(item.name[i])))
            return false;
    }
    return true;
}

}  // namespace orv::session
