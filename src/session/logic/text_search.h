#pragma once

#include "session/logic/search_state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv::session {

// Texts of a search.
inline constexpr const char* kTextNotFound = "Texto no encontrado";
inline constexpr const char* kContinueCyclicallyQuestion =
    "No hay más apariciones.\rDeseas continuar ciclicamente?";

// The question of the replace confirmation for one occurrence.
std::string replaceConfirmationText(const std::string& found);

// The editor a search works on. Text is UTF-8 and positions are byte offsets
// into it, as in a QScintilla document. The selection runs between the anchor
// and the caret (equal when nothing is selected).
class SearchTarget {
  public:
    virtual ~SearchTarget() = default;
    virtual std::string text() const = 0;
    virtual std::size_t caret() const = 0;
    virtual std::size_t anchor() const = 0;
    virtual void setSelection(std::size_t anchor, std::size_t caret) = 0;
    virtual void replaceRange(std::size_t start, std::size_t end, const std::string& replacement) = 0;
};

// A text held in memory.
class PlainTextTarget : public SearchTarget {
  public:
    explicit PlainTextTarget(std::string text, std::size_t caret = 0)
        : text_(std::move(text)), caret_(caret), anchor_(caret) {}

    std::string text() const override { return text_; }
    std::size_t caret() const override { return caret_; }
    std::size_t anchor() const override { return anchor_; }
    void setSelection(std::size_t anchor, std::size_t caret) override;
    void replaceRange(std::size_t start, std::size_t end, const std::string& replacement) override;

  private:
    std::string text_;
    std::size_t caret_;
    std::size_t anchor_;
};

// An occurrence: [start, end) in bytes.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const TextRange&) const = default;
};

// The first occurrence of `pattern` inside [from, to) (the last one when
// searching backwards). Without matchCase letters are compared without regard
// to case (ASCII and Latin-1); with wholeWords the occurrence may be neither
// preceded nor followed by a letter, digit or "_".
std::optional<TextRange> findOccurrence(std::string_view text, std::string_view pattern, std::size_t from,
                                        std::size_t to, bool backwards, bool matchCase, bool wholeWords);

// 0-based line of a position ("\r\n", "\n" and "\r" end lines).
std::size_t lineOfPosition(std::string_view text, std::size_t position);

enum class ReplaceAnswer { Yes, No, Cancel, YesToAll };

// Asks whether to replace one occurrence (the occurrence is selected while
// asking).
class ReplacePrompt {
  public:
    virtual ~ReplacePrompt() = default;
    virtual ReplaceAnswer confirmReplace(const std::string& found) = 0;
};

struct TextSearchRequest {
    std::string searchText;
    std::string replacementText;
    bool replace = false;  // replace every occurrence, asking for each
    bool backwards = false;
    SearchOptions options;  // its `backwards` is not used: the request's is
};

struct TextSearchResult {
    std::size_t found = 0;     // occurrences met, whether replaced or not
    std::size_t replaced = 0;  // occurrences replaced
    bool cancelled = false;    // "Cancelar" in the confirmation
};

// One search-and-replace on an editor. With selectedOnly the whole selection
// is searched. Otherwise, with fromCursor a forward search starts at the end
// of the selection (the caret when there is none) and a backward search ends
// at its start; without it the whole text is searched.
// A search selects the occurrence found, with the caret at its end (forwards)
// or its start (backwards). A replacement goes through every occurrence in
// the direction: one whose text already equals the replacement is skipped
// without asking; the others are replaced as `prompt` answers (with no prompt,
// all of them). Replacements are not searched again. Afterwards the caret
// stands after the last occurrence met (before it, backwards).
TextSearchResult searchText(SearchTarget& target, const TextSearchRequest& request, ReplacePrompt* prompt);

// What a search tells and asks the user around it.
class SearchPrompts : public ReplacePrompt {
  public:
    // Beep and "Texto no encontrado" in the status bar.
    virtual void notFound() = 0;
    // "No hay más apariciones. Deseas continuar ciclicamente?": true for OK.
    virtual bool continueCyclically() = 0;
};

// The search of one session window: where the find or replace dialog was
// opened and whether the search has been continued from the other end.
class EditorSearch {
  public:
    // The find or replace dialog opens: the search starts at the caret again.
    void begin(const SearchTarget& target);

    // Searches with the shared state's texts and options, in the given
    // direction (find-next is search(false, false), find-previous
    // search(false, true), whatever direction the dialog holds). When nothing
    // is found the user is told and asked whether to go on from the other end;
    // once continued, a search whose caret has come round to the starting
    // line reports "not found" without asking.
    TextSearchResult search(SearchTarget& target, const SearchState& state, bool replace, bool backwards,
                            SearchPrompts& prompts);

    // After "Aceptar" in a dialog: searches (replacing in the replace dialog)
    // in the dialog's direction when there is a search text, then sets "from
    // cursor" again for the next searches.
    TextSearchResult searchFromDialog(SearchTarget& target, SearchState& state, bool replaceDialog,
                                      SearchPrompts& prompts);

    bool cyclic() const { return cyclic_; }
    std::size_t startLine() const { return startLine_; }
    std::size_t startColumn() const { return startColumn_; }

  private:
    bool cyclic_ = false;
    std::size_t startLine_ = 0;
    std::size_t startColumn_ = 0;
};

}  // namespace orv::session
