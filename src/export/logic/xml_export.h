#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "oracle/result_set.h"

namespace orv::exporting {

// A column name as an XML element name, encoded the way SQL names are mapped
// to XML names: each character that may not stand at its place in an XML name
// becomes "_xHHHH_" (its code point in upper-case hex, six digits beyond the
// basic plane), so "COUNT(*)" is "COUNT_x0028__x002A__x0029_". A "_" that
// starts something of the form "_xHHHH_" is itself written "_x005F_" so the
// mapping can be undone, a ":" is encoded, and a name starting with "xml" in
// any case has its first letter encoded, since XML reserves such names. An
// empty name is "_".
std::string encodeXmlName(std::string_view name);

// Writes the rows as an XML document in UTF-8:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <RESULTADOS>
//     <fila><FIELD>value</FIELD>...</fila>   one per row, fields in order
//   </RESULTADOS>
// Element names are encodeXmlName of the field names; values are escaped, a
// NULL is an empty element, and characters XML cannot carry (control
// characters other than tab and line ends) become U+FFFD.
void writeXml(const oracle::ResultSet& rows, std::ostream& out);

}  // namespace orv::exporting
