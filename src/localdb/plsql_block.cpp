/*
 * Splits the tokens of an anonymous PL/SQL block into its top-level statements, and takes the INTO
 * targets out of a SELECT ... INTO. parseAnonymousBlock checks the DECLARE/BEGIN head and the END
 * [label] [;] tail. It then splits the body on ';' outside parentheses and CASE expressions, and
 * labels each statement through kindOf. Syntax errors go through plsqlCompileError, which places
 * ORA-06550 at the offending token's line and column via columnOf. Constructs the engine does not
 * run give ORA-03001 through unimplemented. splitSelectInto works on one statement's range [begin,
 * end), such as a BlockStatement's.
 */
#include "localdb/plsql_block.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

bool isEnd(const Token& t) {
    return t.kind == Token::Kind::End;
}

// The 1-based column of a token in its line.
int columnOf(const Token& token, std::string_view sql) {
    // The offset is clamped to the text, then the code looks back for the line feed before it; the
    // column is the distance from that line feed. Example: in "BEGIN\n  NULL;" NULL sits at offset
    // 8 and the line feed at 5, so column 3. On the first line there is no line feed before, so
    // offset 3 gives column 4.
    std::size_t offset = std::min(token.offset, sql.size());
    std::size_t lineStart = sql.rfind('\n', offset == 0 ? 0 : offset - 1);
    if (offset == 0 || lineStart == std::string_view::npos) return static_cast<int>(offset) + 1;
    return static_cast<int>(offset - lineStart);
}

std::string shownSymbol(const Token& t) {
    // An End token has no text of its own, so it shows as end-of-file; a token with empty text
    // falls back to its value.
    if (isEnd(t)) return "end-of-file";
    return std::string(t.text.empty() ? std::string_view(t.value) : t.text);
}

// For PL/SQL the engine recognises but does not run; the error carries only the token's line.
OracleError unimplemented(const Token& at) {
    return OracleError::ora(3001, "unimplemented feature", at.line);
}

// Classifies one statement by its first word. [begin, end) is never empty here, because the caller
// rejects an empty statement first. NULL must stand alone, so in NULL x the error points at x. DDL
// and DCL words cannot start a PL/SQL statement and give PLS-00103; any other first word gives
// ORA-03001.
BlockStatement::Kind kindOf(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                            std::string_view sql) {
    const Token& first = tokens[begin];
    if (first.isWord("NULL")) {
        if (end - begin != 1) {
            throw plsqlCompileError(tokens[begin + 1], sql,
                                    "PLS-00103: Encountered the symbol \"" + shownSymbol(tokens[begin + 1]) +
                                        "\" when expecting one of the following: ;");
        }
        return BlockStatement::Kind::Null;
    }
    if (first.isWord("SELECT") || first.isWord("WITH")) return BlockStatement::Kind::Query;
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE") || first.isWord("MERGE")) {
        return BlockStatement::Kind::Dml;
    }
    if (first.isWord("COMMIT")) return BlockStatement::Kind::Commit;
    if (first.isWord("ROLLBACK")) return BlockStatement::Kind::Rollback;
    if (first.isWord("SAVEPOINT")) return BlockStatement::Kind::Savepoint;
    if (first.isWord("CREATE") || first.isWord("ALTER") || first.isWord("DROP") || first.isWord("TRUNCATE") ||
        first.isWord("GRANT") || first.isWord("REVOKE") || first.isWord("COMMENT") ||
        first.isWord("RENAME")) {
        throw plsqlCompileError(
            first, sql,
            "PLS-00103: Encountered the symbol \"" + first.value +
                "\" when expecting one of the following: begin case declare exit for goto "
                "if loop mod null pragma raise return select update while with");
    }
    throw unimplemented(first);
}

}  // namespace

// The PLS- text follows a "line L, column C:" prefix and a line feed.
OracleError plsqlCompileError(const Token& at, std::string_view sql, const std::string& plsMessage) {
    return OracleError::ora(6550,
                            "line " + std::to_string(at.line) + ", column " +
                                std::to_string(columnOf(at, sql)) + ":\n" + plsMessage,
                            at.line);
}

bool isAnonymousBlock(const std::vector<Token>& tokens) {
    // Only the first token decides; a block that is malformed further on still counts as a block,
    // and parseAnonymousBlock rejects it.
    return !tokens.empty() && (tokens.front().isWord("BEGIN") || tokens.front().isWord("DECLARE"));
}

AnonymousBlock parseAnonymousBlock(const std::vector<Token>& tokens, std::string_view sql) {
    // Expects isAnonymousBlock to hold and the list to end with an End token; both the DECLARE
    // check and the END search rely on that End token.
    std::size_t i = 0;
    if (tokens[i].isWord("DECLARE")) {
        ++i;
        // Any token between DECLARE and BEGIN starts a declaration, which is not run. DECLARE
        // followed directly by end of input has its own PLS-00103 list.
        if (!tokens[i].isWord("BEGIN")) {
            if (isEnd(tokens[i])) {
                throw plsqlCompileError(
                    tokens[i], sql,
                    "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one "
                    "of the following: begin function pragma procedure subtype type");
            }
            throw unimplemented(tokens[i]);  // declarations
        }
    }
    // i now indexes BEGIN, so the body starts one token later.
    const std::size_t bodyBegin = i + 1;

    // The block ends with END [label] [;] and nothing after it.
    std::size_t last = tokens.size() - 1;  // the End token
    // Example: BEGIN NULL; END; gives the tokens BEGIN NULL ; END ; End at 0..5. last moves from 5
    // to 4, endWord moves from 4 to 3 at END, and the body is tokens 1..2.
    if (last > 0 && tokens[last - 1].isOp(";")) --last;
    std::size_t endWord = last;
    // The bounds keep the BEGIN keyword itself from being taken as the END or the label; END
    // followed by an identifier is END with a label.
    if (endWord > bodyBegin && tokens[endWord - 1].isWord("END")) {
        endWord -= 1;
    } else if (endWord > bodyBegin + 1 && tokens[endWord - 2].isWord("END") &&
               (tokens[endWord - 1].kind == Token::Kind::Identifier ||
                tokens[endWord - 1].kind == Token::Kind::QuotedIdentifier)) {
        endWord -= 2;
    } else {
        // Neither END nor END label closes the block, so the error names the last token. For a
        // lone BEGIN, that token is end-of-file.
        const Token& at = tokens[last];
        throw plsqlCompileError(
            at, sql,
            "PLS-00103: Encountered the symbol \"" + shownSymbol(at) +
                "\" when expecting one of the following: ( begin case declare end exception "
                "exit for goto if loop mod null pragma raise return select update while with");
    }

    AnonymousBlock block;
    std::size_t start = bodyBegin;
    int depth = 0;
    // caseDepth pairs each CASE with a later END, so a ';' between them does not end a statement.
    int caseDepth = 0;  // CASE ... END inside expressions
    for (std::size_t k = bodyBegin; k < endWord; ++k) {
        const Token& t = tokens[k];
        if (t.isOp("("))
            ++depth;
        else if (t.isOp(")"))
            --depth;
        else if (t.isWord("CASE"))
            ++caseDepth;
        else if (t.isWord("END") && caseDepth > 0)
            --caseDepth;
        else if (t.isWord("EXCEPTION") && depth == 0 && k == start)
            throw unimplemented(t);
        else if (t.isOp(";") && depth == 0 && caseDepth == 0) {
            // Two ';' in a row, or a ';' right after BEGIN, is an empty statement.
            if (k == start) {
                throw plsqlCompileError(
                    t, sql,
                    "PLS-00103: Encountered the symbol \";\" when expecting one of the "
                    "following: ( begin case declare exit for goto if loop mod null pragma "
                    "raise return select update while with");
            }
            // A nested block or control structure reaches this point at its first inner ';', with
            // start still on its keyword.
            if (tokens[start].isWord("BEGIN") || tokens[start].isWord("DECLARE") ||
                tokens[start].isWord("IF") || tokens[start].isWord("LOOP") || tokens[start].isWord("FOR") ||
                tokens[start].isWord("WHILE")) {
                throw unimplemented(tokens[start]);
            }
            // The range excludes the ';'.
            block.statements.push_back({kindOf(tokens, start, k, sql), start, k});
            start = k + 1;
        }
    }
    // Tokens left before END mean the last statement lacked its ';'. An unterminated BEGIN, IF or
    // LOOP is reported as not run rather than as a syntax error.
    if (start != endWord) {
        // A statement without its ';' before END.
        const Token& at = tokens[endWord];
        if (tokens[start].isWord("BEGIN") || tokens[start].isWord("IF") || tokens[start].isWord("LOOP")) {
            throw unimplemented(tokens[start]);
        }
        throw plsqlCompileError(at, sql,
                                "PLS-00103: Encountered the symbol \"" + shownSymbol(at) +
                                    "\" when expecting one of the following: ;");
    }
    // Example: BEGIN END; leaves endWord at 1, right at bodyBegin, so no statement was found and
    // the error points at END.
    if (block.statements.empty()) {
        const Token& at = tokens[endWord];
        throw plsqlCompileError(
            at, sql,
            "PLS-00103: Encountered the symbol \"END\" when expecting one of the following: "
            "( begin case declare exit for goto if loop mod null pragma raise return select "
            "update while with");
    }
    return block;
}

SelectInto splitSelectInto(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                           std::string_view sql) {
    // Precondition: tokens[end] exists, since the target loop may read it and the rebuilt query
    // takes its position.
    SelectInto out;
    // INTO belongs to the outermost query block: the first INTO at depth 0.
    int depth = 0;
    std::size_t into = end;
    for (std::size_t k = begin; k < end; ++k) {
        if (tokens[k].isOp("("))
            ++depth;
        else if (tokens[k].isOp(")"))
            --depth;
        else if (depth == 0 && tokens[k].isWord("INTO")) {
            into = k;
            break;
        } else if (depth == 0 && tokens[k].isWord("FROM")) {
            // A FROM at depth 0 before any INTO ends the search, so an INTO in a later clause is
            // not taken.
            break;
        }
    }
    if (into == end) {
        throw plsqlCompileError(tokens[begin], sql,
                                "PLS-00428: an INTO clause is expected in this SELECT statement");
    }
    // Targets are bind variables separated by commas. Example: INTO :a, :b FROM t collects both
    // names and leaves k on FROM.
    std::size_t k = into + 1;
    while (true) {
        const Token& t = tokens[k];
        // INTO with nothing after it reports the token at end.
        if (k >= end) {
            throw plsqlCompileError(tokens[k], sql,
                                    "PLS-00103: Encountered the symbol \"" + shownSymbol(tokens[k]) +
                                        "\" when expecting one of the following: from");
        }
        if (t.kind == Token::Kind::BindVariable) {
            out.targets.push_back(t.value);
        } else if (t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier) {
            // A plain identifier here would be a PL/SQL variable, and none can be declared.
            throw plsqlCompileError(t, sql, "PLS-00201: identifier '" + t.value + "' must be declared");
        } else {
            throw plsqlCompileError(
                t, sql,
                "PLS-00103: Encountered the symbol \"" + shownSymbol(t) +
                    "\" when expecting one of the following: ( - + case mod new not null");
        }
        ++k;
        if (k < end && tokens[k].isOp(",")) {
            ++k;
            continue;
        }
        break;
    }
    // Only FROM may follow the last target: in INTO :a :b FROM, the error is at :b.
    if (k >= end || !tokens[k].isWord("FROM")) {
        const Token& at = tokens[k];
        throw plsqlCompileError(at, sql,
                                "PLS-00103: Encountered the symbol \"" + shownSymbol(at) +
                                    "\" when expecting one of the following: . ( , from");
    }
    // The query is the statement with [into, k) removed: SELECT COUNT(*) INTO :n FROM t becomes
    // SELECT COUNT(*) FROM t.
    out.query.assign(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                     tokens.begin() + static_cast<std::ptrdiff_t>(into));
    out.query.insert(out.query.end(), tokens.begin() + static_cast<std::ptrdiff_t>(k),
                     tokens.begin() + static_cast<std::ptrdiff_t>(end));
    // The added End token takes the statement end's offset and line, so errors past the query's
    // last token point into the original text.
    Token endToken;
    endToken.kind = Token::Kind::End;
    endToken.offset = tokens[end].offset;
    endToken.line = tokens[end].line;
    out.query.push_back(endToken);
    return out;
}

}  // namespace orv::localdb
