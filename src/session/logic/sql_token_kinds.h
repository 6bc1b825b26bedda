#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orv::session {

// The kinds of SQL token the highlighter tells apart: one per highlighting
// attribute of the settings, in the settings' order, so that a kind's number
// is the index of its attribute (and the style number of the highlighter).
enum class SqlTokenKind : int {
    Comment = 0,     // "Comentarios": -- ..., /* ... */, REM lines
    DataType,        // "Tipos": VARCHAR2, NUMBER, DATE, ...
    Package,         // "Paquetes": DBMS_OUTPUT, UTL_FILE, ...
    Exception,       // "Excepciones": NO_DATA_FOUND, OTHERS, ...
    Function,        // "Funciones": NVL, DECODE, TO_CHAR, ...
    Identifier,      // "Identificadores": any other name
    Keyword,         // "Key": SQL reserved words
    Number,          // "Numeros"
    PlSqlKeyword,    // "PLSQL": PL/SQL reserved words
    Space,           // "Espacios": blanks and line breaks
    SqlPlusKeyword,  // "SQLPlus": SQL*Plus commands at the start of a line
    String,          // "Strings": '...' and q'[...]'
    Symbol,          // "Simbolos": operators and punctuation
    Table,           // "Tablas": data-dictionary tables and views, and "quoted" names
    Variable,        // "Variables": bind and substitution variables (:name, &name)
};

inline constexpr int kSqlTokenKindCount = 15;

// A run of bytes of one kind.
struct SqlTokenRun {
    std::size_t length;
    SqlTokenKind kind;
};

// Where a line ends: inside a block comment, a string or nothing. Carried
// from one line to the next so that a line can be classified alone.
enum class SqlLineState : int { Plain = 0, InComment = 1, InString = 2, InQuotedString = 3 };

struct SqlLineClassification {
    std::vector<SqlTokenRun> runs;  // covering the whole text given
    SqlLineState endState = SqlLineState::Plain;
    char quoteCloser = 0;  // the closing bracket of a q'[ string still open
};

// Classifies the bytes of `text` (UTF-8; usually one line with its line
// break), starting in `state`. Names are compared without regard to case.
SqlLineClassification classifySqlText(std::string_view text, SqlLineState state = SqlLineState::Plain,
                                      char quoteCloser = 0);

}  // namespace orv::session
