#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orv::session {

// One recorded run: the editor lines as they were typed (before any trimming),
// the moment the run was recorded and whether it failed.
struct ExecutionSlot {
    std::vector<std::string> text;
    std::chrono::system_clock::time_point time;
    bool error = false;
};

// One row of the buffer dialog: "Índice", "Hora" and "Error" ("Si" / "No").
struct ExecutionBufferRow {
    std::string index;
    std::string time;
    std::string error;
};

// The circular list of runs of one session window. The capacity is not kept
// here: it is passed anew at every recording, so that a change of the setting
// takes effect with the next run. Lowering it makes recording wrap at the new
// capacity while the slots beyond it stay as they are; raising it lets the
// list grow again past its old end.
class ExecutionBuffer {
  public:
    static constexpr int kDefaultCapacity = 1024;

    // Records a run at the position after the one written last (wrapping at
    // the capacity): appended when that position is the end of the list,
    // otherwise the slot there is replaced. A capacity below 1 counts as 1.
    void record(std::vector<std::string> text, bool error, int capacity,
                std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

    // Position of the slot written last; -1 while nothing has been recorded.
    int index() const { return index_; }
    const std::vector<ExecutionSlot>& slotList() const { return slots_; }

    // The slot shown in row `row` of the dialog (rows follow positions); null
    // for no row (-1) or a row past the list.
    const ExecutionSlot* slotAt(int row) const;

    // Releases every slot (the window closes).
    void clear();

  private:
    std::vector<ExecutionSlot> slots_;
    int index_ = -1;
};

// Gives the time of day of a slot as the dialog shows it.
using TimeOfDayFormatter = std::function<std::string(std::chrono::system_clock::time_point)>;

// "HH:MM:SS" in local time.
std::string localTimeOfDay(std::chrono::system_clock::time_point time);

// The dialog's rows, one per slot in position order (not in time order: after
// a wrap the newest slot sits at the buffer index and the oldest after it).
std::vector<ExecutionBufferRow> executionBufferRows(const ExecutionBuffer& buffer,
                                                    const TimeOfDayFormatter& formatTime = localTimeOfDay);

// The dialog's index field: buffer index + 1, " de ", capacity, " slots"
// ("3 de 1024 slots"; "0 de 1024 slots" before any run).
std::string executionBufferIndexText(const ExecutionBuffer& buffer, int capacity);

}  // namespace orv::session
