#pragma once

#include <string>
#include <vector>

#include "oracle/connection.h"
#include "oracle/result_set.h"

namespace orv::oracle {

// Texts that the script runner writes for each command, in the style of the
// Oracle command-line client in Spanish.

// The feedback line of a statement that ran: "Tabla creada.", "1 fila
// creada.", "3 filas seleccionadas.", "Confirmación terminada." ...
// A warning of compilation errors gives "Advertencia: Procedimiento creado con
// errores de compilación.".
std::string feedbackText(const StatementResult& result);

// The rows of a query as a text table: a header line, an underline of "-" and
// one line per row, columns separated by one blank, numbers right-aligned,
// NULL as blanks, trailing blanks removed.
std::vector<std::string> formatRows(const ResultSet& rows);

// The lines of an error: "ERROR en línea N:" (or "ERROR:" when the error has
// no line) followed by the lines of the message.
std::vector<std::string> errorLines(const OracleError& error);

}  // namespace orv::oracle
