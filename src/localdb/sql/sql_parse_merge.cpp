// The SQL parser: MERGE and the multitable INSERT ALL / INSERT FIRST.

#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

// Parses MERGE INTO target [alias] USING source ON (condition) and its WHEN clauses. The matched
// and not-matched clauses may come in either order, each at most once, and at least one of them is
// required.
std::unique_ptr<MergeStatement> SqlParser::parseMergeStatement() {
    auto m = std::make_unique<MergeStatement>();
    m->token = cursor_.position();
    expectWord("MERGE", 900);
    expectWord("INTO", 925);
    m->target.push_back(parseIdentifier(903));
    if (acceptOp(".")) m->target.push_back(parseIdentifier(903));
    if (atAliasCandidate()) {
        m->alias = parseIdentifier(933).value;
        m->hasAlias = true;
    }
    expectWord("USING", 905);
    m->source = parseTableReference();
    expectWord("ON", 969);
    expectOp("(", 906);
    m->on = parseExpression();
    expectOp(")", 907);
    while (acceptWord("WHEN")) {
        if (acceptWord("NOT")) {
            // A second WHEN NOT MATCHED clause fails.
            if (m->insert) fail(905);
            expectWord("MATCHED", 905);
            expectWord("THEN", 905);
            expectWord("INSERT", 905);
            m->insert = true;
            parseInsertColumns(m->insertColumns);
            expectWord("VALUES", 926);
            parseInsertValues(m->insertValues);
            // This optional WHERE belongs to the insert branch only.
            if (acceptWord("WHERE")) m->insertWhere = parseExpression();
            continue;
        }
        if (m->update) fail(905);
        expectWord("MATCHED", 905);
        expectWord("THEN", 905);
        expectWord("UPDATE", 905);
        expectWord("SET", 971);
        m->update = true;
        do {
            Assignment a;
            // Each assignment names one column; DEFAULT leaves the value unset.
            a.columns.push_back(parseTargetColumn());
            expectOp("=", 927);
            if (!acceptWord("DEFAULT")) a.value = parseExpression();
            m->assignments.push_back(std::move(a));
        } while (acceptOp(","));
        if (acceptWord("WHERE")) m->updateWhere = parseExpression();
        // DELETE WHERE is read only after the update branch's SET list and its WHERE.
        if (acceptWord("DELETE")) {
            expectWord("WHERE", 905);
            m->deleteWhere = parseExpression();
        }
    }
    if (!m->update && !m->insert) fail(905);
    expectEnd();
    return m;
}

// Parses INSERT ALL or INSERT FIRST: INTO targets, optionally grouped under WHEN conditions,
// followed by the source query that must end the statement.
std::unique_ptr<MultiInsert> SqlParser::parseMultiInsert() {
    auto m = std::make_unique<MultiInsert>();
    m->token = cursor_.position();
    expectWord("INSERT", 900);
    m->first = acceptWord("FIRST");
    if (!m->first) expectWord("ALL", 905);
    // condition is the index of the WHEN condition in conditions, -1 for targets without any WHEN
    // and -2 for the ELSE targets.
    auto parseIntos = [&](int condition) {
        if (!peek().isWord("INTO")) fail(905);
        while (acceptWord("INTO")) {
            MultiInsert::Target target;
            target.condition = condition;
            DmlStatement& into = target.into;
            // The target's token points at its INTO word, just read.
            into.token = cursor_.position() - 1;
            into.table.push_back(parseIdentifier(903));
            if (acceptOp(".")) into.table.push_back(parseIdentifier(903));
            if (atAliasCandidate()) {
                into.alias = parseIdentifier(933).value;
                into.hasAlias = true;
            }
            parseInsertColumns(into.columns);
            // VALUES is optional for each target.
            if (acceptWord("VALUES")) parseInsertValues(into.values);
            m->targets.push_back(std::move(target));
        }
    };
    if (peek().isWord("WHEN")) {
        while (acceptWord("WHEN")) {
            m->conditions.push_back(parseExpression());
            expectWord("THEN", 905);
            parseIntos(static_cast<int>(m->conditions.size()) - 1);
        }
        if (acceptWord("ELSE")) parseIntos(-2);
    } else {
        // INSERT FIRST takes WHEN clauses.
        if (m->first) fail(905);
        parseIntos(-1);
    }
    // The source query must start with SELECT, WITH or a parenthesis.
    if (!peek().isWord("SELECT") && !peek().isWord("WITH") && !peek().isOp("(")) fail(928);
    m->query = parseQuery();
    expectEnd();
    return m;
}

}  // namespace orv::localdb
