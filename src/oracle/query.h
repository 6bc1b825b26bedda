#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/bind_variables.h"
#include "oracle/connection.h"
#include "oracle/result_set.h"

namespace orv::oracle {

class Session;

// A statement with bind variables, run on a session. A query's rows are read
// with eof/next and field values by column name.
class Query {
  public:
    explicit Query(Session* session = nullptr) : session_(session) {}

    Session* session() const { return session_; }
    void setSession(Session* session) { session_ = session; }

    std::vector<std::string>& sql() { return sql_; }
    const std::vector<std::string>& sql() const { return sql_; }
    void setSql(std::string_view text);
    std::string sqlText() const;

    void declareVariable(std::string_view name, BindVariable::Type type) { variables_.declare(name, type); }
    void setVariable(std::string_view name, std::optional<std::string> value) {
        variables_.set(name, std::move(value));
    }
    void setVariable(std::string_view name, long long value) { variables_.set(name, value); }
    // nullopt for NULL; AccessError when the variable is not declared.
    std::optional<std::string> getVariable(std::string_view name) const { return variables_.get(name); }
    void deleteVariables() { variables_.clear(); }
    BindVariables& variables() { return variables_; }

    // Runs the statement; a query's rows are then current from the first one.
    // OracleError from the database, AccessError when not connected.
    void execute();
    void close();

    bool eof() const;
    void next();

    int fieldCount() const;
    std::string fieldName(int index) const;
    // The value of the current row's column as text (dates in the session's
    // format); empty for NULL. AccessError for an unknown column.
    std::string field(std::string_view name) const;
    std::string field(int index) const;
    bool fieldIsNull(std::string_view name) const;
    bool fieldIsNull(int index) const;

    // Rows fetched by a query, or changed by DML, in the last execution.
    long long rowsProcessed() const { return rowsProcessed_; }
    // The 1-based line of the last error in the SQL text (0 when none).
    int errorLine() const { return errorLine_; }
    const std::vector<std::string>& serverOutput() const { return serverOutput_; }

  private:
    int columnIndex(std::string_view name) const;

    Session* session_;
    std::vector<std::string> sql_;
    BindVariables variables_;
    std::shared_ptr<const ResultSet> rows_;
    std::size_t current_ = 0;
    long long rowsProcessed_ = 0;
    int errorLine_ = 0;
    std::vector<std::string> serverOutput_;
};

}  // namespace orv::oracle
