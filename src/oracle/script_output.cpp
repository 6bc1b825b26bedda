/*
 * Builds the Spanish text lines that a script run writes: the feedback for each statement, a text
 * table for query rows, and the lines of an error. feedbackText picks one of three kinds of
 * phrase. Queries and DML get a row-count phrase, commands named in a fixed table get that table's
 * phrase, and all others get a generic one, which is rewritten when the statement has a
 * compilation warning. TextTableLayout measures the column widths once from a sample result set
 * and builds the header and underline, then lays out any later row with those same widths.
 * formatRows uses it for a whole result set. All widths count UTF-8 code points, not bytes.
 */
#include "oracle/script_output.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace orv::oracle {

namespace {

// Display width of UTF-8 text: one column per code point.
std::size_t displayWidth(std::string_view s) {
    std::size_t width = 0;
    for (char c : s) {
        // Continuation bytes (10xxxxxx) are skipped, so "año" is 4 bytes but width 3: the 0xB1
        // after 0xC3 is not counted.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

// The first `width` code points of s.
std::string_view leftColumns(std::string_view s, std::size_t width) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut is made at the lead byte of code point width+1, so a multi-byte character is
            // never split. For "año" with width 2, 'o' at byte 3 is reached with count 2, giving
            // "añ" (3 bytes). A text with no more than width code points is returned whole.
            if (count == width) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

void pad(std::string& line, std::string_view value, std::size_t width, bool right) {
    std::size_t w = displayWidth(value);
    // A value wider than its column gets no blanks and is not cut, so it pushes the later columns
    // of that line to the right.
    std::size_t blanks = w < width ? width - w : 0;
    if (right) line.append(blanks, ' ');
    line.append(value);
    if (!right) line.append(blanks, ' ');
}

void rtrim(std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    // A string of only blanks has npos here and becomes empty.
    s.erase(end == std::string::npos ? 0 : end + 1);
}

std::string rowsText(long long n, const char* singular, const char* plural) {
    // Only exactly 1 takes the singular, so 0 gives "0 filas creadas."; queries handle 0 before
    // they get here.
    if (n == 1) return std::string("1 ") + singular + ".";
    return std::to_string(n) + " " + plural + ".";
}

// Feedback of commands that carry no row count, by the command name the
// driver reports.
const std::map<std::string, std::string>& fixedFeedback() {
    static const std::map<std::string, std::string> texts = {
        {"CREATE TABLE", "Tabla creada."},
        {"ALTER TABLE", "Tabla modificada."},
        {"DROP TABLE", "Tabla borrada."},
        {"TRUNCATE TABLE", "Tabla truncada."},
        {"RENAME", "Tabla renombrada."},
        {"COMMENT", "Comentario creado."},
        {"LOCK TABLE", "Tabla(s) bloqueada(s)."},
        {"ANALYZE TABLE", "Tabla analizada."},
        {"CREATE INDEX", "Índice creado."},
        {"ALTER INDEX", "Índice modificado."},
        {"DROP INDEX", "Índice borrado."},
        {"CREATE VIEW", "Vista creada."},
        {"ALTER VIEW", "Vista modificada."},
        {"DROP VIEW", "Vista borrada."},
        {"CREATE MATERIALIZED VIEW", "Vista materializada creada."},
        {"DROP MATERIALIZED VIEW", "Vista materializada borrada."},
        {"CREATE USER", "Usuario creado."},
        {"ALTER USER", "Usuario modificado."},
        {"DROP USER", "Usuario borrado."},
        {"CREATE ROLE", "Rol creado."},
        {"ALTER ROLE", "Rol modificado."},
        {"DROP ROLE", "Rol borrado."},
        {"CREATE PROFILE", "Perfil creado."},
        {"ALTER PROFILE", "Perfil modificado."},
        {"DROP PROFILE", "Perfil borrado."},
        {"CREATE TABLESPACE", "Tablespace creado."},
        {"ALTER TABLESPACE", "Tablespace modificado."},
        {"DROP TABLESPACE", "Tablespace borrado."},
        {"CREATE SEQUENCE", "Secuencia creada."},
        {"ALTER SEQUENCE", "Secuencia modificada."},
        {"DROP SEQUENCE", "Secuencia borrada."},
        {"CREATE SYNONYM", "Sinónimo creado."},
        {"DROP SYNONYM", "Sinónimo borrado."},
        {"CREATE PUBLIC SYNONYM", "Sinónimo creado."},
        {"DROP PUBLIC SYNONYM", "Sinónimo borrado."},
        {"CREATE PROCEDURE", "Procedimiento creado."},
        {"ALTER PROCEDURE", "Procedimiento modificado."},
        {"DROP PROCEDURE", "Procedimiento borrado."},
        {"CREATE FUNCTION", "Función creada."},
        {"ALTER FUNCTION", "Función modificada."},
        {"DROP FUNCTION", "Función borrada."},
        {"CREATE PACKAGE", "Paquete creado."},
        {"CREATE PACKAGE BODY", "Cuerpo del paquete creado."},
        {"ALTER PACKAGE", "Paquete modificado."},
        {"DROP PACKAGE", "Paquete borrado."},
        {"DROP PACKAGE BODY", "Cuerpo del paquete borrado."},
        {"CREATE TRIGGER", "Disparador creado."},
        {"ALTER TRIGGER", "Disparador modificado."},
        {"DROP TRIGGER", "Disparador borrado."},
        {"CREATE TYPE", "Tipo creado."},
        {"CREATE TYPE BODY", "Cuerpo del tipo creado."},
        {"DROP TYPE", "Tipo borrado."},
        {"DROP TYPE BODY", "Cuerpo del tipo borrado."},
        {"CREATE LIBRARY", "Biblioteca creada."},
        {"DROP LIBRARY", "Biblioteca borrada."},
        {"CREATE JAVA", "Java creado."},
        {"DROP JAVA", "Java borrado."},
        {"CREATE DATABASE LINK", "Enlace con la base de datos creado."},
        {"DROP DATABASE LINK", "Enlace con la base de datos borrado."},
        {"CREATE DIRECTORY", "Directorio creado."},
        {"DROP DIRECTORY", "Directorio borrado."},
        {"GRANT", "Concesión terminada correctamente."},
        {"REVOKE", "Revocación terminada correctamente."},
        {"COMMIT", "Confirmación terminada."},
        {"ROLLBACK", "Rollback terminado."},
        {"SAVEPOINT", "Punto de grabación creado."},
        {"SET TRANSACTION", "Juego de transacciones."},
        {"ALTER SESSION", "Sesión modificada."},
        {"ALTER SYSTEM", "Sistema modificado."},
        {"PL/SQL", "Procedimiento PL/SQL terminado correctamente."},
    };
    return texts;
}

}  // namespace

std::string feedbackText(const StatementResult& result) {
    const std::string& command = result.command;
    long long n = result.rowsProcessed;
    std::string text;
    if (result.kind == StatementResult::Kind::Query || command == "SELECT") {
        // When fetched rows are present, their count replaces rowsProcessed for queries.
        if (result.rows) n = static_cast<long long>(result.rows->rowCount());
        if (n == 0) return "ninguna fila seleccionada";
        return rowsText(n, "fila seleccionada", "filas seleccionadas");
    }
    if (command == "INSERT") return rowsText(n, "fila creada", "filas creadas");
    if (command == "UPDATE") return rowsText(n, "fila actualizada", "filas actualizadas");
    if (command == "DELETE") return rowsText(n, "fila suprimida", "filas suprimidas");
    if (command == "MERGE") return rowsText(n, "fila fusionada", "filas fusionadas");
    // The lookup uses the exact command name. An unknown name falls back to the PL/SQL phrase when
    // the kind is PlSql, and otherwise to the generic one.
    auto found = fixedFeedback().find(command);
    if (found != fixedFeedback().end()) {
        text = found->second;
    } else if (result.kind == StatementResult::Kind::PlSql) {
        text = "Procedimiento PL/SQL terminado correctamente.";
    } else {
        text = "Sentencia procesada.";
    }
    if (result.warning) {
        // "Procedimiento creado." -> "Advertencia: Procedimiento creado con errores de compilación."
        std::string base = text.substr(0, text.size() - 1);
        return "Advertencia: " + base + " con errores de compilación.";
    }
    return text;
}

TextTableLayout::TextTableLayout(const ResultSet& sample) {
    const int columns = sample.fieldCount();
    widths_.resize(columns);
    rightAligned_.resize(columns);
    std::vector<std::string> headers(columns);
    for (int c = 0; c < columns; ++c) {
        const FieldInfo& field = sample.fields()[c];
        bool number = field.type == FieldType::Number;
        rightAligned_[c] = number;
        std::size_t longest = 0;
        for (std::size_t r = 0; r < sample.rowCount(); ++r)
            longest = std::max(longest, displayWidth(sample.text(r, c)));
        std::size_t heading = displayWidth(field.name);
        bool text = field.type == FieldType::Varchar2 || field.type == FieldType::Char;
        if (number) {
            // Numbers take the client's default width of 10 at least.
            widths_[c] = std::max({std::size_t{10}, heading, longest});
        } else if (text && field.size > 0 && static_cast<std::size_t>(field.size) <= 80 &&
                   static_cast<std::size_t>(field.size) >= longest) {
            // Character columns are as wide as declared; the heading is cut to fit.
            widths_[c] = static_cast<std::size_t>(field.size);
        } else {
            // Covers numbers' other types such as dates, sizes over 80 and character values longer
            // than declared: the width is just enough for the heading and the longest sample
            // value.
            widths_[c] = std::max(heading, longest);
        }
        // Cutting only shortens headings in the declared-size branch, since the other branches are
        // at least as wide as the heading.
        headers[c] = std::string(leftColumns(field.name, widths_[c]));
    }
    for (int c = 0; c < columns; ++c) {
        if (c > 0) {
            header_ += ' ';
            underline_ += ' ';
        }
        // Headings of number columns are right-aligned like their values.
        pad(header_, headers[c], widths_[c], rightAligned_[c]);
        underline_.append(widths_[c], '-');
    }
    // Only the header needs trimming; the underline ends in dashes.
    rtrim(header_);
}

std::string TextTableLayout::line(const ResultSet& rows, std::size_t row) const {
    std::string line;
    for (int c = 0; c < rows.fieldCount(); ++c) {
        if (c > 0) line += ' ';
        pad(line, rows.text(row, c), widths_[c], rightAligned_[c]);
    }
    rtrim(line);
    return line;
}

std::string TextTableLayout::line(const RowBuffer& row) const {
    std::string line;
    // Columns are indexed by the sample's widths, so the row must have no more columns than the
    // sample had.
    for (int c = 0; c < row.size(); ++c) {
        if (c > 0) line += ' ';
        // A NULL is padded as an empty value, which leaves only blanks (or nothing, once trailing
        // blanks are trimmed).
        pad(line, row.isNull(c) ? std::string_view() : row.text(c), widths_[c], rightAligned_[c]);
    }
    rtrim(line);
    return line;
}

std::vector<std::string> formatRows(const ResultSet& rows) {
    // Here the layout is sized from all the rows it prints, so every value fits its column and no
    // line overflows.
    const TextTableLayout layout(rows);
    std::vector<std::string> lines;
    // The two extra lines are for the header and the underline.
    lines.reserve(rows.rowCount() + 2);
    lines.push_back(layout.header());
    lines.push_back(layout.underline());
    for (std::size_t r = 0; r < rows.rowCount(); ++r)
        lines.push_back(layout.line(rows, r));
    return lines;
}

std::vector<std::string> errorLines(const OracleError& error) {
    std::vector<std::string> lines;
    // A line number of 0 or less gives the heading without a number.
    lines.push_back(error.line() > 0 ? "ERROR en línea " + std::to_string(error.line()) + ":" : "ERROR:");
    std::string_view message = error.message();
    std::size_t start = 0;
    // Using <= lets an empty message still give one empty line. A message ending in "\n" also
    // gives a trailing empty line: for "a\n", start 2 equals the size, so an empty line is added.
    while (start <= message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string_view::npos) end = message.size();
        std::string_view line = message.substr(start, end - start);
        // Removes the "\r" of CRLF line ends so it is not printed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace orv::oracle
