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

class DataSet;
class Session;

// One field of a data set's current record.
class Field {
  public:
    Field(const DataSet& dataSet, int index) : dataSet_(&dataSet), index_(index) {}

    int index() const { return index_; }
    const std::string& name() const;
    FieldType type() const;
    int size() const;
    bool isNull() const;
    // As a user sees it (dates in the session's date format); empty for NULL.
    std::string text() const;
    // The stored value (canonical text for numbers and dates); nullopt for NULL.
    std::optional<std::string> value() const;

  private:
    const DataSet* dataSet_;
    int index_;
};

// Runs the statement held in its SQL lines on a session. A query brings all
// its rows at once and they are walked with first/next; any other statement
// just runs. After a failure errorLine() tells the 1-based line of the SQL
// where the error lies.
class DataSet {
  public:
    explicit DataSet(Session* session = nullptr) : session_(session) {}

    Session* session() const { return session_; }
    void setSession(Session* session) { session_ = session; }

    // The SQL text, one entry per line.
    std::vector<std::string>& sql() { return sql_; }
    const std::vector<std::string>& sql() const { return sql_; }
    // Replaces the lines with the lines of text ("\n" or "\r\n" separated).
    void setSql(std::string_view text);
    // The lines as sent: joined with "\n", without trailing empty lines and
    // without a final line holding only "/".
    std::string sqlText() const;

    // Bind variables (":NAME" in the SQL); OUT values of a PL/SQL block are
    // read back by name after open().
    BindVariables& variables() { return variables_; }
    void declareVariable(std::string_view name, BindVariable::Type type) { variables_.declare(name, type); }
    void setVariable(std::string_view name, std::optional<std::string> value) {
        variables_.set(name, std::move(value));
    }
    std::optional<std::string> getVariable(std::string_view name) const { return variables_.get(name); }
    void deleteVariables() { variables_.clear(); }

    // Runs the SQL (an open data set is closed first). Throws OracleError from
    // the database (errorLine() then tells where), AccessError when the session
    // is missing or not connected.
    void open();
    // Runs the SQL as open() does, except that a query's rows go to sink as
    // they are fetched and none is held: the data set is open on no rows, and
    // lastResult() tells how many were fetched.
    void openStreaming(RowSink& sink);
    void close();
    // Opens on rows fetched already for its SQL (those a broken fetch held)
    // instead of running the SQL.
    void openOn(std::shared_ptr<const ResultSet> rows);
    bool active() const { return active_; }

    int fieldCount() const;
    Field field(int index) const;
    // AccessError when there is no field of that name.
    Field fieldByName(std::string_view name) const;
    // -1 when there is none.
    int fieldIndex(std::string_view name) const;

    void first();
    void next();
    void prior();
    void last();
    // True when the data set is empty or next() went past the last record.
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // 1-based number of the current record; 0 when there is none.
    std::size_t recordNumber() const;
    std::size_t recordCount() const;

    // The number of rows the SQL returns, asked of the database with a second,
    // counting query. The data set need not be open.
    long long countQueryRows();

    // The 1-based line of the last error in the SQL text (0 when it had none
    // or no place).
    int errorLine() const { return errorLine_; }

    // Editing. The rows of a query that selects the ROWID of the updating
    // table's rows ("select t.rowid, t.* from t") can be changed, added and
    // removed; each change is written to the table, committed at once, and the
    // data set is opened again on the same record. A column value is given as
    // text (dates as the session shows them or canonical); nullopt is NULL.
    using ColumnValues = std::vector<std::pair<std::string, std::optional<std::string>>>;
    void setUpdatingTable(std::string table) { updatingTable_ = std::move(table); }
    const std::string& updatingTable() const { return updatingTable_; }
    void postUpdate(const ColumnValues& values);  // the current record
    void postInsert(const ColumnValues& values);
    void postDelete();  // the current record

    // The rows of the last query (empty when closed or after a non-query).
    std::shared_ptr<const ResultSet> resultSet() const { return rows_; }
    // What the last open did (command, rows processed, server output).
    const StatementResult& lastResult() const { return lastResult_; }

  private:
    friend class Field;
    Connection& connection() const;
    const ResultSet& rows() const;
    std::string currentRowId() const;
    void run(RowSink* sink);
    void runPost(const std::string& sql, std::vector<BindVariable>& binds, bool mustFindRow);

    Session* session_;
    std::vector<std::string> sql_;
    BindVariables variables_;
    std::shared_ptr<const ResultSet> rows_;
    StatementResult lastResult_;
    bool active_ = false;
    std::size_t current_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    int errorLine_ = 0;
    std::string updatingTable_;
};

}  // namespace orv::oracle
