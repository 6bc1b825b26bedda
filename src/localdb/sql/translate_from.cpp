// The FROM clause of a query block: its row sources (tables, views, common
// tables, subqueries and joins) and the order they are written in, inner items
// first and each item outer-joined by (+) after the items it joins to.

#include <algorithm>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

// Adds the row sources of every FROM item; gives the index of each item's first source.
std::vector<std::size_t> Translator::addBlockSources(const SelectBlock& b, Scope& scope, Scope* parent) {
    // Holds, for each FROM item, the index in scope.sources of its first source. A join item adds
    // several sources, so the entries can skip numbers: FROM a JOIN b, c gives sources a, b, c and
    // the result {0, 2}.
    std::vector<std::size_t> firstSource;
    for (std::size_t i = 0; i < b.from.size(); ++i) {
        firstSource.push_back(scope.sources.size());
        addSources(*b.from[i], i, scope, parent);
    }
    return firstSource;
}

// Join items recurse left then right, so sources are appended in the order they are written.
// emitFromItem depends on that order when it walks the sources with a running index.
void Translator::addSources(const FromItem& item, std::size_t fromIndex, Scope& scope, Scope* parent) {
    if (item.kind == FromItem::Kind::Join) {
        addSources(*item.left, fromIndex, scope, parent);
        // Indexes below rightFirst are every source added so far in this scope, including earlier
        // FROM items. Indexes from rightFirst on belong to the right side.
        std::size_t rightFirst = scope.sources.size();
        addSources(*item.right, fromIndex, scope, parent);
        // Columns joined by USING or NATURAL read from one side only.
        std::vector<std::string> shared;
        for (const NamePart& p : item.usingColumns)
            shared.push_back(p.value);
        // NATURAL adds each column name that appears both in a right-side source and in any source
        // before rightFirst. Each name is added once, after the USING names.
        if (item.natural) {
            for (std::size_t r = rightFirst; r < scope.sources.size(); ++r)
                for (const ColumnInfo& c : scope.sources[r].columns)
                    for (std::size_t l = 0; l < rightFirst; ++l)
                        for (const ColumnInfo& lc : scope.sources[l].columns)
                            if (lc.name == c.name &&
                                std::find(shared.begin(), shared.end(), c.name) == shared.end())
                                shared.push_back(c.name);
        }
        for (const std::string& name : shared) {
            int from = -1;
            // For RIGHT joins the shared column is read from the right side's sources, otherwise
            // from the sources before rightFirst. The lowest-indexed source that has the name is
            // chosen.
            bool rightSide = item.joinType == "RIGHT";
            std::size_t lo = rightSide ? rightFirst : 0, hi = rightSide ? scope.sources.size() : rightFirst;
            for (std::size_t i = lo; i < hi && from < 0; ++i)
                for (const ColumnInfo& c : scope.sources[i].columns)
                    if (c.name == name) from = static_cast<int>(i);
            if (from < 0) fail(item.token, 904, "\"" + name + "\": invalid identifier");
            // Records the column name together with the index of the source that supplies it.
            scope.usingColumns.emplace_back(name, from);
        }
        return;
    }
    Source s;
    s.fromItem = fromIndex;
    if (item.kind == FromItem::Kind::Subquery) {
        // Without an alias the subquery keeps an empty alias and gets a generated SQL alias. Its
        // columns and Oracle types come from the inner query's result columns.
        QuerySql inner = emitQuery(*item.query, parent, nullptr);
        s.alias = item.hasAlias ? item.alias : "";
        s.explicitAlias = item.hasAlias;
        s.sqlAlias = uniqueAlias(item.hasAlias ? item.alias : internalName("__S"));
        s.fromSql = "(" + inner.sql + ")";
        for (const ResultColumn& c : inner.columns)
            s.columns.push_back({c.name, c.oracleType});
        scope.sources.push_back(std::move(s));
        return;
    }
    const NamePart& last = item.name.back();
    // Only unqualified names can refer to common tables. They are searched from the back, so the
    // most recently added common table of that name shadows earlier ones.
    if (item.name.size() == 1) {
        for (auto it = commonTables_.rbegin(); it != commonTables_.rend(); ++it) {
            if (it->name != last.value) continue;
            s.alias = item.hasAlias ? item.alias : last.value;
            s.explicitAlias = item.hasAlias;
            s.objectName = last.value;
            s.sqlAlias = uniqueAlias(s.alias);
            s.columns = it->columns;
            s.fromSql = quoteIdentifier(it->sqlName);
            scope.sources.push_back(std::move(s));
            return;
        }
    }
    ObjectRef ref = resolveTable(item.name, item.name.front().token);
    s.alias = item.hasAlias ? item.alias : ref.name;
    s.explicitAlias = item.hasAlias;
    s.owner = ref.owner;
    s.objectName = ref.name;
    s.sqlAlias = uniqueAlias(s.alias);
    // Only objects of type TABLE are marked as having a rowid, so views do not get one.
    s.hasRowid = ref.objectType == "TABLE";
    s.objectId = ref.objectId;
    s.fromSql = quoteIdentifier(ref.physicalName);
    for (const ColumnDesc& c : ref.columns)
        s.columns.push_back({c.name, baseType(c.dataType)});
    scope.sources.push_back(std::move(s));
}

// sourceIndex must start at the item's first source. It advances once per leaf, in the same
// left-then-right order that addSources used.
std::string Translator::emitFromItem(const FromItem& item, Scope& scope, std::size_t& sourceIndex) {
    if (item.kind != FromItem::Kind::Join) {
        const Source& s = scope.sources[sourceIndex++];
        return s.fromSql + " AS " + quoteIdentifier(s.sqlAlias);
    }
    std::string sql = emitFromItem(*item.left, scope, sourceIndex);
    std::string right = emitFromItem(*item.right, scope, sourceIndex);
    if (item.natural) sql += " NATURAL";
    if (item.joinType == "INNER") {
        sql += " JOIN ";
    } else if (item.joinType == "CROSS") {
        sql += " CROSS JOIN ";
    } else {
        // Any other join type is inserted as written, so "LEFT" becomes " LEFT JOIN ".
        sql += " " + item.joinType + " JOIN ";
    }
    sql += right;
    // An ON condition takes precedence over USING. A join with neither gets no condition.
    if (item.on) {
        sql += " ON " + emit(*item.on, scope).sql;
    } else if (!item.usingColumns.empty()) {
        sql += " USING (";
        for (std::size_t i = 0; i < item.usingColumns.size(); ++i) {
            if (i) sql += ", ";
            sql += quoteIdentifier(item.usingColumns[i].value);
        }
        sql += ")";
    }
    return sql;
}

// Items not outer-joined by (+) are placed first, in written order and comma-separated. Each outer
// item then follows as a LEFT JOIN once every item it depends on is placed. With a.x = b.x(+) AND
// b.y = c.y(+), a is placed first, then b and c in one sweep, giving "a LEFT JOIN b ON ... LEFT
// JOIN c ON ...".
std::string Translator::orderFrom(const SelectBlock& b, Scope& scope,
                                  const std::vector<std::size_t>& firstSource, const WhereParts& where) {
    std::string fromSql;
    std::vector<bool> placed(b.from.size(), false);
    std::size_t count = 0;
    auto place = [&](std::size_t i) {
        // Copied because emitFromItem advances the index.
        std::size_t idx = firstSource[i];
        std::string item = emitFromItem(*b.from[i], scope, idx);
        // If every item is outer-joined, the first one whose dependencies are all met becomes the
        // base, with no ON condition.
        if (count == 0) {
            fromSql = item;
        } else if (where.outer[i]) {
            std::vector<std::string> conditions;
            for (const Expr* c : where.outerOn[i])
                conditions.push_back(emit(*c, scope).sql);
            std::string on = groupedChain(std::move(conditions), " AND ", "(", ")", 32);
            fromSql += " LEFT JOIN " + item + " ON " + on;
        } else {
            fromSql += ", " + item;
        }
        placed[i] = true;
        ++count;
    };
    for (std::size_t i = 0; i < b.from.size(); ++i)
        if (!where.outer[i]) place(i);
    while (count < b.from.size()) {
        bool progress = false;
        for (std::size_t i = 0; i < b.from.size(); ++i) {
            if (placed[i]) continue;
            bool ready = true;
            for (int d : where.outerDeps[i])
                if (!placed[d]) ready = false;
            if (ready) {
                place(i);
                progress = true;
            }
        }
        // Raises ORA-01416 when a full sweep places nothing, meaning the remaining outer items
        // wait on each other.
        if (!progress) fail(b.token, 1416);
    }
    return fromSql;
}

}  // namespace orv::localdb::translation
