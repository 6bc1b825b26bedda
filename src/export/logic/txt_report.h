#pragma once

#include <ostream>

#include "export/logic/encoded_output.h"
#include "export/logic/session_report.h"

namespace orv::exporting {

// Writes the plain-text report of a session, CR LF line ends:
//
//   Fichero exportado por <banner>
//   Usuario      : user@database            (only with rows)
//   Fecha y hora : <date and time>
//   Consulta SQL:
//   <the editor's lines>
//   Tuplas seleccionadas: (N Tuplas en total) and the table (only with rows)
//
// The table has one column per field, without separators: each cell is padded
// with blanks to its field's width, 1 + the longest of the field name and its
// values as the session shows them, so every cell ends with a blank. Data cells
// hold the value with surrounding blanks trimmed, NULL an empty cell. The rows
// are read in place, twice (widths, then lines); nothing is copied.
void writeTxtReport(const SessionReport& report, std::ostream& out,
                    TextEncoding encoding = TextEncoding::Utf8);

}  // namespace orv::exporting
