/*
 * Runs dictionary look-ups and statements on the data set of session::TreeQueries with string
 * binds. Each call holds a VariablesCleared guard that deletes the data set's variables when it
 * starts and again when it ends, even when the query throws, so neither stale binds nor this
 * call's binds reach the next query. columnValues then reads one column from the rows lookUp left
 * open.
 */
#include "tabletools/logic/session_lookups.h"

#include "session/logic/tree_queries.h"

namespace orv::tabletools {

namespace {

// Leaves the data set without variables however the look-up ends.
class VariablesCleared {
  public:
    // Clearing in the constructor drops variables an earlier user left; clearing in the destructor
    // runs on both normal return and exception.
    explicit VariablesCleared(oracle::DataSet& dataSet) : dataSet_(dataSet) { dataSet_.deleteVariables(); }
    ~VariablesCleared() { dataSet_.deleteVariables(); }
    VariablesCleared(const VariablesCleared&) = delete;
    VariablesCleared& operator=(const VariablesCleared&) = delete;

  private:
    oracle::DataSet& dataSet_;
};

}  // namespace

oracle::DataSet& lookUp(session::TreeQueries& queries, std::vector<std::string> lines,
                        const StringBinds& binds) {
    oracle::DataSet& dataSet = queries.dataSet();
    VariablesCleared cleared(dataSet);
    for (const auto& [name, value] : binds) {
        dataSet.declareVariable(name, oracle::BindVariable::Type::String);
        dataSet.setVariable(name, value);
    }
    // The guard clears the variables only after open has run with them, while the rows returned
    // stay open for the caller.
    return queries.open(std::move(lines));
}

void runStatement(session::TreeQueries& queries, const std::string& statement) {
    VariablesCleared cleared(queries.dataSet());
    queries.execute({statement});
}

std::vector<std::string> columnValues(oracle::DataSet& rows, const std::string& column) {
    std::vector<std::string> values;
    // An inactive data set gives an empty list rather than reading fields.
    if (!rows.active()) return values;
    const int index = rows.fieldIndex(column);
    // first() rewinds, so rows already read by the caller do not shorten the list; an unknown
    // column still gives one empty text per row.
    for (rows.first(); !rows.eof(); rows.next())
        values.push_back(index < 0 ? std::string() : rows.field(index).text());
    return values;
}

}  // namespace orv::tabletools
