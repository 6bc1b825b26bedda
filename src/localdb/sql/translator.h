#pragma once

// The translator's inside, shared by its phases. A query block is translated
// in steps, each in a file of its own:
//   translate_where.cpp      the WHERE clause split into ROWNUM limits, Oracle
//                            (+) outer joins and the rest;
//   translate_from.cpp       the row sources of FROM and their order (inner
//                            items first, each outer-joined item after the
//                            items it joins to);
//   translate_hierarchy.cpp  CONNECT BY as recursive common tables;
//   translate_block.cpp      the block put together: select list, GROUP BY,
//                            HAVING, ORDER BY and the row limit;
//   translate_expr.cpp       expressions and column names;
//   translate_row_limit.cpp  OFFSET and FETCH FIRST over a query's rows;
//   translate_dml.cpp        INSERT, UPDATE and DELETE;
//   translate_merge.cpp      MERGE and INSERT ALL / FIRST, as several statements;
//   translate_recursive_with.cpp  a common table that reads itself;
//   translate_grouping_sets.cpp   ROLLUP, CUBE and GROUPING SETS;
//   sql_translator.cpp       statements, WITH, set operators and the entry points.
// Not part of the engine's interface: only the translator's files include it.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localdb/sql/sql_ast.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::translation {

// ---- small text helpers (translator_text.cpp) ----

std::string quoteIdentifier(std::string_view name);
std::string quoteLiteral(std::string_view text);
std::string upperAscii(std::string_view text);
// "TIMESTAMP(6)" -> "TIMESTAMP", "NUMBER(4,2)" -> "NUMBER", "VARCHAR2(10 CHAR)" -> "VARCHAR2".
std::string baseType(std::string_view type);
bool isCharType(const std::string& t);
bool isDateType(const std::string& t);
bool isTimestampType(const std::string& t);
bool isNumberType(const std::string& t);
// The family that set operators match column types by: 1 number, 2
// character, 3 date and timestamp, 4 raw, 5 rowid; 0 for a type not known
// (NULL, a bind variable), which matches any.
int typeFamily(const std::string& t);
bool isAggregateName(const std::string& n);
// The functions that aggregate the rows of a group: those above and the
// engine's own (MEDIAN, STDDEV, VARIANCE, LISTAGG, ...).
bool isGroupFunctionName(const std::string& n);
// A literal, a bind, a * or a subquery: what no GROUP BY expression needs to hold.
bool isGroupingNeutral(const Expr& e);
// An unquoted one-part name equal to name ("ROWNUM", "LEVEL").
bool isBareName(const Expr& e, const char* name);
// Names that are no column: ROWNUM, LEVEL, ROWID, SYSDATE, USER, ...
bool isPseudoName(const std::string& n);
// A plain unsigned integer literal of at most 15 digits.
bool isIntegerLiteral(const Expr& e, long long* value);
// items joined by sep; more than `width` of them are first put in groups of
// `width`, each written open + items + close, and the groups grouped again,
// so that a chain of any length nests only a few levels deep in the SQL that
// SQLite parses ("a AND b AND ..." or the arguments of one function).
std::string groupedChain(std::vector<std::string> items, const std::string& sep, const std::string& open,
                         const std::string& close, std::size_t width);

// The row of (a, b) = (subquery): ORA-01427 when the subquery gives more
// than one (translate_scalar_subquery.cpp).
std::string singleRowTuple(const std::string& querySql, const std::vector<std::string>& columns);

struct Emitted {
    std::string sql;
    std::string type;
};

// left op right with Oracle's blank-padded semantics when both sides are
// CHAR columns or text literals (blank_padded_comparison.cpp); nothing when
// the comparison is an ordinary one.
std::optional<std::string> blankPaddedComparison(const std::string& op, const Expr& leftExpr,
                                                 const Emitted& left, const Expr& rightExpr,
                                                 const Emitted& right);
// value [NOT] IN ('a', 'b', ...) for a CHAR column against text literals.
std::optional<std::string> blankPaddedInList(const Expr& e, const Emitted& value);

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

// The WHERE clause of a block once ROWNUM limits and Oracle's (+) outer
// joins are taken out of it; outer, outerOn and outerDeps are per FROM item.
struct WhereParts {
    std::vector<std::string> limits;                // row counts, each from one ROWNUM comparison
    std::vector<const Expr*> rest;                  // the other conjuncts
    std::vector<bool> outer;                        // the item is outer-joined by (+)
    std::vector<std::vector<const Expr*>> outerOn;  // its join conditions
    std::vector<std::set<int>> outerDeps;           // the items those conditions also read

    // The smallest of the limits as SQL; empty when there is none.
    std::string limit() const;
};

// What a grouped block checks: every column outside an aggregate is grouped.
struct Grouping {
    bool aggregate = false;  // GROUP BY, HAVING or an aggregate in the select list
    bool hasGroupBy = false;
    std::vector<std::string> groupSql;  // the GROUP BY expressions as emitted
    // ROLLUP, CUBE and GROUPING SETS: the rows are grouped once per set. A
    // derived table numbers the sets and is joined to every row; the rows
    // group by that number and by each expression, NULL where a set leaves
    // it out. sets[n][k]: set n groups by groupSql[k].
    std::vector<std::vector<bool>> sets;
    std::string setAlias;                // the derived table of set numbers
    std::vector<std::string> groupTerm;  // groupSql[k] as grouped: NULL outside its sets

    std::string setNumber() const { return quoteIdentifier(setAlias) + ".\"N\""; }
    // ", (SELECT 0 AS "N" UNION ALL ...) AS alias", or empty without sets.
    std::string setSource() const;
};

// The select list of a block as emitted.
struct SelectList {
    std::string items;
    std::vector<ResultColumn> columns;
};

// A query whose rows OFFSET and FETCH limit, while its body is emitted: its
// rows are numbered by a window ordered by the query's ORDER BY, whose keys
// are result columns ("__C2") or columns the block adds for them ("__K1").
struct RowLimiting {
    const Query* query = nullptr;
    const SelectBlock* block = nullptr;  // the query's own block, if it is one
    std::vector<std::string> windowOrder;
    std::size_t hiddenColumns = 0;
};

// The columns an INSERT writes: those named (or all), then those omitted
// that have a default; list is their quoted names.
struct InsertColumns {
    std::vector<const ColumnDesc*> targets;
    std::vector<const ColumnDesc*> defaulted;
    std::string list;
};

// Wraps the value of result column i (INSERT ... SELECT store coercions).
using ItemWrapper = std::function<std::string(std::size_t, const std::string&)>;

// Translates one statement; an instance holds the state of that translation
// (bind names, aliases taken, common tables in scope, sequences named).
class Translator {
  public:
    Translator(const std::vector<Token>& tokens, const NameResolver* resolver)
        : tokens_(tokens), resolver_(resolver) {}

    Translation statement();
    std::string condition(std::size_t begin, std::size_t end, const ObjectRef& table,
                          const std::string& rowAlias, bool columnsAllowed);

  private:
    using OracleError = oracle::OracleError;

    [[noreturn]] void fail(std::size_t token, int code, const std::string& text) const {
        int line = token < tokens_.size() ? tokens_[token].line : 0;
        throw OracleError::ora(code, text, line);
    }
    // ORA-code with Oracle's text.
    [[noreturn]] void fail(std::size_t token, int code) const {
        fail(token, code, oracle::errorMessageText(code));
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
    // A query block, phase by phase.
    QuerySql emitBlock(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope* parent,
                       const ItemWrapper* wrap, std::vector<std::string>& ctes);
    WhereParts splitWhere(const SelectBlock& b, Scope& scope);
    bool takeRownumLimit(const Expr& c, Scope& scope, std::vector<std::string>& limits);
    std::vector<std::size_t> addBlockSources(const SelectBlock& b, Scope& scope, Scope* parent);
    void addSources(const FromItem& item, std::size_t fromIndex, Scope& scope, Scope* parent);
    std::string orderFrom(const SelectBlock& b, Scope& scope, const std::vector<std::size_t>& firstSource,
                          const WhereParts& where);
    std::string emitFromItem(const FromItem& item, Scope& scope, std::size_t& sourceIndex);
    std::function<std::string()> rewriteHierarchy(const SelectBlock& b, Scope& scope,
                                                  HierarchyState& hierarchy, const std::string& fromSql,
                                                  const std::vector<const Expr*>& rest, std::string& whereSql,
                                                  std::vector<std::string>& ctes);
    void appendWhere(std::string& whereSql, const std::vector<const Expr*>& conditions, Scope& scope);
    Grouping startGrouping(const SelectBlock& b, Scope& scope, bool aggregate);
    // ROLLUP, CUBE and GROUPING SETS (translate_grouping_sets.cpp).
    void expandGroupingSets(const SelectBlock& b, Scope& scope, Grouping& grouping);
    std::optional<Emitted> groupedTerm(const Expr& e, Scope& scope);
    Emitted emitGroupingFunction(const Expr& e, Scope& scope);
    SelectList emitSelectList(const SelectBlock& b, Scope& scope, const ItemWrapper* wrap,
                              const Grouping& grouping);
    std::string emitGroupBy(const SelectBlock& b, Scope& scope, const Grouping& grouping);
    std::string emitBlockOrderBy(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope& scope,
                                 const Grouping& grouping, const std::vector<ResultColumn>& columns);
    std::string blockOrderKey(const SelectBlock& b, const Expr& e, Scope& scope, const Grouping& grouping,
                              const std::vector<ResultColumn>& columns);
    bool startRecursiveTable(const CommonTable& ct, Scope* parent);
    // Row limiting (translate_row_limit.cpp).
    QuerySql emitRowLimited(const Query& q, Scope* parent, const ItemWrapper* wrap,
                            std::vector<std::string>& ctes);
    void limitBlockRows(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope& scope,
                        const Grouping& grouping, SelectList& list);
    std::string rowLimitBound(const Expr& e, Scope& scope, const char* type);

    std::string emitOrderItem(const OrderItem& item, const std::string& key);
    std::string compoundOrderBy(const std::vector<OrderItem>& orderBy,
                                const std::vector<ResultColumn>& columns);
    std::size_t compoundOrderPosition(const Expr& e, const std::vector<ResultColumn>& columns);
    std::string nameOf(const SelectItem& item) const;

    // Expressions.
    Emitted emit(const Expr& e, Scope& scope);
    Emitted emitName(const Expr& e, Scope& scope);
    Emitted emitFunction(const Expr& e, Scope& scope);
    Emitted emitBinary(const Expr& e, Scope& scope);
    Emitted emitUnary(const Expr& e, Scope& scope);
    Emitted emitInList(const Expr& e, Scope& scope);
    Emitted emitCase(const Expr& e, Scope& scope);
    Emitted emitQuantified(const Expr& e, Scope& scope);
    Emitted emitScalarSubquery(const Expr& e, Scope& scope);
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
    void checkGrouped(const Expr& e, Scope& scope, const Grouping& grouping);
    std::string bind(const std::string& name);
    Emitted emitHierarchyFunction(const Expr& e, Scope& scope, const std::string& kind);

    // DML.
    Translation emitDml(const DmlStatement& d);
    std::string insertSql(const DmlStatement& d, const ObjectRef& table);
    void emitUpdateOrDelete(const DmlStatement& d, const ObjectRef& table, Translation& t);
    std::string updateSetClause(const DmlStatement& d, const ObjectRef& table, Scope& scope);
    InsertColumns insertColumns(const std::vector<NamePart>& columns, const ObjectRef& table);
    std::string storedValues(const std::vector<ExprPtr>& values, const InsertColumns& columns,
                             const ObjectRef& table, Scope& scope, std::size_t token);
    Source targetSource(const ObjectRef& table, const std::string& alias, bool hasAlias);
    Translation emitMerge(const MergeStatement& m);
    Translation emitMultiInsert(const MultiInsert& m);
    void checkOnColumnsKept(const MergeStatement& m, Scope& scope, const ObjectRef& table);
    // The column of the table that a name in the statement means; ORA-00904 when none.
    const ColumnDesc& columnNamed(const ObjectRef& table, const NamePart& name);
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
    RowLimiting* rowLimiting_ = nullptr;
    // The grouping of the block whose select list, HAVING or ORDER BY is
    // being emitted: its expressions become their grouped terms.
    const Grouping* grouped_ = nullptr;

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

}  // namespace orv::localdb::translation
