// The SQL parser: constructs of Oracle's queries that the engine does not
// run are refused with ORA-03001 and their name, where the parser would
// otherwise misread them (PIVOT taken for an alias, ROLLUP for a function,
// a flashback AS OF for a misplaced alias, ...).

#include "localdb/sql/sql_parser.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

void SqlParser::failUnsupported(const char* feature) const {
    throw oracle::OracleError::ora(3001, oracle::errorMessageText(3001) + ": " + feature, line());
}

// Clauses that follow a table or view in FROM, before or after its alias.
bool SqlParser::atUnsupportedTableClause() const {
    const Token& next = peek(1);
    if (peek().isWord("PIVOT")) return next.isOp("(") || next.isWord("XML");
    if (peek().isWord("UNPIVOT")) return next.isOp("(") || next.isWord("INCLUDE") || next.isWord("EXCLUDE");
    if (peek().isWord("MATCH_RECOGNIZE")) return next.isOp("(");
    if (peek().isWord("MODEL"))
        for (const char* word :
             {"DIMENSION", "PARTITION", "MAIN", "RETURN", "REFERENCE", "IGNORE", "KEEP", "UNIQUE"})
            if (next.isWord(word)) return true;
    if (peek().isWord("SAMPLE")) return next.isOp("(") || next.isWord("BLOCK");
    if (peek().isWord("VERSIONS")) return next.isWord("BETWEEN") || next.isWord("PERIOD");
    if (peek().isWord("PARTITION") || peek().isWord("SUBPARTITION"))
        return next.isOp("(") || next.isWord("FOR") || next.isWord("BY");
    return peek().isWord("AS") && next.isWord("OF");
}

void SqlParser::rejectUnsupportedTableClause() const {
    if (!atUnsupportedTableClause()) return;
    if (peek().isWord("PIVOT")) failUnsupported("PIVOT");
    if (peek().isWord("UNPIVOT")) failUnsupported("UNPIVOT");
    if (peek().isWord("MATCH_RECOGNIZE")) failUnsupported("MATCH_RECOGNIZE");
    if (peek().isWord("MODEL")) failUnsupported("MODEL clause");
    if (peek().isWord("SAMPLE")) failUnsupported("SAMPLE");
    if (peek().isWord("VERSIONS")) failUnsupported("flashback version query (VERSIONS)");
    if (peek().isWord("AS")) failUnsupported("flashback query (AS OF)");
    if (peek(1).isWord("BY")) failUnsupported("partitioned outer join (PARTITION BY)");
    failUnsupported("partition extension clause");
}

// Row sources other than a table, a view or a subquery.
void SqlParser::rejectUnsupportedRowSource() const {
    if (!peek(1).isOp("(")) return;
    if (peek().isWord("TABLE")) failUnsupported("TABLE collection expression");
    if (peek().isWord("LATERAL")) failUnsupported("LATERAL");
    if (peek().isWord("JSON_TABLE")) failUnsupported("JSON_TABLE");
    if (peek().isWord("XMLTABLE")) failUnsupported("XMLTABLE");
    if (peek().isWord("CONTAINERS")) failUnsupported("CONTAINERS");
}

// What may follow the arguments of an aggregate.
void SqlParser::rejectUnsupportedCall() const {
    if (peek().isWord("WITHIN") && peek(1).isWord("GROUP")) failUnsupported("WITHIN GROUP");
    if (peek().isWord("KEEP") && peek(1).isOp("(")) failUnsupported("KEEP (DENSE_RANK FIRST|LAST)");
}

// After WITH: PL/SQL declarations; after a common table: SEARCH and CYCLE.
void SqlParser::rejectUnsupportedWithClause() const {
    if ((peek().isWord("FUNCTION") || peek().isWord("PROCEDURE")) && peek(1).isName() &&
        !peek(1).isWord("AS"))
        failUnsupported("PL/SQL declarations in WITH");
    if (peek().isWord("SEARCH") && (peek(1).isWord("DEPTH") || peek(1).isWord("BREADTH")))
        failUnsupported("SEARCH clause of recursive WITH");
    if (peek().isWord("CYCLE") && peek(1).isName()) failUnsupported("CYCLE clause of recursive WITH");
}

}  // namespace orv::localdb
