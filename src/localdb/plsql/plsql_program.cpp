/*
 * Helpers shared by the PL/SQL compiler and runtime. One looks up a cursor's compiled parameter
 * types. Several build synthetic tokens that take the offset and line of an existing token, so
 * generated SQL still reports a real position. The rest build a statement cache key from a token
 * list and join name parts with dots.
 */
#include "localdb/plsql/plsql_program.h"

namespace orv::localdb::plsql {

const TypeSpec* Program::cursorParamType(const CursorDecl& c, std::size_t k) const {
    auto found = cursorParamTypes.find(&c);
    // A cursor with no compiled entry, or an index k past its parameter count, yields nullptr
    // rather than throwing. openCursor then falls back to an untyped parameter.
    if (found == cursorParamTypes.end() || k >= found->second.size()) return nullptr;
    return found->second[k].get();
}

Token makeToken(Token::Kind kind, std::string value, const Token& at) {
    Token t;
    t.kind = kind;
    t.value = std::move(value);
    t.offset = at.offset;
    t.line = at.line;
    return t;
}

Token word(const char* w, const Token& at) {
    Token t = makeToken(Token::Kind::Identifier, w, at);
    t.text = w;
    return t;
}

Token opToken(const char* o, const Token& at) {
    Token t = makeToken(Token::Kind::Operator, o, at);
    t.text = o;
    return t;
}

Token endToken(const Token& at) {
    Token end;
    end.kind = Token::Kind::End;
    end.offset = at.offset;
    end.line = at.line;
    return end;
}

std::string sqlKeyOf(const std::vector<Token>& tokens) {
    std::string key = "PLSQL\x1e";
    for (const Token& t : tokens) {
        // Each token adds a letter for its kind ('A' plus the kind's ordinal, so ordinal 2 gives
        // 'C'), then its value and a separator. Two tokens with the same value but different kinds
        // therefore give different keys.
        key += static_cast<char>('A' + static_cast<int>(t.kind));
        key += t.value;
        key += '\x1f';
    }
    return key;
}

std::string joinedName(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ".") + n;
    return out;
}

}  // namespace orv::localdb::plsql
