/*
 * Tracks one pending row change in field-number order and turns it into a Post that names columns
 * through the data set, then applies posts and deletions by stepping the data set to the record.
 */
#include "tabletools/logic/data_editing_row_edit.h"

#include <cassert>

namespace orv::tabletools {

namespace {

void moveToRecord(oracle::DataSet& dataSet, std::size_t row) {
    // Walks forward from the first record, stopping early at end of data, so a row past the last
    // leaves the data set at eof.
    dataSet.first();
    for (std::size_t i = 0; i < row && !dataSet.eof(); ++i)
        dataSet.next();
}

}  // namespace

void RowEdit::beginInsert() {
    assert(!pending());
    state_ = State::Inserting;
    values_.clear();
}

bool RowEdit::setValue(std::size_t row, int field, Value value) {
    if (state_ == State::Browsing) {
        state_ = State::Editing;
        row_ = row;
    } else if (state_ == State::Editing && row != row_) {
        return false;
    }
    values_[field] = std::move(value);
    return true;
}

const RowEdit::Value* RowEdit::changedValue(int field) const {
    auto found = values_.find(field);
    return found == values_.end() ? nullptr : &found->second;
}

void RowEdit::cancel() {
    state_ = State::Browsing;
    row_ = 0;
    values_.clear();
}

RowEdit::Post RowEdit::post(const oracle::DataSet& dataSet) const {
    Post post{state_, row_, {}};
    for (const auto& [field, value] : values_)
        post.values.emplace_back(dataSet.field(field).name(), value);
    return post;
}

void applyPost(oracle::DataSet& dataSet, const RowEdit::Post& post) {
    switch (post.state) {
        case RowEdit::State::Browsing:
            return;
        case RowEdit::State::Editing:
            moveToRecord(dataSet, post.row);
            dataSet.postUpdate(post.values);
            return;
        case RowEdit::State::Inserting:
            // An insert needs no positioning, so the row is not used.
            dataSet.postInsert(post.values);
            return;
    }
}

void deleteRecord(oracle::DataSet& dataSet, std::size_t row) {
    moveToRecord(dataSet, row);
    dataSet.postDelete();
}

}  // namespace orv::tabletools
