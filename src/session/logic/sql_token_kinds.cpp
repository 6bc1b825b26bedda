// Classification of SQL and PL/SQL text into the highlighter's token kinds.
#include "session/logic/sql_token_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/oracle_lexer.h"

namespace orv::session {

namespace {

// Word lists, upper case.
constexpr std::array kDataTypes{
    "BFILE",       "BINARY_DOUBLE", "BINARY_FLOAT", "BINARY_INTEGER", "BLOB",     "BOOLEAN",
    "CHAR",        "CHARACTER",     "CLOB",         "DATE",           "DEC",      "DECIMAL",
    "DOUBLE",      "FLOAT",         "INT",          "INTEGER",        "INTERVAL", "LONG",
    "NATURAL",     "NCHAR",         "NCLOB",        "NUMBER",         "NUMERIC",  "NVARCHAR2",
    "PLS_INTEGER", "POSITIVE",      "RAW",          "REAL",           "ROWID",    "SMALLINT",
    "TIMESTAMP",   "UROWID",        "VARCHAR",      "VARCHAR2",       "XMLTYPE",
};

// SQL words; NATURAL, also in kDataTypes, is classified as a data type, because that list is added
// to the map first.
constexpr std::array kSqlKeywords{
    "ACCESS",  "ADD",      "ALL",        "ALTER",   "AND",        "ANY",        "AS",         "ASC",
    "AUDIT",   "BETWEEN",  "BY",         "CASCADE", "CASE",       "CHECK",      "CLUSTER",    "COLUMN",
    "COMMENT", "COMMIT",   "COMPRESS",   "CONNECT", "CONSTRAINT", "CREATE",     "CROSS",      "CURRENT",
    "DEFAULT", "DELETE",   "DESC",       "DISABLE", "DISTINCT",   "DROP",       "ELSE",       "ENABLE",
    "END",     "ESCAPE",   "EXCLUSIVE",  "EXISTS",  "FILE",       "FOR",        "FOREIGN",    "FROM",
    "FULL",    "GRANT",    "GROUP",      "HAVING",  "IDENTIFIED", "IMMEDIATE",  "IN",         "INCREMENT",
    "INDEX",   "INITIAL",  "INNER",      "INSERT",  "INTERSECT",  "INTO",       "IS",         "JOIN",
    "KEY",     "LEFT",     "LEVEL",      "LIKE",    "LOCK",       "MATCHED",    "MAXEXTENTS", "MERGE",
    "MINUS",   "MODE",     "MODIFY",     "NATURAL", "NOAUDIT",    "NOCOMPRESS", "NOT",        "NOWAIT",
    "NULL",    "OF",       "OFFLINE",    "ON",      "ONLINE",     "OPTION",     "OR",         "ORDER",
    "OUTER",   "PCTFREE",  "PRIMARY",    "PRIOR",   "PRIVILEGES", "PROFILE",    "PUBLIC",     "REFERENCES",
    "RENAME",  "REPLACE",  "RESOURCE",   "REVOKE",  "RIGHT",      "ROLE",       "ROLLBACK",   "ROW",
    "ROWNUM",  "ROWS",     "SAVEPOINT",  "SELECT",  "SEQUENCE",   "SESSION",    "SET",        "SHARE",
    "SIZE",    "START",    "SUCCESSFUL", "SYNONYM", "SYSDATE",    "TABLE",      "TABLESPACE", "THEN",
    "TO",      "TRIGGER",  "TRUNCATE",   "UID",     "UNION",      "UNIQUE",     "UPDATE",     "USER",
    "USING",   "VALIDATE", "VALUES",     "VIEW",    "WHEN",       "WHERE",      "WITH",
};

// PL/SQL words, classified as PlSqlKeyword unless an earlier list already holds them.
constexpr std::array kPlSqlKeywords{
    "BEGIN", "BODY",      "BULK",    "CLOSE",   "COLLECT", "CONSTANT", "CONTINUE",  "CURSOR", "DECLARE",
    "ELSIF", "EXCEPTION", "EXECUTE", "EXIT",    "FETCH",   "FORALL",   "FUNCTION",  "GOTO",   "IF",
    "LOOP",  "NOCOPY",    "OPEN",    "OUT",     "PACKAGE", "PRAGMA",   "PROCEDURE", "RAISE",  "RECORD",
    "REF",   "RETURN",    "REVERSE", "ROWTYPE", "SUBTYPE", "TYPE",     "WHILE",
};

// Predefined exception names and OTHERS, classified as Exception.
constexpr std::array kExceptions{
    "ACCESS_INTO_NULL",
    "CASE_NOT_FOUND",
    "COLLECTION_IS_NULL",
    "CURSOR_ALREADY_OPEN",
    "DUP_VAL_ON_INDEX",
    "INVALID_CURSOR",
    "INVALID_NUMBER",
    "LOGIN_DENIED",
    "NO_DATA_FOUND",
    "NOT_LOGGED_ON",
    "OTHERS",
    "PROGRAM_ERROR",
    "ROWTYPE_MISMATCH",
    "STORAGE_ERROR",
    "SUBSCRIPT_BEYOND_COUNT",
    "SUBSCRIPT_OUTSIDE_LIMIT",
    "SYS_INVALID_ROWID",
    "TIMEOUT_ON_RESOURCE",
    "TOO_MANY_ROWS",
    "VALUE_ERROR",
    "ZERO_DIVIDE",
};

// Package names, matched as whole upper-cased words only.
constexpr std::array kPackages{
    "DBMS_ALERT",   "DBMS_DDL",    "DBMS_JOB",  "DBMS_LOB",    "DBMS_LOCK", "DBMS_METADATA",
    "DBMS_MVIEW",   "DBMS_OUTPUT", "DBMS_PIPE", "DBMS_RANDOM", "DBMS_SQL",  "DBMS_STATS",
    "DBMS_UTILITY", "STANDARD",    "UTL_FILE",  "UTL_HTTP",    "UTL_RAW",   "UTL_SMTP",
};

constexpr std::array kFunctions{
    "ABS",     "ADD_MONTHS", "ASCII",          "AVG",         "CAST",           "CEIL",
    "CHR",     "COALESCE",   "CONCAT",         "COUNT",       "DECODE",         "DENSE_RANK",
    "EXTRACT", "FLOOR",      "GREATEST",       "INITCAP",     "INSTR",          "LAST_DAY",
    "LEAST",   "LENGTH",     "LOWER",          "LPAD",        "LTRIM",          "MAX",
    "MIN",     "MOD",        "MONTHS_BETWEEN", "NEXT_DAY",    "NULLIF",         "NVL",
    "NVL2",    "POWER",      "RANK",           "REGEXP_LIKE", "REGEXP_REPLACE", "REGEXP_SUBSTR",
    "ROUND",   "ROW_NUMBER", "RPAD",           "RTRIM",       "SIGN",           "SQLCODE",
    "SQLERRM", "SQRT",       "SUBSTR",         "SUM",         "SYSTIMESTAMP",   "TO_CHAR",
    "TO_DATE", "TO_NUMBER",  "TO_TIMESTAMP",   "TRANSLATE",   "TRIM",           "TRUNC",
    "UPPER",   "USERENV",
};

// These count as SQL*Plus commands only at the start of a line (see word); elsewhere they take the
// kind of the lists or Identifier.
constexpr std::array kSqlPlusCommands{
    "ACCEPT",     "APPEND", "BREAK",  "BTITLE",   "CLEAR",    "COMPUTE",  "DEFINE", "DESCRIBE",
    "DISCONNECT", "EXEC",   "HOST",   "PAUSE",    "PRINT",    "PROMPT",   "QUIT",   "SHOW",
    "SPOOL",      "TIMING", "TTITLE", "UNDEFINE", "VARIABLE", "WHENEVER",
};

// The SQL*Plus options that make a SET at the start of a line a SQL*Plus
// command rather than the SET of an UPDATE.
constexpr std::array kSqlPlusSetOptions{
    "AUTOCOMMIT", "DEFINE",       "ECHO",      "FEEDBACK", "HEADING", "LINESIZE",  "LONG",   "NUMWIDTH",
    "PAGESIZE",   "SERVEROUTPUT", "SQLPROMPT", "TERMOUT",  "TIMING",  "TRIMSPOOL", "VERIFY",
};

// The prefixes of data-dictionary views and tables.
constexpr std::array kDictionaryPrefixes{"ALL_", "DBA_", "GV$", "NLS_", "SESSION_", "USER_", "V$"};

// A linear scan with exact, case-sensitive comparison; every caller passes an upper-cased word.
template <std::size_t N>
bool contains(const std::array<const char*, N>& words, const std::string& word) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// Each byte goes through unsigned char so toupper stays defined for bytes above 127.
std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The kind of every listed word; a word in two lists takes the first of
// types, SQL words, PL/SQL words, exceptions, packages and functions.
const std::unordered_map<std::string, SqlTokenKind>& listedWords() {
    // Built once, on the first call, by the lambda; later calls return the same map.
    static const std::unordered_map<std::string, SqlTokenKind> words = [] {
        std::unordered_map<std::string, SqlTokenKind> out;
        auto add = [&out](const auto& list, SqlTokenKind kind) {
            for (const char* word : list)
                out.emplace(word, kind);
        };
        add(kDataTypes, SqlTokenKind::DataType);
        add(kSqlKeywords, SqlTokenKind::Keyword);
        add(kPlSqlKeywords, SqlTokenKind::PlSqlKeyword);
        add(kExceptions, SqlTokenKind::Exception);
        add(kPackages, SqlTokenKind::Package);
        add(kFunctions, SqlTokenKind::Function);
        // DUAL is the one listed word classified as a table.
        out.emplace("DUAL", SqlTokenKind::Table);
        return out;
    }();
    return words;
}

SqlTokenKind kindOfName(const std::string& word) {
    const auto& words = listedWords();
    if (auto it = words.find(word); it != words.end()) return it->second;
    // A prefix must be followed by at least one more character: "USER_TABLES" is a Table, while
    // "V$" alone stays an Identifier.
    for (const char* prefix : kDictionaryPrefixes)
        if (word.size() > std::string_view(prefix).size() && word.starts_with(prefix))
            return SqlTokenKind::Table;
    return SqlTokenKind::Identifier;
}

// Runs of kinds over the tokens of the shared Oracle lexer. The lexer decides
// where strings, names, numbers and variables lie; what it skips between two
// tokens is blanks and comments, told apart here. On top of the lexer come the
// script's own forms: REM lines, SQL*Plus commands at the start of a line and
// &substitution variables.
class Classifier {
  public:
    // text_ is a view, so the text must outlive the Classifier and its run.
    explicit Classifier(std::string_view text) : text_(text) {}

    // Maps the state the line starts in to the lexer's opening state: an open block comment, an
    // ordinary quote, or a q-quote with its closing character.
    SqlLineClassification run(SqlLineState state, char quoteCloser) {
        base::LexerState open;
        if (state == SqlLineState::InComment) open.inBlockComment = true;
        if (state == SqlLineState::InString) open.closingQuote = '\'';
        if (state == SqlLineState::InQuotedString) {
            open.closingQuote = quoteCloser;
            open.alternativeQuote = true;
        }
        // Whether the stretch being filled in lies inside a block comment; true at the start when
        // the line opens inside one.
        bool inComment = open.inBlockComment;
        std::size_t from = 0;  // where the current lexer started
        std::size_t done = 0;  // bytes classified so far
        base::OracleLexer lexer(text_, open);
        for (;;) {
            const std::optional<base::LexicalToken> token = lexer.next();
            // Token positions are relative to the current lexer's text, so from is added; with no
            // token left, the last gap runs to the end of the text.
            const std::size_t begin = token ? from + token->begin : text_.size();
            // Before each token, and once at the end, the bytes from done up to the token are
            // emitted as blanks and comments.
            inComment = gap(done, begin, inComment);
            if (!token) {
                // The end state comes from the current lexer, which after a restart knows only the
                // text from its restart point.
                out_.endState = endState(lexer.state());
                return std::move(out_);
            }
            const std::size_t end = from + token->end;
            // classify may consume past the lexer's token, as for a REM line or a substitution
            // variable, and returns where it stopped.
            const std::size_t resume = classify(*token, begin, end);
            done = resume;
            if (resume != end) {
                // The line went on past the lexer's token: start again there.
                from = resume;
                // The new lexer gets no opening state, so it reads the rest of the line as plain
                // text.
                lexer = base::OracleLexer(text_.substr(from));
            }
        }
    }

  private:
    // Yields 0 past the end, so lookahead such as at(begin + 1) needs no bounds check.
    unsigned char at(std::size_t i) const {
        return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0;
    }

    // Empty ranges are skipped, and a run of the same kind as the last one is extended: three
    // single-byte Space emits make one run of length 3.
    void emit(std::size_t from, std::size_t to, SqlTokenKind kind) {
        if (to <= from) return;
        if (!out_.runs.empty() && out_.runs.back().kind == kind)
            out_.runs.back().length += to - from;
        else
            out_.runs.push_back({to - from, kind});
    }

    // The state the next line starts in; a q-quote's closer goes to quoteCloser.
    SqlLineState endState(const base::LexerState& state) {
        // An open block comment decides the state before any quote does.
        if (state.inBlockComment) return SqlLineState::InComment;
        // A "quoted name" does not go on over a line break.
        if (state.closingQuote == 0 || state.quotedName) return SqlLineState::Plain;
        if (!state.alternativeQuote) return SqlLineState::InString;
        // The closer is kept for the caller, who passes it back as quoteCloser for the next line.
        out_.quoteCloser = state.closingQuote;
        return SqlLineState::InQuotedString;
    }

    // The blanks and comments the lexer skipped in [from, to); whether the
    // stretch ends inside a block comment.
    bool gap(std::size_t from, std::size_t to, bool inComment) {
        const std::string_view stretch = text_.substr(0, to);
        std::size_t i = from;
        while (i < to) {
            std::size_t end;
            if (inComment || stretch.substr(i, 2) == "/*") {
                const std::size_t close = stretch.find("*/", inComment ? i : i + 2);
                // With no closer, the comment runs to the end of the stretch and stays open for
                // the next token's gap.
                inComment = close == std::string_view::npos;
                end = inComment ? to : close + 2;
                emit(i, end, SqlTokenKind::Comment);
            } else if (stretch.substr(i, 2) == "--") {
                // A "--" comment runs to its line break, the break included, or to the end of the
                // stretch.
                end = lineEnd(i, to);
                emit(i, end, SqlTokenKind::Comment);
            } else {
                // Any other skipped byte is a blank; emit merges consecutive ones.
                end = i + 1;
                emit(i, end, SqlTokenKind::Space);
            }
            i = end;
        }
        return inComment;
    }

    std::size_t lineEnd(std::size_t i, std::size_t limit) const {
        const std::size_t end = text_.find('\n', i);
        // The end includes the '\n': for "-- x\nSELECT" from 0 the result is 5.
        return end == std::string_view::npos || end >= limit ? limit : end + 1;
    }

    // Whether only blanks stand before position i on its line.
    bool startsLine(std::size_t i) const {
        // Walks back over spaces and tabs only; position 0 or a preceding '\n' counts as a line
        // start.
        while (i > 0) {
            const unsigned char c = at(i - 1);
            if (c == '\n') return true;
            if (c != ' ' && c != '\t') return false;
            --i;
        }
        return true;
    }

    // Returns i itself when no identifier character stands there.
    std::size_t wordEnd(std::size_t i) const {
        while (i < text_.size() && base::isIdentifierChar(text_[i]))
            ++i;
        return i;
    }

    // Emits the token [begin, end); returns where classifying goes on.
    std::size_t classify(const base::LexicalToken& token, std::size_t begin, std::size_t end) {
        using Kind = base::LexicalToken::Kind;
        switch (token.kind) {
            case Kind::Word:
                return word(begin, end);
            case Kind::QuotedName:
                // Double-quoted names get the Table kind.
                emit(begin, end, SqlTokenKind::Table);
                return end;
            case Kind::String:
                emit(begin, end, SqlTokenKind::String);
                return end;
            case Kind::Number:
                emit(begin, end, SqlTokenKind::Number);
                return end;
            case Kind::BindVariable:
                emit(begin, end, SqlTokenKind::Variable);
                return end;
            case Kind::Operator:
            // Operators and invalid tokens go on to the substitution-variable and symbol handling
            // below.
            case Kind::Invalid:
                break;
        }
        // "&name" or "&&name" is a substitution variable that ends with the name: "&&tab." gives
        // the variable "&&tab" and classifying resumes at the dot.
        if (at(begin) == '&' &&
            (base::isIdentifierChar(static_cast<char>(at(begin + 1))) || at(begin + 1) == '&')) {
            const std::size_t stop = wordEnd(at(begin + 1) == '&' ? begin + 2 : begin + 1);
            emit(begin, stop, SqlTokenKind::Variable);
            return stop;
        }
        // The outer-join marker may hold blanks: ( + ).
        for (std::size_t i = begin; i < end; ++i)
            emit(i, i + 1, std::isspace(at(i)) ? SqlTokenKind::Space : SqlTokenKind::Symbol);
        return end;
    }

    std::size_t word(std::size_t begin, std::size_t end) {
        const std::string name = upper(text_.substr(begin, end - begin));
        // Only blanks on the same line may stand before the word for the script forms below.
        if (startsLine(begin)) {
            if (name == "REM" || name == "REMARK") {
                // REM or REMARK turns the rest of the line, line break included, into a comment,
                // and the lexer restarts after it.
                const std::size_t stop = lineEnd(begin, text_.size());
                emit(begin, stop, SqlTokenKind::Comment);
                return stop;
            }
            // SET counts as a SQL*Plus command only before a listed option: "SET SERVEROUTPUT ON"
            // does, while "SET x = 1" of an UPDATE falls through to the keyword kind.
            if (contains(kSqlPlusCommands, name) || (name == "SET" && setsSqlPlusOption(end))) {
                emit(begin, end, SqlTokenKind::SqlPlusKeyword);
                return end;
            }
        }
        // Every other word takes its kind from the lists and dictionary prefixes.
        emit(begin, end, kindOfName(name));
        return end;
    }

    bool setsSqlPlusOption(std::size_t after) const {
        std::size_t i = after;
        // Skips spaces and tabs but not line breaks after SET; when no word follows, the empty
        // text matches no option.
        while (at(i) == ' ' || at(i) == '\t')
            ++i;
        return contains(kSqlPlusSetOptions, upper(text_.substr(i, wordEnd(i) - i)));
    }

    std::string_view text_;
    SqlLineClassification out_;
};

}  // namespace

// Each call builds a fresh Classifier, so runs start empty; the caller passes the previous line's
// endState and quoteCloser to continue an open comment or string.
SqlLineClassification classifySqlText(std::string_view text, SqlLineState state, char quoteCloser) {
    return Classifier(text).run(state, quoteCloser);
}

}  // namespace orv::session
