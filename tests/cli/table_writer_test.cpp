// The CLI's streamed text table: columns sized from the first rows only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/table_output.h"

namespace orv::cli {
namespace {

using oracle::FieldInfo;
using oracle::FieldType;

std::string streamed(const std::vector<std::vector<const char*>>& rows, std::size_t sizingRows,
                     bool* started) {
    std::ostringstream out;
    TableWriter writer(out, sizingRows);
    writer.start({FieldInfo{"N", FieldType::Number, 22}, FieldInfo{"NOMBRE", FieldType::Varchar2, 0}});
    oracle::RowBuffer buffer;
    for (const auto& row : rows) {
        // The one buffer is reused across rows, so it must be emptied first or each row would
        // carry the cells of all rows before it.
        buffer.clear();
        for (const char* cell : row) {
            // A null pointer in a case stands for a null cell and goes through appendNull instead
            // of appendValue.
            if (cell)
                buffer.appendValue(cell);
            else
                buffer.appendNull();
        }
        writer.row(buffer);
    }
    *started = writer.finish();
    return out.str();
}

// The N column shows ten wide and right-aligned in every expectation, while NOMBRE takes the
// widest value among the first sizingRows rows, and never less than its six-letter header. In the
// second case the null NOMBRE after "2" leaves no trailing spaces.
TEST(TableWriter, SizesColumnsFromTheFirstRowsAndWritesTheRestAsTheyCome) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> rows;
        std::size_t sizingRows;
        std::string expected;
    };
    // In the third case the sample is "uno" and "dos", so NOMBRE stays six wide and the later
    // "tres y más" is written as it comes on its own line. In the fourth case a one-row sample of
    // "un nombre largo" makes fifteen dashes, and "x" is padded to nothing after it.
    const std::vector<Case> cases = {
        {"no rows: the header alone", {}, 2, "         N NOMBRE\n---------- ------\n"},
        {"fewer rows than the sample",
         {{"1", "uno"}, {"2", nullptr}},
         5,
         "         N NOMBRE\n---------- ------\n         1 uno\n         2\n"},
        {"a later, longer value widens its line only",
         {{"1", "uno"}, {"2", "dos"}, {"3", "tres y más"}},
         2,
         "         N NOMBRE\n---------- ------\n         1 uno\n         2 dos\n         3 tres y más\n"},
        {"the sample's widths hold after it",
         {{"1", "un nombre largo"}, {"22", "x"}},
         1,
         "         N NOMBRE\n---------- ---------------\n         1 un nombre largo\n        22 x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool started = false;
        EXPECT_EQ(streamed(c.rows, c.sizingRows, &started), c.expected);
        // finish reports true even with no rows, because start was called. The next test shows it
        // reports false when start never was.
        EXPECT_TRUE(started);
    }
}

// A writer that is never started writes nothing at all, not even a header, and finish returns
// false.
TEST(TableWriter, WritesNothingForAStatementWithoutRows) {
    std::ostringstream out;
    TableWriter writer(out);
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace orv::cli
