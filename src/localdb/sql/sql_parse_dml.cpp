// The SQL parser: INSERT, UPDATE and DELETE statements.

#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

// Parses one INSERT, UPDATE or DELETE that must use every remaining token; the statement's token
// is the index of its first token.
std::unique_ptr<DmlStatement> SqlParser::parseDmlStatement() {
    auto stmt = std::make_unique<DmlStatement>();
    stmt->token = cursor_.position();
    // Reads the written table as one name or two dotted names, then an alias when the next token
    // can be one; INSERT INTO, UPDATE and DELETE all share it.
    auto parseTarget = [&] {
        stmt->table.push_back(parseIdentifier(903));
        if (acceptOp(".")) stmt->table.push_back(parseIdentifier(903));
        if (atAliasCandidate()) {
            stmt->alias = parseIdentifier(933).value;
            stmt->hasAlias = true;
        }
    };
    if (acceptWord("INSERT")) {
        stmt->kind = DmlStatement::Kind::Insert;
        expectWord("INTO", 925);
        parseTarget();
        parseInsertColumns(stmt->columns);
        if (acceptWord("VALUES")) {
            parseInsertValues(stmt->values);
        } else if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().isOp("(")) {
            stmt->query = parseQuery();
        } else {
            fail(926);
        }
    } else if (acceptWord("UPDATE")) {
        stmt->kind = DmlStatement::Kind::Update;
        parseTarget();
        expectWord("SET", 971);
        do {
            Assignment a;
            // A parenthesized column list, as in SET (a, b) = (SELECT x, y FROM t), takes only a
            // subquery; the Subquery node's range covers the parentheses around it.
            if (acceptOp("(")) {
                do
                    a.columns.push_back(parseIdentifier(904));
                while (acceptOp(","));
                expectOp(")", 907);
                expectOp("=", 927);
                std::size_t start = cursor_.position();
                expectOp("(", 906);
                auto sub = makeNode(Expr::Kind::Subquery, start);
                sub->query = parseQuery();
                expectOp(")", 907);
                sub->last = cursor_.position();
                a.value = std::move(sub);
            } else {
                a.columns.push_back(parseTargetColumn());
                expectOp("=", 927);
                // DEFAULT is stored as a null value, the same marker parseInsertValues uses.
                if (acceptWord("DEFAULT")) {
                    a.value = nullptr;
                } else {
                    a.value = parseExpression();
                }
            }
            stmt->assignments.push_back(std::move(a));
        } while (acceptOp(","));
    } else if (acceptWord("DELETE")) {
        stmt->kind = DmlStatement::Kind::Delete;
        // FROM is optional after DELETE.
        acceptWord("FROM");
        parseTarget();
    } else {
        fail(900);
    }
    // INSERT takes no WHERE; for UPDATE and DELETE it is the last clause before the end.
    if (stmt->kind != DmlStatement::Kind::Insert && acceptWord("WHERE")) stmt->where = parseExpression();
    expectEnd();
    return stmt;
}

// A column of the table written; a qualified column (T.C) keeps the column.
NamePart SqlParser::parseTargetColumn() {
    // Only the last part is kept: s.t.c yields c.
    NamePart col = parseIdentifier(904);
    while (acceptOp("."))
        col = parseIdentifier(904);
    return col;
}

// The optional (columns) of an INSERT.
void SqlParser::parseInsertColumns(std::vector<NamePart>& columns) {
    // A parenthesis followed by SELECT or WITH opens the source query, as in INSERT INTO t (SELECT
    // ...), so it is left for the caller.
    if (!peek().isOp("(") || peek(1).isWord("SELECT") || peek(1).isWord("WITH")) return;
    take();
    do
        columns.push_back(parseTargetColumn());
    while (acceptOp(","));
    expectOp(")", 907);
}

// (values) after VALUES; DEFAULT as a null entry.
void SqlParser::parseInsertValues(std::vector<ExprPtr>& values) {
    expectOp("(", 906);
    do {
        // Each DEFAULT entry is a null pointer in values, keeping its position among the other
        // entries.
        if (acceptWord("DEFAULT")) {
            values.push_back(nullptr);
        } else {
            values.push_back(parseExpression());
        }
    } while (acceptOp(","));
    expectOp(")", 907);
}

}  // namespace orv::localdb
