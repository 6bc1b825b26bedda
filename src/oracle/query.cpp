/*
 * Runs a Query's SQL on its session's connection and walks the fetched rows. setSql splits text
 * into lines that sqlText joins back with newlines, so the statement sent is the same text and an
 * error's line number matches an entry of sql(). execute first drops the previous result, then
 * keeps the shared ResultSet with a cursor at row 0. eof, next, field and fieldIsNull all read the
 * row under that cursor.
 */
#include "oracle/query.h"

#include "oracle/session.h"
#include "oracle/sql_lines.h"

namespace orv::oracle {

void Query::setSql(std::string_view text) {
    sql_ = splitSqlLines(text);
}

std::string Query::sqlText() const {
    std::string text;
    for (std::size_t i = 0; i < sql_.size(); ++i) {
        if (i > 0) text += '\n';
        text += sql_[i];
    }
    return text;
}

void Query::execute() {
    close();
    // close() has already run, so a missing session leaves the query empty rather than still
    // holding the earlier rows.
    if (!session_) throw AccessError("La consulta no tiene sesión");
    Connection& connection = session_->connection();
    errorLine_ = 0;
    StatementResult result;
    try {
        result = connection.execute(sqlText(), variables_.list());
    } catch (const OracleError& e) {
        // The error's line is kept for errorLine() before rethrowing; errorLine_ was reset to 0
        // above, so a successful run reports no line.
        errorLine_ = e.line();
        throw;
    }
    rows_ = result.rows;
    // For a query the count is the rows held, so 25 fetched rows give 25; without rows it is the
    // server's count of changed rows.
    rowsProcessed_ = result.rows ? static_cast<long long>(result.rows->rowCount()) : result.rowsProcessed;
    serverOutput_ = std::move(result.serverOutput);
}

void Query::close() {
    rows_.reset();
    current_ = 0;
    rowsProcessed_ = 0;
    serverOutput_.clear();
}

bool Query::eof() const {
    return !rows_ || current_ >= rows_->rowCount();
}

void Query::next() {
    // The cursor stops at rowCount, so eof stays true after the last row however often next is
    // called.
    if (!eof()) ++current_;
}

int Query::fieldCount() const {
    return rows_ ? rows_->fieldCount() : 0;
}

std::string Query::fieldName(int index) const {
    if (index < 0 || index >= fieldCount())
        throw AccessError("Índice de campo fuera de rango: " + std::to_string(index));
    return rows_->fields()[index].name;
}

int Query::columnIndex(std::string_view name) const {
    // Without rows every name is unknown and throws, just as an unknown column does.
    int index = rows_ ? rows_->fieldIndex(name) : -1;
    if (index < 0) throw AccessError("Campo no encontrado: " + std::string(name));
    return index;
}

std::string Query::field(std::string_view name) const {
    return field(columnIndex(name));
}

std::string Query::field(int index) const {
    if (fieldIsNull(index)) return {};
    return rows_->text(current_, index);
}

bool Query::fieldIsNull(std::string_view name) const {
    return fieldIsNull(columnIndex(name));
}

bool Query::fieldIsNull(int index) const {
    if (index < 0 || index >= fieldCount())
        throw AccessError("Índice de campo fuera de rango: " + std::to_string(index));
    // The index is checked first, so a bad index still throws at eof; past the last row every
    // valid column reads as NULL, and field() returns empty text.
    if (eof()) return true;
    return rows_->isNull(current_, index);
}

}  // namespace orv::oracle
