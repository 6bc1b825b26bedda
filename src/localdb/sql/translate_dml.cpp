// INSERT, UPDATE and DELETE: the target table resolved, each stored value
// coerced to its column's type as Oracle stores it, defaults filled in.

#include "localdb/sql/sql_parser.h"
#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

// Resolves a one- or two-part name through resolver_, a two-part name supplying the owner. An
// absent resolver, an unresolved name or an object that is neither TABLE nor VIEW fails with 942
// at the given token. Views pass this check, and emitDml narrows the result to tables afterwards.
ObjectRef Translator::resolveTable(const std::vector<NamePart>& name, std::size_t token) {
    std::optional<std::string> owner;
    if (name.size() == 2) owner = name[0].value;
    std::optional<ObjectRef> ref;
    if (resolver_) ref = resolver_->resolve(owner, name.back().value);
    if (!ref || (ref->objectType != "TABLE" && ref->objectType != "VIEW")) fail(token, 942);
    return *ref;
}

// Wraps an already emitted SQL value in the store call that matches the column's base type, so the
// value is coerced the way the column keeps it. For a NUMBER(5,2) column and value x the result is
// ORA_STORE_NUMBER(x, 5, 2). A VARCHAR2 column of 10 characters gives ORA_STORE_VARCHAR2(x, 10, 1,
// ...) followed by the quoted column path. A type that no branch matches returns x unchanged.
std::string Translator::storeValue(const ObjectRef& table, const ColumnDesc& column,
                                   const std::string& value) {
    // Built by appending: this runs for every value of every INSERT.
    std::string type = baseType(column.dataType);
    std::string out;
    // Reserved once for the character form, the longest one, which also carries the owner, table
    // and column names.
    out.reserve(value.size() + table.owner.size() + table.name.size() + column.name.size() + 48);
    // Writes the function name, the parenthesis and the value but leaves the call open, so each
    // branch appends its own further arguments and then the closing parenthesis.
    auto call = [&](const char* function) {
        out.append(function);
        out.push_back('(');
        out.append(value);
    };
    if (isNumberType(type)) {
        call("ORA_STORE_NUMBER");
        // The binary floating types always pass NULL for precision and scale, even when the column
        // records them. A decimal column with no recorded precision or scale passes NULL for the
        // missing one.
        bool binary = type == "FLOAT" || type == "BINARY_FLOAT" || type == "BINARY_DOUBLE";
        out.append(", ");
        out.append(column.precision && !binary ? std::to_string(*column.precision) : "NULL");
        out.append(", ");
        out.append(column.scale && !binary ? std::to_string(*column.scale) : "NULL");
        out.push_back(')');
        return out;
    }
    bool varchar = type == "VARCHAR2" || type == "NVARCHAR2" || type == "VARCHAR";
    if (varchar || type == "CHAR" || type == "NCHAR") {
        // The length counts characters under character semantics and bytes otherwise. When the
        // chosen length is zero or negative, the code falls back to charLength if it is positive,
        // else to dataLength. Example: byte semantics with dataLength 0 and charLength 20 gives
        // 20.
        int length = column.charSemantics ? column.charLength : column.dataLength;
        if (length <= 0) length = column.charLength > 0 ? column.charLength : column.dataLength;
        call(varchar ? "ORA_STORE_VARCHAR2" : "ORA_STORE_CHAR");
        out.append(", ");
        out.append(std::to_string(length));
        // The third argument is 1 for character semantics and 0 for byte semantics.
        out.append(column.charSemantics ? ", 1, " : ", 0, ");
        // The column as the error message names it: '"OWNER"."TABLE"."COLUMN"'.
        out.append(quoteLiteral("\"" + table.owner + "\".\"" + table.name + "\".\"" + column.name + "\""));
        out.push_back(')');
        return out;
    }
    if (type == "DATE") {
        call("ORA_STORE_DATE");
    } else if (isTimestampType(type)) {
        call("ORA_STORE_TIMESTAMP");
    } else if (type == "RAW") {
        call("ORA_STORE_RAW");
    } else if (type == "CLOB" || type == "NCLOB" || type == "LONG") {
        // Large text columns store the empty string as NULL through NULLIF(value, '').
        call("NULLIF");
        out.append(", ''");
    } else {
        // Any other type keeps the value as emitted, and the partly built call in out is dropped.
        return value;
    }
    out.push_back(')');
    return out;
}

// An absent or all-whitespace default gives NULL. Otherwise the default's text is tokenized and
// translated by a separate Translator with no resolver, over all of its tokens. The default is
// therefore parsed on its own, apart from the statement being translated.
std::string Translator::defaultValue(const ObjectRef& table, const ColumnDesc& column) {
    if (!column.defaultText || column.defaultText->find_first_not_of(" \t\r\n") == std::string::npos)
        return "NULL";
    std::vector<Token> tokens = tokenize(*column.defaultText);
    Translator inner(tokens, nullptr);
    return inner.condition(0, tokens.size() - 1, table, "", false);
}

// Looks for an exact match on the stored name, and an unknown name fails with 904. The returned
// reference points into table.columns, so callers compare columns by address to detect one named
// twice.
const ColumnDesc& Translator::columnNamed(const ObjectRef& table, const NamePart& name) {
    for (const ColumnDesc& c : table.columns)
        if (c.name == name.value) return c;
    fail(name.token, 904, invalidIdentifier({name}));
}

// An insert goes through insertSql; update and delete go through emitUpdateOrDelete, which sets
// the command itself. The bind names are taken only after the whole statement has been emitted, so
// they include every bind it registered.
Translation Translator::emitDml(const DmlStatement& d) {
    ObjectRef table = resolveTable(d.table, d.table.front().token);
    std::size_t tableToken = d.table.front().token;
    // resolveTable also accepts a view, but DML here requires a table and fails with 1732
    // otherwise.
    if (table.objectType != "TABLE") fail(tableToken, 1732);
    Translation t;
    if (d.kind == DmlStatement::Kind::Insert) {
        t.command = "INSERT";
        t.sql = insertSql(d, table);
    } else {
        emitUpdateOrDelete(d, table, t);
    }
    t.target = std::move(table);
    t.bindNames = std::move(bindNames_);
    return t;
}

// The columns an INSERT names (ORA-00957 for one named twice), or all of
// them, and the omitted ones that take their defaults.
InsertColumns Translator::insertColumns(const std::vector<NamePart>& columns, const ObjectRef& table) {
    // Targets come out in table order when no list is given, and in written order otherwise.
    // Omitted columns with a non-blank default follow the targets in the column list; omitted
    // columns without one are not named at all. Example: for columns A, B DEFAULT 0, C and INSERT
    // (C), targets is [C], defaulted is [B], and the list names C, then B.
    InsertColumns out;
    if (columns.empty()) {
        for (const ColumnDesc& c : table.columns)
            out.targets.push_back(&c);
    } else {
        for (const NamePart& p : columns) {
            const ColumnDesc* c = &columnNamed(table, p);
            // Columns are compared by address, so naming a column twice fails with 957 at its
            // second occurrence.
            if (std::find(out.targets.begin(), out.targets.end(), c) != out.targets.end()) fail(p.token, 957);
            out.targets.push_back(c);
        }
    }
    for (const ColumnDesc* c : out.targets) {
        if (!out.list.empty()) out.list += ", ";
        out.list += quoteIdentifier(c->name);
    }
    for (const ColumnDesc& c : table.columns)
        if (std::find(out.targets.begin(), out.targets.end(), &c) == out.targets.end() && c.defaultText &&
            c.defaultText->find_first_not_of(" \t\r\n") != std::string::npos)
            out.defaulted.push_back(&c);
    for (const ColumnDesc* c : out.defaulted)
        out.list += ", " + quoteIdentifier(c->name);
    return out;
}

// The values of VALUES (...) each stored as its column stores it, then the
// defaults of the omitted columns; ORA-00913 and ORA-00947 for a count that
// does not match.
std::string Translator::storedValues(const std::vector<ExprPtr>& values, const InsertColumns& columns,
                                     const ObjectRef& table, Scope& scope, std::size_t token) {
    const std::vector<const ColumnDesc*>& targets = columns.targets;
    // Too many values fail with 913 at the first extra value, or at the statement token when that
    // slot is empty. Too few values fail with 947.
    if (values.size() > targets.size()) {
        const ExprPtr& extra = values[targets.size()];
        fail(extra ? extra->first : token, 913);
    }
    if (values.size() < targets.size()) fail(token, 947);
    std::string out;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Sequence references are accepted only while the value itself is emitted; the flag is
        // cleared right after each one.
        sequenceAllowed_ = true;
        // An empty slot in VALUES takes the column's default, or NULL when the column has none.
        std::string v = values[i] ? emit(*values[i], scope).sql : defaultValue(table, *targets[i]);
        sequenceAllowed_ = false;
        if (i) out += ", ";
        out += storeValue(table, *targets[i], v);
    }
    // The defaults of the omitted columns are appended in the same order that insertColumns put
    // their names at the end of the column list.
    for (const ColumnDesc* c : columns.defaulted)
        out += ", " + storeValue(table, *c, defaultValue(table, *c));
    return out;
}

// INSERT INTO table [(columns)] VALUES (...) | query: each value stored with
// its column's coercion, and the omitted columns with their defaults.
std::string Translator::insertSql(const DmlStatement& d, const ObjectRef& table) {
    const std::string physical = quoteIdentifier(table.physicalName);
    InsertColumns columns = insertColumns(d.columns, table);
    const std::vector<const ColumnDesc*>& targets = columns.targets;
    if (d.query) {
        // Coerces each select item of the query to the target at its position. Items past the last
        // target pass through unchanged, and the count check below then fails with 913.
        ItemWrapper w = [&](std::size_t i, const std::string& sql) {
            return i < targets.size() ? storeValue(table, *targets[i], sql) : sql;
        };
        // Lets only this query's top block use sequence references; emitSelectList compares each
        // block it emits against sequenceBlock_.
        if (allowsSequences(*d.query)) sequenceBlock_ = d.query->block.get();
        QuerySql q = emitQuery(*d.query, nullptr, &w);
        if (q.columns.size() > targets.size()) fail(d.query->token, 913);
        if (q.columns.size() < targets.size()) fail(d.query->token, 947);
        std::string select = q.sql;
        if (!d.query->block) {
            // A compound query: coerce over its rows.
            std::string items;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                if (i) items += ", ";
                items += storeValue(table, *targets[i], "\"__I\"." + quoteIdentifier(q.columns[i].name));
            }
            // The compound was already coerced member by member when plain; coercing twice is harmless.
            select = "SELECT " + items + " FROM (" + q.sql + ") AS \"__I\"";
        }
        if (!columns.defaulted.empty()) {
            std::string extra;
            for (const ColumnDesc* c : columns.defaulted)
                extra += ", " + storeValue(table, *c, defaultValue(table, *c));
            // The defaults become extra columns outside the query, which matches their names
            // following the targets in the column list.
            select = "SELECT *" + extra + " FROM (" + select + ")";
        }
        return "INSERT INTO " + physical + " (" + columns.list + ") " + select;
    }
    Scope scope;
    // VALUES are emitted in an empty scope, so they can reference no table columns.
    return "INSERT INTO " + physical + " (" + columns.list + ") VALUES (" +
           storedValues(d.values, columns, table, scope, d.token) + ")";
}

// The table a DML statement writes as the row source of its scope.
Source Translator::targetSource(const ObjectRef& table, const std::string& alias, bool hasAlias) {
    // The alias that Oracle names is the explicit alias or else the table name, while sqlAlias is
    // a unique name for the emitted SQL. hasRowid lets the statement use ROWID, and each column
    // carries its base type.
    Source s;
    s.alias = hasAlias ? alias : table.name;
    s.explicitAlias = hasAlias;
    s.owner = table.owner;
    s.objectName = table.name;
    s.sqlAlias = uniqueAlias(s.alias);
    s.hasRowid = true;
    s.objectId = table.objectId;
    s.fromSql = quoteIdentifier(table.physicalName);
    for (const ColumnDesc& c : table.columns)
        s.columns.push_back({c.name, baseType(c.dataType)});
    return s;
}

// UPDATE ... SET ... [WHERE ...] and DELETE FROM ... [WHERE ...] over the
// table as the one source of the statement's scope.
void Translator::emitUpdateOrDelete(const DmlStatement& d, const ObjectRef& table, Translation& t) {
    // SET is emitted before WHERE, the order in which they are written, which keeps bind variables
    // numbered as written.
    Scope scope;
    scope.sources.push_back(targetSource(table, d.alias, d.hasAlias));
    const Source& s = scope.sources.back();
    std::string head = s.fromSql + " AS " + quoteIdentifier(s.sqlAlias);
    if (d.kind == DmlStatement::Kind::Update) {
        t.command = "UPDATE";
        t.sql = "UPDATE " + head + " SET " + updateSetClause(d, table, scope);
    } else {
        t.command = "DELETE";
        t.sql = "DELETE FROM " + head;
    }
    if (d.where) t.sql += " WHERE " + emit(*d.where, scope).sql;
}

// The SET list of an UPDATE: column = value, or (columns) = (subquery); a
// column assigned twice raises ORA-00957.
std::string Translator::updateSetClause(const DmlStatement& d, const ObjectRef& table, Scope& scope) {
    // assigned spans all assignments, so a column set twice fails with 957 even when the two
    // settings appear in different SET items.
    std::string sets;
    std::vector<const ColumnDesc*> assigned;
    for (const Assignment& a : d.assignments) {
        std::vector<const ColumnDesc*> cols;
        for (const NamePart& p : a.columns) {
            const ColumnDesc* c = &columnNamed(table, p);
            if (std::find(assigned.begin(), assigned.end(), c) != assigned.end()) fail(p.token, 957);
            assigned.push_back(c);
            cols.push_back(c);
        }
        if (!sets.empty()) sets += ", ";
        // A single column always takes the plain form column = value, including when the value is
        // a scalar subquery. An absent value takes the column's default.
        if (cols.size() == 1 &&
            (!a.value || a.value->kind != Expr::Kind::Subquery || a.columns.size() == 1)) {
            sequenceAllowed_ = true;
            std::string v = a.value ? emit(*a.value, scope).sql : defaultValue(table, *cols[0]);
            sequenceAllowed_ = false;
            sets += quoteIdentifier(cols[0]->name) + " = " + storeValue(table, *cols[0], v);
            continue;
        }
        // Several columns read one subquery, which is emitted in the statement's scope so it may
        // refer to the target row. Each of its items is coerced to its column, and its column
        // count must match the number of columns.
        ItemWrapper w = [&](std::size_t i, const std::string& sql) {
            return i < cols.size() ? storeValue(table, *cols[i], sql) : sql;
        };
        QuerySql q = emitQuery(*a.value->query, &scope, &w);
        if (q.columns.size() > cols.size()) fail(a.value->first, 913);
        if (q.columns.size() < cols.size()) fail(a.value->first, 947);
        std::string names;
        for (const ColumnDesc* c : cols)
            names += (names.empty() ? "" : ", ") + quoteIdentifier(c->name);
        std::vector<std::string> columnNames;
        for (const ResultColumn& c : q.columns)
            columnNames.push_back(c.name);
        // singleRowTuple builds the right-hand side from the subquery's SQL and its result column
        // names.
        sets += "(" + names + ") = " + singleRowTuple(q.sql, columnNames);
    }
    return sets;
}

}  // namespace orv::localdb::translation
