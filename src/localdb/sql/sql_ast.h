#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orv::localdb {

// The syntax tree of an Oracle query or DML statement, as the SQL parser
// builds it and the translator rewrites it. Every node keeps the index of the
// token it starts at, so that errors can name the line.

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One part of a dotted name: "SCOTT"."EMP"."ENAME".
struct NamePart {
    std::string value;  // folded unless quoted
    bool quoted = false;
    std::size_t token = 0;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    std::string frame;  // "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW", or empty
};

struct Expr {
    enum class Kind {
        Number,  // text: the literal
        String,  // text: the content
        Null,
        DateLiteral,       // text: the content of DATE '...'
        TimestampLiteral,  // text: the content of TIMESTAMP '...'
        Bind,              // text: the name
        Name,              // names: a column, pseudo-column or niladic function
        Star,              // the * of COUNT(*)
        Unary,             // text: "-", "+", "NOT", "PRIOR", "CONNECT_BY_ROOT"; args[0]
        Binary,            // text: "+", "-", "*", "/", "||", "AND", "OR", "=", "<>", "<", ">", "<=", ">="
        IsNull,            // args[0], negated
        Like,              // args: value, pattern [, escape]; negated
        Between,           // args: value, low, high; negated
        InList,            // args: value, items...; negated
        InQuery,           // args[0]: value (maybe a Tuple); query; negated
        Exists,            // query
        Function,          // text: name; args; distinct; over
        Case,              // args: [operand], when, then, when, then, ... [else]; hasOperand, hasElse
        Subquery,          // query: a scalar subquery
        Cast,              // args[0]; text: the target type as written
        Extract,           // text: the field; args[0]
        Trim,        // text: "BOTH", "LEADING", "TRAILING"; args: [char], value (hasOperand: char given)
        Tuple,       // args: the elements of (a, b)
        Quantified,  // text: comparison; args[0] op ANY/ALL (query) or (args[1..]); negated: ALL
    };
    Kind kind = Kind::Null;
    std::string text;
    std::vector<NamePart> names;
    std::vector<ExprPtr> args;
    std::unique_ptr<Query> query;
    std::unique_ptr<WindowSpec> over;
    bool negated = false;
    bool distinct = false;
    bool outerJoin = false;  // a column marked with (+)
    bool hasOperand = false;
    bool hasElse = false;
    std::size_t first = 0;  // token range [first, last)
    std::size_t last = 0;
};

struct SelectItem {
    ExprPtr expr;                // null for * and T.*
    std::vector<NamePart> star;  // qualifier of T.* (empty for a bare *)
    bool isStar = false;
    std::string alias;
    bool hasAlias = false;
    std::size_t first = 0;  // token range of the expression
    std::size_t last = 0;
};

struct FromItem {
    enum class Kind { Table, Subquery, Join } kind = Kind::Table;
    std::vector<NamePart> name;  // [owner.]name
    std::unique_ptr<Query> query;
    std::string alias;
    bool hasAlias = false;
    // Joins: left JOIN right ON/USING.
    std::string joinType;  // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    bool natural = false;
    std::unique_ptr<FromItem> left;
    std::unique_ptr<FromItem> right;
    ExprPtr on;
    std::vector<NamePart> usingColumns;
    std::size_t token = 0;
};

struct SelectBlock {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<std::unique_ptr<FromItem>> from;
    ExprPtr where;
    ExprPtr startWith;
    ExprPtr connectBy;
    bool noCycle = false;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> siblingsOrder;
    std::size_t token = 0;
};

struct CommonTable {
    NamePart name;
    std::vector<NamePart> columns;
    std::unique_ptr<Query> query;
};

// OFFSET o ROWS FETCH FIRST|NEXT n [PERCENT] ROWS ONLY|WITH TIES.
struct RowLimit {
    ExprPtr offset;  // null: no OFFSET
    ExprPtr count;   // null: FETCH without a count (one row), or no FETCH
    bool fetch = false;
    bool percent = false;
    bool withTies = false;
    std::size_t token = 0;
};

struct Query {
    std::vector<CommonTable> with;
    std::unique_ptr<SelectBlock> block;  // a single block, or
    std::string setOperator;             // "UNION", "UNION ALL", "INTERSECT", "MINUS" between left and right
    std::unique_ptr<Query> left;
    std::unique_ptr<Query> right;
    std::vector<OrderItem> orderBy;
    std::unique_ptr<RowLimit> rowLimit;  // applies after orderBy
    std::size_t token = 0;

    Query() = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // A chain of set operators nests on the left as long as it is: it is
    // taken apart from the top, so that freeing it does not recurse.
    ~Query() {
        std::unique_ptr<Query> next = std::move(left);
        while (next) {
            std::unique_ptr<Query> after = std::move(next->left);
            next.reset();
            next = std::move(after);
        }
    }
};

struct Assignment {
    std::vector<NamePart> columns;  // one, or several for (a, b) = (subquery)
    ExprPtr value;                  // an expression, or a Subquery for several columns; null for DEFAULT
};

struct DmlStatement {
    enum class Kind { Insert, Update, Delete } kind = Kind::Insert;
    std::vector<NamePart> table;
    std::string alias;
    bool hasAlias = false;
    std::vector<NamePart> columns;  // INSERT column list
    std::vector<ExprPtr> values;    // INSERT ... VALUES; a null entry stands for DEFAULT
    std::unique_ptr<Query> query;   // INSERT ... SELECT
    std::vector<Assignment> assignments;
    ExprPtr where;
    std::size_t token = 0;
};

// MERGE INTO target USING source ON (condition)
//   WHEN MATCHED THEN UPDATE SET ... [WHERE ...] [DELETE WHERE ...]
//   WHEN NOT MATCHED THEN INSERT [(columns)] VALUES (...) [WHERE ...]
struct MergeStatement {
    std::vector<NamePart> target;
    std::string alias;
    bool hasAlias = false;
    std::unique_ptr<FromItem> source;
    ExprPtr on;
    bool update = false;
    std::vector<Assignment> assignments;  // one column each; a null value stands for DEFAULT
    ExprPtr updateWhere;
    ExprPtr deleteWhere;
    bool insert = false;
    std::vector<NamePart> insertColumns;
    std::vector<ExprPtr> insertValues;  // a null entry stands for DEFAULT
    ExprPtr insertWhere;
    std::size_t token = 0;
};

// INSERT ALL|FIRST [WHEN condition THEN] INTO ... [ELSE INTO ...] query.
struct MultiInsert {
    struct Target {
        DmlStatement into;   // table, columns and VALUES; no VALUES: the query's columns
        int condition = -1;  // index into conditions; -1 unconditional, -2 ELSE
    };
    bool first = false;
    std::vector<ExprPtr> conditions;
    std::vector<Target> targets;
    std::unique_ptr<Query> query;
    std::size_t token = 0;
};

}  // namespace orv::localdb
