/*
 * Answers whether a word is reserved in SQL, PL/SQL or DDL from one table that pairs each
 * upper-case word with a bit mask of the places reserving it. On first use the table becomes a
 * hash map from word to mask. isReservedWord looks the word up and tests the bit of the place
 * asked about. isReservedToken applies that test only to unquoted identifier tokens, whose values
 * the tokenizer has already folded to upper case.
 */
#include "localdb/lex/reserved_words.h"

#include <string>
#include <unordered_map>

namespace orv::localdb {

namespace {

// Each place is one bit (1, 2, 4) taken from the enum, so an entry names several places by OR-ing
// them: ALL, reserved in all three, has mask 7.
constexpr unsigned kSql = static_cast<unsigned>(ReservedIn::Sql);
constexpr unsigned kPlsql = static_cast<unsigned>(ReservedIn::Plsql);
constexpr unsigned kDdl = static_cast<unsigned>(ReservedIn::Ddl);

// One row of the table: an upper-case word and the OR of the place bits where it is reserved.
struct ReservedWord {
    std::string_view word;
    unsigned reservedIn;
};

// clang-format off
constexpr ReservedWord kReservedWords[] = {
    {"ACCESS", kDdl},
    {"ADD", kDdl},
    {"ALL", kSql | kPlsql | kDdl},
    {"ALTER", kPlsql | kDdl},
    {"AND", kSql | kPlsql | kDdl},
    {"ANY", kPlsql | kDdl},
    {"AS", kSql | kPlsql | kDdl},
    {"ASC", kSql | kDdl},
    {"AUDIT", kDdl},
    {"BEGIN", kPlsql},
    {"BETWEEN", kSql | kPlsql | kDdl},
    {"BY", kSql | kPlsql | kDdl},
    {"CASE", kPlsql},
    {"CHAR", kDdl},
    {"CHECK", kDdl},
    {"CLUSTER", kDdl},
    {"COLUMN", kDdl},
    {"COMMENT", kDdl},
    {"COMPRESS", kDdl},
    {"CONNECT", kSql | kPlsql | kDdl},
    {"CONSTANT", kPlsql},
    {"CREATE", kPlsql | kDdl},
    {"CROSS", kSql},
    {"CURRENT", kDdl},
    {"CURSOR", kPlsql},
    {"DATE", kDdl},
    {"DECIMAL", kDdl},
    {"DECLARE", kPlsql},
    {"DEFAULT", kSql | kPlsql | kDdl},
    {"DELETE", kSql | kPlsql | kDdl},
    {"DESC", kSql | kDdl},
    {"DISTINCT", kSql | kPlsql | kDdl},
    {"DROP", kPlsql | kDdl},
    {"ELSE", kSql | kPlsql | kDdl},
    {"ELSIF", kPlsql},
    {"END", kSql | kPlsql},
    {"EXCEPT", kSql},
    {"EXCEPTION", kPlsql},
    {"EXCLUSIVE", kDdl},
    {"EXISTS", kSql | kDdl},
    {"EXIT", kPlsql},
    {"FILE", kDdl},
    {"FLOAT", kDdl},
    {"FOR", kSql | kPlsql | kDdl},
    {"FROM", kSql | kPlsql | kDdl},
    {"FULL", kSql},
    {"FUNCTION", kPlsql},
    {"GOTO", kPlsql},
    {"GRANT", kPlsql | kDdl},
    {"GROUP", kSql | kPlsql | kDdl},
    {"HAVING", kSql | kPlsql | kDdl},
    {"IDENTIFIED", kDdl},
    {"IF", kPlsql},
    {"IMMEDIATE", kDdl},
    {"IN", kSql | kPlsql | kDdl},
    {"INCREMENT", kDdl},
    {"INDEX", kDdl},
    {"INITIAL", kDdl},
    {"INNER", kSql},
    {"INSERT", kSql | kPlsql | kDdl},
    {"INTEGER", kDdl},
    {"INTERSECT", kSql | kPlsql | kDdl},
    {"INTO", kSql | kPlsql | kDdl},
    {"IS", kSql | kPlsql | kDdl},
    {"JOIN", kSql},
    {"LEFT", kSql},
    {"LEVEL", kDdl},
    {"LIKE", kSql | kPlsql | kDdl},
    {"LOCK", kPlsql | kDdl},
    {"LONG", kDdl},
    {"LOOP", kPlsql},
    {"MAXEXTENTS", kDdl},
    {"MINUS", kSql | kPlsql | kDdl},
    {"MLSLABEL", kDdl},
    {"MODE", kDdl},
    {"MODIFY", kDdl},
    {"NATURAL", kSql},
    {"NOAUDIT", kDdl},
    {"NOCOMPRESS", kDdl},
    {"NOT", kSql | kPlsql | kDdl},
    {"NOWAIT", kDdl},
    {"NULL", kSql | kDdl},
    {"NUMBER", kDdl},
    {"OF", kPlsql | kDdl},
    {"OFFLINE", kDdl},
    {"ON", kSql | kPlsql | kDdl},
    {"ONLINE", kDdl},
    {"OPTION", kDdl},
    {"OR", kSql | kPlsql | kDdl},
    {"ORDER", kSql | kPlsql | kDdl},
    {"OUT", kPlsql},
    {"OUTER", kSql},
    {"PACKAGE", kPlsql},
    {"PCTFREE", kDdl},
    {"PRAGMA", kPlsql},
    {"PRIOR", kSql | kDdl},
    {"PRIVILEGES", kDdl},
    {"PROCEDURE", kPlsql},
    {"PUBLIC", kDdl},
    {"RAISE", kPlsql},
    {"RAW", kDdl},
    {"RENAME", kDdl},
    {"RESOURCE", kDdl},
    {"RETURN", kPlsql},
    {"REVERSE", kPlsql},
    {"REVOKE", kPlsql | kDdl},
    {"RIGHT", kSql},
    {"ROW", kDdl},
    {"ROWID", kDdl},
    {"ROWNUM", kDdl},
    {"ROWS", kDdl},
    {"SELECT", kSql | kPlsql | kDdl},
    {"SESSION", kDdl},
    {"SET", kSql | kPlsql | kDdl},
    {"SHARE", kDdl},
    {"SIZE", kDdl},
    {"SMALLINT", kDdl},
    {"START", kSql | kPlsql | kDdl},
    {"SUBTYPE", kPlsql},
    {"SUCCESSFUL", kDdl},
    {"SYNONYM", kDdl},
    {"SYSDATE", kDdl},
    {"TABLE", kPlsql | kDdl},
    {"THEN", kSql | kPlsql | kDdl},
    {"TO", kDdl},
    {"TRIGGER", kDdl},
    {"TYPE", kPlsql},
    {"UID", kDdl},
    {"UNION", kSql | kPlsql | kDdl},
    {"UNIQUE", kSql | kDdl},
    {"UPDATE", kSql | kPlsql | kDdl},
    {"USER", kDdl},
    {"USING", kSql},
    {"VALIDATE", kDdl},
    {"VALUES", kSql | kPlsql | kDdl},
    {"VARCHAR", kDdl},
    {"VARCHAR2", kDdl},
    {"VIEW", kPlsql | kDdl},
    {"WHEN", kSql | kPlsql},
    {"WHENEVER", kDdl},
    {"WHERE", kSql | kPlsql | kDdl},
    {"WHILE", kPlsql},
    {"WITH", kSql | kPlsql | kDdl},
};
// clang-format on

const std::unordered_map<std::string_view, unsigned>& reservedWords() {
    // A function-local static, so the map is built from the table only on the first call and
    // shared by every later lookup; its string_view keys point at the table's string literals,
    // which live for the whole program.
    static const std::unordered_map<std::string_view, unsigned> words = [] {
        std::unordered_map<std::string_view, unsigned> map;
        // emplace keeps the first entry when a word appears twice, so a duplicate row would add no
        // place bits.
        for (const ReservedWord& entry : kReservedWords)
            map.emplace(entry.word, entry.reservedIn);
        return map;
    }();
    return words;
}

}  // namespace

// The lookup is exact and case-sensitive: the map holds upper-case words only, so "select" is not
// found and gives false, and a word absent from the table is reserved nowhere.
bool isReservedWord(std::string_view word, ReservedIn where) {
    auto found = reservedWords().find(word);
    // Example: END carries mask 3 (SQL and PL/SQL); asked for DDL (4), 3 & 4 is 0, so END is not
    // reserved there.
    return found != reservedWords().end() && (found->second & static_cast<unsigned>(where)) != 0;
}

bool isReservedToken(const Token& token, ReservedIn where) {
    // A quoted identifier such as "SELECT" is never reserved here, nor is any string, number or
    // operator token.
    return token.kind == Token::Kind::Identifier && isReservedWord(token.value, where);
}

}  // namespace orv::localdb
