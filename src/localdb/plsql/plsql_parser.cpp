/*
 * Provides the public entry points (parseAnonymousBlock, parseStoredUnit, parseRunnableUnit), each
 * building a Parser over the token vector with its own pair of flags. It also holds the shared
 * helpers used by the statement and unit parsers. fail() and restriction() throw SyntaxError with
 * a token index; plsqlCompileError() turns a token and the SQL text into error 6550 with a line
 * and column prefix.
 */
#include "localdb/plsql/plsql_parser.h"

#include <algorithm>
#include <cctype>

#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql {

using oracle::OracleError;

namespace grammar {

std::unique_ptr<Block> Parser::anonymousBlock() {
    // A block may start with a label. After it, a ';' is optional, and nothing else may follow.
    std::string label = optionalLabel();
    auto block = blockFrom(label);
    accept(";");
    if (!atEnd()) fail();
    return block;
}

void Parser::storedUnit() {
    // Validation only: the unit is parsed and no tree is kept.
    if (word("PROCEDURE")) {
        subprogram(false, true);
    } else if (word("FUNCTION")) {
        subprogram(true, true);
    } else if (word("PACKAGE")) {
        cursor_.skip();
        Block block;
        if (acceptWord("BODY")) {
            qualifiedName();
            isOrAs();
            packageBody(block);
        } else {
            qualifiedName();
            authid();
            isOrAs();
            packageSpec(block);
            endName();
        }
    } else if (word("TRIGGER")) {
        trigger();
    } else if (word("TYPE")) {
        cursor_.skip();
        if (acceptWord("BODY")) {
            qualifiedName();
            isOrAs();
            typeBody();
            endName();
        } else {
            objectType();
        }
    } else {
        fail("procedure function package type trigger");
    }
    accept(";");
    if (at().kind != Token::Kind::End) {
        // A stray "/" after the unit is the client's end-of-unit mark.
        if (!(at().isOp("/") && cursor_.peek(1).kind == Token::Kind::End)) fail();
    }
}

// Always throws. The error is reported at the current token, quoted through shownSymbol().
void Parser::fail(const std::string& expecting) const {
    throw SyntaxError(cursor_.position(), "PLS-00103: Encountered the symbol \"" + shownSymbol(at()) +
                                              "\" when expecting one of the following: " + expecting);
}

// Reports at the given token index, which may differ from the current position.
void Parser::restriction(std::size_t token, const std::string& what) const {
    throw SyntaxError(token, "PLS-00999: implementation restriction (may be temporary) " + what +
                                 " not supported by the local database");
}

void Parser::expectWord(std::string_view w) {
    if (!acceptWord(w)) fail(lower(w));
}

void Parser::expectOp(std::string_view o, const std::string& expecting) {
    // An empty expecting list makes the operator itself the expected symbol.
    if (!accept(o)) fail(expecting.empty() ? std::string(o) : expecting);
}

std::string Parser::lower(std::string_view w) {
    std::string out(w);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Parser::name(const std::string& expecting) {
    if (!isName(at())) fail(expecting);
    return cursor_.next().value;
}

std::vector<std::string> Parser::qualifiedName() {
    std::vector<std::string> parts{name()};
    // The dot is consumed only if a name follows it. "a.b.c" gives {"a", "b", "c"}, while "a.("
    // stops after "a" and leaves the '.'.
    while (op(".") && isName(peek())) {
        cursor_.skip();
        parts.push_back(name());
    }
    return parts;
}

std::string Parser::optionalLabel() {
    // A label is "<<name>>" spelled as separate '<' and '>' tokens. Without "<<" nothing is
    // consumed and the result is empty.
    if (op("<") && peek().isOp("<")) {
        cursor_.skip(2);
        std::string label = name();
        expectOp(">");
        expectOp(">");
        return label;
    }
    return {};
}

std::unique_ptr<Block> Parser::blockFrom(const std::string& label) {
    auto block = std::make_unique<Block>();
    block->label = label;
    // begin points at DECLARE or BEGIN, so the block's range includes its declarations.
    block->begin = cursor_.position();
    if (acceptWord("DECLARE")) {
        declarations(*block, false);
        if (!word("BEGIN"))
            fail(
                "begin function pragma procedure subtype type <an identifier> "
                "<a double-quoted delimited-identifier> current cursor delete exists prior");
    }
    if (!acceptWord("BEGIN")) fail("begin declare");
    blockBody(*block);
    return block;
}

// BEGIN (already read) statements [EXCEPTION handlers] END [label]
void Parser::blockBody(Block& block) {
    block.body = statements();
    // A body without statements fails, as does each handler body further down.
    if (block.body.empty()) fail(kStatementStart);
    if (acceptWord("EXCEPTION")) {
        if (!word("WHEN")) fail("pragma when");
        while (acceptWord("WHEN")) {
            Handler h;
            do {
                // tokens records where each exception name starts, one entry per name.
                h.tokens.push_back(cursor_.position());
                if (acceptWord("OTHERS")) {
                    h.exceptions.push_back("OTHERS");
                } else {
                    std::vector<std::string> parts = qualifiedName();
                    std::string joined;
                    for (const auto& p : parts)
                        joined += (joined.empty() ? "" : ".") + p;
                    h.exceptions.push_back(joined);
                }
            } while (acceptWord("OR"));
            expectWord("THEN");
            h.body = statements();
            if (h.body.empty()) fail(kStatementStart);
            block.handlers.push_back(std::move(h));
        }
    }
    // endToken marks END itself, after the last handler.
    block.endToken = cursor_.position();
    if (!acceptWord("END")) fail(std::string("end ") + kStatementStart);
    if (isName(at())) cursor_.skip();
}

}  // namespace grammar

using grammar::Parser;

std::string shownSymbol(const Token& t) {
    // The end token shows as "end-of-file" and identifiers show by their value. Other tokens show
    // their source text, or their value if there is no text.
    if (t.kind == Token::Kind::End) return "end-of-file";
    if (t.kind == Token::Kind::Identifier) return t.value;
    return std::string(t.text.empty() ? std::string_view(t.value) : t.text);
}

int columnOf(const Token& token, std::string_view sql) {
    // The offset is clamped to the SQL length. For "ab\ncd", a token at offset 3 finds the newline
    // at 2 and gets column 1. A token at offset 1 finds no newline and gets column 2.
    std::size_t offset = std::min(token.offset, sql.size());
    std::size_t lineStart = sql.rfind('\n', offset == 0 ? 0 : offset - 1);
    if (offset == 0 || lineStart == std::string_view::npos) return static_cast<int>(offset) + 1;
    return static_cast<int>(offset - lineStart);
}

OracleError plsqlCompileError(const Token& at, std::string_view sql, const std::string& plsMessage) {
    return OracleError::ora(6550,
                            "line " + std::to_string(at.line) + ", column " +
                                std::to_string(columnOf(at, sql)) + ":\n" + plsMessage,
                            at.line);
}

bool isAnonymousBlock(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    if (tokens.front().isWord("BEGIN") || tokens.front().isWord("DECLARE")) return true;
    // Besides BEGIN or DECLARE, a leading "<<" marks a labelled block, but only when more than two
    // tokens exist.
    return tokens.size() > 2 && tokens[0].isOp("<") && tokens[1].isOp("<");
}

std::unique_ptr<Block> parseAnonymousBlock(const std::vector<Token>& tokens) {
    Parser parser(tokens, false, false);
    return parser.anonymousBlock();
}

void parseStoredUnit(const std::vector<Token>& tokens) {
    Parser parser(tokens, true, true);
    parser.storedUnit();
}

std::unique_ptr<UnitTree> parseRunnableUnit(const std::vector<Token>& tokens) {
    Parser parser(tokens, true, false);
    return parser.runnableUnit();
}

}  // namespace orv::localdb::plsql
