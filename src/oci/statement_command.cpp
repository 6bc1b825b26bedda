/*
 * Classifies a statement into a result kind and a command name for feedback, from at most twelve
 * leading words taken by base::leadingWords. describeCommand tests the first one or two words
 * against fixed lists in order. For CREATE, ALTER and DROP it hands the words to objectCommand,
 * which skips replace and attribute modifiers to find the object type. Any statement not matched
 * is reported as Ddl, named by its first word.
 */
#include "oci/statement_command.h"

#include <algorithm>
#include <vector>

#include "base/plsql_unit_start.h"

namespace orv::oci {

namespace {

using Kind = oracle::StatementResult::Kind;

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// "CREATE OR REPLACE EDITIONABLE PACKAGE BODY x" -> "CREATE PACKAGE BODY".
std::string objectCommand(const std::vector<std::string>& w) {
    std::string verb = w[0];
    std::size_t i = 1;
    // Remembered across the skipping so that a later SYNONYM can be reported as PUBLIC SYNONYM.
    bool isPublic = false;
    while (i < w.size()) {
        const std::string& word = w[i];
        // Two-word modifiers are consumed only when both words are present; a lone OR, NO or
        // GLOBAL stops the scan and is taken as the object word.
        if (word == "OR" && i + 1 < w.size() && w[i + 1] == "REPLACE") {
            i += 2;
        } else if (word == "PUBLIC") {
            isPublic = true;
            ++i;
        } else if (word == "NO" && i + 1 < w.size() && w[i + 1] == "FORCE") {
            i += 2;
        } else if (word == "GLOBAL" && i + 1 < w.size() && w[i + 1] == "TEMPORARY") {
            i += 2;
        } else if (isOneOf(word, {"EDITIONABLE", "NONEDITIONABLE", "EDITIONING", "FORCE", "UNIQUE", "BITMAP",
                                  "PRIVATE", "SHARED", "TEMPORARY", "UNDO", "BIGFILE", "SMALLFILE", "AND",
                                  "COMPILE", "RESOLVE", "NOFORCE", "IF"})) {
            ++i;
        } else {
            break;
        }
    }
    // Only modifiers followed the verb, so the command is the bare verb: "CREATE OR REPLACE" gives
    // "CREATE".
    if (i >= w.size()) return verb;
    std::string object = w[i];
    // MATERIALIZED and DATABASE take whatever word follows them, when there is one.
    if (object == "MATERIALIZED" || object == "DATABASE") {
        if (i + 1 < w.size()) object += " " + w[i + 1];
    } else if ((object == "PACKAGE" || object == "TYPE") && i + 1 < w.size() && w[i + 1] == "BODY") {
        object += " BODY";
    } else if (object == "JAVA") {
        // Any JAVA object is reported as the verb plus JAVA, ignoring the words after it.
        return verb + " JAVA";
    }
    // For example, "CREATE OR REPLACE PUBLIC SYNONYM s" skips OR REPLACE, sets isPublic and yields
    // "CREATE PUBLIC SYNONYM".
    if (object == "SYNONYM" && isPublic) object = "PUBLIC SYNONYM";
    return verb + " " + object;
}

}  // namespace

StatementCommand describeCommand(std::string_view sql) {
    const std::vector<std::string> w = base::leadingWords(sql, 12);
    // Text with no words still yields a result: Ddl with an empty command.
    if (w.empty()) return {Kind::Ddl, ""};
    const std::string& first = w[0];
    if (first == "SELECT" || first == "WITH") return {Kind::Query, "SELECT"};
    if (isOneOf(first, {"INSERT", "UPDATE", "DELETE", "MERGE"})) return {Kind::Dml, first};
    if (isOneOf(first, {"BEGIN", "DECLARE", "CALL"})) return {Kind::PlSql, "PL/SQL"};
    if (isOneOf(first, {"COMMIT", "ROLLBACK", "SAVEPOINT"})) return {Kind::Transaction, first};
    if (first == "SET" && w.size() > 1 && w[1] == "TRANSACTION")
        return {Kind::Transaction, "SET TRANSACTION"};
    // Tested before the general CREATE/ALTER/DROP branch, so ALTER SESSION and ALTER SYSTEM never
    // reach objectCommand.
    if (first == "ALTER" && w.size() > 1 && w[1] == "SESSION") return {Kind::SessionControl, "ALTER SESSION"};
    if (first == "ALTER" && w.size() > 1 && w[1] == "SYSTEM") return {Kind::Ddl, "ALTER SYSTEM"};
    if (isOneOf(first, {"GRANT", "REVOKE", "COMMENT", "RENAME"})) return {Kind::Ddl, first};
    // Needs a second word; a bare TRUNCATE, LOCK or ANALYZE falls through to the last return. LOCK
    // with a second word counts as Dml, while TRUNCATE and ANALYZE count as Ddl.
    if (isOneOf(first, {"TRUNCATE", "LOCK", "ANALYZE"}) && w.size() > 1) {
        return {first == "LOCK" ? Kind::Dml : Kind::Ddl, first + " " + w[1]};
    }
    if (isOneOf(first, {"CREATE", "ALTER", "DROP"})) {
        return {Kind::Ddl, objectCommand(w)};
    }
    return {Kind::Ddl, first};
}

}  // namespace orv::oci
