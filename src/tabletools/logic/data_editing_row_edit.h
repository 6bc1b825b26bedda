#pragma once

// The change a modify-data grid holds before it is posted: one row being
// edited, or one new row, at a time. Posting writes it through the data set
// (located by the row's ROWID, committed at once on the data set's own
// connection); a failed post leaves the change in place, so the user can
// correct it and post again or cancel it.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "oracle/data_set.h"

namespace orv::tabletools {

class RowEdit {
  public:
    enum class State { Browsing, Editing, Inserting };
    using Value = std::optional<std::string>;  // nullopt is NULL

    State state() const { return state_; }
    bool pending() const { return state_ != State::Browsing; }
    // The record (0-based, in fetch order) being edited.
    std::size_t row() const { return row_; }

    // Starts a new row; a pending change must have been posted or cancelled.
    void beginInsert();
    // Changes a field of a record, starting its edit when nothing is pending.
    // False (and nothing changed) while another row's change is pending.
    bool setValue(std::size_t row, int field, Value value);
    // The changed value of a field of the pending row, if it was changed.
    const Value* changedValue(int field) const;
    void cancel();

    // What posting the change asks of the data set: the record and the
    // changed columns by name. Worked out before the post so that the post
    // itself can run on another thread.
    struct Post {
        State state = State::Browsing;
        std::size_t row = 0;
        oracle::DataSet::ColumnValues values;
    };
    Post post(const oracle::DataSet& dataSet) const;
    // After a successful post: nothing is pending any more.
    void posted() { cancel(); }

  private:
    State state_ = State::Browsing;
    std::size_t row_ = 0;
    std::map<int, Value> values_;
};

// Writes a post through the data set: UPDATE or INSERT, committed, and the
// data set opened again. Errors of the database propagate.
void applyPost(oracle::DataSet& dataSet, const RowEdit::Post& post);
// Deletes a record through the data set, committed at once.
void deleteRecord(oracle::DataSet& dataSet, std::size_t row);

}  // namespace orv::tabletools
