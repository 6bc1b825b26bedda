/*
 * Moves texts between the shared search state and a dialog's fields. searchDialogFields copies the
 * state out, and acceptSearchDialog writes the fields back after moving each accepted text to the
 * front of its history and cutting that history to kSearchHistoryLimit entries.
 */
#include "session/logic/search_state.h"

#include <algorithm>

namespace orv::session {

namespace {

std::vector<std::string> keptHistory(std::vector<std::string> history) {
    // The list is newest first, so cutting the tail drops the oldest entries.
    if (history.size() > kSearchHistoryLimit) history.resize(kSearchHistoryLimit);
    return history;
}

}  // namespace

SearchDialogFields searchDialogFields(const SearchState& state) {
    return {state.searchText, state.searchHistory, state.replacementText, state.replacementHistory,
            state.options};
}

void moveToHistoryTop(std::vector<std::string>& history, const std::string& text) {
    if (text.empty()) return;
    // The erase-remove pass takes out every copy of the text, not just the first.
    history.erase(std::remove(history.begin(), history.end(), text), history.end());
    history.insert(history.begin(), text);
}

void acceptSearchDialog(SearchState& state, SearchDialogFields fields, bool replaceDialog) {
    // Runs before searchText is moved from, since the move leaves it unspecified.
    moveToHistoryTop(fields.searchHistory, fields.searchText);
    state.options = fields.options;
    state.searchText = std::move(fields.searchText);
    state.searchHistory = keptHistory(std::move(fields.searchHistory));
    // The find dialog leaves the replacement text and history of the state untouched.
    if (!replaceDialog) return;
    moveToHistoryTop(fields.replacementHistory, fields.replacementText);
    state.replacementText = std::move(fields.replacementText);
    state.replacementHistory = keptHistory(std::move(fields.replacementHistory));
}

}  // namespace orv::session
