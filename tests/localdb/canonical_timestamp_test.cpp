/*
 * Checks that canonicalTimestamp writes each DateTime field zero padded, with six fractional
 * digits taken from nanoseconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "localdb/functions/date_format.h"

namespace orv::localdb {
namespace {

struct TimestampCase {
    DateTime value;
    const char* text;
};

TEST(CanonicalTimestamp, WritesEveryFieldZeroPadded) {
    const TimestampCase cases[] = {
        {{2024, 1, 5, 7, 8, 9, 123456789}, "2024-01-05 07:08:09.123456"},
        {{1, 1, 1, 0, 0, 0, 0}, "0001-01-01 00:00:00.000000"},
        {{9999, 12, 31, 23, 59, 59, 999999999}, "9999-12-31 23:59:59.999999"},
        {{1987, 10, 20, 12, 30, 45, 1000}, "1987-10-20 12:30:45.000001"},
        {{10000, 1, 1, 0, 0, 0, 0}, "10000-01-01 00:00:00.000000"},  // beyond the canonical range: as is
    };
    for (const TimestampCase& c : cases)
        EXPECT_EQ(canonicalTimestamp(c.value), c.text);
}

}  // namespace
}  // namespace orv::localdb
