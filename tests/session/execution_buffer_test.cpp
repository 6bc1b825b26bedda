/*
 * Tests ExecutionBuffer, a ring of executed statement texts in which record stores a run's lines,
 * error flag and time at the next position, wrapping at the capacity passed with that call.
 * index() is the last written position, or -1 before any run, and slotAt returns null for any
 * position not stored. executionBufferRows turns the slots into grid rows numbered from 1, and
 * executionBufferIndexText shows index plus one against a capacity. Rows accept a time formatter
 * so tests can fix the time column.
 */
#include "session/logic/execution_buffer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace orv::session {
namespace {

using Lines = std::vector<std::string>;

// A run's text that tells the runs apart.
Lines runText(int run) {
    return {"select " + std::to_string(run) + " from dual;"};
}

// The texts of the slots in position order.
std::vector<Lines> slotTexts(const ExecutionBuffer& buffer) {
    std::vector<Lines> texts;
    for (const ExecutionSlot& slot : buffer.slotList())
        texts.push_back(slot.text);
    return texts;
}

// Stands in for the default local-time formatting, so row times do not depend on the clock or the
// time zone.
std::string fixedTime(std::chrono::system_clock::time_point) {
    return "12:00:00";
}

TEST(ExecutionBufferTest, BeforeAnyRunThereAreNoRows) {
    ExecutionBuffer buffer;
    EXPECT_EQ(buffer.index(), -1);
    EXPECT_TRUE(executionBufferRows(buffer).empty());
    // The label is index plus one, so an empty buffer shows 0 whatever the capacity.
    EXPECT_EQ(executionBufferIndexText(buffer, ExecutionBuffer::kDefaultCapacity), "0 de 1024 slots");
    EXPECT_EQ(buffer.slotAt(-1), nullptr);
    EXPECT_EQ(buffer.slotAt(0), nullptr);
}

TEST(ExecutionBufferTest, CapacityTwoAfterThreeRunsOverwritesTheOldest) {
    ExecutionBuffer buffer;
    for (int run = 1; run <= 3; ++run)
        buffer.record(runText(run), run == 2, 2);

    // Runs 1 and 2 fill positions 0 and 1; run 3 wraps to (1 + 1) mod 2 = 0 and overwrites run 1.
    EXPECT_EQ(buffer.index(), 0);
    EXPECT_EQ(slotTexts(buffer), (std::vector<Lines>{runText(3), runText(2)}));
    const std::vector<ExecutionBufferRow> rows = executionBufferRows(buffer, fixedTime);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].index, "1");
    EXPECT_EQ(rows[0].error, "No");
    EXPECT_EQ(rows[1].index, "2");
    EXPECT_EQ(rows[1].error, "Si");
    EXPECT_EQ(rows[1].time, "12:00:00");
    EXPECT_EQ(executionBufferIndexText(buffer, 2), "1 de 2 slots");
}

TEST(ExecutionBufferTest, LoweringTheCapacityWrapsAtTheNewOneAndKeepsTheSlotsBeyondIt) {
    ExecutionBuffer buffer;
    for (int run = 1; run <= 6; ++run)
        buffer.record(runText(run), false, 10);
    buffer.record(runText(7), false, 3);

    // (5 + 1) mod 3 = 0: the seventh run replaces position 0; 3 to 5 stay.
    EXPECT_EQ(buffer.index(), 0);
    EXPECT_EQ(slotTexts(buffer),
              (std::vector<Lines>{runText(7), runText(2), runText(3), runText(4), runText(5), runText(6)}));
    EXPECT_EQ(executionBufferIndexText(buffer, 3), "1 de 3 slots");

    // Raising it again continues past the old end once the positions in
    // between have been written again.
    for (int run = 8; run <= 13; ++run)
        buffer.record(runText(run), false, 10);
    // From index 0 at capacity 10, runs 8 to 13 land on positions 1 to 6; position 6 did not
    // exist, so the list grows to seven.
    EXPECT_EQ(buffer.index(), 6);
    EXPECT_EQ(buffer.slotList().size(), 7u);
    EXPECT_EQ(buffer.slotList()[6].text, runText(13));
}

TEST(ExecutionBufferTest, KeepsTheTextAsTypedWithItsTimeAndErrorFlag) {
    ExecutionBuffer buffer;
    const Lines typed{"select * from emp;", "", "   "};
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1000));
    // The fourth argument gives the run's time explicitly instead of the current time.
    buffer.record(typed, true, ExecutionBuffer::kDefaultCapacity, when);

    const ExecutionSlot* slot = buffer.slotAt(0);
    ASSERT_NE(slot, nullptr);
    // Empty and blank lines are kept unchanged.
    EXPECT_EQ(slot->text, typed);
    EXPECT_EQ(slot->time, when);
    EXPECT_TRUE(slot->error);
    EXPECT_EQ(executionBufferIndexText(buffer, ExecutionBuffer::kDefaultCapacity), "1 de 1024 slots");
}

TEST(ExecutionBufferTest, NoRowSelectedGivesNothingToRecover) {
    ExecutionBuffer buffer;
    buffer.record(runText(1), false, 5);
    EXPECT_EQ(buffer.slotAt(-1), nullptr);
    EXPECT_EQ(buffer.slotAt(1), nullptr);
    ASSERT_NE(buffer.slotAt(0), nullptr);
}

TEST(ExecutionBufferTest, CapacityBelowOneKeepsASingleSlot) {
    ExecutionBuffer buffer;
    // Capacities of 0 and -4 both act as one slot, so run 2 wraps to position 0 and replaces run
    // 1.
    buffer.record(runText(1), false, 0);
    buffer.record(runText(2), false, -4);
    EXPECT_EQ(buffer.index(), 0);
    EXPECT_EQ(slotTexts(buffer), (std::vector<Lines>{runText(2)}));
}

TEST(ExecutionBufferTest, ClearForgetsEverySlot) {
    ExecutionBuffer buffer;
    buffer.record(runText(1), false, 5);
    buffer.clear();
    EXPECT_TRUE(buffer.slotList().empty());
    // Clearing resets the index, so the next record starts again at position 0.
    EXPECT_EQ(buffer.index(), -1);
    buffer.record(runText(2), false, 5);
    EXPECT_EQ(buffer.index(), 0);
}

TEST(ExecutionBufferTest, RowsShowTheLocalTimeOfDay) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 27;
    // A value of -1 lets mktime decide daylight saving, so the local time comes back as 14:03:27
    // in any zone.
    local.tm_isdst = -1;
    ExecutionBuffer buffer;
    buffer.record(runText(1), false, 5, std::chrono::system_clock::from_time_t(std::mktime(&local)));
    // The default formatter shows the local time of day as hours, minutes and seconds.
    EXPECT_EQ(executionBufferRows(buffer)[0].time, "14:03:27");
}

}  // namespace
}  // namespace orv::session
