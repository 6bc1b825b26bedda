/*
 * Runs the private statements of the tree and the tools on one data set of a session. Each run
 * closes the previous result first and then opens through the executor, which defaults to running
 * on the calling thread.
 */
#include "session/logic/tree_queries.h"

#include "oracle/session.h"

namespace orv::session {

TreeQueries::TreeQueries(oracle::Session& session, Executor executor)
    : dataSet_(&session), executor_(std::move(executor)) {
    if (!executor_) executor_ = [](const std::function<void()>& call) { call(); };
}

oracle::DataSet& TreeQueries::open(std::vector<std::string> lines) {
    while (!lines.empty() && (lines.back().empty() || lines.back() == "\r"))
        lines.pop_back();
    dataSet_.close();
    dataSet_.sql() = std::move(lines);
    executor_([this] { dataSet_.open(); });
    return dataSet_;
}

void TreeQueries::execute(std::vector<std::string> lines) {
    open(std::move(lines));
    dataSet_.close();
}

}  // namespace orv::session
