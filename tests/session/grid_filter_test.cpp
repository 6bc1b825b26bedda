// The grid's filter: which rows a condition keeps, per column type and
// operator, how conditions combine, and the filter file read back.
#include <gtest/gtest.h>

#include <memory>

#include "session/logic/grid_filter.h"

using namespace orv;
using orv::oracle::FieldType;
using orv::session::FilterOperator;
using orv::session::GridFilter;

namespace {

// ENAME, SAL, HIREDATE, JOB; row 3 holds NULLs.
std::shared_ptr<oracle::ResultSet> sample() {
    // The columns carry types, which decide whether a condition compares as number, date or text.
    auto result =
        std::make_shared<oracle::ResultSet>(std::vector<oracle::FieldInfo>{{"ENAME", FieldType::Varchar2},
                                                                           {"SAL", FieldType::Number},
                                                                           {"HIREDATE", FieldType::Date},
                                                                           {"JOB", FieldType::Varchar2}});
    // Row 4 has mixed-case JOB and a five-digit salary to tell numeric from text order and
    // case-sensitive from case-insensitive matching; row 3 has a non-ASCII name.
    const std::vector<std::vector<const char*>> rows = {
        {"SMITH", "800", "1980-12-17 00:00:00", "CLERK"},
        {"JONES", "2975", "1981-04-02 00:00:00", "MANAGER"},
        {"KING", "5000", "1981-11-17 00:00:00", "PRESIDENT"},
        {"Ñandú", nullptr, nullptr, nullptr},
        {"BLAKE", "10000", "1981-05-01 13:30:00", "Salesman"},
    };
    for (const auto& row : rows) {
        result->beginRow();
        for (const char* v : row)
            v ? result->appendValue(v) : result->appendNull();
        result->endRow();
    }
    return result;
}

std::vector<std::size_t> rowsOf(const GridFilter& filter) {
    auto result = sample();
    std::vector<std::string> errors;
    // bind resolves column names and parses values against the result's column types, adding one
    // message per failure; matchingRows then gives the kept row indices in ascending order.
    auto bound = session::BoundFilter::bind(filter, *result, errors);
    // The message after << is only evaluated when the expectation fails, so front() is never read
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return bound.matchingRows(*result);
}

}  // namespace

TEST(GridFilter, OneConditionKeepsTheMatchingRows) {
    struct Case {
        const char* column;
        FilterOperator op;
        const char* value;
        std::vector<std::size_t> rows;
    };
    // Each case filters the five sample rows with a single condition. NotEqual still drops row 3
    // because NULL fails every comparison, Less "1981-05-01" excludes row 4 at 13:30 of that day
    // since a bare date is midnight, and "sal" and "ÑAN" show that column names and searches
    // ignore case even for non-ASCII letters.
    const Case cases[] = {
        // Numbers as numbers: "10000" is greater than "5000", not less as text.
        {"SAL", FilterOperator::Greater, "2000", {1, 2, 4}},
        {"SAL", FilterOperator::Less, "1000", {0}},
        {"sal", FilterOperator::Equal, "5000.0", {2}},
        {"SAL", FilterOperator::NotEqual, "800", {1, 2, 4}},
        {"SAL", FilterOperator::LessOrEqual, "2975", {0, 1}},
        {"SAL", FilterOperator::GreaterOrEqual, "2975", {1, 2, 4}},
        // Dates in time order; a day alone means its midnight.
        {"HIREDATE", FilterOperator::Greater, "1981-04-02", {2, 4}},
        {"HIREDATE", FilterOperator::Equal, "1981-05-01 13:30:00", {4}},
        {"HIREDATE", FilterOperator::Less, "1981-05-01", {0, 1}},
        // Text by its bytes for comparisons, ignoring case for searches.
        {"JOB", FilterOperator::Equal, "salesman", {}},
        {"JOB", FilterOperator::Greater, "M", {1, 2, 4}},
        {"JOB", FilterOperator::Contains, "man", {1, 4}},
        {"JOB", FilterOperator::BeginsWith, "sal", {4}},
        {"JOB", FilterOperator::EndsWith, "K", {0}},
        {"ENAME", FilterOperator::Contains, "ÑAN", {3}},
        // NULL matches only the NULL tests.
        {"JOB", FilterOperator::IsNull, "", {3}},
        {"SAL", FilterOperator::IsNotNull, "", {0, 1, 2, 4}},
        {"SAL", FilterOperator::NotEqual, "1", {0, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        GridFilter filter;
        filter.conditions.push_back({c.column, c.op, c.value});
        // The operator code in the failure message identifies which case failed.
        EXPECT_EQ(rowsOf(filter), c.rows) << c.column << " " << session::operatorCode(c.op) << " " << c.value;
    }
}

TEST(GridFilter, ConditionsJoinByAndOrByOr) {
    GridFilter filter;
    // Contains ignores case, so "Salesman" qualifies: with AND only rows 1 and 4 pass both
    // conditions, and OR adds row 2, whose SAL of 5000 passes alone.
    filter.conditions = {{"SAL", FilterOperator::Greater, "2000"}, {"JOB", FilterOperator::Contains, "MAN"}};
    EXPECT_EQ(rowsOf(filter), (std::vector<std::size_t>{1, 4}));
    filter.matchAny = true;
    EXPECT_EQ(rowsOf(filter), (std::vector<std::size_t>{1, 2, 4}));
    // A filter without conditions keeps every row, the NULL row included.
    EXPECT_EQ(rowsOf(GridFilter{}), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(GridFilter, BindingReportsUnknownColumnsAndBadValues) {
    auto result = sample();
    GridFilter filter;
    filter.conditions = {{"COMM", FilterOperator::IsNull, ""},
                         {"SAL", FilterOperator::Greater, "mucho"},
                         {"HIREDATE", FilterOperator::Equal, "17/12/80"},
                         {"SAL", FilterOperator::Contains, "00"}};
    std::vector<std::string> errors;
    // Binding goes on after a failure and reports errors in condition order; the fourth condition,
    // a text search on a number column, is accepted, so only three errors appear.
    session::BoundFilter::bind(filter, *result, errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("COMM"), std::string::npos);
    EXPECT_NE(errors[1].find("mucho"), std::string::npos);
    EXPECT_NE(errors[2].find("17/12/80"), std::string::npos);
}

TEST(GridFilter, FileReadsBackWhatWasWritten) {
    GridFilter filter;
    filter.matchAny = true;
    // Each operator appears once, with a value holding a tab, a backslash and a newline, which the
    // line-based, tab-separated file must escape and restore.
    for (FilterOperator op : session::filterOperators())
        filter.conditions.push_back({"ENAME", op, "a\tb\\c\nd"});
    std::vector<std::string> errors;
    // The allowed columns match regardless of case: "ename" accepts ENAME.
    const auto back = session::readFilterFile(session::writeFilterFile(filter), {"ename", "SAL"}, errors);
    ASSERT_TRUE(back) << errors.front();
    // Equality covers matchAny and every condition in order.
    EXPECT_EQ(*back, filter);
}

TEST(GridFilter, FileWithUnknownColumnsOrLinesIsRefusedWithReasons) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The cases are a column outside the allowed list, an unknown operator code, a condition line
    // with too few fields reported by its line number, and text without the header line.
    const Case cases[] = {
        {"ORVANE FILTRO 1\nUNION\tAND\nCONDICION\tCOMM\t=\t1\n", "COMM"},
        {"ORVANE FILTRO 1\nCONDICION\tSAL\t~\t1\n", "~"},
        {"ORVANE FILTRO 1\nCONDICION\tSAL\n", "L\u00EDnea 2"},
        {"select * from emp\n", "no es un filtro"},
        {"", "no es un filtro"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // On failure the result tests false and at least one error explains why.
        EXPECT_FALSE(session::readFilterFile(c.text, {"SAL"}, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.reason), std::string::npos) << errors.front();
    }
}
