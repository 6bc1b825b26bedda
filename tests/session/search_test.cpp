/*
 * Tests the search and replace logic: the shared SearchState with its option defaults and
 * histories, findOccurrence over a range of bytes, lineOfPosition, searchText on a
 * PlainTextTarget, and EditorSearch, which remembers where a session window's search began and
 * asks once before wrapping round. ScriptedPrompts stands in for the dialogs, counting not-found
 * notices and wrap questions and handing out queued replace answers. Each EditorSearch test calls
 * begin on the target before searching, and calling begin again clears the wrap state.
 */
#include "session/logic/search_state.h"
#include "session/logic/text_search.h"

#include <gtest/gtest.h>

#include <deque>

namespace orv::session {
namespace {

using Lines = std::vector<std::string>;

// ---- Shared state and histories -------------------------------------------

TEST(SearchStateTest, StartsSearchingFromTheCursorWithNothingToSearchAgain) {
    // A fresh state searches forward from the cursor, ignores case and word bounds, and has no
    // text to repeat.
    SearchState state;
    EXPECT_TRUE(state.options.fromCursor);
    EXPECT_FALSE(state.options.backwards || state.options.matchCase || state.options.wholeWords ||
                 state.options.selectedOnly);
    EXPECT_FALSE(state.canSearchAgain());
}

// Each accepted dialog puts its text at the front of the history, so after eleven texts the
// oldest, texto1, has been dropped and texto2 is last.
TEST(SearchStateTest, ElevenDifferentSearchesKeepTheTenNewest) {
    SearchState state;
    for (int i = 1; i <= 11; ++i) {
        SearchDialogFields fields = searchDialogFields(state);
        fields.searchText = "texto" + std::to_string(i);
        acceptSearchDialog(state, fields, false);
    }
    ASSERT_EQ(state.searchHistory.size(), 10u);
    EXPECT_EQ(state.searchHistory.front(), "texto11");
    EXPECT_EQ(state.searchHistory.back(), "texto2");
    EXPECT_EQ(state.searchText, "texto11");
    EXPECT_TRUE(state.canSearchAgain());
}

// Accepting b, already second, moves it to the front instead of adding a copy.
TEST(SearchStateTest, ARepeatedTextMovesToTheTopOnce) {
    SearchState state;
    state.searchHistory = {"c", "b", "a"};
    SearchDialogFields fields = searchDialogFields(state);
    fields.searchText = "b";
    acceptSearchDialog(state, fields, false);
    EXPECT_EQ(state.searchHistory, (Lines{"b", "c", "a"}));
    // An empty text adds nothing.
    fields = searchDialogFields(state);
    // Accepting an empty text leaves the history as it was and leaves nothing for find-next.
    fields.searchText.clear();
    acceptSearchDialog(state, fields, false);
    EXPECT_EQ(state.searchHistory, (Lines{"b", "c", "a"}));
    EXPECT_FALSE(state.canSearchAgain());
}

// The last argument marks the replace dialog: without it the typed replacement is ignored while
// the options are still taken; with it the replacement becomes current and heads its history.
TEST(SearchStateTest, OnlyTheReplaceDialogChangesTheReplacement) {
    SearchState state;
    state.replacementText = "antes";
    state.replacementHistory = {"antes"};
    SearchDialogFields fields = searchDialogFields(state);
    fields.searchText = "x";
    fields.replacementText = "ignorado";
    fields.options.matchCase = true;
    acceptSearchDialog(state, fields, false);
    EXPECT_EQ(state.replacementText, "antes");
    EXPECT_TRUE(state.options.matchCase);

    fields = searchDialogFields(state);
    fields.replacementText = "despues";
    acceptSearchDialog(state, fields, true);
    EXPECT_EQ(state.replacementText, "despues");
    EXPECT_EQ(state.replacementHistory, (Lines{"despues", "antes"}));
}

// ---- Finding occurrences --------------------------------------------------

struct FindCase {
    const char* text;
    const char* pattern;
    bool backwards;
    bool matchCase;
    bool wholeWords;
    // The half-open byte range [start, end) of the match, or nullopt when there is none.
    std::optional<TextRange> expected;
};

// Traced: ignoring case the first match is EMP at 7; with case only the last at 16; whole words
// reject empno and also v_emp and emp_x, so an underscore counts as part of a word; Ñ takes two
// bytes, giving AÑO the range 0 to 4; an empty pattern finds nothing; backwards, aa in aaa is
// found at 1.
TEST(FindOccurrenceTest, HonoursDirectionCaseAndWholeWords) {
    const FindCase cases[] = {
        {"select EMP from emp", "emp", false, false, false, TextRange{7, 10}},
        {"select EMP from emp", "emp", false, true, false, TextRange{16, 19}},
        {"select EMP from emp", "emp", true, false, false, TextRange{16, 19}},
        {"empno, emp", "emp", false, false, true, TextRange{7, 10}},
        {"v_emp emp_x", "emp", false, false, true, std::nullopt},
        {"AÑO año", "año", false, false, false, TextRange{0, 4}},
        {"AÑO año", "año", false, true, false, TextRange{5, 9}},
        {"x", "", false, false, false, std::nullopt},
        {"aaa", "aa", true, false, false, TextRange{1, 3}},
    };
    for (const FindCase& c : cases) {
        const std::string_view text = c.text;
        EXPECT_EQ(findOccurrence(text, c.pattern, 0, text.size(), c.backwards, c.matchCase, c.wholeWords),
                  c.expected)
            << c.text << " / " << c.pattern;
    }
}

// The range runs from 1 to 10, so the occurrences at 0 and at 8 to 11 are left out in either
// direction; 5 to 7 lies inside the middle occurrence and finds nothing.
TEST(FindOccurrenceTest, StaysInsideTheRange) {
    const std::string_view text = "emp emp emp";
    EXPECT_EQ(findOccurrence(text, "emp", 1, 10, false, false, false), (TextRange{4, 7}));
    EXPECT_EQ(findOccurrence(text, "emp", 1, 10, true, false, false), (TextRange{4, 7}));
    EXPECT_EQ(findOccurrence(text, "emp", 5, 7, false, false, false), std::nullopt);
}

TEST(LineOfPositionTest, CountsEveryKindOfLineBreak) {
    const std::string_view text = "a\nb\r\nc\rd";
    EXPECT_EQ(lineOfPosition(text, 0), 0u);
    EXPECT_EQ(lineOfPosition(text, 2), 1u);
    EXPECT_EQ(lineOfPosition(text, 5), 2u);
    EXPECT_EQ(lineOfPosition(text, 7), 3u);
}

// ---- One search-and-replace ----------------------------------------------

// Answers the replace confirmations in turn and records what was asked.
class ScriptedPrompts : public SearchPrompts {
  public:
    void notFound() override { ++notFoundCount; }
    bool continueCyclically() override {
        ++questions;
        return continueAnswer;
    }
    // Records every text asked about; once the queued answers run out it answers Cancel.
    ReplaceAnswer confirmReplace(const std::string& found) override {
        asked.push_back(found);
        if (answers.empty()) return ReplaceAnswer::Cancel;
        ReplaceAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int notFoundCount = 0;
    int questions = 0;
    bool continueAnswer = true;
    std::deque<ReplaceAnswer> answers;
    Lines asked;
};

TextSearchRequest request(const std::string& find, bool backwards = false) {
    TextSearchRequest r;
    r.searchText = find;
    r.backwards = backwards;
    return r;
}

// The caret at 3 sits right after the first emp, so the forward search starts there and selects 5
// to 8 with the caret at its end.
TEST(SearchTextTest, FindsFromTheCaretAndSelectsTheOccurrence) {
    PlainTextTarget target("emp, emp, emp", 3);
    EXPECT_EQ(searchText(target, request("emp"), nullptr).found, 1u);
    EXPECT_EQ(target.anchor(), 5u);
    EXPECT_EQ(target.caret(), 8u);
    // The next search goes on after the selected occurrence.
    searchText(target, request("emp"), nullptr);
    EXPECT_EQ(target.caret(), 13u);
    // Backwards: the caret goes to the start and the selection is not found again.
    searchText(target, request("emp", true), nullptr);
    EXPECT_EQ(target.caret(), 5u);
    EXPECT_EQ(target.anchor(), 8u);
    searchText(target, request("emp", true), nullptr);
    EXPECT_EQ(target.caret(), 0u);
    EXPECT_EQ(searchText(target, request("emp", true), nullptr).found, 0u);
}

// With fromCursor off the whole text is searched from its start although the caret stands at the
// end, so the first emp is selected.
TEST(SearchTextTest, WholeTextAndSelectedOnlyScopes) {
    PlainTextTarget target("emp dept emp", 12);
    TextSearchRequest r = request("emp");
    r.options.fromCursor = false;
    EXPECT_EQ(searchText(target, r, nullptr).found, 1u);
    EXPECT_EQ(target.caret(), 3u);

    // The selection is searched whole, wherever the caret stands in it.
    r.options.selectedOnly = true;
    for (bool fromCursor : {false, true}) {
        r.options.fromCursor = fromCursor;
        target.setSelection(4, 12);
        EXPECT_EQ(searchText(target, r, nullptr).found, 1u) << fromCursor;
        EXPECT_EQ(target.anchor(), 9u) << fromCursor;
    }
    // A selection holding emp dept cannot contain dept emp, so nothing is found.
    target.setSelection(0, 8);
    r.searchText = "dept emp";
    EXPECT_EQ(searchText(target, r, nullptr).found, 0u);
}

// The answers replace a1, skip a2, replace a3 and then a4 and a5 without asking: five found, four
// replaced, three questions, and the caret ends after the last bb, at 17.
TEST(SearchTextTest, ReplacesAsTheConfirmationAnswers) {
    PlainTextTarget target("a1 a2 a3 a4 a5");
    TextSearchRequest r = request("a");
    r.replace = true;
    r.replacementText = "bb";
    ScriptedPrompts prompts;
    prompts.answers = {ReplaceAnswer::Yes, ReplaceAnswer::No, ReplaceAnswer::YesToAll};
    TextSearchResult result = searchText(target, r, &prompts);
    EXPECT_EQ(target.text(), "bb1 a2 bb3 bb4 bb5");
    EXPECT_EQ(result.found, 5u);
    EXPECT_EQ(result.replaced, 4u);
    EXPECT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(target.caret(), target.text().size() - 1);
}

// After a1 becomes b1, Cancel leaves the a of a2, at 3 to 4, selected and marks the result as
// cancelled.
TEST(SearchTextTest, CancelStopsAtTheOccurrence) {
    PlainTextTarget target("a1 a2 a3");
    TextSearchRequest r = request("a");
    r.replace = true;
    r.replacementText = "b";
    ScriptedPrompts prompts;
    prompts.answers = {ReplaceAnswer::Yes, ReplaceAnswer::Cancel};
    TextSearchResult result = searchText(target, r, &prompts);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(target.text(), "b1 a2 a3");
    EXPECT_EQ(target.anchor(), 3u);
    EXPECT_EQ(target.caret(), 4u);
}

// Each inserted aa holds the pattern, yet neither direction finds it again, so the count stays at
// two; with no prompts every occurrence is replaced without asking.
TEST(SearchTextTest, ReplacementsAreNotSearchedAgainInEitherDirection) {
    for (bool backwards : {false, true}) {
        PlainTextTarget target("a-a", backwards ? 3 : 0);
        TextSearchRequest r = request("a", backwards);
        r.replace = true;
        r.replacementText = "aa";
        TextSearchResult result = searchText(target, r, nullptr);
        EXPECT_EQ(target.text(), "aa-aa") << backwards;
        EXPECT_EQ(result.replaced, 2u) << backwards;
    }
}

// Both occurrences are counted as found, but none is asked about or rewritten since the
// replacement equals the match.
TEST(SearchTextTest, ReplacingATextByItselfAsksNothingAndReplacesNothing) {
    PlainTextTarget target("a b a");
    TextSearchRequest r = request("a");
    r.replace = true;
    r.replacementText = "a";
    ScriptedPrompts prompts;
    TextSearchResult result = searchText(target, r, &prompts);
    EXPECT_EQ(result.found, 2u);
    EXPECT_EQ(result.replaced, 0u);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(target.text(), "a b a");
}

TEST(SearchTextTest, ConfirmationText) {
    EXPECT_EQ(replaceConfirmationText("emp"), "Reemplazar la ocurrencia de \"emp\"?");
}

// ---- The search of a session window ---------------------------------------

class EditorSearchTest : public ::testing::Test {
  protected:
    // Line 0 holds "emp"; the caret starts at the end of line 2.
    PlainTextTarget target{"select * from emp\nwhere x = 1\nand y = 2", 39};
    SearchState state;
    EditorSearch search;
    ScriptedPrompts prompts;

    void SetUp() override {
        state.searchText = "emp";
        search.begin(target);
    }
};

// Nothing follows the caret, so the first pass reports not found and asks whether to go on; the
// wrapped pass finds emp at 14 to 17 and marks the search as cyclic.
TEST_F(EditorSearchTest, ATextAboveTheCaretIsFoundAfterTheQuestion) {
    TextSearchResult result = search.search(target, state, false, false, prompts);
    EXPECT_EQ(result.found, 1u);
    EXPECT_EQ(prompts.notFoundCount, 1);
    EXPECT_EQ(prompts.questions, 1);
    EXPECT_TRUE(search.cyclic());
    EXPECT_EQ(target.anchor(), 14u);
    EXPECT_EQ(target.caret(), 17u);

    // Once the caret is back on the starting line, find-next says "not found"
    // without asking again.
    target.setSelection(30, 30);
    EXPECT_EQ(search.search(target, state, false, false, prompts).found, 0u);
    EXPECT_EQ(prompts.notFoundCount, 2);
    EXPECT_EQ(prompts.questions, 1);
}

// The emp at 14 lies before the starting caret on the same line, so it is found only after the
// wrap; the next search comes round again and reports nothing.
TEST_F(EditorSearchTest, AnOccurrenceOnTheStartingLineIsFoundWhenComingRound) {
    PlainTextTarget oneLine("select * from emp e", 19);
    search.begin(oneLine);
    EXPECT_EQ(search.search(oneLine, state, false, false, prompts).found, 1u);
    EXPECT_EQ(oneLine.caret(), 17u);
    // Find-next has come round: no second question.
    EXPECT_EQ(search.search(oneLine, state, false, false, prompts).found, 0u);
    EXPECT_EQ(prompts.questions, 1);
}

// Declining to wrap leaves the caret at 39 and the search not cyclic.
TEST_F(EditorSearchTest, CancellingTheQuestionLeavesTheCaret) {
    prompts.continueAnswer = false;
    EXPECT_EQ(search.search(target, state, false, false, prompts).found, 0u);
    EXPECT_FALSE(search.cyclic());
    EXPECT_EQ(target.caret(), 39u);
    EXPECT_EQ(prompts.notFoundCount, 1);
}

// dept is absent: the first pass reports not found, the question is asked, and the wrapped pass
// reports not found a second time.
TEST_F(EditorSearchTest, ATextThatIsNowhereIsReportedAfterOneQuestion) {
    state.searchText = "dept";
    EXPECT_EQ(search.search(target, state, false, false, prompts).found, 0u);
    EXPECT_EQ(prompts.questions, 1);
    EXPECT_EQ(prompts.notFoundCount, 2);
}

TEST_F(EditorSearchTest, BackwardsComesRoundFromTheEnd) {
    target.setSelection(0, 0);
    search.begin(target);
    state.searchText = "y";
    EXPECT_EQ(search.search(target, state, false, true, prompts).found, 1u);
    EXPECT_EQ(prompts.questions, 1);
    EXPECT_EQ(target.caret(), 34u);
}

TEST_F(EditorSearchTest, OpeningADialogStartsAfresh) {
    search.search(target, state, false, false, prompts);
    ASSERT_TRUE(search.cyclic());
    target.setSelection(20, 20);
    search.begin(target);
    EXPECT_FALSE(search.cyclic());
    EXPECT_EQ(search.startLine(), 1u);
    EXPECT_EQ(search.startColumn(), 2u);
}

// With fromCursor off the dialog search covers the whole text, so no wrap question arises;
// afterwards fromCursor is on again.
TEST_F(EditorSearchTest, ADialogSearchTurnsFromCursorBackOn) {
    state.options.fromCursor = false;
    EXPECT_EQ(search.searchFromDialog(target, state, false, prompts).found, 1u);
    // The whole text was searched: no question.
    EXPECT_EQ(prompts.questions, 0);
    EXPECT_TRUE(state.options.fromCursor);
}

// From caret 0 the forward pass covers the whole text, and replacing emp by emp asks nothing and
// gives neither a wrap question nor a not-found notice.
TEST_F(EditorSearchTest, ReplacingByTheSameTextNeverAsks) {
    target.setSelection(0, 0);
    state.replacementText = "emp";
    TextSearchResult result = search.searchFromDialog(target, state, true, prompts);
    EXPECT_EQ(result.replaced, 0u);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(prompts.questions, 0);
    EXPECT_EQ(prompts.notFoundCount, 0);
}

}  // namespace
}  // namespace orv::session
