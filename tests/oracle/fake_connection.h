#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "oracle/connection.h"

namespace orv::oracle::testing {

// A connection that answers from a table of canned results and records what
// it was asked to run. Statements it does not know succeed as DDL with the
// command "CREATE TABLE".
class FakeConnection : public Connection {
  public:
    using Handler = std::function<StatementResult(std::vector<BindVariable>&)>;

    struct Log {
        std::vector<std::string> statements;
        int commits = 0;
        int rollbacks = 0;
        bool closed = false;
    };

    explicit FakeConnection(std::shared_ptr<Log> log, std::string user = "SCOTT")
        : log_(std::move(log)), user_(std::move(user)) {}
    ~FakeConnection() override { log_->closed = true; }

    void on(const std::string& sql, Handler handler) { handlers_[sql] = std::move(handler); }
    void onResult(const std::string& sql, StatementResult result) {
        handlers_[sql] = [result](std::vector<BindVariable>&) { return result; };
    }
    void onError(const std::string& sql, OracleError error) {
        handlers_[sql] = [error](std::vector<BindVariable>&) -> StatementResult { throw error; };
    }

    StatementResult execute(const std::string& sql, std::vector<BindVariable>& binds) override {
        log_->statements.push_back(sql);
        auto found = handlers_.find(sql);
        if (found != handlers_.end()) return found->second(binds);
        StatementResult result;
        result.kind = StatementResult::Kind::Ddl;
        result.command = "CREATE TABLE";
        return result;
    }
    void commit() override { ++log_->commits; }
    void rollback() override { ++log_->rollbacks; }
    void cancel() override {}
    // Hands out the lines of serverOutput and empties it; the call is logged
    // as kTakeServerOutput.
    std::vector<std::string> takeServerOutput() override {
        log_->statements.push_back(kTakeServerOutput);
        return std::exchange(serverOutput, {});
    }
    static constexpr const char* kTakeServerOutput = "<takeServerOutput>";
    std::vector<std::string> serverOutput;
    std::string username() const override { return user_; }
    ConnectAs connectAs() const override { return ConnectAs::Normal; }

  private:
    std::shared_ptr<Log> log_;
    std::string user_;
    std::map<std::string, Handler> handlers_;
};

// A result set built from literal rows; "\x01" in a cell stands for NULL.
inline std::shared_ptr<ResultSet> makeRows(std::vector<FieldInfo> fields,
                                           const std::vector<std::vector<std::string>>& rows) {
    auto set = std::make_shared<ResultSet>(std::move(fields));
    for (const auto& row : rows) {
        set->beginRow();
        for (const std::string& cell : row) {
            if (cell == "\x01")
                set->appendNull();
            else
                set->appendValue(cell);
        }
        set->endRow();
    }
    return set;
}

inline StatementResult queryResult(std::shared_ptr<ResultSet> rows) {
    StatementResult result;
    result.kind = StatementResult::Kind::Query;
    result.command = "SELECT";
    result.rowsProcessed = static_cast<long long>(rows->rowCount());
    result.rows = std::move(rows);
    return result;
}

}  // namespace orv::oracle::testing
