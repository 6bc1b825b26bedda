/*
 * Reads stored-unit source text for the dictionary views. Trigger units are checked by
 * checkPlsqlUnit with correlation colons blanked, and their error lines are made relative to the
 * trigger's block. Other helpers trim and split source into lines, locate the unit's name, read
 * header flags and package subprograms, and count an object type's attributes and methods. Java
 * sources are split at a "/" line, scanned for top-level class names and checked for brace balance
 * through walkJava. Token-based helpers use sourceTokens, which falls back to the tokens of an
 * empty text when tokenizing fails.
 */
#include "localdb/plsql/stored_code_unit.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "localdb/plsql/plsql_unit_check.h"

namespace orv::localdb {

namespace {

bool isWordChar(char c) {
    // Word characters include '$' and '#' as well as letters, digits and '_'.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Tokens of a unit's source (the source was tokenized once already as part of
// its statement, so this does not fail).
std::vector<Token> sourceTokens(const std::string& source) {
    try {
        return tokenize(source);
    } catch (const oracle::OracleError&) {
        return tokenize("");
    }
}

bool isIdentifierToken(const Token& t) {
    return t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier;
}

// Position of the first token of kind keywords and name: the token after the
// kind keywords and the optional schema.
std::size_t nameTokenIndex(const std::vector<Token>& tokens) {
    // Token 0 is the kind keyword, an optional BODY is skipped, and "owner ." is skipped when a
    // "." follows. In PACKAGE BODY HR . PKG the index lands on PKG.
    std::size_t i = 1;
    if (i < tokens.size() && tokens[i].isWord("BODY")) ++i;
    if (i + 2 < tokens.size() && tokens[i + 1].isOp(".")) i += 2;
    return i;
}

}  // namespace

// A trigger's body reaches the row through :NEW.col and :OLD.col (or the
// names REFERENCING gives). The unit check knows them as records: the colon
// becomes a blank, so lines and columns stay where they were.
std::string withoutCorrelationColons(const std::string& source) {
    std::string text = source;
    std::vector<Token> tokens;
    try {
        tokens = tokenize(source);
    } catch (const oracle::OracleError&) {
        return text;
    }
    // Only a bind token directly followed by "." is changed, so a plain :x stays. The
    // one-character blank keeps every offset, line and column.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::BindVariable && tokens[i + 1].isOp(".") &&
            tokens[i].offset < text.size() && text[tokens[i].offset] == ':')
            text[tokens[i].offset] = ' ';
    }
    return text;
}

std::vector<PlsqlUnitError> checkTriggerUnit(const std::string& source) {
    std::vector<PlsqlUnitError> errors = checkPlsqlUnit(withoutCorrelationColons(source));
    if (errors.empty()) return errors;
    int blockLine = 1;
    for (const Token& t : sourceTokens(source)) {
        if (t.isWord("DECLARE") || t.isWord("BEGIN")) {
            blockLine = t.line;
            break;
        }
    }
    // An error in the header, before the block, stays on the block's first line.
    for (PlsqlUnitError& error : errors)
        error.line = std::max(1, error.line - blockLine + 1);
    return errors;
}

std::string trimUnitText(std::string_view text) {
    // Trailing whitespace is dropped, and a single '\n' is kept if any newline was among it: "x;
    // \n\n" becomes "x;\n". Text that is all whitespace becomes empty.
    std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos) return {};
    std::string result(text.substr(0, last + 1));
    if (text.find('\n', last + 1) != std::string_view::npos) result += '\n';
    return result;
}

std::vector<std::string> sourceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        // Carriage returns are dropped and each line keeps its '\n', while a final line without
        // one is still kept: "a\r\nb" gives "a\n" and "b".
        if (c == '\r') continue;
        line += c;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

UnitPosition namePosition(const std::string& source, const std::string& name) {
    std::vector<Token> tokens = sourceTokens(source);
    std::size_t i = nameTokenIndex(tokens);
    UnitPosition at;
    // The name must equal the token value exactly; otherwise the default position is returned.
    if (i >= tokens.size() || tokens[i].value != name) return at;
    at.line = tokens[i].line;
    // The column is counted from the start of the token's line and is 1-based. A name at offset 10
    // on the first line is column 11.
    std::size_t lineStart = source.rfind('\n', tokens[i].offset == 0 ? 0 : tokens[i].offset - 1);
    lineStart = (tokens[i].offset == 0 || lineStart == std::string::npos) ? 0 : lineStart + 1;
    at.column = static_cast<int>(tokens[i].offset - lineStart) + 1;
    return at;
}

UnitHeader readUnitHeader(const std::string& source) {
    std::vector<Token> tokens = sourceTokens(source);
    UnitHeader header;
    std::size_t i = 0;
    int depth = 0;
    // The header: up to IS/AS (or the end of a declaration without a body).
    for (; i < tokens.size() && tokens[i].kind != Token::Kind::End; ++i) {
        const Token& t = tokens[i];
        if (t.isOp("(")) ++depth;
        if (t.isOp(")")) --depth;
        if (depth > 0) continue;
        if (t.isWord("IS") || t.isWord("AS") || t.isOp(";")) break;
        if (t.isWord("AUTHID") && i + 1 < tokens.size()) header.authid = tokens[i + 1].value;
        if (t.isWord("DETERMINISTIC")) header.flags.deterministic = true;
        if (t.isWord("PIPELINED")) header.flags.pipelined = true;
        if (t.isWord("PARALLEL_ENABLE")) header.flags.parallel = true;
        if (t.isWord("AGGREGATE")) header.flags.aggregate = true;
    }
    // Only a package reads on past its header.
    if (tokens.empty() || !tokens[0].isWord("PACKAGE")) return header;
    // The public subprograms of a package specification.
    depth = 0;
    // Each depth-0 PROCEDURE or FUNCTION followed by a name adds one entry, so overloads appear
    // once each. Its flags are read up to its own ";". The outer loop then continues with the next
    // token, and only PROCEDURE and FUNCTION start an entry.
    for (++i; i + 1 < tokens.size() && tokens[i].kind != Token::Kind::End; ++i) {
        const Token& t = tokens[i];
        if (t.isOp("(")) ++depth;
        if (t.isOp(")")) --depth;
        if (depth > 0) continue;
        if (!(t.isWord("PROCEDURE") || t.isWord("FUNCTION")) || !isIdentifierToken(tokens[i + 1])) continue;
        Subprogram subprogram;
        subprogram.name = tokens[i + 1].value;
        int inner = 0;
        for (std::size_t k = i + 2; k < tokens.size() && tokens[k].kind != Token::Kind::End; ++k) {
            if (tokens[k].isOp("(")) ++inner;
            if (tokens[k].isOp(")")) --inner;
            if (inner > 0) continue;
            if (tokens[k].isOp(";")) break;
            if (tokens[k].isWord("DETERMINISTIC")) subprogram.flags.deterministic = true;
            if (tokens[k].isWord("PIPELINED")) subprogram.flags.pipelined = true;
            if (tokens[k].isWord("PARALLEL_ENABLE")) subprogram.flags.parallel = true;
        }
        header.subprograms.push_back(subprogram);
    }
    return header;
}

TypeShape readTypeShape(const std::string& source) {
    std::vector<Token> tokens = sourceTokens(source);
    TypeShape shape;
    // Scanning starts after the type's name, skipping FORCE and OID with its value. A name
    // followed only by ";" or the end is a forward declaration and is marked incomplete.
    std::size_t i = nameTokenIndex(tokens) + 1;
    auto at = [&](std::size_t k) -> const Token& {
        // Indexes past the end read the last token instead of going out of range.
        return tokens[k < tokens.size() ? k : tokens.size() - 1];
    };
    if (at(i).isWord("FORCE")) ++i;
    if (at(i).isWord("OID")) i += 2;
    if (at(i).kind == Token::Kind::End || at(i).isOp(";")) {
        shape.incomplete = true;
        return shape;
    }
    std::size_t list = tokens.size();
    // For UNDER [owner.]super, the attribute list is the "(" that follows the supertype.
    if (at(i).isWord("UNDER")) {
        ++i;
        if (at(i + 1).isOp(".")) {
            shape.supertypeOwner = at(i).value;
            i += 2;
        }
        shape.supertype = at(i).value;
        ++i;
        if (at(i).isOp("(")) list = i;
    } else {
        // An optional AUTHID and its value, then IS or AS, are skipped. OBJECT followed by "("
        // gives the list, and anything else, such as TABLE OF or VARRAY, is a collection.
        if (at(i).isWord("AUTHID")) i += 2;
        ++i;  // IS or AS
        if (at(i).isWord("OBJECT")) {
            if (at(i + 1).isOp("(")) list = i + 1;
        } else {
            shape.collection = true;
        }
    }
    std::size_t after = list;
    if (list < tokens.size()) {
        int depth = 0;
        bool itemStart = true;
        std::size_t k = list;
        // Each depth-1 comma-separated item is counted once, by its first token. A method keyword
        // counts a method and anything else an attribute, so "(a NUMBER, MEMBER FUNCTION f RETURN
        // NUMBER)" gives 1 and 1. Nested parentheses such as VARCHAR2(10) are at depth 2 and
        // ignored.
        for (; k < tokens.size() && tokens[k].kind != Token::Kind::End; ++k) {
            const Token& t = tokens[k];
            if (t.isOp("(")) {
                ++depth;
                if (depth == 1) {
                    itemStart = true;
                    continue;
                }
            }
            if (t.isOp(")")) {
                --depth;
                if (depth == 0) break;
            }
            if (depth != 1) continue;
            if (t.isOp(",")) {
                itemStart = true;
                continue;
            }
            if (!itemStart) continue;
            itemStart = false;
            static const std::set<std::string> methodWords = {"MEMBER", "STATIC", "CONSTRUCTOR",
                                                              "MAP",    "ORDER",  "OVERRIDING",
                                                              "FINAL",  "NOT",    "INSTANTIABLE"};
            if (t.kind == Token::Kind::Identifier && methodWords.count(t.value))
                ++shape.methods;
            else
                ++shape.attributes;
        }
        after = k;
    } else {
        after = i;
    }
    // After the list, FINAL and INSTANTIABLE set their flags, a preceding NOT clears them, and the
    // last one seen wins; an absent word leaves the flag at its default.
    for (std::size_t k = after; k < tokens.size() && tokens[k].kind != Token::Kind::End; ++k) {
        bool negated = k > 0 && tokens[k - 1].isWord("NOT");
        if (tokens[k].isWord("FINAL")) shape.final = !negated;
        if (tokens[k].isWord("INSTANTIABLE")) shape.instantiable = !negated;
    }
    return shape;
}

// The Java source starts at the first non-space character at or after begin and ends before the
// first later line whose only non-blank character is "/". restOffset points just past that slash,
// and restLine is its 1-based line within all of sql. Without such a line the source runs to the
// end, and restOffset is sql.size().
JavaText splitJavaText(std::string_view sql, std::size_t begin) {
    JavaText java;
    if (begin > sql.size()) begin = sql.size();
    // The source starts on the first line with text.
    std::size_t start = begin;
    while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
        ++start;
    std::size_t lineStart = sql.rfind('\n', start == 0 ? 0 : start - 1);
    lineStart = lineStart == std::string_view::npos || lineStart < begin ? start : lineStart + 1;
    if (lineStart > start) lineStart = start;
    std::size_t stop = sql.size();
    java.restOffset = sql.size();
    int line = 1;
    // Lines are counted from the start of sql, so restLine matches the whole statement rather than
    // the Java text.
    for (std::size_t k = 0; k < begin && k < sql.size(); ++k)
        line += sql[k] == '\n';
    std::size_t pos = begin;
    while (pos < sql.size()) {
        std::size_t end = sql.find('\n', pos);
        if (end == std::string_view::npos) end = sql.size();
        std::string_view text = sql.substr(pos, end - pos);
        std::size_t first = text.find_first_not_of(" \t\r");
        // pos > start means a "/" that is itself the first text is part of the source, not its
        // terminator.
        if (first != std::string_view::npos && text[first] == '/' &&
            text.find_first_not_of(" \t\r", first + 1) == std::string_view::npos && pos > start) {
            stop = pos;
            java.restOffset = pos + first + 1;
            java.restLine = line;
            break;
        }
        pos = end + 1;
        ++line;
    }
    if (stop < start) stop = start;
    java.source = trimUnitText(sql.substr(start, stop - start));
    return java;
}

namespace {

// Walks a Java source outside comments and literals, calling visit(pos,
// depth) for each character at brace depth `depth`. Returns false when a
// comment or literal does not end.
template <typename Visit>
bool walkJava(const std::string& s, int& depth, Visit visit) {
    // depth is by reference, so the caller sees the final brace depth. A line comment runs to its
    // newline, and an unclosed block comment returns false. A quoted literal skips one character
    // after each backslash, and reaching a newline or the end before its closing quote returns
    // false. Depth changes before visit, so '{' is visited at its inner depth and '}' at the outer
    // one.
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            std::size_t end = s.find('\n', i);
            i = end == std::string::npos ? s.size() : end;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos) return false;
            i = end + 1;
            continue;
        }
        if (c == '"' || c == '\'') {
            std::size_t k = i + 1;
            while (k < s.size() && s[k] != c && s[k] != '\n')
                k += s[k] == '\\' ? 2 : 1;
            if (k >= s.size() || s[k] != c) return false;
            i = k;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') --depth;
        visit(i, depth);
    }
    return true;
}

}  // namespace

std::vector<std::string> javaClassNames(const std::string& source) {
    std::vector<std::string> names;
    int depth = 0;
    walkJava(source, depth, [&](std::size_t i, int d) {
        // "class" counts only at depth 0, not inside a longer word, and followed by whitespace;
        // the name is the run of word characters after it. "public class Foo {" gives Foo, while
        // "subclass" and "classes" do not count.
        if (d != 0 || source.compare(i, 5, "class") != 0) return;
        if (i > 0 && isWordChar(source[i - 1])) return;
        std::size_t k = i + 5;
        if (k >= source.size() || !std::isspace(static_cast<unsigned char>(source[k]))) return;
        while (k < source.size() && std::isspace(static_cast<unsigned char>(source[k])))
            ++k;
        std::size_t end = k;
        while (end < source.size() && isWordChar(source[end]))
            ++end;
        if (end > k) names.push_back(source.substr(k, end - k));
    });
    return names;
}

std::vector<PlsqlUnitError> checkJavaBraces(const std::string& source, const std::string& name) {
    int depth = 0;
    bool negative = false;
    // negative records whether depth ever dropped below zero, that is, an extra '}'.
    bool closed = walkJava(source, depth, [&](std::size_t, int d) { negative = negative || d < 0; });
    int lines = static_cast<int>(sourceLines(source).size());
    if (!closed || depth > 0)
        return {{lines, 1, name + ":" + std::to_string(lines) + ": reached end of file while parsing"}};
    if (negative) return {{1, 1, name + ": class, interface, or enum expected"}};
    return {};
}

}  // namespace orv::localdb
