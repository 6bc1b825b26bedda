/*
 * Runs SQL held as lines on a session's connection and walks a query's rows, which are held whole
 * in a shared ResultSet. open() and openStreaming() share run(): it closes the data set, sends
 * sqlText() with the bind list, records a failure's error line, keeps the rows and moves to the
 * first record. Field objects read the current row through the data set's private rows() and
 * current_ on every call, so they follow later navigation. The post methods write one change keyed
 * on the current row's ROWID, commit it and reopen near the old position.
 */
#include "oracle/data_set.h"

#include <algorithm>
#include <cctype>

#include "oracle/session.h"
#include "oracle/sql_lines.h"

namespace orv::oracle {

namespace {

// Stands in while no rows are held (closed, non-query or streamed), so rows() can return a
// reference and every count reads zero.
const ResultSet& emptyRows() {
    static const ResultSet empty;
    return empty;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool isSlashLine(std::string_view line) {
    std::size_t b = line.find_first_not_of(" \t\r");
    std::size_t e = line.find_last_not_of(" \t\r");
    return b != std::string_view::npos && b == e && line[b] == '/';
}

// Double-quotes an identifier and doubles each embedded quote, so a"b becomes "a""b"; the case is
// kept as given.
std::string quotedName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool isRowIdName(std::string_view name) {
    if (name.size() != 5) return false;
    for (std::size_t i = 0; i < 5; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != "ROWID"[i]) return false;
    }
    return true;
}

// Names the bind P<index> (index 2 gives "P2") and always binds it as text; an empty string is
// sent as NULL, like nullopt.
BindVariable valueBind(std::size_t index, const std::optional<std::string>& value) {
    BindVariable bind{"P" + std::to_string(index), BindVariable::Type::String, value};
    if (bind.value && bind.value->empty()) bind.value.reset();
    return bind;
}

}  // namespace

// Looks the field up again in the current rows on each call; at() throws std::out_of_range after a
// reopen with fewer fields.
const std::string& Field::name() const {
    return dataSet_->rows().fields().at(index_).name;
}

FieldType Field::type() const {
    return dataSet_->rows().fields().at(index_).type;
}

int Field::size() const {
    return dataSet_->rows().fields().at(index_).size;
}

bool Field::isNull() const {
    const ResultSet& rows = dataSet_->rows();
    if (dataSet_->current_ >= rows.rowCount()) return true;
    return rows.isNull(dataSet_->current_, index_);
}

std::string Field::text() const {
    if (isNull()) return {};
    return dataSet_->rows().text(dataSet_->current_, index_);
}

std::optional<std::string> Field::value() const {
    if (isNull()) return std::nullopt;
    return std::string(dataSet_->rows().raw(dataSet_->current_, index_));
}

void DataSet::setSql(std::string_view text) {
    sql_ = splitSqlLines(text);
}

std::string DataSet::sqlText() const {
    // Trailing blank lines, then one slash line, then the blank lines before it are cut, so
    // {"end;", "/", ""} sends "end;"; a second "/" line stays.
    std::size_t count = sql_.size();
    while (count > 0 && isBlankLine(sql_[count - 1]))
        --count;
    // Stored code is often written with the "/" line that ends it in a script.
    if (count > 0 && isSlashLine(sql_[count - 1])) --count;
    while (count > 0 && isBlankLine(sql_[count - 1]))
        --count;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += '\n';
        std::string_view line = sql_[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text += line;
    }
    return text;
}

Connection& DataSet::connection() const {
    if (!session_) throw AccessError("El conjunto de datos no tiene sesión");
    return session_->connection();
}

const ResultSet& DataSet::rows() const {
    return rows_ ? *rows_ : emptyRows();
}

void DataSet::open() {
    run(nullptr);
}

void DataSet::openStreaming(RowSink& sink) {
    run(&sink);
}

void DataSet::run(RowSink* sink) {
    // Closing first means a failed run leaves the data set closed with no rows, and errorLine_ is
    // cleared so a success reports 0.
    close();
    Connection& conn = connection();
    errorLine_ = 0;
    StatementResult result;
    try {
        // The bind list goes by reference, so the OUT values of a PL/SQL block land in variables_,
        // where getVariable() reads them.
        result = sink ? conn.executeStreaming(sqlText(), variables_.list(), *sink)
                      : conn.execute(sqlText(), variables_.list());
    } catch (const OracleError& e) {
        errorLine_ = e.line();
        throw;
    }
    // rows_ keeps the rows, and lastResult_ drops its pointer, so resultSet() is the only way to
    // them. A streamed query leaves both null.
    rows_ = result.rows;
    lastResult_ = std::move(result);
    lastResult_.rows.reset();
    active_ = true;
    first();
}

void DataSet::openOn(std::shared_ptr<const ResultSet> rows) {
    close();
    errorLine_ = 0;
    rows_ = std::move(rows);
    lastResult_.kind = StatementResult::Kind::Query;
    lastResult_.command = "SELECT";
    lastResult_.rowsProcessed = rows_ ? static_cast<long long>(rows_->rowCount()) : 0;
    active_ = true;
    first();
}

void DataSet::close() {
    active_ = false;
    rows_.reset();
    lastResult_ = StatementResult{};
    current_ = 0;
    eof_ = true;
    bof_ = true;
}

int DataSet::fieldCount() const {
    return rows().fieldCount();
}

Field DataSet::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw AccessError("Índice de campo fuera de rango: " + std::to_string(index));
    return Field(*this, index);
}

Field DataSet::fieldByName(std::string_view name) const {
    int index = fieldIndex(name);
    if (index < 0) throw AccessError("Campo no encontrado: " + std::string(name));
    return Field(*this, index);
}

int DataSet::fieldIndex(std::string_view name) const {
    return rows().fieldIndex(name);
}

void DataSet::first() {
    current_ = 0;
    bof_ = true;
    eof_ = rows().rowCount() == 0;
}

// At the last row only eof changes: with 3 rows, next() from index 2 stays at index 2 and sets
// eof.
void DataSet::next() {
    if (current_ + 1 < rows().rowCount()) {
        ++current_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    if (current_ > 0) {
        --current_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void DataSet::last() {
    std::size_t count = rows().rowCount();
    current_ = count == 0 ? 0 : count - 1;
    eof_ = true;
    bof_ = count == 0;
}

std::size_t DataSet::recordNumber() const {
    return rows().rowCount() == 0 ? 0 : current_ + 1;
}

std::size_t DataSet::recordCount() const {
    return rows().rowCount();
}

long long DataSet::countQueryRows() {
    Connection& conn = connection();
    // The counting query puts one line before the user's text: error lines
    // are moved back by one so they still point into the user's SQL.
    std::string counting = "SELECT COUNT(*) FROM (\n" + sqlText() + "\n)";
    // A copy of the bind list, so OUT values of the counting query never reach variables_.
    std::vector<BindVariable> binds = variables_.list();
    StatementResult result;
    try {
        result = conn.execute(counting, binds);
    } catch (const OracleError& e) {
        int line = e.line() > 1 ? e.line() - 1 : e.line() == 1 ? 1 : 0;
        errorLine_ = line;
        throw e.withLine(line);
    }
    // Only one row with a non-NULL first field is accepted; std::stoll then reads its raw text and
    // throws if that text is not a number.
    if (!result.rows || result.rows->rowCount() != 1 || result.rows->fieldCount() < 1 ||
        result.rows->isNull(0, 0))
        throw AccessError("La consulta de recuento no ha devuelto un número");
    return std::stoll(std::string(result.rows->raw(0, 0)));
}

}  // namespace orv::oracle

namespace orv::oracle {

// Needs an updating table, a selected ROWID column and a current row with a non-NULL ROWID; each
// missing piece raises its own AccessError.
std::string DataSet::currentRowId() const {
    if (updatingTable_.empty()) throw AccessError("El conjunto de datos no tiene tabla de actualización");
    int index = fieldIndex("ROWID");
    if (index < 0) throw AccessError("El conjunto de datos no incluye el ROWID de las filas");
    if (current_ >= rows().rowCount() || rows().isNull(current_, index))
        throw AccessError("No hay ninguna fila actual");
    return std::string(rows().raw(current_, index));
}

void DataSet::runPost(const std::string& sql, std::vector<BindVariable>& binds, bool mustFindRow) {
    Connection& conn = connection();
    // For UPDATE or DELETE, a count of zero means the ROWID matched no row; this throws before the
    // commit.
    StatementResult result = conn.execute(sql, binds);
    if (mustFindRow && result.rowsProcessed == 0) throw AccessError("La fila ya no existe en la tabla");
    conn.commit();
    // The position is saved because open() resets it, and it is then clamped to the new last row:
    // deleting index 4 of 5 rows leaves index 3. An empty result keeps index 0 and eof.
    std::size_t record = current_;
    open();
    if (recordCount() > 0) {
        current_ = std::min(record, recordCount() - 1);
        bof_ = current_ == 0;
    }
}

void DataSet::postUpdate(const ColumnValues& values) {
    // currentRowId() runs first, so a data set that cannot edit fails before any SQL is built. P0
    // is the ROWID; the columns take P1, P2 and so on from binds.size().
    std::vector<BindVariable> binds = {{"P0", BindVariable::Type::String, currentRowId()}};
    std::string sql = "UPDATE " + updatingTable_ + " SET ";
    // Values {ROWID, NAME="x", AGE=""} give UPDATE T SET "NAME" = :P1, "AGE" = :P2 WHERE ROWID =
    // :P0, with AGE bound as NULL; the table name goes in unquoted.
    for (const auto& [column, value] : values) {
        if (isRowIdName(column)) continue;
        if (binds.size() > 1) sql += ", ";
        sql += quotedName(column) + " = :P" + std::to_string(binds.size());
        binds.push_back(valueBind(binds.size(), value));
    }
    if (binds.size() == 1) return;  // nothing to change
    sql += " WHERE ROWID = :P0";
    runPost(sql, binds, true);
}

// Skips ROWID and quotes names as postUpdate does, but numbers from P1 with no P0; no row count is
// demanded.
void DataSet::postInsert(const ColumnValues& values) {
    if (updatingTable_.empty()) throw AccessError("El conjunto de datos no tiene tabla de actualización");
    std::vector<BindVariable> binds;
    std::string columns, placeholders;
    for (const auto& [column, value] : values) {
        if (isRowIdName(column)) continue;
        if (!binds.empty()) {
            columns += ", ";
            placeholders += ", ";
        }
        columns += quotedName(column);
        placeholders += ":P" + std::to_string(binds.size() + 1);
        binds.push_back(valueBind(binds.size() + 1, value));
    }
    if (binds.empty()) throw AccessError("La fila nueva no tiene ningún valor");
    std::string sql = "INSERT INTO " + updatingTable_ + " (" + columns + ") VALUES (" + placeholders + ")";
    runPost(sql, binds, false);
}

void DataSet::postDelete() {
    std::vector<BindVariable> binds = {{"P0", BindVariable::Type::String, currentRowId()}};
    runPost("DELETE FROM " + updatingTable_ + " WHERE ROWID = :P0", binds, true);
}

}  // namespace orv::oracle
