// Comparisons between CHAR values: Oracle pads the shorter side with blanks
// before it compares, so that a CHAR(3) column holding 'US ' equals 'US' and
// 'US  '. Only CHAR columns and text literals compare so; a VARCHAR2 value,
// a bind variable or a function's result on either side compares as is.

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

// The longest value a CHAR column holds, in bytes.
constexpr int kLongestChar = 2000;

bool isBlankPaddedOperand(const Expr& e, const Emitted& emitted) {
    if (e.kind == Expr::Kind::String) return !e.text.empty();
    return e.kind == Expr::Kind::Name && (emitted.type == "CHAR" || emitted.type == "NCHAR");
}

std::string trimmedBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

std::optional<std::string> blankPaddedComparison(const std::string& op, const Expr& leftExpr,
                                                 const Emitted& left, const Expr& rightExpr,
                                                 const Emitted& right) {
    if (!isBlankPaddedOperand(leftExpr, left) || !isBlankPaddedOperand(rightExpr, right)) return std::nullopt;
    const bool leftLiteral = leftExpr.kind == Expr::Kind::String;
    const bool rightLiteral = rightExpr.kind == Expr::Kind::String;
    if (op == "=" && leftLiteral != rightLiteral) {
        // column = 'text': the values that equal it are the text followed by
        // blanks only; the range lets an index on the column find them.
        const std::string& column = leftLiteral ? right.sql : left.sql;
        const std::string text = quoteLiteral(trimmedBlanks(leftLiteral ? leftExpr.text : rightExpr.text));
        return "(" + column + " >= " + text + " AND " + column + " <= " + text + " || printf('%" +
               std::to_string(kLongestChar) + "s', '') AND rtrim(" + column + ", ' ') = " + text + ")";
    }
    if (op == "=" || op == "<>")
        return "(rtrim(" + left.sql + ", ' ') " + op + " rtrim(" + right.sql + ", ' '))";
    return "(ORA__BLANK_PADDED_COMPARE(" + left.sql + ", " + right.sql + ") " + op + " 0)";
}

std::optional<std::string> blankPaddedInList(const Expr& e, const Emitted& value) {
    if (e.args[0]->kind != Expr::Kind::Name || !isBlankPaddedOperand(*e.args[0], value)) return std::nullopt;
    std::string list;
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        const Expr& item = *e.args[i];
        if (item.kind != Expr::Kind::String) return std::nullopt;
        if (!list.empty()) list += ", ";
        // '' is NULL, which matches nothing.
        list += item.text.empty() ? std::string("NULL") : quoteLiteral(trimmedBlanks(item.text));
    }
    return "(rtrim(" + value.sql + ", ' ')" + (e.negated ? " NOT IN (" : " IN (") + list + "))";
}

}  // namespace orv::localdb::translation
