/*
 * Turns a parsed Oracle statement into SQLite SQL. statement() drops trailing semicolons, chooses
 * the parser entry by the first token and passes the tree to the emit methods, while condition()
 * serves CHECK and DEFAULT text. Queries go through emitQuery, which turns off sequence
 * references, then emitQueryWithClause, which registers each WITH table in commonTables_ for the
 * rest of that query, then emitQueryBody, which picks row limiting, a single block or a chain of
 * set operators. Sequence references leave markers that finishSequences fills in after the whole
 * statement is emitted, and bind names gather in bindNames_ in order of first use.
 */
#include "localdb/sql/sql_translator.h"

#include <utility>

#include "localdb/catalog/sequence_values.h"
#include "localdb/sql/sql_parser.h"
#include "localdb/sql/translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace translation {

// True only for a lone SELECT block with no WITH, set operator, ORDER BY, row limit, DISTINCT or
// GROUP BY.
bool Translator::allowsSequences(const Query& q) {
    return q.block && q.with.empty() && q.setOperator.empty() && q.orderBy.empty() && !q.rowLimit &&
           !q.block->distinct && q.block->groupBy.empty();
}

std::optional<Emitted> Translator::emitSequence(const Expr& e) {
    // Only SEQ.NEXTVAL or OWNER.SEQ.NEXTVAL (or CURRVAL) with an unquoted last part qualifies, and
    // only when a resolver exists; anything else is left for the caller to treat as an ordinary
    // name.
    if (!resolver_ || (e.names.size() != 2 && e.names.size() != 3) || e.names.back().quoted)
        return std::nullopt;
    const std::string& pseudo = e.names.back().value;
    if (pseudo != "NEXTVAL" && pseudo != "CURRVAL") return std::nullopt;
    std::optional<std::string> owner;
    if (e.names.size() == 3) owner = e.names[0].value;
    std::optional<ObjectRef> object = resolver_->resolve(owner, e.names[e.names.size() - 2].value);
    if (!object || object->objectType != "SEQUENCE") return std::nullopt;
    // The name is a real sequence, so a reference outside the one allowed block raises ORA-02287
    // rather than falling back.
    if (!sequenceAllowed_) fail(e.first, 2287);
    SequenceUse& use = sequences_[object->objectId];
    // The marker holds the object id, so two sequences get different markers; it stands in the SQL
    // until finishSequences knows the total reference count.
    if (use.marker.empty()) use.marker = "\x01SEQ" + std::to_string(object->objectId) + "\x01";
    ++use.references;
    if (pseudo == "NEXTVAL") use.nextValue = true;
    return Emitted{"ORA_SEQ_VALUE(" + std::to_string(object->objectId) + ", " + quoteLiteral(object->name) +
                       ", " + use.marker + ")",
                   "NUMBER"};
}

// Each row takes one value per sequence, however many times the statement
// names it; CURRVAL in a statement that also takes NEXTVAL is that value.
void Translator::finishSequences(Translation& t) {
    t.usesSequence = !sequences_.empty();
    for (const auto& [id, use] : sequences_) {
        // The second argument is the reference count only when NEXTVAL appears; for example
        // NEXTVAL twice and CURRVAL once give "g, 3", while CURRVAL alone gives "g, 0".
        std::string args =
            std::to_string(newSequenceGroup()) + ", " + std::to_string(use.nextValue ? use.references : 0);
        auto fill = [&](std::string& sql) {
            // The search resumes after the inserted arguments, so each marker is replaced once and
            // the text just written is not searched again.
            for (std::size_t at = sql.find(use.marker); at != std::string::npos;
                 at = sql.find(use.marker, at + args.size()))
                sql.replace(at, use.marker.size(), args);
        };
        fill(t.sql);
        for (TranslationStep& step : t.steps)
            fill(step.sql);
    }
}

// The first use keeps the wanted name, and later ones get #2, #3 and so on, e.g. EMP, EMP#2,
// EMP#3.
std::string Translator::uniqueAlias(const std::string& wanted) {
    std::string alias = wanted;
    int n = 1;
    while (!usedAliases_.insert(alias).second)
        alias = wanted + "#" + std::to_string(++n);
    return alias;
}

// A repeated name reuses its position: :A, :B, :A give ?1, ?2, ?1.
std::string Translator::bind(const std::string& name) {
    for (std::size_t i = 0; i < bindNames_.size(); ++i)
        if (bindNames_[i] == name) return "?" + std::to_string(i + 1);
    bindNames_.push_back(name);
    return "?" + std::to_string(bindNames_.size());
}

// ---- statements ----

Translation Translator::statement() {
    // The last token is the End token, so parsing stops before it, and any semicolons just before
    // it are dropped too.
    std::size_t end = tokens_.empty() ? 0 : tokens_.size() - 1;
    while (end > 0 && tokens_[end - 1].isOp(";"))
        --end;
    // Text made only of semicolons, or with no tokens at all, is ORA-00900.
    if (end == 0) throw oracle::oraError(900, {}, tokens_.empty() ? 0 : tokens_[0].line);
    const Token& first = tokens_[0];
    SqlParser parser(tokens_, 0, end);
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isOp("(")) {
        auto q = parser.parseQueryStatement();
        // sequenceBlock_ marks the one block in which NEXTVAL and CURRVAL may appear.
        if (allowsSequences(*q)) sequenceBlock_ = q->block.get();
        QuerySql r = emitQuery(*q, nullptr, nullptr);
        Translation t;
        t.sql = std::move(r.sql);
        t.columns = std::move(r.columns);
        t.command = "SELECT";
        t.bindNames = std::move(bindNames_);
        finishSequences(t);
        return t;
    }
    if (first.isWord("MERGE")) {
        Translation t = emitMerge(*parser.parseMergeStatement());
        finishSequences(t);
        return t;
    }
    // tokens_[1] exists here because end is at least 1, so the End token follows the first token.
    if (first.isWord("INSERT") && (tokens_[1].isWord("ALL") || tokens_[1].isWord("FIRST"))) {
        Translation t = emitMultiInsert(*parser.parseMultiInsert());
        finishSequences(t);
        return t;
    }
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE")) {
        auto d = parser.parseDmlStatement();
        Translation t = emitDml(*d);
        finishSequences(t);
        return t;
    }
    throw oracle::oraError(900, {}, first.line);
}

std::string Translator::condition(std::size_t begin, std::size_t end, const ObjectRef& table,
                                  const std::string& rowAlias, bool columnsAllowed) {
    SqlParser parser(tokens_, begin, end);
    auto e = parser.parseWholeExpression();
    Scope scope;
    // When columns are not allowed the scope stays empty, so no column name can resolve.
    columnsAllowed_ = columnsAllowed;
    if (columnsAllowed) {
        Source s;
        s.alias = table.name;
        s.owner = table.owner;
        s.objectName = table.name;
        s.sqlAlias = rowAlias;
        s.rawAlias = true;
        // The one source is named after the table, and its columns are emitted as rowAlias."COL"
        // because sqlAlias is raw.
        for (const ColumnDesc& c : table.columns)
            s.columns.push_back({c.name, baseType(c.dataType)});
        scope.sources.push_back(std::move(s));
    }
    Emitted out = emit(*e, scope);
    // CHECK and DEFAULT text cannot carry bind variables, so any bind variable collected gives
    // ORA-01027.
    if (!bindNames_.empty()) fail(begin, 1027);
    return out.sql;
}

// ---- queries ----

QuerySql Translator::emitQuery(const Query& q, Scope* parent, const ItemWrapper* wrap) {
    // Every nested query starts with sequences forbidden, and the caller's setting is restored
    // afterwards.
    bool sequenceAllowed = std::exchange(sequenceAllowed_, false);
    QuerySql result = emitQueryWithClause(q, parent, wrap);
    sequenceAllowed_ = sequenceAllowed;
    return result;
}

QuerySql Translator::emitQueryWithClause(const Query& q, Scope* parent, const ItemWrapper* wrap) {
    // WITH tables are visible only inside this query; the resize below takes away the ones this
    // level added.
    std::size_t visibleBefore = commonTables_.size();
    std::vector<std::string> ctes;
    for (const CommonTable& ct : q.with) {
        const bool recursive = startRecursiveTable(ct, parent);
        QuerySql inner = emitQuery(*ct.query, parent, nullptr);
        CommonTableInfo info;
        info.name = ct.name.value;
        // In the recursive case the last entry of commonTables_ supplies the SQL name used while
        // emitting the table's own query, and that entry is removed before the complete one is
        // pushed.
        info.sqlName = recursive ? commonTables_.back().sqlName : uniqueAlias(ct.name.value);
        if (recursive) commonTables_.pop_back();
        if (!ct.columns.empty()) {
            // A column list must match the query's column count (ORA-32038); its names replace the
            // inner result names.
            if (ct.columns.size() != inner.columns.size()) fail(ct.name.token, 32038);
            for (std::size_t i = 0; i < ct.columns.size(); ++i)
                inner.columns[i].name = ct.columns[i].value;
        }
        std::string columnList;
        for (const ResultColumn& c : inner.columns) {
            info.columns.push_back({c.name, c.oracleType});
            if (!columnList.empty()) columnList += ", ";
            columnList += quoteIdentifier(c.name);
        }
        ctes.push_back(quoteIdentifier(info.sqlName) + " (" + columnList + ") AS (" + inner.sql + ")");
        commonTables_.push_back(std::move(info));
    }
    QuerySql body = emitQueryBody(q, parent, wrap, ctes);
    commonTables_.resize(visibleBefore);
    if (ctes.empty()) return body;
    // SQLite accepts RECURSIVE whether or not a table refers to itself, so one prefix serves every
    // WITH.
    std::string sql = "WITH RECURSIVE ";
    for (std::size_t i = 0; i < ctes.size(); ++i) {
        if (i) sql += ", ";
        sql += ctes[i];
    }
    body.sql = sql + " " + body.sql;
    // Not plain, so emitMember wraps the result before it is used as a compound member.
    body.plain = false;
    return body;
}

QuerySql Translator::emitQueryBody(const Query& q, Scope* parent, const ItemWrapper* wrap,
                                   std::vector<std::string>& ctes) {
    // rowLimiting_ shows which query is already being limited, so emitRowLimited is entered once
    // per limited query.
    if (q.rowLimit && (!rowLimiting_ || rowLimiting_->query != &q))
        return emitRowLimited(q, parent, wrap, ctes);
    if (q.block) return emitBlock(*q.block, q.orderBy, parent, wrap, ctes);
    QuerySql out;
    if (!q.setOperator.empty()) {
        // a UNION b UNION c nests on the left: walk the chain down, then
        // emit its members in text order.
        std::vector<const Query*> chain;
        const Query* first = &q;
        // A left operand with its own WITH or ORDER BY ends the walk and is emitted whole as the
        // first member.
        while (!first->setOperator.empty() &&
               (first == &q || (first->with.empty() && first->orderBy.empty()))) {
            chain.push_back(first);
            first = first->left.get();
        }
        std::vector<ResultColumn> leftColumns, rightColumns;
        out.sql = emitMember(*first, parent, &leftColumns, wrap);
        std::size_t members = 1;
        for (auto link = chain.rbegin(); link != chain.rend(); ++link, ++members) {
            const Query& node = **link;
            // SQLite takes at most 500 members in one compound SELECT; set
            // operators apply from left to right, so the members so far can
            // become one subquery.
            if (members % 400 == 0) out.sql = "SELECT * FROM (" + out.sql + ")";
            std::string right = emitMember(*node.right, parent, &rightColumns, wrap);
            // Every member must have as many columns as the first (ORA-01789), and a known type
            // family must match the first known one (ORA-01790).
            if (leftColumns.size() != rightColumns.size()) fail(node.right->token, 1789);
            for (std::size_t i = 0; i < leftColumns.size(); ++i) {
                int leftFamily = typeFamily(leftColumns[i].oracleType);
                int rightFamily = typeFamily(rightColumns[i].oracleType);
                if (leftFamily && rightFamily && leftFamily != rightFamily) fail(node.right->token, 1790);
                // An unknown column type takes the first known type from a later member.
                if (leftColumns[i].oracleType.empty()) leftColumns[i].oracleType = rightColumns[i].oracleType;
            }
            std::string op = node.setOperator == "MINUS" ? "EXCEPT" : node.setOperator;
            out.sql += " " + op + " " + right;
        }
        out.columns = std::move(leftColumns);
    } else {
        // A parenthesized query without a set operator passes through, and it is wrapped only when
        // it has an ORDER BY of its own.
        QuerySql inner = emitQuery(*q.left, parent, wrap);
        if (q.orderBy.empty()) return inner;
        out.sql = "SELECT * FROM (" + inner.sql + ")";
        out.columns = std::move(inner.columns);
    }
    // Compound ORDER BY keys are result positions, so they work whatever names the members use.
    out.sql += compoundOrderBy(q.orderBy, out.columns);
    return out;
}

std::string Translator::emitMember(const Query& q, Scope* parent, std::vector<ResultColumn>* columns,
                                   const ItemWrapper* wrap) {
    QuerySql r = emitQuery(q, parent, wrap);
    *columns = std::move(r.columns);
    // A result not marked plain is wrapped so it can be one compound member, while a set-operation
    // result is returned unchanged.
    if (r.plain || !q.setOperator.empty()) return r.sql;
    return "SELECT * FROM (" + r.sql + ")";
}

std::string Translator::emitOrderItem(const OrderItem& item, const std::string& key) {
    std::string sql = key;
    if (item.descending) sql += " DESC";
    // Without NULLS FIRST or LAST, nulls go last when ascending and first when descending, and the
    // clause is always written out, so "SAL DESC" becomes "SAL DESC NULLS FIRST".
    bool nullsFirst =
        item.nulls == OrderItem::Nulls::First || (item.nulls == OrderItem::Nulls::Default && item.descending);
    sql += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    return sql;
}

std::string Translator::compoundOrderBy(const std::vector<OrderItem>& orderBy,
                                        const std::vector<ResultColumn>& columns) {
    if (orderBy.empty()) return "";
    std::string sql = " ORDER BY ";
    for (std::size_t i = 0; i < orderBy.size(); ++i) {
        if (i) sql += ", ";
        sql += emitOrderItem(orderBy[i], std::to_string(compoundOrderPosition(*orderBy[i].expr, columns)));
    }
    return sql;
}

// The 1-based result column an ORDER BY item of a compound query names.
std::size_t Translator::compoundOrderPosition(const Expr& e, const std::vector<ResultColumn>& columns) {
    std::size_t position = 0;
    // Only an all-digit number counts as a position, so with three columns "2" gives 2, "4" gives
    // ORA-01785 and "2.0" reaches the last branch, which is also ORA-01785.
    if (e.kind == Expr::Kind::Number && e.text.find_first_not_of("0123456789") == std::string::npos) {
        position = std::stoul(e.text);
        if (position < 1 || position > columns.size()) fail(e.first, 1785);
    } else if (e.kind == Expr::Kind::Name) {
        const std::string& name = e.names.back().value;
        // A name matches on its last part against the result names, and the first match wins, so
        // ORDER BY ENAME with ENAME first gives 1.
        for (std::size_t c = 0; c < columns.size() && position == 0; ++c)
            if (columns[c].name == name) position = c + 1;
        if (position == 0) fail(e.first, 904, invalidIdentifier(e.names));
    } else {
        fail(e.first, 1785);
    }
    return position;
}

std::string Translator::nameOf(const SelectItem& item) const {
    if (item.hasAlias) return item.alias;
    const Expr& e = *item.expr;
    // A plain column reference is named by its last part, but a reference marked with (+) is named
    // from its text.
    if (e.kind == Expr::Kind::Name && !e.outerJoin) return e.names.back().value;
    // Oracle names an expression after its text: blanks and comments dropped,
    // upper case outside quoted identifiers.
    std::string name;
    // Tokens are joined with nothing between them, so the tokens SAL, * and 12 give SAL*12.
    for (std::size_t i = item.first; i < item.last && i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        if (t.kind == Token::Kind::QuotedIdentifier) {
            name += std::string(t.text);
        } else if (t.kind == Token::Kind::Identifier) {
            name += t.value;
        } else if (t.kind == Token::Kind::BindVariable) {
            name += ":" + t.value;
        } else {
            std::string text = upperAscii(t.text);
            for (char c : text)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r') name.push_back(c);
        }
    }
    return name;
}

}  // namespace translation

using translation::Translator;

Translation translateStatement(const std::vector<Token>& tokens, const NameResolver& resolver) {
    return Translator(tokens, &resolver).statement();
}

std::string translateCondition(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                               const ObjectRef& table, const std::string& rowAlias) {
    // No resolver is passed, so sequence names cannot resolve here and columns of the one table
    // are allowed.
    return Translator(tokens, nullptr).condition(begin, end, table, rowAlias, true);
}

std::string translateExpression(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                                const ObjectRef& table, const std::string& rowAlias) {
    // Same as translateCondition, but with columns not allowed, so the scope holds no table.
    return Translator(tokens, nullptr).condition(begin, end, table, rowAlias, false);
}

}  // namespace orv::localdb
