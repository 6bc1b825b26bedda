#pragma once

#include <string>
#include <vector>

#include "oracle/connection.h"
#include "oracle/result_set.h"
#include "oracle/row_sink.h"

namespace orv::oracle {

// Texts that the script runner writes for each command, in the style of the
// Oracle command-line client in Spanish.

// The feedback line of a statement that ran: "Tabla creada.", "1 fila
// creada.", "3 filas seleccionadas.", "Confirmación terminada." ...
// A warning of compilation errors gives "Advertencia: Procedimiento creado con
// errores de compilación.".
std::string feedbackText(const StatementResult& result);

// The columns of a text table, sized from the rows of a sample (all the rows,
// or the first of a long stream): numbers right-aligned and at least 10 wide,
// character columns as wide as declared when their values fit, others as
// their longest value; a value longer than its column widens its line.
class TextTableLayout {
  public:
    explicit TextTableLayout(const ResultSet& sample);
    const std::string& header() const { return header_; }
    const std::string& underline() const { return underline_; }
    // One row's line, trailing blanks removed; NULL as blanks.
    std::string line(const ResultSet& rows, std::size_t row) const;
    std::string line(const RowBuffer& row) const;

  private:
    std::vector<std::size_t> widths_;
    std::vector<bool> rightAligned_;
    std::string header_;
    std::string underline_;
};

// The rows of a query as a text table: a header line, an underline of "-" and
// one line per row, columns separated by one blank, numbers right-aligned,
// NULL as blanks, trailing blanks removed.
std::vector<std::string> formatRows(const ResultSet& rows);

// The lines of an error: "ERROR en línea N:" (or "ERROR:" when the error has
// no line) followed by the lines of the message.
std::vector<std::string> errorLines(const OracleError& error);

}  // namespace orv::oracle
