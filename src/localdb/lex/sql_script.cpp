/*
 * Splits a script into commands by walking its tokens once: a SQL statement runs to its ';' and a
 * PL/SQL unit to a line holding only '/'. Each command keeps its text and its starting line.
 */
#include "localdb/lex/sql_script.h"

#include "base/plsql_unit_start.h"
#include "localdb/lex/token.h"

namespace orv::localdb {

std::vector<ScriptCommand> splitSqlScript(std::string_view script) {
    const std::vector<Token> tokens = tokenize(script);
    std::vector<ScriptCommand> commands;
    std::size_t i = 0;
    while (tokens[i].kind != Token::Kind::End) {
        if (tokens[i].isOp(";") || isSlashLine(tokens[i], script)) {
            ++i;  // an empty command
            continue;
        }
        const std::size_t start = i;
        const bool block = base::startsPlsqlUnit(script.substr(tokens[start].offset));
        std::size_t end = i;
        while (tokens[end].kind != Token::Kind::End) {
            if (block ? isSlashLine(tokens[end], script) : tokens[end].isOp(";")) break;
            ++end;
        }
        const std::size_t textBegin = tokens[start].offset;
        std::size_t textEnd = tokens[end].offset;
        // A block's text stops at the end of its last token, dropping blanks and comments before
        // the '/'; a SQL statement's text runs up to its ';' or to the end of the script.
        if (block && end > start) {
            const Token& last = tokens[end - 1];
            textEnd = last.offset + last.text.size();
        }
        commands.push_back({std::string(script.substr(textBegin, textEnd - textBegin)), tokens[start].line});
        i = tokens[end].kind == Token::Kind::End ? end : end + 1;
    }
    return commands;
}

}  // namespace orv::localdb
