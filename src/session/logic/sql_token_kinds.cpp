// Classification of SQL and PL/SQL text into the highlighter's token kinds.
#include "session/logic/sql_token_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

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

constexpr std::array kPlSqlKeywords{
    "BEGIN", "BODY",      "BULK",    "CLOSE",   "COLLECT", "CONSTANT", "CONTINUE",  "CURSOR", "DECLARE",
    "ELSIF", "EXCEPTION", "EXECUTE", "EXIT",    "FETCH",   "FORALL",   "FUNCTION",  "GOTO",   "IF",
    "LOOP",  "NOCOPY",    "OPEN",    "OUT",     "PACKAGE", "PRAGMA",   "PROCEDURE", "RAISE",  "RECORD",
    "REF",   "RETURN",    "REVERSE", "ROWTYPE", "SUBTYPE", "TYPE",     "WHILE",
};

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

template <std::size_t N>
bool contains(const std::array<const char*, N>& words, const std::string& word) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

bool isNameStart(unsigned char c) {
    return std::isalpha(c) || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

char closerOf(char opener) {
    switch (opener) {
        case '[':
            return ']';
        case '(':
            return ')';
        case '{':
            return '}';
        case '<':
            return '>';
        default:
            return opener;
    }
}

// The kind of every listed word; a word in two lists takes the first of
// types, SQL words, PL/SQL words, exceptions, packages and functions.
const std::unordered_map<std::string, SqlTokenKind>& listedWords() {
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
        out.emplace("DUAL", SqlTokenKind::Table);
        return out;
    }();
    return words;
}

SqlTokenKind kindOfName(const std::string& word) {
    const auto& words = listedWords();
    if (auto it = words.find(word); it != words.end()) return it->second;
    for (const char* prefix : kDictionaryPrefixes)
        if (word.size() > std::string_view(prefix).size() && word.starts_with(prefix))
            return SqlTokenKind::Table;
    return SqlTokenKind::Identifier;
}

class Classifier {
  public:
    explicit Classifier(std::string_view text) : text_(text) {}

    SqlLineClassification run(SqlLineState state, char quoteCloser) {
        std::size_t i = 0;
        if (state == SqlLineState::InComment) i = blockComment(0);
        if (state == SqlLineState::InString) i = quoted(0, 0, '\'');
        if (state == SqlLineState::InQuotedString) i = qQuoted(0, quoteCloser);
        while (i < text_.size() && out_.endState == SqlLineState::Plain)
            i = token(i);
        return std::move(out_);
    }

  private:
    unsigned char at(std::size_t i) const {
        return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0;
    }

    void emit(std::size_t from, std::size_t to, SqlTokenKind kind) {
        if (to <= from) return;
        if (!out_.runs.empty() && out_.runs.back().kind == kind)
            out_.runs.back().length += to - from;
        else
            out_.runs.push_back({to - from, kind});
    }

    // Whether only blanks stand before position i on its line.
    bool startsLine(std::size_t i) const {
        while (i > 0) {
            const unsigned char c = at(i - 1);
            if (c == '\n') return true;
            if (c != ' ' && c != '\t') return false;
            --i;
        }
        return true;
    }

    std::size_t lineEnd(std::size_t i) const {
        const std::size_t end = text_.find('\n', i);
        return end == std::string_view::npos ? text_.size() : end + 1;
    }

    std::size_t wordEnd(std::size_t i) const {
        while (isNameChar(at(i)))
            ++i;
        return i;
    }

    std::size_t blockComment(std::size_t from) {
        const std::size_t close = text_.find("*/", from);
        if (close == std::string_view::npos) {
            emit(from, text_.size(), SqlTokenKind::Comment);
            out_.endState = SqlLineState::InComment;
            return text_.size();
        }
        emit(from, close + 2, SqlTokenKind::Comment);
        return close + 2;
    }

    // A quoted text that starts at `from` and whose body starts at `body`;
    // a doubled quote stands for one. '...' is a string, "..." a quoted name.
    std::size_t quoted(std::size_t from, std::size_t body, char quote) {
        std::size_t i = body;
        while (i < text_.size()) {
            if (text_[i] == quote) {
                if (at(i + 1) == static_cast<unsigned char>(quote)) {
                    i += 2;
                    continue;
                }
                emit(from, i + 1, quote == '"' ? SqlTokenKind::Table : SqlTokenKind::String);
                return i + 1;
            }
            ++i;
        }
        emit(from, text_.size(), quote == '"' ? SqlTokenKind::Table : SqlTokenKind::String);
        if (quote == '\'') out_.endState = SqlLineState::InString;
        return text_.size();
    }

    // The body of a q'X...X' string from `from`, ended by closer followed by '.
    std::size_t qQuoted(std::size_t from, char closer) {
        for (std::size_t i = from; i + 1 < text_.size(); ++i) {
            if (text_[i] == closer && text_[i + 1] == '\'') {
                emit(from, i + 2, SqlTokenKind::String);
                return i + 2;
            }
        }
        emit(from, text_.size(), SqlTokenKind::String);
        out_.endState = SqlLineState::InQuotedString;
        out_.quoteCloser = closer;
        return text_.size();
    }

    std::size_t name(std::size_t i) {
        const std::size_t end = wordEnd(i);
        const std::string word = upper(text_.substr(i, end - i));
        if (startsLine(i)) {
            if (word == "REM" || word == "REMARK") {
                const std::size_t stop = lineEnd(i);
                emit(i, stop, SqlTokenKind::Comment);
                return stop;
            }
            if (contains(kSqlPlusCommands, word) || (word == "SET" && setsSqlPlusOption(end))) {
                emit(i, end, SqlTokenKind::SqlPlusKeyword);
                return end;
            }
        }
        emit(i, end, kindOfName(word));
        return end;
    }

    bool setsSqlPlusOption(std::size_t after) const {
        std::size_t i = after;
        while (at(i) == ' ' || at(i) == '\t')
            ++i;
        return contains(kSqlPlusSetOptions, upper(text_.substr(i, wordEnd(i) - i)));
    }

    std::size_t number(std::size_t i) {
        const std::size_t start = i;
        while (std::isdigit(at(i)))
            ++i;
        if (at(i) == '.' && std::isdigit(at(i + 1))) {
            ++i;
            while (std::isdigit(at(i)))
                ++i;
        }
        if ((at(i) == 'E' || at(i) == 'e') &&
            (std::isdigit(at(i + 1)) ||
             ((at(i + 1) == '+' || at(i + 1) == '-') && std::isdigit(at(i + 2))))) {
            i += 2;
            while (std::isdigit(at(i)))
                ++i;
        }
        emit(start, i, SqlTokenKind::Number);
        return i;
    }

    std::size_t token(std::size_t i) {
        const unsigned char c = at(i);
        const unsigned char next = at(i + 1);
        if (isSpace(c)) {
            std::size_t end = i;
            while (end < text_.size() && isSpace(at(end)))
                ++end;
            emit(i, end, SqlTokenKind::Space);
            return end;
        }
        if (c == '-' && next == '-') {
            const std::size_t end = lineEnd(i);
            emit(i, end, SqlTokenKind::Comment);
            return end;
        }
        if (c == '/' && next == '*') return blockComment(i);
        if (c == '\'') return quoted(i, i + 1, '\'');
        if (c == '"') return quoted(i, i + 1, '"');
        // q'X...X', Nq'X...X' and N'...'.
        std::size_t q = (c == 'N' || c == 'n') ? i + 1 : i;
        if ((at(q) == 'q' || at(q) == 'Q') && at(q + 1) == '\'' && at(q + 2) != 0 && !isSpace(at(q + 2)) &&
            (i == 0 || !isNameChar(at(i - 1)))) {
            emit(i, q + 3, SqlTokenKind::String);
            return qQuoted(q + 3, closerOf(text_[q + 2]));
        }
        if ((c == 'N' || c == 'n') && next == '\'' && (i == 0 || !isNameChar(at(i - 1)))) {
            return quoted(i, i + 2, '\'');
        }
        if (isNameStart(c)) return name(i);
        if (std::isdigit(c) || (c == '.' && std::isdigit(next))) return number(i);
        if ((c == ':' && (isNameChar(next))) || (c == '&' && (isNameChar(next) || next == '&'))) {
            std::size_t end = i + 1;
            if (c == '&' && next == '&') ++end;
            end = wordEnd(end);
            emit(i, end, SqlTokenKind::Variable);
            return end;
        }
        emit(i, i + 1, SqlTokenKind::Symbol);
        return i + 1;
    }

    std::string_view text_;
    SqlLineClassification out_;
};

}  // namespace

SqlLineClassification classifySqlText(std::string_view text, SqlLineState state, char quoteCloser) {
    return Classifier(text).run(state, quoteCloser);
}

}  // namespace orv::session
