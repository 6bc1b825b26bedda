// The result grid: the order of sorted rows, the text of copied cells, the
// rows that decide column widths, and the grid widget that puts them together.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>
#include <memory>

#include "session/logic/column_width_sample.h"
#include "session/logic/grid_copy_text.h"
#include "session/logic/result_order.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/result_grid_view.h"

using namespace orv;
using orv::oracle::FieldType;

namespace {

// A result from rows of optional texts (nullptr is NULL).
std::shared_ptr<oracle::ResultSet> makeResult(std::vector<oracle::FieldInfo> fields,
                                              const std::vector<std::vector<const char*>>& rows) {
    // Each row is opened with beginRow, filled cell by cell in field order and closed with endRow;
    // a nullptr cell is stored as NULL, not as empty text, which the sort and copy checks below
    // depend on.
    auto result = std::make_shared<oracle::ResultSet>(std::move(fields));
    for (const auto& row : rows) {
        result->beginRow();
        for (const char* value : row) {
            if (value)
                result->appendValue(value);
            else
                result->appendNull();
        }
        result->endRow();
    }
    return result;
}

// Sets only a name and a type; the tests use Number and Date types to exercise orderings other
// than text.
oracle::FieldInfo field(const char* name, FieldType type) {
    oracle::FieldInfo f;
    f.name = name;
    f.type = type;
    return f;
}

// ENAME, SAL, HIREDATE with NULLs in the number and date columns.
std::shared_ptr<oracle::ResultSet> staff() {
    // Rows in fetch order are 0 SMITH, 1 KING, 2 WARD, 3 ALLEN, 4 FORD, 5 JONES; the expected row
    // lists below index this order.
    return makeResult({field("ENAME", FieldType::Varchar2), field("SAL", FieldType::Number),
                       field("HIREDATE", FieldType::Date)},
                      {{"SMITH", "800", "1980-12-17 00:00:00"},
                       {"KING", "5000", nullptr},
                       {"WARD", nullptr, "1981-02-22 00:00:00"},
                       {"ALLEN", "1600", "1979-02-20 00:00:00"},
                       {"FORD", "950.5", "1981-12-03 00:00:00"},
                       {"JONES", nullptr, "1981-04-02 00:00:00"}});
}

}  // namespace

// Traced for HIREDATE ascending: ALLEN 1979 (3), SMITH 1980 (0), WARD Feb 1981 (2), JONES Apr 1981
// (5), FORD Dec 1981 (4), then KING's NULL (1); descending reverses only the non-NULL part.
TEST(ResultOrder, SortsNumbersDatesAndTextWithNullsLast) {
    const auto result = staff();
    struct Case {
        int column;
        bool descending;
        std::vector<std::size_t> rows;
    } cases[] = {
        // 800 < 950.5 < 1600 < 5000 as numbers (as text 1600 would come first).
        {1, false, {0, 4, 3, 1, 2, 5}}, {1, true, {1, 3, 4, 0, 2, 5}},  // NULLs stay last, in fetch order
        {2, false, {3, 0, 2, 5, 4, 1}}, {2, true, {4, 5, 2, 0, 3, 1}}, {0, false, {3, 4, 5, 1, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session::sortedRowOrder(*result, c.column, c.descending), c.rows)
            << "column " << c.column << (c.descending ? " descending" : " ascending");
}

// Rows and columns are copied in the order given, so columns {1, 0} put SAL before ENAME; a NULL
// copies as nothing between its tab and the line end, as in WARD's salary, and the header flag
// adds a first line of field names.
TEST(GridCopyText, TwoByTwoRangeWithAndWithoutHeaders) {
    const auto result = staff();
    EXPECT_EQ(session::gridCopyText(*result, {1, 2}, {0, 1}, false), "KING\t5000\nWARD\t\n");
    EXPECT_EQ(session::gridCopyText(*result, {1, 2}, {1, 0}, true), "SAL\tENAME\n5000\tKING\n\tWARD\n");
}

// A value holding a tab, a line break or a double quote is wrapped in double quotes and its inner
// quotes are doubled, so di "hola" becomes "di ""hola""".
TEST(GridCopyText, ValuesWithTabsBreaksOrQuotesAreQuoted) {
    const auto result =
        makeResult({field("T", FieldType::Varchar2)}, {{"a\tb"}, {"dos\nlineas"}, {"di \"hola\""}});
    EXPECT_EQ(session::gridCopyText(*result, {0, 1, 2}, {0}, false),
              "\"a\tb\"\n\"dos\nlineas\"\n\"di \"\"hola\"\"\"\n");
}

// Three rows are all measured although 2 is passed; for 100000 rows the sample includes the first,
// middle and last rows, is ascending and stays at 40 rows or fewer.
TEST(ColumnWidthSample, SmallResultsAreMeasuredWholeAndLargeOnesThroughout) {
    EXPECT_EQ(session::widthSampleRows(3, 2), (std::vector<std::size_t>{0, 1, 2}));
    const auto sample = session::widthSampleRows(100000, 10);
    EXPECT_EQ(sample.front(), 0u);
    EXPECT_EQ(sample.back(), 99999u);
    EXPECT_TRUE(std::count(sample.begin(), sample.end(), 50000u) == 1);
    EXPECT_TRUE(std::is_sorted(sample.begin(), sample.end()));
    EXPECT_LE(sample.size(), 40u);
}

// Only the last of 5000 rows is long, and it counts because the sample includes the last row; at
// one unit per byte it measures 32, plus padding 4 gives 36, and a limit of 20 caps the width at
// 20.
TEST(ColumnWidthSample, ALateLongValueWidensTheColumn) {
    std::vector<std::vector<const char*>> rows(5000, {"x"});
    rows.back() = {"un valor bastante largo al final"};
    const auto result = makeResult({field("C", FieldType::Varchar2)}, rows);
    auto chars = [](std::string_view text) { return static_cast<int>(text.size()); };
    const auto sample = session::widthSampleRows(result->rowCount());
    EXPECT_EQ(session::fittedColumnWidth(*result, 0, sample, chars, 4, 1000), 32 + 4);
    EXPECT_EQ(session::fittedColumnWidth(*result, 0, sample, chars, 4, 20), 20);
}

// The grid is sized and shown before the result is set, so the key and header clicks go to a
// visible widget.
class ResultGridViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid_.resize(600, 300);
        grid_.show();
        grid_.gridModel()->setResult(staff());
    }
    // The current index moves with NoUpdate so the selection is untouched, then the rectangle from
    // (top, left) to (bottom, right) replaces any earlier selection.
    void select(int top, int left, int bottom, int right) {
        const QAbstractItemModel* m = grid_.model();
        grid_.selectionModel()->setCurrentIndex(m->index(top, left), QItemSelectionModel::NoUpdate);
        grid_.selectionModel()->select(QItemSelection(m->index(top, left), m->index(bottom, right)),
                                       QItemSelectionModel::ClearAndSelect);
    }
    QString cell(int row, int column) const { return grid_.model()->index(row, column).data().toString(); }
    session::ResultGridView grid_;
};

// Ctrl+C copies the 2 x 2 range without headers; Ctrl+Shift+C copies it again with the ENAME and
// SAL header line first.
TEST_F(ResultGridViewTest, CtrlCCopiesARangeAndCtrlShiftCAddsTheHeaders) {
    select(0, 0, 1, 1);
    grid_.setFocus();
    QTest::keyClick(&grid_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("SMITH\t800\nKING\t5000\n"));
    QTest::keyClick(&grid_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ENAME\tSAL\nSMITH\t800\nKING\t5000\n"));
}

// Sorting by SAL moves KING (5000) from row 1 to row 3 with the NULLs at the end; the selection
// stays on KING's row in both directions, and a new result drops the sort indicator and shows
// fetch order again.
TEST_F(ResultGridViewTest, HeaderClicksSortAndReverseAndTheSelectionFollowsItsRows) {
    select(1, 0, 1, 0);  // KING
    const QHeaderView* header = grid_.horizontalHeader();
    const QPoint salHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, salHeader);
    EXPECT_EQ(cell(0, 1), QStringLiteral("800"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("5000"));
    EXPECT_EQ(cell(5, 1), QString());
    EXPECT_EQ(grid_.selectionText(false), QStringLiteral("KING\n"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, salHeader);
    EXPECT_EQ(cell(0, 1), QStringLiteral("5000"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid_.selectionText(false), QStringLiteral("KING\n"));
    grid_.gridModel()->setResult(staff());
    EXPECT_EQ(cell(0, 0), QStringLiteral("SMITH"));
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

// The value in the last of 3000 rows must fit, and doubling the font must widen the column again
// without a new result being set.
TEST_F(ResultGridViewTest, ColumnsFitALateLongValueAndRefitWithTheFont) {
    std::vector<std::vector<const char*>> rows(3000, {"x"});
    rows.back() = {"un valor largo que aparece en la ultima fila"};
    grid_.gridModel()->setResult(makeResult({field("C", FieldType::Varchar2)}, rows));
    const int fitted = grid_.columnWidth(0);
    EXPECT_GE(fitted, grid_.fontMetrics().horizontalAdvance(QString::fromLatin1(rows.back()[0])));
    QFont bigger = grid_.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    grid_.setFont(bigger);
    EXPECT_GT(grid_.columnWidth(0), fitted);
}
