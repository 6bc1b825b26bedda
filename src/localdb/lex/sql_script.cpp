#include "localdb/lex/sql_script.h"

#include "localdb/lex/token.h"

namespace orv::localdb {

namespace {

bool isBlockStart(const std::vector<Token>& tokens, std::size_t i) {
    if (tokens[i].isWord("BEGIN") || tokens[i].isWord("DECLARE")) return true;
    if (tokens[i].isOp("<") && tokens[i + 1].isOp("<")) return true;  // <<label>> before a block
    if (!tokens[i].isWord("CREATE")) return false;
    std::size_t k = i + 1;
    if (tokens[k].isWord("OR") && tokens[k + 1].isWord("REPLACE")) k += 2;
    if (tokens[k].isWord("EDITIONABLE") || tokens[k].isWord("NONEDITIONABLE")) ++k;
    return tokens[k].isWord("PROCEDURE") || tokens[k].isWord("FUNCTION") || tokens[k].isWord("PACKAGE") ||
           tokens[k].isWord("TRIGGER") || tokens[k].isWord("TYPE");
}

}  // namespace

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
        const bool block = isBlockStart(tokens, i);
        std::size_t end = i;
        while (tokens[end].kind != Token::Kind::End) {
            if (block ? isSlashLine(tokens[end], script) : tokens[end].isOp(";")) break;
            ++end;
        }
        const std::size_t textBegin = tokens[start].offset;
        std::size_t textEnd = tokens[end].offset;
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
