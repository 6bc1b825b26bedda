#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orv::session {

// The options of the find and replace dialogs.
struct SearchOptions {
    bool backwards = false;     // "Hacia atrás"
    bool matchCase = false;     // "Sensible a mayus/minus"
    bool wholeWords = false;    // "Sólo palabra completa"
    bool fromCursor = true;     // "Buscar desde el cursor"; false searches the whole text
    bool selectedOnly = false;  // "Sólo texto seleccionado"
};

// How many earlier texts each history keeps.
inline constexpr std::size_t kSearchHistoryLimit = 10;

// The search state shared by every session window: the texts and options the
// find and replace dialogs used last, and their histories, newest first.
struct SearchState {
    std::string searchText;
    std::vector<std::string> searchHistory;
    std::string replacementText;
    std::vector<std::string> replacementHistory;
    SearchOptions options;

    // Find-next and find-previous need a search text.
    bool canSearchAgain() const { return !searchText.empty(); }
};

// What the find and replace dialogs show and hand back: the text fields, the
// drop-down lists of their histories and the options.
struct SearchDialogFields {
    std::string searchText;
    std::vector<std::string> searchHistory;
    std::string replacementText;
    std::vector<std::string> replacementHistory;
    SearchOptions options;
};

// The fields a dialog opens with.
SearchDialogFields searchDialogFields(const SearchState& state);

// Puts a non-empty text at the top of a history list, taking it out of its
// old place if it was there already (so no entry appears twice). An empty
// text leaves the list as it is.
void moveToHistoryTop(std::vector<std::string>& history, const std::string& text);

// "Aceptar" in a dialog: the search text (and, in the replace dialog, the
// replacement text) goes to the top of its history, then the texts, options
// and the first ten entries of each history become the shared state.
void acceptSearchDialog(SearchState& state, SearchDialogFields fields, bool replaceDialog);

}  // namespace orv::session
