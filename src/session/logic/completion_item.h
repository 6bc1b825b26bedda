#pragma once

#include <string>
#include <string_view>

namespace orv::session {

// The parts of one item of the completion proposal, read from its formatting
// mark-up "\image{n}\column{}NAME\style{-B}DETAIL": the icon number, the name
// (shown in bold) and the rest of the signature.
struct CompletionItemParts {
    int image = -1;
    std::string name;
    std::string detail;
};

// Reads an item. Text outside the known marks is kept: an item without any
// mark-up is all name.
CompletionItemParts parseCompletionItem(std::string_view item);

// Whether an item is kept while `typed` has been typed since the proposal
// opened: its name starts with the typed text, letters compared without regard
// to case. Every item matches an empty text; an item without a name matches
// only an empty text.
bool completionItemMatches(const CompletionItemParts& item, std::string_view typed);

}  // namespace orv::session
