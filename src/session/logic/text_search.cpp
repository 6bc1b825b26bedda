/*
 * Finds and replaces text in an editor reached through SearchTarget, with byte offsets into UTF-8
 * text. findOccurrence scans a byte range a character at a time. searchText derives that range
 * from the options, then either selects one match or walks all matches, replacing as the prompt
 * answers while keeping its own copy of the text in step with the target. EditorSearch adds the
 * wrap-around: begin records the caret's line, and search offers to continue from the other end,
 * stopping later searches once the caret returns to that line.
 */
#include "session/logic/text_search.h"

#include "base/utf8_text.h"

#include <algorithm>

namespace orv::session {

namespace {

using base::utf8CharSize;
using base::utf8Decode;

bool isWordCodePoint(char32_t c) {
    return c == U'_' || base::isAlphanumericCodePoint(c);
}

// Start of the character that ends just before `position`.
std::size_t previousCharStart(std::string_view text, std::size_t position) {
    // Expects position > 0; it steps back over continuation bytes (10xxxxxx) to the lead byte of
    // the character.
    std::size_t start = position - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

// End of a match of `pattern` at `start`, if the text matches there and the
// match ends at or before `to`.
std::optional<std::size_t> matchAt(std::string_view text, std::string_view pattern, std::size_t start,
                                   std::size_t to, bool matchCase) {
    if (matchCase) {
        if (start + pattern.size() <= to && text.compare(start, pattern.size(), pattern) == 0)
            return start + pattern.size();
        return std::nullopt;
    }
    std::size_t i = start;
    std::size_t k = 0;
    while (k < pattern.size()) {
        if (i >= to) return std::nullopt;
        // Compares one character at a time after lowering each code point, so the two texts need
        // not have the same byte length per character.
        if (base::lowerCodePoint(utf8Decode(text, i)) != base::lowerCodePoint(utf8Decode(pattern, k)))
            return std::nullopt;
        i += utf8CharSize(text, i);
        k += utf8CharSize(pattern, k);
    }
    // The last character compared may start before `to` and end after it.
    if (i > to) return std::nullopt;
    return i;
}

bool standsAlone(std::string_view text, TextRange range) {
    // A match stands alone when neither the character just before it nor the one at its end is a
    // letter, digit or "_"; the edges of the text count as boundaries.
    if (range.start > 0 && isWordCodePoint(utf8Decode(text, previousCharStart(text, range.start))))
        return false;
    return range.end >= text.size() || !isWordCodePoint(utf8Decode(text, range.end));
}

}  // namespace

std::string replaceConfirmationText(const std::string& found) {
    return "Reemplazar la ocurrencia de \"" + found + "\"?";
}

void PlainTextTarget::setSelection(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void PlainTextTarget::replaceRange(std::size_t start, std::size_t end, const std::string& replacement) {
    text_.replace(start, end - start, replacement);
    anchor_ = caret_ = start + replacement.size();
}

std::optional<TextRange> findOccurrence(std::string_view text, std::string_view pattern, std::size_t from,
                                        std::size_t to, bool backwards, bool matchCase, bool wholeWords) {
    to = std::min(to, text.size());
    // An empty pattern, or an empty or inverted range, finds nothing; a `from` past the text also
    // lands here, since `to` has just been clamped.
    if (pattern.empty() || from >= to) return std::nullopt;
    std::optional<TextRange> last;
    // Candidates start only on character boundaries. Forwards, the first match returns at once;
    // backwards, every match is scanned and the last start is kept.
    for (std::size_t start = from; start < to; start += utf8CharSize(text, start)) {
        std::optional<std::size_t> end = matchAt(text, pattern, start, to, matchCase);
        if (!end) continue;
        const TextRange range{start, *end};
        if (wholeWords && !standsAlone(text, range)) continue;
        if (!backwards) return range;
        last = range;
    }
    return last;
}

std::size_t lineOfPosition(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    std::size_t line = 0;
    for (std::size_t i = 0; i < position; ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++line;
    }
    return line;
}

TextSearchResult searchText(SearchTarget& target, const TextSearchRequest& request, ReplacePrompt* prompt) {
    TextSearchResult result;
    std::string text = target.text();
    const std::size_t caret = std::min(target.caret(), text.size());
    const std::size_t anchor = std::min(target.anchor(), text.size());
    const std::size_t selectionStart = std::min(caret, anchor);
    const std::size_t selectionEnd = std::max(caret, anchor);
    const SearchOptions& options = request.options;

    // The selection is searched whole; otherwise the search runs from the
    // caret's side of the selection to the end (or the start) of the text.
    std::size_t from = options.selectedOnly ? selectionStart : 0;
    std::size_t to = options.selectedOnly ? selectionEnd : text.size();
    // For example, a selection [4,9) gives the range [9, size) forwards and [0, 4) backwards.
    if (options.fromCursor && !options.selectedOnly) {
        if (request.backwards)
            to = std::min(to, selectionStart);
        else
            from = std::max(from, selectionEnd);
    }

    auto find = [&] {
        return findOccurrence(text, request.searchText, from, to, request.backwards, options.matchCase,
                              options.wholeWords);
    };

    if (!request.replace) {
        if (std::optional<TextRange> range = find()) {
            result.found = 1;
            // Backwards, the anchor goes at the end so the caret sits at the match's start, which
            // is where the next backward search then ends.
            if (request.backwards)
                target.setSelection(range->end, range->start);
            else
                target.setSelection(range->start, range->end);
        }
        return result;
    }

    // With no prompt, every differing occurrence is replaced; a YesToAll answer switches to this
    // same mode.
    bool replaceAll = prompt == nullptr;
    std::optional<std::size_t> lastPosition;
    while (std::optional<TextRange> range = find()) {
        ++result.found;
        const std::string found = text.substr(range->start, range->end - range->start);
        bool replaceThis = false;
        // An occurrence already equal to the replacement is counted, but it is neither asked about
        // nor touched.
        if (found != request.replacementText) {
            if (replaceAll) {
                replaceThis = true;
            } else {
                target.setSelection(range->start, range->end);
                switch (prompt->confirmReplace(found)) {
                    case ReplaceAnswer::Yes:
                        replaceThis = true;
                        break;
                    case ReplaceAnswer::No:
                        break;
                    case ReplaceAnswer::YesToAll:
                        replaceThis = replaceAll = true;
                        break;
                    case ReplaceAnswer::Cancel:
                        result.cancelled = true;
                        // Cancel returns at once, leaving this occurrence selected and the earlier
                        // replacements in place.
                        return result;
                }
            }
        }
        std::size_t end = range->end;
        if (replaceThis) {
            target.replaceRange(range->start, range->end, request.replacementText);
            // The local copy is edited the same way, so later find() calls see the target's new
            // text.
            text.replace(range->start, range->end - range->start, request.replacementText);
            end = range->start + request.replacementText.size();
            // Forwards, `to` shifts by the change in length: replacing 2 bytes at [3,5) with 3
            // bytes sets end to 6 and moves `to` one byte later. Backwards, the text before the
            // range is unaffected.
            if (!request.backwards) to = to + end - range->end;
            ++result.replaced;
        }
        // The next search starts after the replacement (forwards) or ends before the occurrence
        // (backwards), so replaced text is never searched again.
        if (request.backwards) {
            to = range->start;
            lastPosition = range->start;
        } else {
            from = end;
            lastPosition = end;
        }
    }
    // The caret is left with no selection; when nothing was met, the target keeps its selection.
    if (lastPosition) target.setSelection(*lastPosition, *lastPosition);
    return result;
}

void EditorSearch::begin(const SearchTarget& target) {
    // Opening a dialog ends any wrap-around left over from the previous search.
    cyclic_ = false;
    const std::string text = target.text();
    const std::size_t caret = std::min(target.caret(), text.size());
    startLine_ = lineOfPosition(text, caret);
    std::size_t lineStart = caret;
    // Walks back to just after the previous "\n" or "\r"; the column is a byte count from there.
    while (lineStart > 0 && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r')
        --lineStart;
    startColumn_ = caret - lineStart;
}

TextSearchResult EditorSearch::search(SearchTarget& target, const SearchState& state, bool replace,
                                      bool backwards, SearchPrompts& prompts) {
    const TextSearchRequest request{state.searchText, state.replacementText, replace, backwards,
                                    state.options};
    bool cameRound = false;
    for (;;) {
        // The search that follows the question starts from the other end and
        // is always made; later ones stop once the caret is back at the line
        // where the search began.
        if (cyclic_ && !cameRound) {
            const std::size_t caretLine = lineOfPosition(target.text(), target.caret());
            if (backwards ? caretLine <= startLine_ : caretLine >= startLine_) {
                prompts.notFound();
                return {};
            }
        }
        TextSearchResult result = searchText(target, request, &prompts);
        if (result.found > 0) return result;

        prompts.notFound();
        const std::size_t start = std::min(target.caret(), target.anchor());
        const std::size_t end = std::max(target.caret(), target.anchor());
        // Collapses the selection at its far end in the search direction.
        target.setSelection(backwards ? start : end, backwards ? start : end);
        // Searched from the other end as well: the text is not there at all.
        if (cameRound) return result;
        cyclic_ = prompts.continueCyclically();
        if (!cyclic_) return result;
        // The caret goes to the text's start (forwards) or end (backwards), and the loop searches
        // once more, skipping the line check.
        const std::size_t restart = backwards ? target.text().size() : 0;
        target.setSelection(restart, restart);
        cameRound = true;
    }
}

TextSearchResult EditorSearch::searchFromDialog(SearchTarget& target, SearchState& state, bool replaceDialog,
                                                SearchPrompts& prompts) {
    TextSearchResult result;
    // With no search text nothing is searched, and an empty result is returned.
    if (!state.searchText.empty())
        result = search(target, state, replaceDialog, state.options.backwards, prompts);
    // Later find-next calls then start from the caret, even if the dialog searched the whole text.
    state.options.fromCursor = true;
    return result;
}

}  // namespace orv::session
