#pragma once

// The private queries of the object tree and the tools, on a session's second
// data set: the text of one query in, its rows out, run on the session's
// worker through an executor the window gives.

#include <functional>
#include <string>
#include <vector>

#include "oracle/data_set.h"

namespace orv::oracle {
class Session;
}

namespace orv::session {

class TreeQueries {
  public:
    // Runs a call on the session's worker and returns when the call has ended,
    // throwing what the call threw. The default runs it on the calling thread.
    using Executor = std::function<void(const std::function<void()>& call)>;

    explicit TreeQueries(oracle::Session& session, Executor executor = {});

    // Runs the lines (trailing empty lines removed) on the second data set,
    // which keeps the rows until close() or the next run. Database errors
    // propagate and leave the data set closed.
    oracle::DataSet& open(std::vector<std::string> lines);
    // Runs a statement that returns no rows (a drop) and closes the data set.
    void execute(std::vector<std::string> lines);
    oracle::DataSet& dataSet() { return dataSet_; }
    void close() { dataSet_.close(); }

  private:
    oracle::DataSet dataSet_;
    Executor executor_;
};

}  // namespace orv::session
