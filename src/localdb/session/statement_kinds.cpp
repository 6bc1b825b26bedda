/*
 * Sorts one statement's tokens into a StatementType from its leading keywords. Empty input and a
 * lone End are Empty; an anonymous block, labelled or not, is checked before anything else; a
 * query may sit behind any number of opening parentheses. Everything else is matched against a
 * table of first words, some of which also need a second word, with the first matching entry
 * winning, and what matches nothing is Unknown.
 */
#include "localdb/session/statement_kinds.h"

#include <string_view>

#include "localdb/plsql/plsql_parser.h"

namespace orv::localdb {

namespace {

// The leading keywords of each kind; an empty second word matches anything.
// A two-word entry comes before the one-word entry of its first word.
struct LeadingWords {
    std::string_view first;
    std::string_view second;
    StatementType type;
};

// Order matters: "ALTER SESSION" must come before the bare "ALTER", and SET appears only as "SET
// TRANSACTION", so "SET ROLE" is Unknown.
constexpr LeadingWords kLeadingWords[] = {
    {"SELECT", "", StatementType::Query},
    {"WITH", "", StatementType::Query},
    {"INSERT", "", StatementType::Dml},
    {"UPDATE", "", StatementType::Dml},
    {"DELETE", "", StatementType::Dml},
    {"MERGE", "", StatementType::Dml},
    {"BEGIN", "", StatementType::Block},
    {"DECLARE", "", StatementType::Block},
    {"COMMIT", "", StatementType::Commit},
    {"ROLLBACK", "", StatementType::Rollback},
    {"SAVEPOINT", "", StatementType::Savepoint},
    {"SET", "TRANSACTION", StatementType::SetTransaction},
    {"ALTER", "SESSION", StatementType::AlterSession},
    {"LOCK", "TABLE", StatementType::LockTable},
    {"CREATE", "", StatementType::Ddl},
    {"ALTER", "", StatementType::Ddl},
    {"DROP", "", StatementType::Ddl},
    {"TRUNCATE", "", StatementType::Ddl},
    {"COMMENT", "", StatementType::Ddl},
    {"RENAME", "", StatementType::Ddl},
    {"GRANT", "", StatementType::Ddl},
    {"REVOKE", "", StatementType::Ddl},
    {"AUDIT", "", StatementType::Ddl},
    {"NOAUDIT", "", StatementType::Ddl},
    {"ANALYZE", "", StatementType::Ddl},
    {"PURGE", "", StatementType::Ddl},
    {"FLASHBACK", "", StatementType::Ddl},
    {"ASSOCIATE", "", StatementType::Ddl},
    {"DISASSOCIATE", "", StatementType::Ddl},
};

}  // namespace

StatementType classifyStatement(const std::vector<Token>& tokens) {
    if (tokens.empty() || tokens.front().kind == Token::Kind::End) return StatementType::Empty;
    if (plsql::isAnonymousBlock(tokens)) return StatementType::Block;  // also <<label>> BEGIN ...
    std::size_t i = 0;
    // "((SELECT ...) UNION ...)" is a query; the scan stops at the first token that is not "(".
    while (tokens[i].isOp("("))
        ++i;
    const Token& first = tokens[i];
    if (first.isWord("SELECT") || first.isWord("WITH")) return StatementType::Query;
    // "(INSERT ..." and "(COMMIT" are Unknown.
    if (i > 0) return StatementType::Unknown;  // only a query may stand in parentheses
    // A single-token statement compares the first token with itself, so a lone ALTER fails "ALTER
    // SESSION" and falls through to Ddl.
    const Token& second = tokens.size() > 1 ? tokens[1] : first;
    for (const LeadingWords& words : kLeadingWords) {
        if (first.isWord(words.first) && (words.second.empty() || second.isWord(words.second)))
            return words.type;
    }
    return StatementType::Unknown;
}

}  // namespace orv::localdb
