// MERGE and the multitable INSERT ALL / INSERT FIRST, each translated to
// several SQLite statements that the engine runs in turn, in one statement's
// scope.
//
// MERGE INTO t USING s ON (c) runs, in this order:
//   1. a check that no target row the update reaches matches two source rows
//      (ORA-30926);
//   2. the insert of the source rows that match no target row, after noting
//      the highest rowid (the watermark), so that the steps after it leave
//      the inserted rows alone;
//   3. the DELETE WHERE of the rows the update reaches, its condition read
//      on the values the update gives them;
//   4. the update of the other matched rows.
// Rows merged are the rows inserted and updated; a deleted row was updated
// first, so it counts once.

#include <functional>
#include <utility>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

// Stands for the watermark's parameter until the bind numbers are known.
const std::string kWatermark = "\x01W\x01";

std::string notTrue(const std::vector<std::string>& conditions, std::size_t count) {
    std::string sql;
    for (std::size_t i = 0; i < count; ++i)
        sql += (sql.empty() ? "" : " AND ") + conditions[i] + " IS NOT TRUE";
    return sql;
}

void useWatermark(Translation& t, int parameter) {
    t.watermarkParameter = parameter;
    for (TranslationStep& step : t.steps)
        for (std::size_t at = step.sql.find(kWatermark); at != std::string::npos;
             at = step.sql.find(kWatermark, at))
            step.sql.replace(at, kWatermark.size(), "?" + std::to_string(parameter));
}

}  // namespace

// ORA-38104 when an UPDATE SET column of the target is read by the ON condition.
void Translator::checkOnColumnsKept(const MergeStatement& m, Scope& scope, const ObjectRef& table) {
    std::function<void(const Expr&)> walk = [&](const Expr& e) {
        bool pseudo = e.names.size() == 1 && !e.names[0].quoted && isPseudoName(e.names[0].value);
        if (e.kind == Expr::Kind::Name && !pseudo) {
            std::optional<ColumnHit> hit = lookup(e.names, scope, e.first);
            if (hit && hit->scope == &scope && hit->source == 0) {
                for (const Assignment& a : m.assignments) {
                    if (columnNamed(table, a.columns[0]).name != hit->column) continue;
                    std::string name = "\"" + scope.sources[0].alias + "\".\"" + hit->column + "\"";
                    throw oracle::oraError(38104, {name}, tokens_[a.columns[0].token].line);
                }
            }
        }
        for (const ExprPtr& a : e.args)
            if (a) walk(*a);
    };
    walk(*m.on);
}

Translation Translator::emitMerge(const MergeStatement& m) {
    const std::size_t tableToken = m.target.front().token;
    ObjectRef table = resolveTable(m.target, tableToken);
    if (table.objectType != "TABLE") fail(tableToken, 1732);
    Scope scope;
    scope.sources.push_back(targetSource(table, m.alias, m.hasAlias));
    addSources(*m.source, 1, scope, nullptr);
    if (scope.sources.size() != 2) fail(m.source->token, 933);
    std::size_t sourceIndex = 1;
    const std::string sourceSql = emitFromItem(*m.source, scope, sourceIndex);
    const std::string physical = scope.sources[0].fromSql;
    const std::string targetAlias = quoteIdentifier(scope.sources[0].sqlAlias);
    const std::string targetSql = physical + " AS " + targetAlias;
    const std::string on = emit(*m.on, scope).sql;
    checkOnColumnsKept(m, scope, table);

    // The new value of each column the update sets.
    std::vector<std::pair<const ColumnDesc*, std::string>> sets;
    for (const Assignment& a : m.assignments) {
        const ColumnDesc* c = &columnNamed(table, a.columns[0]);
        for (const auto& set : sets)
            if (set.first == c) fail(a.columns[0].token, 957);
        std::string value = a.value ? emit(*a.value, scope).sql : defaultValue(table, *c);
        sets.emplace_back(c, storeValue(table, *c, value));
    }
    const std::string updated =
        " WHERE " + on + (m.updateWhere ? " AND (" + emit(*m.updateWhere, scope).sql + ")" : "");
    const bool watermark = m.insert && m.update;
    const std::string old = watermark ? " AND " + targetAlias + ".rowid <= " + kWatermark : "";

    Translation t;
    t.command = "MERGE";
    using Kind = TranslationStep::Kind;
    if (m.update) {
        t.steps.push_back({Kind::FailIfRow,
                           "SELECT 1 FROM " + targetSql + " JOIN " + sourceSql + " ON 1" + updated +
                               " GROUP BY " + targetAlias + ".rowid HAVING count(*) > 1 LIMIT 1",
                           30926});
    }
    if (m.insert) {
        // The values and the condition read the source only.
        Scope sourceScope;
        sourceScope.sources.push_back(scope.sources[1]);
        InsertColumns columns = insertColumns(m.insertColumns, table);
        std::string values = storedValues(m.insertValues, columns, table, sourceScope, m.token);
        std::string where = " WHERE NOT EXISTS (SELECT 1 FROM " + targetSql + " WHERE " + on + ")";
        if (m.insertWhere) where += " AND (" + emit(*m.insertWhere, sourceScope).sql + ")";
        if (watermark)
            t.steps.push_back({Kind::Watermark, "SELECT coalesce(max(rowid), 0) FROM " + physical, 0});
        t.steps.push_back({Kind::Change,
                           "INSERT INTO " + physical + " (" + columns.list + ") SELECT " + values + " FROM " +
                               sourceSql + where,
                           0});
    }
    if (m.deleteWhere) {
        // The condition reads the target's columns as the update leaves them:
        // it reads a row of both sources in which each column set holds its new value.
        Source& target = scope.sources[0];
        Source& source = scope.sources[1];
        const std::string rows = internalName("__N");
        std::vector<Export> exports;
        target.wrapAlias = source.wrapAlias = rows;
        scope.exports = &exports;
        std::string condition = emit(*m.deleteWhere, scope).sql;
        target.wrapAlias.clear();
        source.wrapAlias.clear();
        scope.exports = nullptr;
        std::string columns = targetAlias + ".rowid AS \"__RID\"";
        for (const Export& x : exports) {
            std::string value = x.sql;
            for (const auto& [column, newValue] : sets)
                if (x.name == target.sqlAlias + "." + column->name) value = newValue;
            columns += ", " + value + " AS " + quoteIdentifier(x.name);
        }
        t.steps.push_back({Kind::Change,
                           "DELETE FROM " + physical + " WHERE rowid IN (SELECT \"__RID\" FROM (SELECT " +
                               columns + " FROM " + targetSql + " JOIN " + sourceSql + " ON 1" + updated +
                               old + ") AS " + quoteIdentifier(rows) + " WHERE " + condition + ")",
                           0});
    }
    if (m.update) {
        std::string assignments;
        for (const auto& [column, value] : sets)
            assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(column->name) + " = " + value;
        t.steps.push_back(
            {Kind::Change,
             "UPDATE " + targetSql + " SET " + assignments + " FROM " + sourceSql + updated + old, 0});
    }
    if (watermark) useWatermark(t, static_cast<int>(bindNames_.size()) + 1);
    t.target = std::move(table);
    t.bindNames = std::move(bindNames_);
    return t;
}

// INSERT ALL|FIRST: one INSERT ... SELECT per INTO over the rows of the
// query that its WHEN condition takes (for FIRST: that no earlier condition took).
Translation Translator::emitMultiInsert(const MultiInsert& m) {
    QuerySql q = emitQuery(*m.query, nullptr, nullptr);
    Scope scope;
    Source rows;
    rows.sqlAlias = uniqueAlias(internalName("__Q"));
    rows.fromSql = "(" + q.sql + ")";
    for (const ResultColumn& c : q.columns)
        rows.columns.push_back({c.name, c.oracleType});
    scope.sources.push_back(rows);
    const std::string from = " FROM " + rows.fromSql + " AS " + quoteIdentifier(rows.sqlAlias);
    std::vector<std::string> conditions;
    for (const ExprPtr& c : m.conditions)
        conditions.push_back("(" + emit(*c, scope).sql + ")");

    Translation t;
    t.command = "INSERT";
    for (const MultiInsert::Target& target : m.targets) {
        const DmlStatement& into = target.into;
        ObjectRef table = resolveTable(into.table, into.table.front().token);
        if (table.objectType != "TABLE") fail(into.table.front().token, 1732);
        InsertColumns columns = insertColumns(into.columns, table);
        std::string values;
        if (!into.values.empty()) {
            values = storedValues(into.values, columns, table, scope, into.token);
        } else {
            // The query's columns in order.
            if (q.columns.size() > columns.targets.size()) fail(m.query->token, 913);
            if (q.columns.size() < columns.targets.size()) fail(m.query->token, 947);
            for (std::size_t i = 0; i < q.columns.size(); ++i)
                values += (i ? ", " : "") + storeValue(table, *columns.targets[i],
                                                       quoteIdentifier(rows.sqlAlias) + "." +
                                                           quoteIdentifier(q.columns[i].name));
            for (const ColumnDesc* c : columns.defaulted)
                values += ", " + storeValue(table, *c, defaultValue(table, *c));
        }
        std::string where;
        if (target.condition == -2) {
            where = notTrue(conditions, conditions.size());
        } else if (target.condition >= 0) {
            auto k = static_cast<std::size_t>(target.condition);
            where = conditions[k];
            if (m.first && k > 0) where += " AND " + notTrue(conditions, k);
        }
        t.steps.push_back({TranslationStep::Kind::Change,
                           "INSERT INTO " + quoteIdentifier(table.physicalName) + " (" + columns.list +
                               ") SELECT " + values + from + (where.empty() ? "" : " WHERE " + where),
                           0});
        if (!t.target) t.target = std::move(table);
    }
    t.bindNames = std::move(bindNames_);
    return t;
}

}  // namespace orv::localdb::translation
