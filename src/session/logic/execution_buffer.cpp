/*
 * Keeps a session window's runs in a list that is written in a circle at a capacity given with
 * each call, and turns that list into the dialog's rows and index text. record moves the
 * last-written index forward before it stores, so the first run lands at position 0. slotAt and
 * the row builders read the list in position order.
 */
#include "session/logic/execution_buffer.h"

#include <ctime>

namespace orv::session {

void ExecutionBuffer::record(std::vector<std::string> text, bool error, int capacity,
                             std::chrono::system_clock::time_point time) {
    if (capacity < 1) capacity = 1;
    ExecutionSlot slot{std::move(text), time, error};
    // With index_ at -1 the first run goes to 0; with capacity 3 the positions go 0, 1, 2, 0.
    index_ = (index_ + 1) % capacity;
    const auto position = static_cast<std::size_t>(index_);
    // The position after the last written one is at most the end of the list.
    if (position >= slots_.size())
        slots_.push_back(std::move(slot));
    else
        slots_[position] = std::move(slot);
}

const ExecutionSlot* ExecutionBuffer::slotAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= slots_.size()) return nullptr;
    return &slots_[static_cast<std::size_t>(row)];
}

void ExecutionBuffer::clear() {
    slots_.clear();
    index_ = -1;
}

std::string localTimeOfDay(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    // "HH:MM:SS" takes 9 bytes with its terminator, which fits in the 16-byte buffer.
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::vector<ExecutionBufferRow> executionBufferRows(const ExecutionBuffer& buffer,
                                                    const TimeOfDayFormatter& formatTime) {
    std::vector<ExecutionBufferRow> rows;
    rows.reserve(buffer.slotList().size());
    int position = 0;
    for (const ExecutionSlot& slot : buffer.slotList())
        rows.push_back({std::to_string(++position), formatTime(slot.time), slot.error ? "Si" : "No"});
    return rows;
}

std::string executionBufferIndexText(const ExecutionBuffer& buffer, int capacity) {
    return std::to_string(buffer.index() + 1) + " de " + std::to_string(capacity) + " slots";
}

}  // namespace orv::session
