#include "localdb/sql/sql_translator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "localdb/catalog/sequence_values.h"
#include "localdb/sql/sql_ast.h"
#include "localdb/sql/sql_parser.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace {

using oracle::OracleError;

// ---- small text helpers ----

std::string quoteIdentifier(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string quoteLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// "TIMESTAMP(6)" -> "TIMESTAMP", "NUMBER(4,2)" -> "NUMBER", "VARCHAR2(10 CHAR)" -> "VARCHAR2".
std::string baseType(std::string_view type) {
    std::string out;
    int depth = 0;
    for (char c : type) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return upperAscii(out);
}

bool isCharType(const std::string& t) {
    return t == "CHAR" || t == "VARCHAR2" || t == "NVARCHAR2" || t == "NCHAR" || t == "VARCHAR" ||
           t == "CLOB" || t == "NCLOB" || t == "LONG";
}

bool isDateType(const std::string& t) {
    return t == "DATE";
}
bool isTimestampType(const std::string& t) {
    return t.rfind("TIMESTAMP", 0) == 0;
}
bool isNumberType(const std::string& t) {
    return t == "NUMBER" || t == "FLOAT" || t == "INTEGER" || t == "BINARY_FLOAT" || t == "BINARY_DOUBLE";
}

bool isAggregateName(const std::string& n) {
    return n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX";
}

bool isWindowOnlyName(const std::string& n) {
    return n == "ROW_NUMBER" || n == "RANK" || n == "DENSE_RANK" || n == "LAG" || n == "LEAD" ||
           n == "FIRST_VALUE" || n == "LAST_VALUE" || n == "NTILE" || n == "CUME_DIST" ||
           n == "PERCENT_RANK" || n == "NTH_VALUE";
}

// Result type of an Oracle function from its name and its arguments' types.
std::string functionType(const std::string& n, const std::vector<std::string>& argTypes) {
    auto arg = [&](std::size_t i) { return i < argTypes.size() ? argTypes[i] : std::string(); };
    static const std::set<std::string> numberFunctions = {
        "COUNT",     "SUM",          "AVG",    "LENGTH",     "LENGTHB",
        "INSTR",     "MOD",          "ABS",    "SIGN",       "CEIL",
        "FLOOR",     "POWER",        "SQRT",   "ASCII",      "MONTHS_BETWEEN",
        "TO_NUMBER", "ROW_NUMBER",   "RANK",   "DENSE_RANK", "NTILE",
        "CUME_DIST", "PERCENT_RANK", "STDDEV", "VARIANCE",   "EXP",
        "LN",        "LOG",          "BITAND", "REMAINDER",  "UID"};
    static const std::set<std::string> dateFunctions = {"SYSDATE",  "TO_DATE",  "ADD_MONTHS",
                                                        "LAST_DAY", "NEXT_DAY", "CURRENT_DATE"};
    static const std::set<std::string> textFunctions = {"TO_CHAR",
                                                        "SUBSTR",
                                                        "UPPER",
                                                        "LOWER",
                                                        "INITCAP",
                                                        "LPAD",
                                                        "RPAD",
                                                        "TRIM",
                                                        "LTRIM",
                                                        "RTRIM",
                                                        "REPLACE",
                                                        "CONCAT",
                                                        "CHR",
                                                        "TRANSLATE",
                                                        "USER",
                                                        "SYS_CONTEXT",
                                                        "SYS_CONNECT_BY_PATH",
                                                        "SUBSTRB",
                                                        "SOUNDEX",
                                                        "ROWIDTOCHAR",
                                                        "DUMP",
                                                        "VSIZE"};
    if (numberFunctions.count(n)) return "NUMBER";
    if (dateFunctions.count(n)) return "DATE";
    if (textFunctions.count(n)) return "VARCHAR2";
    if (n == "TO_TIMESTAMP" || n == "SYSTIMESTAMP" || n == "CURRENT_TIMESTAMP") return "TIMESTAMP";
    if (n == "TRUNC" || n == "ROUND")
        return isDateType(arg(0)) || isTimestampType(arg(0)) ? "DATE" : "NUMBER";
    if (n == "NVL" || n == "COALESCE" || n == "GREATEST" || n == "LEAST" || n == "MIN" || n == "MAX" ||
        n == "LAG" || n == "LEAD" || n == "FIRST_VALUE" || n == "LAST_VALUE" || n == "NULLIF" ||
        n == "NTH_VALUE") {
        if (!arg(0).empty()) return arg(0);
        return n == "NVL" ? arg(1) : std::string();
    }
    if (n == "NVL2") return arg(1);
    if (n == "DECODE") return arg(2);
    return "";
}

struct Emitted {
    std::string sql;
    std::string type;
};

// ---- scopes ----

struct ColumnInfo {
    std::string name;
    std::string type;
};

struct HierarchyState;

// A row source of a query block: a table, view, common table or subquery.
struct Source {
    std::string alias;  // the Oracle qualifier
    bool explicitAlias = false;
    std::string owner;  // tables and views: OWNER and NAME qualify as OWNER.NAME.COL
    std::string objectName;
    std::string sqlAlias;   // the SQLite alias
    bool rawAlias = false;  // sqlAlias written as is (NEW in triggers)
    std::vector<ColumnInfo> columns;
    bool hasRowid = false;
    long long objectId = 0;
    std::size_t fromItem = 0;  // the top-level FROM item that holds it
    std::string fromSql;       // "SCOTT.EMP" quoted, a common table's name, or (subquery)
    // When the block reads its rows through a derived row source, columns are
    // read from there under the name "sqlAlias.COL".
    std::string wrapAlias;
};

struct Export {
    std::string name;  // "E.ENAME"
    std::string sql;   // "E"."ENAME"
};

struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
    HierarchyState* hierarchy = nullptr;
    bool allowRownum = false;  // the select list numbers rows with ROWNUM
    // Columns named in USING or shared by a NATURAL join: read from one side.
    std::vector<std::pair<std::string, int>> usingColumns;
    std::vector<Export>* exports = nullptr;  // collects the columns a wrapped block reads
};

struct HierarchyState {
    std::string rows;  // "__R1": the joined rows
    std::string tree;  // "__H1": the recursive common table
    enum class Mode { Rows, ConnectBy, Tree } mode = Mode::Tree;
    bool inPrior = false;
    std::vector<std::string> extraNames;
    std::vector<std::string> extraBase;
    std::vector<std::string> extraStep;
    std::string childAlias;  // the rows a CONNECT BY condition tests as children
    Scope* scope = nullptr;
    const Expr* connectBy = nullptr;
};

struct ColumnHit {
    Scope* scope = nullptr;
    int source = -1;
    std::string column;  // "rowid" for the ROWID pseudo-column
    std::string type;
};

struct CommonTableInfo {
    std::string name;
    std::string sqlName;
    std::vector<ColumnInfo> columns;
};

struct QuerySql {
    std::string sql;
    std::vector<ResultColumn> columns;
    bool plain = false;  // a bare SELECT without WITH, ORDER BY or LIMIT
};

// Wraps the value of result column i (INSERT ... SELECT store coercions).
using ItemWrapper = std::function<std::string(std::size_t, const std::string&)>;

class Translator {
  public:
    Translator(const std::vector<Token>& tokens, const NameResolver* resolver)
        : tokens_(tokens), resolver_(resolver) {}

    Translation statement();
    std::string condition(std::size_t begin, std::size_t end, const ObjectRef& table,
                          const std::string& rowAlias, bool columnsAllowed);

  private:
    [[noreturn]] void fail(std::size_t token, int code, const std::string& text) const {
        int line = token < tokens_.size() ? tokens_[token].line : 0;
        throw OracleError::ora(code, text, line);
    }
    std::string invalidIdentifier(const std::vector<NamePart>& names) const {
        std::string text;
        for (const NamePart& p : names) {
            if (!text.empty()) text += ".";
            text += "\"" + p.value + "\"";
        }
        return text + ": invalid identifier";
    }

    std::string uniqueAlias(const std::string& wanted);
    std::string internalName(const char* prefix) { return prefix + std::to_string(++counter_); }

    // Queries.
    QuerySql emitQuery(const Query& q, Scope* parent, const ItemWrapper* wrap);
    QuerySql emitQueryWithClause(const Query& q, Scope* parent, const ItemWrapper* wrap);
    QuerySql emitQueryBody(const Query& q, Scope* parent, const ItemWrapper* wrap,
                           std::vector<std::string>& ctes);
    std::string emitMember(const Query& q, Scope* parent, std::vector<ResultColumn>* columns,
                           const ItemWrapper* wrap);
    QuerySql emitBlock(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope* parent,
                       const ItemWrapper* wrap, std::vector<std::string>& ctes);
    void addSources(const FromItem& item, std::size_t fromIndex, Scope& scope, Scope* parent);
    std::string emitFromItem(const FromItem& item, Scope& scope, std::size_t& sourceIndex);

    std::string emitOrderItem(const OrderItem& item, const std::string& key);
    std::string compoundOrderBy(const std::vector<OrderItem>& orderBy,
                                const std::vector<ResultColumn>& columns);
    std::string nameOf(const SelectItem& item) const;

    // Expressions.
    Emitted emit(const Expr& e, Scope& scope);
    Emitted emitName(const Expr& e, Scope& scope);
    Emitted emitFunction(const Expr& e, Scope& scope);
    Emitted emitBinary(const Expr& e, Scope& scope);
    Emitted emitColumn(const ColumnHit& hit);
    std::optional<ColumnHit> lookup(const std::vector<NamePart>& names, Scope& scope, std::size_t token);
    bool isRowidRef(const Expr& e, Scope& scope);
    void coerceForComparison(Emitted& value, const Expr& valueExpr, const std::string& otherType);
    void collectSources(const Expr& e, Scope& scope, std::set<int>& used, std::set<int>& marked);
    bool containsOuterJoin(const Expr& e) const;
    bool containsAggregate(const Expr& e) const;
    bool containsRownum(const Expr& e) const;
    bool containsPrior(const Expr& e) const;
    void requireGrouped(const Expr& e, Scope& scope, const std::vector<std::string>& groupSql,
                        bool hasGroupBy);
    std::string bind(const std::string& name);
    Emitted emitHierarchyFunction(const Expr& e, Scope& scope, const std::string& kind);

    // DML.
    Translation emitDml(const DmlStatement& d);
    ObjectRef resolveTable(const std::vector<NamePart>& name, std::size_t token);
    std::string storeValue(const ObjectRef& table, const ColumnDesc& column, const std::string& value);
    std::string defaultValue(const ObjectRef& table, const ColumnDesc& column);

    const std::vector<Token>& tokens_;
    const NameResolver* resolver_;
    std::vector<std::string> bindNames_;
    std::set<std::string> usedAliases_;
    std::vector<CommonTableInfo> commonTables_;
    int counter_ = 0;
    bool columnsAllowed_ = true;

    // Sequences: NEXTVAL and CURRVAL are allowed only in the select list of
    // the statement's own query block, in INSERT VALUES and in UPDATE SET.
    struct SequenceUse {
        std::string marker;  // placeholder for "group, references" in the SQL
        int references = 0;
        bool nextValue = false;
    };
    std::optional<Emitted> emitSequence(const Expr& e);
    void finishSequences(Translation& t);
    static bool allowsSequences(const Query& q);
    bool sequenceAllowed_ = false;
    const SelectBlock* sequenceBlock_ = nullptr;
    std::map<long long, SequenceUse> sequences_;
};

bool Translator::allowsSequences(const Query& q) {
    return q.block && q.with.empty() && q.setOperator.empty() && q.orderBy.empty() && !q.block->distinct &&
           q.block->groupBy.empty();
}

std::optional<Emitted> Translator::emitSequence(const Expr& e) {
    if (!resolver_ || (e.names.size() != 2 && e.names.size() != 3) || e.names.back().quoted)
        return std::nullopt;
    const std::string& pseudo = e.names.back().value;
    if (pseudo != "NEXTVAL" && pseudo != "CURRVAL") return std::nullopt;
    std::optional<std::string> owner;
    if (e.names.size() == 3) owner = e.names[0].value;
    std::optional<ObjectRef> object = resolver_->resolve(owner, e.names[e.names.size() - 2].value);
    if (!object || object->objectType != "SEQUENCE") return std::nullopt;
    if (!sequenceAllowed_) fail(e.first, 2287, "sequence number not allowed here");
    SequenceUse& use = sequences_[object->objectId];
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
        std::string args =
            std::to_string(newSequenceGroup()) + ", " + std::to_string(use.nextValue ? use.references : 0);
        for (std::size_t at = t.sql.find(use.marker); at != std::string::npos;
             at = t.sql.find(use.marker, at + args.size()))
            t.sql.replace(at, use.marker.size(), args);
    }
}

std::string Translator::uniqueAlias(const std::string& wanted) {
    std::string alias = wanted;
    int n = 1;
    while (!usedAliases_.insert(alias).second)
        alias = wanted + "#" + std::to_string(++n);
    return alias;
}

std::string Translator::bind(const std::string& name) {
    for (std::size_t i = 0; i < bindNames_.size(); ++i)
        if (bindNames_[i] == name) return "?" + std::to_string(i + 1);
    bindNames_.push_back(name);
    return "?" + std::to_string(bindNames_.size());
}

// ---- statements ----

Translation Translator::statement() {
    std::size_t end = tokens_.empty() ? 0 : tokens_.size() - 1;
    while (end > 0 && tokens_[end - 1].isOp(";"))
        --end;
    if (end == 0) throw OracleError::ora(900, "invalid SQL statement", tokens_.empty() ? 0 : tokens_[0].line);
    const Token& first = tokens_[0];
    SqlParser parser(tokens_, 0, end);
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isOp("(")) {
        auto q = parser.parseQueryStatement();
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
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE")) {
        auto d = parser.parseDmlStatement();
        Translation t = emitDml(*d);
        finishSequences(t);
        return t;
    }
    throw OracleError::ora(900, "invalid SQL statement", first.line);
}

std::string Translator::condition(std::size_t begin, std::size_t end, const ObjectRef& table,
                                  const std::string& rowAlias, bool columnsAllowed) {
    SqlParser parser(tokens_, begin, end);
    auto e = parser.parseWholeExpression();
    Scope scope;
    columnsAllowed_ = columnsAllowed;
    if (columnsAllowed) {
        Source s;
        s.alias = table.name;
        s.owner = table.owner;
        s.objectName = table.name;
        s.sqlAlias = rowAlias;
        s.rawAlias = true;
        for (const ColumnDesc& c : table.columns)
            s.columns.push_back({c.name, baseType(c.dataType)});
        scope.sources.push_back(std::move(s));
    }
    Emitted out = emit(*e, scope);
    if (!bindNames_.empty()) fail(begin, 1027, "bind variables not allowed for data definition operations");
    return out.sql;
}

// ---- queries ----

QuerySql Translator::emitQuery(const Query& q, Scope* parent, const ItemWrapper* wrap) {
    bool sequenceAllowed = std::exchange(sequenceAllowed_, false);
    QuerySql result = emitQueryWithClause(q, parent, wrap);
    sequenceAllowed_ = sequenceAllowed;
    return result;
}

QuerySql Translator::emitQueryWithClause(const Query& q, Scope* parent, const ItemWrapper* wrap) {
    std::size_t visibleBefore = commonTables_.size();
    std::vector<std::string> ctes;
    for (const CommonTable& ct : q.with) {
        QuerySql inner = emitQuery(*ct.query, parent, nullptr);
        CommonTableInfo info;
        info.name = ct.name.value;
        info.sqlName = uniqueAlias(ct.name.value);
        if (!ct.columns.empty()) {
            if (ct.columns.size() != inner.columns.size())
                fail(ct.name.token, 32039,
                     "number of WITH clause column names does not match number of elements in select list");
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
    std::string sql = "WITH RECURSIVE ";
    for (std::size_t i = 0; i < ctes.size(); ++i) {
        if (i) sql += ", ";
        sql += ctes[i];
    }
    body.sql = sql + " " + body.sql;
    body.plain = false;
    return body;
}

QuerySql Translator::emitQueryBody(const Query& q, Scope* parent, const ItemWrapper* wrap,
                                   std::vector<std::string>& ctes) {
    if (q.block) return emitBlock(*q.block, q.orderBy, parent, wrap, ctes);
    QuerySql out;
    if (!q.setOperator.empty()) {
        std::vector<ResultColumn> leftColumns, rightColumns;
        std::string left = emitMember(*q.left, parent, &leftColumns, wrap);
        std::string right = emitMember(*q.right, parent, &rightColumns, wrap);
        if (leftColumns.size() != rightColumns.size())
            fail(q.right->token, 1789, "query block has incorrect number of result columns");
        for (std::size_t i = 0; i < leftColumns.size(); ++i)
            if (leftColumns[i].oracleType.empty()) leftColumns[i].oracleType = rightColumns[i].oracleType;
        std::string op = q.setOperator == "MINUS" ? "EXCEPT" : q.setOperator;
        out.sql = left + " " + op + " " + right;
        out.columns = std::move(leftColumns);
    } else {
        QuerySql inner = emitQuery(*q.left, parent, wrap);
        if (q.orderBy.empty()) return inner;
        out.sql = "SELECT * FROM (" + inner.sql + ")";
        out.columns = std::move(inner.columns);
    }
    out.sql += compoundOrderBy(q.orderBy, out.columns);
    return out;
}

std::string Translator::emitMember(const Query& q, Scope* parent, std::vector<ResultColumn>* columns,
                                   const ItemWrapper* wrap) {
    QuerySql r = emitQuery(q, parent, wrap);
    *columns = std::move(r.columns);
    if (r.plain || !q.setOperator.empty()) return r.sql;
    return "SELECT * FROM (" + r.sql + ")";
}

std::string Translator::emitOrderItem(const OrderItem& item, const std::string& key) {
    std::string sql = key;
    if (item.descending) sql += " DESC";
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
        const Expr& e = *orderBy[i].expr;
        std::size_t position = 0;
        if (e.kind == Expr::Kind::Number && e.text.find_first_not_of("0123456789") == std::string::npos) {
            position = std::stoul(e.text);
            if (position < 1 || position > columns.size())
                fail(e.first, 1785, "ORDER BY item must be the number of a SELECT-list expression");
        } else if (e.kind == Expr::Kind::Name) {
            const std::string& name = e.names.back().value;
            for (std::size_t c = 0; c < columns.size() && position == 0; ++c)
                if (columns[c].name == name) position = c + 1;
            if (position == 0) fail(e.first, 904, invalidIdentifier(e.names));
        } else {
            fail(e.first, 1785, "ORDER BY item must be the number of a SELECT-list expression");
        }
        if (i) sql += ", ";
        sql += emitOrderItem(orderBy[i], std::to_string(position));
    }
    return sql;
}

std::string Translator::nameOf(const SelectItem& item) const {
    if (item.hasAlias) return item.alias;
    const Expr& e = *item.expr;
    if (e.kind == Expr::Kind::Name && !e.outerJoin) return e.names.back().value;
    // Oracle names an expression after its text: blanks and comments dropped,
    // upper case outside quoted identifiers.
    std::string name;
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

void Translator::addSources(const FromItem& item, std::size_t fromIndex, Scope& scope, Scope* parent) {
    if (item.kind == FromItem::Kind::Join) {
        addSources(*item.left, fromIndex, scope, parent);
        std::size_t rightFirst = scope.sources.size();
        addSources(*item.right, fromIndex, scope, parent);
        // Columns joined by USING or NATURAL read from one side only.
        std::vector<std::string> shared;
        for (const NamePart& p : item.usingColumns)
            shared.push_back(p.value);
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
            bool rightSide = item.joinType == "RIGHT";
            std::size_t lo = rightSide ? rightFirst : 0, hi = rightSide ? scope.sources.size() : rightFirst;
            for (std::size_t i = lo; i < hi && from < 0; ++i)
                for (const ColumnInfo& c : scope.sources[i].columns)
                    if (c.name == name) from = static_cast<int>(i);
            if (from < 0) fail(item.token, 904, "\"" + name + "\": invalid identifier");
            scope.usingColumns.emplace_back(name, from);
        }
        return;
    }
    Source s;
    s.fromItem = fromIndex;
    if (item.kind == FromItem::Kind::Subquery) {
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
    s.hasRowid = ref.objectType == "TABLE";
    s.objectId = ref.objectId;
    s.fromSql = quoteIdentifier(ref.physicalName);
    for (const ColumnDesc& c : ref.columns)
        s.columns.push_back({c.name, baseType(c.dataType)});
    scope.sources.push_back(std::move(s));
}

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
        sql += " " + item.joinType + " JOIN ";
    }
    sql += right;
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

namespace {

void splitConjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (e == nullptr) return;
    if (e->kind == Expr::Kind::Binary && e->text == "AND") {
        splitConjuncts(e->args[0].get(), out);
        splitConjuncts(e->args[1].get(), out);
        return;
    }
    out.push_back(e);
}

bool isPseudoName(const std::string& n) {
    return n == "ROWNUM" || n == "LEVEL" || n == "ROWID" || n == "SYSDATE" || n == "SYSTIMESTAMP" ||
           n == "USER" || n == "UID" || n == "CURRENT_DATE" || n == "CURRENT_TIMESTAMP" ||
           n == "CONNECT_BY_ISLEAF";
}

bool isBareName(const Expr& e, const char* name) {
    return e.kind == Expr::Kind::Name && e.names.size() == 1 && !e.names[0].quoted &&
           e.names[0].value == name;
}

// An expression that does not depend on the rows: literals, binds and arithmetic on them.
bool isRowIndependent(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Bind:
        case Expr::Kind::Null:
            return true;
        case Expr::Kind::Unary:
        case Expr::Kind::Binary:
            for (const ExprPtr& a : e.args)
                if (!isRowIndependent(*a)) return false;
            return e.text != "PRIOR";
        default:
            return false;
    }
}

bool isIntegerLiteral(const Expr& e, long long* value) {
    if (e.kind != Expr::Kind::Number || e.text.find_first_not_of("0123456789") != std::string::npos ||
        e.text.size() > 15)
        return false;
    *value = std::stoll(e.text);
    return true;
}

}  // namespace

bool Translator::containsOuterJoin(const Expr& e) const {
    if (e.kind == Expr::Kind::Name && e.outerJoin) return true;
    for (const ExprPtr& a : e.args)
        if (a && containsOuterJoin(*a)) return true;
    return false;
}

bool Translator::containsAggregate(const Expr& e) const {
    if (e.kind == Expr::Kind::Function && !e.over &&
        (isAggregateName(e.text) || e.text == "STDDEV" || e.text == "VARIANCE"))
        return true;
    for (const ExprPtr& a : e.args)
        if (a && containsAggregate(*a)) return true;
    return false;
}

bool Translator::containsRownum(const Expr& e) const {
    if (isBareName(e, "ROWNUM")) return true;
    for (const ExprPtr& a : e.args)
        if (a && containsRownum(*a)) return true;
    return false;
}

bool Translator::containsPrior(const Expr& e) const {
    if (e.kind == Expr::Kind::Unary && e.text == "PRIOR") return true;
    for (const ExprPtr& a : e.args)
        if (a && containsPrior(*a)) return true;
    return false;
}

// In a grouped query, every column of the block outside an aggregate must be
// part of a GROUP BY expression, as Oracle requires (SQLite would pick a row).
void Translator::requireGrouped(const Expr& e, Scope& scope, const std::vector<std::string>& groupSql,
                                bool hasGroupBy) {
    switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Null:
        case Expr::Kind::Bind:
        case Expr::Kind::DateLiteral:
        case Expr::Kind::TimestampLiteral:
        case Expr::Kind::Star:
        case Expr::Kind::Subquery:
        case Expr::Kind::Exists:
            return;
        case Expr::Kind::Function:
            if (e.over || isAggregateName(e.text) || e.text == "STDDEV" || e.text == "VARIANCE") return;
            break;
        default:
            break;
    }
    if (!groupSql.empty() && e.kind != Expr::Kind::Name) {
        std::string sql = emit(e, scope).sql;
        if (std::find(groupSql.begin(), groupSql.end(), sql) != groupSql.end()) return;
    }
    if (e.kind == Expr::Kind::Name) {
        if (e.names.size() == 1 && !e.names[0].quoted && isPseudoName(e.names[0].value) &&
            e.names[0].value != "ROWID")
            return;
        if (e.names.size() == 1 && !e.names[0].quoted && e.names[0].value == "ROWID") {
            fail(e.first, hasGroupBy ? 979 : 937,
                 hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
        }
        std::optional<ColumnHit> hit = lookup(e.names, scope, e.first);
        if (hit->scope != &scope) return;  // a correlated column of an outer block
        std::string sql = emitColumn(*hit).sql;
        if (std::find(groupSql.begin(), groupSql.end(), sql) != groupSql.end()) return;
        fail(e.first, hasGroupBy ? 979 : 937,
             hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
    }
    for (const ExprPtr& a : e.args)
        if (a) requireGrouped(*a, scope, groupSql, hasGroupBy);
}

void Translator::collectSources(const Expr& e, Scope& scope, std::set<int>& used, std::set<int>& marked) {
    if (e.kind == Expr::Kind::Name) {
        if (e.names.size() == 1 && !e.names[0].quoted && isPseudoName(e.names[0].value)) return;
        std::optional<ColumnHit> hit = lookup(e.names, scope, e.first);
        if (hit && hit->scope == &scope && hit->source >= 0) {
            int item = static_cast<int>(scope.sources[hit->source].fromItem);
            used.insert(item);
            if (e.outerJoin) marked.insert(item);
        }
        return;
    }
    for (const ExprPtr& a : e.args)
        if (a) collectSources(*a, scope, used, marked);
}

QuerySql Translator::emitBlock(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope* parent,
                               const ItemWrapper* wrap, std::vector<std::string>& ctes) {
    Scope scope;
    scope.parent = parent;
    std::vector<std::size_t> firstSource;
    for (std::size_t i = 0; i < b.from.size(); ++i) {
        firstSource.push_back(scope.sources.size());
        addSources(*b.from[i], i, scope, parent);
    }

    // The WHERE clause: ROWNUM limits, Oracle outer joins, the rest.
    std::vector<const Expr*> conjuncts;
    splitConjuncts(b.where.get(), conjuncts);
    std::vector<std::string> limits;
    std::vector<const Expr*> rest;
    std::vector<std::vector<const Expr*>> outerOn(b.from.size());
    std::vector<std::set<int>> outerDeps(b.from.size());
    std::vector<bool> outer(b.from.size(), false);
    for (const Expr* c : conjuncts) {
        if (c->kind == Expr::Kind::Binary && c->args.size() == 2) {
            const Expr* l = c->args[0].get();
            const Expr* r = c->args[1].get();
            std::string op = c->text;
            if (isBareName(*r, "ROWNUM") && !isBareName(*l, "ROWNUM")) {
                std::swap(l, r);
                if (op == "<")
                    op = ">";
                else if (op == ">")
                    op = "<";
                else if (op == "<=")
                    op = ">=";
                else if (op == ">=")
                    op = "<=";
            }
            if (isBareName(*l, "ROWNUM") && isRowIndependent(*r) &&
                (op == "<" || op == "<=" || op == "=" || op == ">" || op == ">=")) {
                long long n = 0;
                bool literal = isIntegerLiteral(*r, &n);
                Emitted bound = emit(*r, scope);
                if (op == "<=") {
                    limits.push_back(literal ? std::to_string(n)
                                             : "max(0, CAST(" + bound.sql + " AS INTEGER))");
                } else if (op == "<") {
                    limits.push_back(literal ? std::to_string(n > 0 ? n - 1 : 0)
                                             : "max(0, CAST(" + bound.sql + " AS INTEGER) - 1)");
                } else if (op == "=") {
                    limits.push_back(literal ? (n == 1 ? "1" : "0")
                                             : "(CASE WHEN " + bound.sql + " = 1 THEN 1 ELSE 0 END)");
                } else if (literal) {
                    // ROWNUM > n holds for no row once n >= 1: the first row would be 1.
                    bool always = op == ">" ? n < 1 : n <= 1;
                    if (!always) limits.push_back("0");
                } else {
                    fail(c->first, 3001, "unimplemented feature");
                }
                continue;
            }
        }
        if (b.from.size() > 1 && containsOuterJoin(*c)) {
            std::set<int> used, marked;
            collectSources(*c, scope, used, marked);
            if (marked.size() > 1)
                fail(c->first, 1468, "a predicate may reference only one outer-joined table");
            if (marked.size() == 1) {
                int item = *marked.begin();
                outer[item] = true;
                outerOn[item].push_back(c);
                for (int u : used)
                    if (u != item) outerDeps[item].insert(u);
                continue;
            }
        }
        rest.push_back(c);
    }

    // FROM: inner items first, then each outer-joined item after the items it depends on.
    std::string fromSql;
    {
        std::vector<bool> placed(b.from.size(), false);
        std::size_t count = 0;
        auto place = [&](std::size_t i) {
            std::size_t idx = firstSource[i];
            std::string item = emitFromItem(*b.from[i], scope, idx);
            if (count == 0) {
                fromSql = item;
            } else if (outer[i]) {
                std::string on;
                for (const Expr* c : outerOn[i]) {
                    if (!on.empty()) on += " AND ";
                    on += emit(*c, scope).sql;
                }
                fromSql += " LEFT JOIN " + item + " ON " + on;
            } else {
                fromSql += ", " + item;
            }
            placed[i] = true;
            ++count;
        };
        for (std::size_t i = 0; i < b.from.size(); ++i)
            if (!outer[i]) place(i);
        while (count < b.from.size()) {
            bool progress = false;
            for (std::size_t i = 0; i < b.from.size(); ++i) {
                if (placed[i]) continue;
                bool ready = true;
                for (int d : outerDeps[i])
                    if (!placed[d]) ready = false;
                if (ready) {
                    place(i);
                    progress = true;
                }
            }
            if (!progress) fail(b.token, 1416, "two tables cannot be outer-joined to each other");
        }
    }

    bool aggregate = !b.groupBy.empty() || b.having != nullptr;
    for (const SelectItem& item : b.items)
        if (item.expr && containsAggregate(*item.expr)) aggregate = true;

    std::string limit;
    if (!limits.empty()) {
        limit = limits[0];
        for (std::size_t i = 1; i < limits.size(); ++i)
            limit = "min(" + limit + ", " + limits[i] + ")";
    }
    // (A hierarchical query limits the rows of its tree.)
    bool wrapRows = !limit.empty() && !b.connectBy && (!orderBy.empty() || aggregate || b.distinct);

    std::string whereSql;
    auto appendWhere = [&](const std::vector<const Expr*>& list) {
        for (const Expr* c : list) {
            whereSql += whereSql.empty() ? " WHERE " : " AND ";
            whereSql += "(" + emit(*c, scope).sql + ")";
        }
    };

    std::vector<Export> exports;
    std::string rowSource;  // the FROM of the outer SELECT
    HierarchyState hierarchy;
    std::function<std::string()> treeDefinitionText;
    if (b.connectBy) {
        // Hierarchical query: the joined rows become a common table, the tree a
        // recursive common table walked depth first; WHERE filters the tree.
        std::vector<const Expr*> joinConditions, after;
        for (const Expr* c : rest) {
            std::set<int> used, marked;
            collectSources(*c, scope, used, marked);
            (used.size() > 1 ? joinConditions : after).push_back(c);
        }
        appendWhere(joinConditions);
        hierarchy.rows = internalName("__R");
        hierarchy.tree = internalName("__H");
        hierarchy.childAlias = hierarchy.rows;
        hierarchy.scope = &scope;
        hierarchy.connectBy = b.connectBy.get();
        std::string rowColumns;
        std::string rowId;
        for (const Source& s : scope.sources) {
            for (const ColumnInfo& c : s.columns) {
                if (!rowColumns.empty()) rowColumns += ", ";
                rowColumns += quoteIdentifier(s.sqlAlias) + "." + quoteIdentifier(c.name) + " AS " +
                              quoteIdentifier(s.sqlAlias + "." + c.name);
            }
            if (s.hasRowid) {
                rowColumns += ", " + quoteIdentifier(s.sqlAlias) + ".rowid AS " +
                              quoteIdentifier(s.sqlAlias + ".rowid");
                rowId += (rowId.empty() ? "" : " || ',' || ") + quoteIdentifier(s.sqlAlias) + ".rowid";
            }
        }
        if (rowColumns.empty()) rowColumns = "1 AS \"__X\"";
        ctes.push_back(quoteIdentifier(hierarchy.rows) + " AS (SELECT " + rowColumns + ", " +
                       (rowId.empty() ? "NULL" : rowId) + " AS \"__RID\" FROM " + fromSql + whereSql + ")");
        whereSql.clear();
        scope.hierarchy = &hierarchy;

        hierarchy.mode = HierarchyState::Mode::Rows;
        std::string start = b.startWith ? emit(*b.startWith, scope).sql : "";
        std::vector<std::string> siblingKeys;
        for (const OrderItem& o : b.siblingsOrder)
            siblingKeys.push_back(emit(*o.expr, scope).sql);
        hierarchy.mode = HierarchyState::Mode::ConnectBy;
        std::string link = emit(*b.connectBy, scope).sql;
        hierarchy.mode = HierarchyState::Mode::Tree;

        // The select list, WHERE, GROUP BY and ORDER BY read the tree; they are
        // written below, and may add columns to the tree (paths, roots).
        rowSource = quoteIdentifier(hierarchy.tree);
        appendWhere(after);

        std::string R = quoteIdentifier(hierarchy.rows), H = quoteIdentifier(hierarchy.tree);
        std::function<std::string()> treeDefinition = [&, start, siblingKeys, link, rowId, R, H]() {
            std::string base =
                "SELECT " + R + ".*, 1 AS \"__LEVEL\", '/' || " + R + ".\"__RID\" || '/' AS \"__PATH\"";
            std::string step = "SELECT " + R + ".*, " + H + ".\"__LEVEL\" + 1, " + H + ".\"__PATH\" || " + R +
                               ".\"__RID\" || '/'";
            for (std::size_t i = 0; i < hierarchy.extraNames.size(); ++i) {
                base += ", " + hierarchy.extraBase[i] + " AS " + quoteIdentifier(hierarchy.extraNames[i]);
                step += ", " + hierarchy.extraStep[i];
            }
            std::string order = " ORDER BY \"__LEVEL\" DESC";
            for (std::size_t i = 0; i < siblingKeys.size(); ++i) {
                std::string name = "__S" + std::to_string(i + 1);
                base += ", " + siblingKeys[i] + " AS " + quoteIdentifier(name);
                step += ", " + siblingKeys[i];
                order += ", " + emitOrderItem(b.siblingsOrder[i], quoteIdentifier(name));
            }
            base += " FROM " + R;
            if (!start.empty()) base += " WHERE " + start;
            step += " FROM " + H + " JOIN " + R + " ON (" + link + ")";
            if (!rowId.empty() && containsPrior(*b.connectBy))
                step += " AND instr(" + H + ".\"__PATH\", '/' || " + R + ".\"__RID\" || '/') = 0";
            return H + " AS (" + base + " UNION ALL " + step + order + ")";
        };
        treeDefinitionText = treeDefinition;
    } else {
        appendWhere(rest);
    }
    std::string W;
    if (wrapRows) {
        // ROWNUM numbers the rows before sorting, grouping and DISTINCT: limit
        // the rows in a derived table and do the rest over it. Its OFFSET keeps
        // SQLite from merging it into the outer query, which would sort first.
        W = internalName("__W");
        for (Source& s : scope.sources)
            s.wrapAlias = W;
        scope.exports = &exports;
    }

    std::vector<std::string> groupSql;
    for (const ExprPtr& g : b.groupBy)
        groupSql.push_back(emit(*g, scope).sql);
    auto checkGrouped = [&](const Expr& e) {
        if (aggregate) requireGrouped(e, scope, groupSql, !b.groupBy.empty());
    };

    scope.allowRownum = true;
    std::vector<ResultColumn> columns;
    std::string items;
    std::size_t outIndex = 0;
    auto addItem = [&](const std::string& sql, const std::string& name, const std::string& type) {
        if (!items.empty()) items += ", ";
        items += (wrap ? (*wrap)(outIndex, sql) : sql) + " AS " + quoteIdentifier(name);
        columns.push_back({name, type});
        ++outIndex;
    };
    for (const SelectItem& item : b.items) {
        if (item.isStar) {
            bool any = false;
            for (std::size_t si = 0; si < scope.sources.size(); ++si) {
                const Source& s = scope.sources[si];
                if (!item.star.empty()) {
                    bool match = item.star.size() == 1 ? s.alias == item.star[0].value
                                                       : (!s.explicitAlias && s.owner == item.star[0].value &&
                                                          s.objectName == item.star[1].value);
                    if (!match) continue;
                }
                any = true;
                for (const ColumnInfo& c : s.columns) {
                    ColumnHit hit{&scope, static_cast<int>(si), c.name, c.type};
                    addItem(emitColumn(hit).sql, c.name, c.type);
                }
            }
            if (!any) fail(item.first, 904, invalidIdentifier(item.star));
            if (aggregate)
                fail(item.first, b.groupBy.empty() ? 937 : 979,
                     b.groupBy.empty() ? "not a single-group group function" : "not a GROUP BY expression");
            continue;
        }
        bool sequenceAllowed = std::exchange(sequenceAllowed_, &b == sequenceBlock_);
        Emitted e = emit(*item.expr, scope);
        sequenceAllowed_ = sequenceAllowed;
        checkGrouped(*item.expr);
        addItem(e.sql, nameOf(item), e.type);
    }
    scope.allowRownum = false;

    std::string tail;
    if (!groupSql.empty()) {
        tail += " GROUP BY ";
        for (std::size_t i = 0; i < groupSql.size(); ++i) {
            if (i) tail += ", ";
            tail += groupSql[i];
        }
    }
    if (b.having) {
        tail += " HAVING " + emit(*b.having, scope).sql;
        checkGrouped(*b.having);
    }
    if (!orderBy.empty()) {
        tail += " ORDER BY ";
        for (std::size_t i = 0; i < orderBy.size(); ++i) {
            const Expr& e = *orderBy[i].expr;
            std::string key;
            long long n = 0;
            if (isIntegerLiteral(e, &n)) {
                if (n < 1 || n > static_cast<long long>(columns.size()))
                    fail(e.first, 1785, "ORDER BY item must be the number of a SELECT-list expression");
                key = std::to_string(n);
            } else if (e.kind == Expr::Kind::Name && e.names.size() == 1) {
                std::size_t pos = 0;
                for (std::size_t c = 0; c < b.items.size() && pos == 0; ++c) {
                    if (!b.items[c].hasAlias || b.items[c].alias != e.names[0].value) continue;
                    for (std::size_t k = 0; k < columns.size(); ++k)
                        if (columns[k].name == e.names[0].value) {
                            pos = k + 1;
                            break;
                        }
                }
                if (pos) key = std::to_string(pos);
            }
            if (key.empty()) {
                key = emit(e, scope).sql;
                checkGrouped(e);
            }
            if (i) tail += ", ";
            tail += emitOrderItem(orderBy[i], key);
        }
    }

    QuerySql out;
    std::string select = std::string("SELECT ") + (b.distinct ? "DISTINCT " : "") + items;
    if (treeDefinitionText) {
        ctes.push_back(treeDefinitionText());
        out.sql = select + " FROM " + rowSource + whereSql + tail;
        if (!limit.empty()) out.sql += " LIMIT " + limit;
    } else if (wrapRows) {
        std::string inner;
        for (const Export& x : exports) {
            if (!inner.empty()) inner += ", ";
            inner += x.sql + " AS " + quoteIdentifier(x.name);
        }
        if (inner.empty()) inner = "1 AS \"__X\"";
        out.sql = select + " FROM (SELECT " + inner + " FROM " + fromSql + whereSql + " LIMIT " + limit +
                  " OFFSET 0" + ") AS " + quoteIdentifier(W) + tail;
    } else {
        out.sql = select + " FROM " + fromSql + whereSql + tail;
        if (!limit.empty()) out.sql += " LIMIT " + limit;
    }
    out.columns = std::move(columns);
    out.plain = orderBy.empty() && limit.empty() && !treeDefinitionText;
    scope.hierarchy = nullptr;
    return out;
}

// ---- expressions ----

std::optional<ColumnHit> Translator::lookup(const std::vector<NamePart>& names, Scope& scope,
                                            std::size_t token) {
    if (!columnsAllowed_) fail(token, 984, "column not allowed here");
    if (names.size() == 1) {
        const std::string& name = names[0].value;
        for (Scope* s = &scope; s; s = s->parent) {
            for (const auto& [column, source] : s->usingColumns)
                if (column == name) {
                    for (const ColumnInfo& c : s->sources[source].columns)
                        if (c.name == name) return ColumnHit{s, source, name, c.type};
                }
            std::optional<ColumnHit> hit;
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                for (const ColumnInfo& c : s->sources[i].columns) {
                    if (c.name != name) continue;
                    if (hit) fail(token, 918, "column ambiguously defined");
                    hit = ColumnHit{s, static_cast<int>(i), name, c.type};
                }
            }
            if (hit) return hit;
        }
        fail(token, 904, invalidIdentifier(names));
    }
    if (names.size() == 2 || names.size() == 3) {
        const std::string& column = names.back().value;
        bool rowid = names.back().value == "ROWID" && !names.back().quoted;
        for (Scope* s = &scope; s; s = s->parent) {
            int found = -1;
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                const Source& src = s->sources[i];
                bool match = names.size() == 2 ? (!src.alias.empty() && src.alias == names[0].value)
                                               : (!src.explicitAlias && src.owner == names[0].value &&
                                                  src.objectName == names[1].value);
                if (!match) continue;
                if (found >= 0) fail(token, 918, "column ambiguously defined");
                found = static_cast<int>(i);
            }
            if (found < 0) continue;
            const Source& src = s->sources[found];
            if (rowid) {
                if (!src.hasRowid)
                    fail(token, 1445,
                         "cannot select ROWID from, or sample, a join view without a key-preserved table");
                return ColumnHit{s, found, "rowid", "ROWID"};
            }
            for (const ColumnInfo& c : src.columns)
                if (c.name == column) return ColumnHit{s, found, column, c.type};
            fail(token, 904, invalidIdentifier(names));
        }
    }
    fail(token, 904, invalidIdentifier(names));
}

Emitted Translator::emitColumn(const ColumnHit& hit) {
    const Source& s = hit.scope->sources[hit.source];
    bool rowid = hit.column == "rowid";
    HierarchyState* h = hit.scope->hierarchy;
    if (h) {
        std::string alias = h->mode == HierarchyState::Mode::Rows ? h->rows
                            : h->mode == HierarchyState::Mode::ConnectBy
                                ? (h->inPrior ? h->tree : h->childAlias)
                                : h->tree;
        return {quoteIdentifier(alias) + "." + quoteIdentifier(s.sqlAlias + "." + hit.column), hit.type};
    }
    if (!s.wrapAlias.empty()) {
        std::string name = s.sqlAlias + "." + hit.column;
        if (hit.scope->exports) {
            bool known = false;
            for (const Export& x : *hit.scope->exports)
                if (x.name == name) known = true;
            if (!known)
                hit.scope->exports->push_back(
                    {name, quoteIdentifier(s.sqlAlias) + "." +
                               (rowid ? std::string("rowid") : quoteIdentifier(hit.column))});
        }
        return {quoteIdentifier(s.wrapAlias) + "." + quoteIdentifier(name), hit.type};
    }
    std::string alias = s.rawAlias ? s.sqlAlias : quoteIdentifier(s.sqlAlias);
    return {alias + "." + (rowid ? std::string("rowid") : quoteIdentifier(hit.column)), hit.type};
}

bool Translator::isRowidRef(const Expr& e, Scope& scope) {
    if (e.kind != Expr::Kind::Name) return false;
    if (e.names.back().quoted || e.names.back().value != "ROWID") return false;
    (void)scope;
    return true;
}

Emitted Translator::emitName(const Expr& e, Scope& scope) {
    if (e.names.size() == 1 && !e.names[0].quoted) {
        const std::string& n = e.names[0].value;
        if (n == "SYSDATE" || n == "CURRENT_DATE") return {"ORA_SYSDATE()", "DATE"};
        if (n == "SYSTIMESTAMP" || n == "CURRENT_TIMESTAMP") return {"ORA_SYSTIMESTAMP()", "TIMESTAMP"};
        if (n == "USER") return {"ORA_USER()", "VARCHAR2"};
        if (n == "UID") return {"ORA_UID()", "NUMBER"};
        if (n == "ROWNUM") {
            if (!scope.allowRownum)
                fail(e.first, 976, "Specified pseudocolumn or operator not allowed here.");
            return {"row_number() OVER ()", "NUMBER"};
        }
        if (n == "LEVEL") {
            HierarchyState* h = scope.hierarchy;
            if (!h) fail(e.first, 1788, "CONNECT BY clause required in this query block");
            if (h->mode == HierarchyState::Mode::Rows) return {"1", "NUMBER"};
            if (h->mode == HierarchyState::Mode::ConnectBy)
                return {"(" + quoteIdentifier(h->tree) + ".\"__LEVEL\" + 1)", "NUMBER"};
            return {quoteIdentifier(h->tree) + ".\"__LEVEL\"", "NUMBER"};
        }
        if (n == "CONNECT_BY_ISLEAF") {
            HierarchyState* h = scope.hierarchy;
            if (!h || h->mode != HierarchyState::Mode::Tree)
                fail(e.first, 1788, "CONNECT BY clause required in this query block");
            std::string child = internalName("__C");
            h->childAlias = child;
            h->mode = HierarchyState::Mode::ConnectBy;
            std::string link = emit(*h->connectBy, scope).sql;
            h->mode = HierarchyState::Mode::Tree;
            h->childAlias = h->rows;
            return {"(CASE WHEN EXISTS (SELECT 1 FROM " + quoteIdentifier(h->rows) + " AS " +
                        quoteIdentifier(child) + " WHERE " + link + ") THEN 0 ELSE 1 END)",
                    "NUMBER"};
        }
        if (n == "ROWID") {
            // The single table of the innermost block that has one.
            for (Scope* s = &scope; s; s = s->parent) {
                int found = -1;
                for (std::size_t i = 0; i < s->sources.size(); ++i) {
                    if (!s->sources[i].hasRowid) continue;
                    if (found >= 0) fail(e.first, 918, "column ambiguously defined");
                    found = static_cast<int>(i);
                }
                if (found >= 0) {
                    Emitted raw = emitColumn(ColumnHit{s, found, "rowid", "ROWID"});
                    return {"ORA_ROWID(" + std::to_string(s->sources[found].objectId) + ", " + raw.sql + ")",
                            "ROWID"};
                }
                if (!s->sources.empty()) break;
            }
            fail(e.first, 904, "\"ROWID\": invalid identifier");
        }
    }
    if (std::optional<Emitted> sequence = emitSequence(e)) return *sequence;
    std::optional<ColumnHit> hit;
    try {
        hit = lookup(e.names, scope, e.first);
    } catch (const OracleError& error) {
        bool pseudo = e.names.size() > 1 && !e.names.back().quoted &&
                      (e.names.back().value == "NEXTVAL" || e.names.back().value == "CURRVAL");
        if (error.code() == 904 && pseudo) fail(e.first, 2289, "sequence does not exist");
        throw;
    }
    Emitted out = emitColumn(*hit);
    if (hit->column == "rowid")
        out.sql =
            "ORA_ROWID(" + std::to_string(hit->scope->sources[hit->source].objectId) + ", " + out.sql + ")";
    return out;
}

void Translator::coerceForComparison(Emitted& value, const Expr& valueExpr, const std::string& otherType) {
    bool textual = isCharType(value.type) || valueExpr.kind == Expr::Kind::Bind;
    if (!textual) return;
    if (isDateType(otherType)) {
        value.sql = "ORA_TO_DATE(" + value.sql + ")";
        value.type = "DATE";
    } else if (isTimestampType(otherType)) {
        value.sql = "ORA_TO_TIMESTAMP(" + value.sql + ")";
        value.type = "TIMESTAMP";
    } else if (isNumberType(otherType) && valueExpr.kind != Expr::Kind::Bind) {
        value.sql = "ORA_TO_NUMBER(" + value.sql + ")";
        value.type = "NUMBER";
    }
}

Emitted Translator::emitBinary(const Expr& e, Scope& scope) {
    const std::string& op = e.text;
    if (op == "AND" || op == "OR") {
        // Emitted in text order so that bind variables are numbered as written.
        std::string left = emit(*e.args[0], scope).sql;
        std::string right = emit(*e.args[1], scope).sql;
        return {"(" + left + " " + op + " " + right + ")", ""};
    }
    bool comparison = op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
    if (comparison && (op == "=" || op == "<>")) {
        // ROWID = :R finds the row by its SQLite rowid.
        for (int side = 0; side < 2; ++side) {
            const Expr& rid = *e.args[side];
            const Expr& other = *e.args[1 - side];
            if (!isRowidRef(rid, scope) || isRowidRef(other, scope)) continue;
            Emitted full = emitName(rid, scope);
            // full is ORA_ROWID(id, <raw>): take the raw rowid back out.
            std::size_t comma = full.sql.find(", ");
            std::string raw = full.sql.substr(comma + 2, full.sql.size() - comma - 3);
            return {"(" + raw + " " + op + " ORA_ROWID_ROW(" + emit(other, scope).sql + "))", ""};
        }
    }
    Emitted l = emit(*e.args[0], scope);
    Emitted r = emit(*e.args[1], scope);
    if (comparison) {
        coerceForComparison(l, *e.args[0], r.type);
        coerceForComparison(r, *e.args[1], l.type);
        return {"(" + l.sql + " " + op + " " + r.sql + ")", ""};
    }
    if (op == "||") return {"ORA_CONCAT(" + l.sql + ", " + r.sql + ")", "VARCHAR2"};
    std::string type = "NUMBER";
    bool ld = isDateType(l.type) || isTimestampType(l.type);
    bool rd = isDateType(r.type) || isTimestampType(r.type);
    const char* fn = "ORA_ADD";
    if (op == "+") {
        if (ld || rd) type = "DATE";
    } else if (op == "-") {
        fn = "ORA_SUB";
        if (ld && !rd) type = "DATE";
    } else if (op == "*") {
        fn = "ORA_MUL";
    } else {
        fn = "ORA_DIV";
    }
    return {std::string(fn) + "(" + l.sql + ", " + r.sql + ")", type};
}

Emitted Translator::emitHierarchyFunction(const Expr& e, Scope& scope, const std::string& kind) {
    HierarchyState* h = scope.hierarchy;
    if (!h || h->mode != HierarchyState::Mode::Tree)
        fail(e.first, 1788, "CONNECT BY clause required in this query block");
    std::string name = "__X" + std::to_string(h->extraNames.size() + 1);
    std::string H = quoteIdentifier(h->tree);
    std::string base, step;
    if (kind == "PATH") {
        if (e.args.size() != 2) fail(e.first, 909, "invalid number of arguments");
        h->mode = HierarchyState::Mode::Rows;
        std::string value = emit(*e.args[0], scope).sql;
        std::string separator = emit(*e.args[1], scope).sql;
        h->mode = HierarchyState::Mode::Tree;
        base = "ORA_CONCAT(" + separator + ", " + value + ")";
        step = "ORA_CONCAT(ORA_CONCAT(" + H + "." + quoteIdentifier(name) + ", " + separator + "), " + value +
               ")";
    } else if (kind == "ROOT") {
        h->mode = HierarchyState::Mode::Rows;
        base = emit(*e.args[0], scope).sql;
        h->mode = HierarchyState::Mode::Tree;
        step = H + "." + quoteIdentifier(name);
    } else {  // PRIOR in the select list: the parent's value
        base = "NULL";
        h->mode = HierarchyState::Mode::ConnectBy;
        h->inPrior = true;
        step = emit(*e.args[0], scope).sql;
        h->inPrior = false;
        h->mode = HierarchyState::Mode::Tree;
    }
    h->extraNames.push_back(name);
    h->extraBase.push_back(base);
    h->extraStep.push_back(step);
    return {H + "." + quoteIdentifier(name), kind == "PATH" ? "VARCHAR2" : ""};
}

Emitted Translator::emitFunction(const Expr& e, Scope& scope) {
    const std::string& name = e.text;
    if (name == "SYS_CONNECT_BY_PATH") return emitHierarchyFunction(e, scope, "PATH");
    std::vector<std::string> argSql;
    std::vector<std::string> argTypes;
    for (const ExprPtr& a : e.args) {
        if (a->kind == Expr::Kind::Star) {
            if (name != "COUNT") fail(a->first, 936, "missing expression");
            argSql.push_back("*");
            argTypes.push_back("");
            continue;
        }
        Emitted x = emit(*a, scope);
        argSql.push_back(std::move(x.sql));
        argTypes.push_back(std::move(x.type));
    }
    if ((name == "NVL" || name == "COALESCE" || name == "GREATEST" || name == "LEAST" || name == "NULLIF") &&
        !argTypes.empty()) {
        // The other arguments take the type of the first, as Oracle converts them.
        for (std::size_t i = 1; i < argSql.size(); ++i) {
            Emitted x{argSql[i], argTypes[i]};
            coerceForComparison(x, *e.args[i], argTypes[0]);
            argSql[i] = std::move(x.sql);
        }
    }
    std::string args;
    for (std::size_t i = 0; i < argSql.size(); ++i) {
        if (i) args += ", ";
        args += argSql[i];
    }
    std::string type = functionType(name, argTypes);
    if (name == "USERENV" && !e.args.empty() && e.args[0]->kind == Expr::Kind::String) {
        std::string p = upperAscii(e.args[0]->text);
        type = (p == "SESSIONID" || p == "SID" || p == "ENTRYID" || p == "INSTANCE") ? "NUMBER" : "VARCHAR2";
    }
    std::string sql;
    bool native = isAggregateName(name) || isWindowOnlyName(name);
    if (isWindowOnlyName(name) && !e.over)
        fail(e.first, 30484, "missing window specification for this function");
    if (native) {
        sql = name + "(" + (e.distinct ? "DISTINCT " : "") + args + ")";
    } else {
        std::string fn = "ORA_" + name;
        std::replace(fn.begin(), fn.end(), '.', '_');
        sql = fn + "(" + (e.distinct ? "DISTINCT " : "") + args + ")";
    }
    if (e.over) {
        std::string over;
        if (!e.over->partitionBy.empty()) {
            over += "PARTITION BY ";
            for (std::size_t i = 0; i < e.over->partitionBy.size(); ++i) {
                if (i) over += ", ";
                over += emit(*e.over->partitionBy[i], scope).sql;
            }
        }
        if (!e.over->orderBy.empty()) {
            if (!over.empty()) over += " ";
            over += "ORDER BY ";
            for (std::size_t i = 0; i < e.over->orderBy.size(); ++i) {
                if (i) over += ", ";
                over += emitOrderItem(e.over->orderBy[i], emit(*e.over->orderBy[i].expr, scope).sql);
            }
        }
        if (!e.over->frame.empty()) over += (over.empty() ? "" : " ") + e.over->frame;
        sql += " OVER (" + over + ")";
    }
    return {sql, type};
}

Emitted Translator::emit(const Expr& e, Scope& scope) {
    switch (e.kind) {
        case Expr::Kind::Number:
            return {e.text, "NUMBER"};
        case Expr::Kind::String:
            // The empty string is NULL.
            if (e.text.empty()) return {"NULL", "CHAR"};
            return {quoteLiteral(e.text), "CHAR"};
        case Expr::Kind::Null:
            return {"NULL", ""};
        case Expr::Kind::DateLiteral:
            return {"ORA_DATE_LITERAL(" + quoteLiteral(e.text) + ")", "DATE"};
        case Expr::Kind::TimestampLiteral:
            return {"ORA_TIMESTAMP_LITERAL(" + quoteLiteral(e.text) + ")", "TIMESTAMP"};
        case Expr::Kind::Bind:
            if (!columnsAllowed_ || (scope.sources.size() == 1 && scope.sources[0].rawAlias))
                fail(e.first, 1027, "bind variables not allowed for data definition operations");
            return {bind(e.text), ""};
        case Expr::Kind::Name:
            return emitName(e, scope);
        case Expr::Kind::Star:
            fail(e.first, 936, "missing expression");
        case Expr::Kind::Unary: {
            const std::string& op = e.text;
            if (op == "PRIOR") {
                HierarchyState* h = scope.hierarchy;
                if (!h || h->mode == HierarchyState::Mode::Rows)
                    fail(e.first, 976, "Specified pseudocolumn or operator not allowed here.");
                if (h->mode == HierarchyState::Mode::Tree) return emitHierarchyFunction(e, scope, "PRIOR");
                bool was = h->inPrior;
                h->inPrior = true;
                Emitted x = emit(*e.args[0], scope);
                h->inPrior = was;
                return x;
            }
            if (op == "CONNECT_BY_ROOT") return emitHierarchyFunction(e, scope, "ROOT");
            if (op == "NOT") return {"(NOT " + emit(*e.args[0], scope).sql + ")", ""};
            if (op == "+") return emit(*e.args[0], scope);
            if (e.args[0]->kind == Expr::Kind::Number) return {"-" + e.args[0]->text, "NUMBER"};
            Emitted x = emit(*e.args[0], scope);
            return {"ORA_NEG(" + x.sql + ")", "NUMBER"};
        }
        case Expr::Kind::Binary:
            return emitBinary(e, scope);
        case Expr::Kind::IsNull:
            return {"(" + emit(*e.args[0], scope).sql + (e.negated ? " IS NOT NULL)" : " IS NULL)"), ""};
        case Expr::Kind::Like: {
            Emitted v = emit(*e.args[0], scope);
            if (!isCharType(v.type) && !v.type.empty()) v.sql = "ORA_TO_CHAR(" + v.sql + ")";
            std::string sql =
                "(" + v.sql + (e.negated ? " NOT LIKE " : " LIKE ") + emit(*e.args[1], scope).sql;
            if (e.args.size() > 2) sql += " ESCAPE " + emit(*e.args[2], scope).sql;
            return {sql + ")", ""};
        }
        case Expr::Kind::Between: {
            Emitted v = emit(*e.args[0], scope);
            Emitted lo = emit(*e.args[1], scope);
            Emitted hi = emit(*e.args[2], scope);
            coerceForComparison(lo, *e.args[1], v.type);
            coerceForComparison(hi, *e.args[2], v.type);
            coerceForComparison(v, *e.args[0], lo.type);
            return {
                "(" + v.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")",
                ""};
        }
        case Expr::Kind::InList: {
            Emitted v = emit(*e.args[0], scope);
            bool tuple = e.args[0]->kind == Expr::Kind::Tuple;
            std::string list;
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                Emitted x = emit(*e.args[i], scope);
                coerceForComparison(x, *e.args[i], v.type);
                if (i > 1) list += ", ";
                list += tuple ? "VALUES " + x.sql : x.sql;
            }
            if (tuple) {
                // (a, b) IN ((1, 2), (3, 4)): a row value against a list of rows.
                list.clear();
                for (std::size_t i = 1; i < e.args.size(); ++i) {
                    if (i > 1) list += " UNION ALL ";
                    list += "SELECT " + emit(*e.args[i], scope).sql.substr(1);
                    list.pop_back();
                }
            }
            return {"(" + v.sql + (e.negated ? " NOT IN (" : " IN (") + list + "))", ""};
        }
        case Expr::Kind::InQuery: {
            Emitted v = emit(*e.args[0], scope);
            QuerySql q = emitQuery(*e.query, &scope, nullptr);
            std::size_t want = e.args[0]->kind == Expr::Kind::Tuple ? e.args[0]->args.size() : 1;
            if (q.columns.size() > want) fail(e.query->token, 913, "too many values");
            if (q.columns.size() < want) fail(e.query->token, 947, "not enough values");
            return {"(" + v.sql + (e.negated ? " NOT IN (" : " IN (") + q.sql + "))", ""};
        }
        case Expr::Kind::Exists:
            return {"(EXISTS (" + emitQuery(*e.query, &scope, nullptr).sql + "))", ""};
        case Expr::Kind::Function:
            return emitFunction(e, scope);
        case Expr::Kind::Case: {
            std::string sql = "(CASE";
            std::size_t i = 0;
            Emitted operand;
            if (e.hasOperand) {
                operand = emit(*e.args[0], scope);
                sql += " " + operand.sql;
                i = 1;
            }
            std::size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
            std::string type;
            for (; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
                Emitted when = emit(*e.args[i], scope);
                if (e.hasOperand) coerceForComparison(when, *e.args[i], operand.type);
                Emitted then = emit(*e.args[i + 1], scope);
                if (type.empty()) type = then.type;
                sql += " WHEN " + when.sql + " THEN " + then.sql;
            }
            if (e.hasElse) {
                Emitted other = emit(*e.args.back(), scope);
                if (type.empty()) type = other.type;
                sql += " ELSE " + other.sql;
            }
            return {sql + " END)", type};
        }
        case Expr::Kind::Subquery: {
            QuerySql q = emitQuery(*e.query, &scope, nullptr);
            if (q.columns.size() > 1) fail(e.query->token, 913, "too many values");
            return {"(" + q.sql + ")", q.columns.empty() ? "" : q.columns[0].oracleType};
        }
        case Expr::Kind::Cast: {
            Emitted x = emit(*e.args[0], scope);
            return {"ORA_CAST(" + x.sql + ", " + quoteLiteral(e.text) + ")", baseType(e.text)};
        }
        case Expr::Kind::Extract: {
            Emitted x = emit(*e.args[0], scope);
            return {"ORA_EXTRACT(" + quoteLiteral(e.text) + ", " + x.sql + ")", "NUMBER"};
        }
        case Expr::Kind::Trim: {
            std::string character = e.hasOperand ? emit(*e.args[0], scope).sql : "NULL";
            Emitted v = emit(*e.args.back(), scope);
            return {"ORA_TRIM(" + quoteLiteral(e.text) + ", " + character + ", " + v.sql + ")", "VARCHAR2"};
        }
        case Expr::Kind::Quantified: {
            // x op ANY (...) holds when one comparison holds; x op ALL (...)
            // when none fails or is unknown.
            Emitted v = emit(*e.args[0], scope);
            bool all = e.negated;
            if (!e.query) {
                std::string sql = "(";
                for (std::size_t i = 1; i < e.args.size(); ++i) {
                    Emitted x = emit(*e.args[i], scope);
                    coerceForComparison(x, *e.args[i], v.type);
                    if (i > 1) sql += all ? " AND " : " OR ";
                    sql += "(" + v.sql + " " + e.text + " " + x.sql + ")";
                }
                return {sql + ")", ""};
            }
            QuerySql q = emitQuery(*e.query, &scope, nullptr);
            if (q.columns.size() > 1) fail(e.query->token, 913, "too many values");
            std::string alias = quoteIdentifier(internalName("__Q"));
            Emitted item{alias + "." + quoteIdentifier(q.columns[0].name), q.columns[0].oracleType};
            std::string test = "(" + v.sql + " " + e.text + " " + item.sql + ")";
            if (all)
                return {"(NOT EXISTS (SELECT 1 FROM (" + q.sql + ") AS " + alias + " WHERE " + test +
                            " IS NOT 1))",
                        ""};
            return {"(EXISTS (SELECT 1 FROM (" + q.sql + ") AS " + alias + " WHERE " + test + "))", ""};
        }
        case Expr::Kind::Tuple: {
            std::string sql = "(";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i) sql += ", ";
                sql += emit(*e.args[i], scope).sql;
            }
            return {sql + ")", ""};
        }
    }
    fail(e.first, 936, "missing expression");
}

// ---- DML ----

ObjectRef Translator::resolveTable(const std::vector<NamePart>& name, std::size_t token) {
    std::optional<std::string> owner;
    if (name.size() == 2) owner = name[0].value;
    std::optional<ObjectRef> ref;
    if (resolver_) ref = resolver_->resolve(owner, name.back().value);
    if (!ref || (ref->objectType != "TABLE" && ref->objectType != "VIEW"))
        fail(token, 942, "table or view does not exist");
    return *ref;
}

std::string Translator::storeValue(const ObjectRef& table, const ColumnDesc& column,
                                   const std::string& value) {
    // Built by appending: this runs for every value of every INSERT.
    std::string type = baseType(column.dataType);
    std::string out;
    out.reserve(value.size() + table.owner.size() + table.name.size() + column.name.size() + 48);
    auto call = [&](const char* function) {
        out.append(function);
        out.push_back('(');
        out.append(value);
    };
    if (isNumberType(type)) {
        call("ORA_STORE_NUMBER");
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
        int length = column.charSemantics ? column.charLength : column.dataLength;
        if (length <= 0) length = column.charLength > 0 ? column.charLength : column.dataLength;
        call(varchar ? "ORA_STORE_VARCHAR2" : "ORA_STORE_CHAR");
        out.append(", ");
        out.append(std::to_string(length));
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
        call("NULLIF");
        out.append(", ''");
    } else {
        return value;
    }
    out.push_back(')');
    return out;
}

std::string Translator::defaultValue(const ObjectRef& table, const ColumnDesc& column) {
    if (!column.defaultText || column.defaultText->find_first_not_of(" \t\r\n") == std::string::npos)
        return "NULL";
    std::vector<Token> tokens = tokenize(*column.defaultText);
    Translator inner(tokens, nullptr);
    return inner.condition(0, tokens.size() - 1, table, "", false);
}

Translation Translator::emitDml(const DmlStatement& d) {
    ObjectRef table = resolveTable(d.table, d.table.front().token);
    std::size_t tableToken = d.table.front().token;
    if (table.objectType != "TABLE")
        fail(tableToken, 1732, "data manipulation operation not legal on this view");
    Translation t;
    std::string physical = quoteIdentifier(table.physicalName);
    auto findColumn = [&](const NamePart& p) -> const ColumnDesc& {
        for (const ColumnDesc& c : table.columns)
            if (c.name == p.value) return c;
        fail(p.token, 904, invalidIdentifier({p}));
    };

    if (d.kind == DmlStatement::Kind::Insert) {
        t.command = "INSERT";
        std::vector<const ColumnDesc*> targets;
        if (d.columns.empty()) {
            for (const ColumnDesc& c : table.columns)
                targets.push_back(&c);
        } else {
            for (const NamePart& p : d.columns) {
                const ColumnDesc* c = &findColumn(p);
                if (std::find(targets.begin(), targets.end(), c) != targets.end())
                    fail(p.token, 957, "duplicate column name");
                targets.push_back(c);
            }
        }
        std::string columnList;
        for (const ColumnDesc* c : targets) {
            if (!columnList.empty()) columnList += ", ";
            columnList += quoteIdentifier(c->name);
        }
        // Omitted columns take their defaults.
        std::vector<const ColumnDesc*> defaulted;
        for (const ColumnDesc& c : table.columns)
            if (std::find(targets.begin(), targets.end(), &c) == targets.end() && c.defaultText &&
                c.defaultText->find_first_not_of(" \t\r\n") != std::string::npos)
                defaulted.push_back(&c);
        for (const ColumnDesc* c : defaulted)
            columnList += ", " + quoteIdentifier(c->name);

        if (d.query) {
            ItemWrapper w = [&](std::size_t i, const std::string& sql) {
                return i < targets.size() ? storeValue(table, *targets[i], sql) : sql;
            };
            if (allowsSequences(*d.query)) sequenceBlock_ = d.query->block.get();
            QuerySql q = emitQuery(*d.query, nullptr, &w);
            if (q.columns.size() > targets.size()) fail(d.query->token, 913, "too many values");
            if (q.columns.size() < targets.size()) fail(d.query->token, 947, "not enough values");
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
            if (!defaulted.empty()) {
                std::string extra;
                for (const ColumnDesc* c : defaulted)
                    extra += ", " + storeValue(table, *c, defaultValue(table, *c));
                select = "SELECT *" + extra + " FROM (" + select + ")";
            }
            t.sql = "INSERT INTO " + physical + " (" + columnList + ") " + select;
        } else {
            if (d.values.size() > targets.size()) {
                const ExprPtr& extra = d.values[targets.size()];
                fail(extra ? extra->first : d.token, 913, "too many values");
            }
            if (d.values.size() < targets.size()) fail(d.token, 947, "not enough values");
            Scope scope;
            std::string values;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                sequenceAllowed_ = true;
                std::string v =
                    d.values[i] ? emit(*d.values[i], scope).sql : defaultValue(table, *targets[i]);
                sequenceAllowed_ = false;
                if (i) values += ", ";
                values += storeValue(table, *targets[i], v);
            }
            for (const ColumnDesc* c : defaulted)
                values += ", " + storeValue(table, *c, defaultValue(table, *c));
            t.sql = "INSERT INTO " + physical + " (" + columnList + ") VALUES (" + values + ")";
        }
    } else {
        Scope scope;
        Source s;
        s.alias = d.hasAlias ? d.alias : table.name;
        s.explicitAlias = d.hasAlias;
        s.owner = table.owner;
        s.objectName = table.name;
        s.sqlAlias = uniqueAlias(s.alias);
        s.hasRowid = true;
        s.objectId = table.objectId;
        s.fromSql = physical;
        for (const ColumnDesc& c : table.columns)
            s.columns.push_back({c.name, baseType(c.dataType)});
        scope.sources.push_back(s);
        std::string head = physical + " AS " + quoteIdentifier(s.sqlAlias);
        if (d.kind == DmlStatement::Kind::Update) {
            t.command = "UPDATE";
            std::string sets;
            std::vector<const ColumnDesc*> assigned;
            for (const Assignment& a : d.assignments) {
                std::vector<const ColumnDesc*> cols;
                for (const NamePart& p : a.columns) {
                    const ColumnDesc* c = &findColumn(p);
                    if (std::find(assigned.begin(), assigned.end(), c) != assigned.end())
                        fail(p.token, 957, "duplicate column name");
                    assigned.push_back(c);
                    cols.push_back(c);
                }
                if (!sets.empty()) sets += ", ";
                if (cols.size() == 1 &&
                    (!a.value || a.value->kind != Expr::Kind::Subquery || a.columns.size() == 1)) {
                    sequenceAllowed_ = true;
                    std::string v = a.value ? emit(*a.value, scope).sql : defaultValue(table, *cols[0]);
                    sequenceAllowed_ = false;
                    sets += quoteIdentifier(cols[0]->name) + " = " + storeValue(table, *cols[0], v);
                    continue;
                }
                ItemWrapper w = [&](std::size_t i, const std::string& sql) {
                    return i < cols.size() ? storeValue(table, *cols[i], sql) : sql;
                };
                QuerySql q = emitQuery(*a.value->query, &scope, &w);
                if (q.columns.size() > cols.size()) fail(a.value->first, 913, "too many values");
                if (q.columns.size() < cols.size()) fail(a.value->first, 947, "not enough values");
                std::string names;
                for (const ColumnDesc* c : cols)
                    names += (names.empty() ? "" : ", ") + quoteIdentifier(c->name);
                sets += "(" + names + ") = (" + q.sql + ")";
            }
            t.sql = "UPDATE " + head + " SET " + sets;
        } else {
            t.command = "DELETE";
            t.sql = "DELETE FROM " + head;
        }
        if (d.where) t.sql += " WHERE " + emit(*d.where, scope).sql;
    }
    t.target = std::move(table);
    t.bindNames = std::move(bindNames_);
    return t;
}

}  // namespace

Translation translateStatement(const std::vector<Token>& tokens, const NameResolver& resolver) {
    return Translator(tokens, &resolver).statement();
}

std::string translateCondition(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                               const ObjectRef& table, const std::string& rowAlias) {
    return Translator(tokens, nullptr).condition(begin, end, table, rowAlias, true);
}

std::string translateExpression(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                                const ObjectRef& table, const std::string& rowAlias) {
    return Translator(tokens, nullptr).condition(begin, end, table, rowAlias, false);
}

}  // namespace orv::localdb
