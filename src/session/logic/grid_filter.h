#pragma once

// A filter over the rows of a held result, as the grid's filter builder edits
// it: conditions on columns joined all by AND or all by OR.
//
// Filter file format (UTF-8 text, one item per line, fields separated by a tab):
//   ORVANE FILTRO 1
//   UNION<TAB>AND            (or OR)
//   CONDICION<TAB><column><TAB><operator><TAB><value>
// The operator is its code from operatorCode() ("=", "<>", "<", ">", "<=", ">=",
// "CONTIENE", "EMPIEZA", "TERMINA", "ES NULO", "NO ES NULO"). In the value a
// backslash, a tab and a line break are written as "\\", "\t" and "\n".
// Blank lines are skipped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/result_set.h"

namespace orv::session {

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Contains,
    BeginsWith,
    EndsWith,
    IsNull,
    IsNotNull,
};

// Every operator in the order the builder lists them.
const std::vector<FilterOperator>& filterOperators();
// The code of an operator in a filter file, and back (nothing for an unknown code).
std::string operatorCode(FilterOperator op);
std::optional<FilterOperator> operatorFromCode(std::string_view code);
// The operator as the builder shows it ("igual a", "contiene", ...).
std::string operatorCaption(FilterOperator op);
// Whether the operator takes a value (all but the two NULL tests).
bool operatorTakesValue(FilterOperator op);

struct FilterCondition {
    std::string column;
    FilterOperator op = FilterOperator::Equal;
    std::string value;

    bool operator==(const FilterCondition&) const = default;
};

struct GridFilter {
    std::vector<FilterCondition> conditions;
    bool matchAny = false;  // OR when true, AND otherwise

    bool empty() const { return conditions.empty(); }
    bool operator==(const GridFilter&) const = default;
};

// A filter bound to the columns of one result. Comparisons follow the column's
// type: numbers as numbers, DATE and TIMESTAMP values in time order (the value
// written "YYYY-MM-DD" or "YYYY-MM-DD HH24:MI:SS"), text by its bytes, as
// Oracle compares it. "contiene", "empieza por" and "termina en" ignore case
// and look at the text the grid shows. A NULL cell matches only "es nulo".
class BoundFilter {
  public:
    // Binds the filter to a result; the errors name each unknown column and
    // each value that is no number or date where the column needs one.
    static BoundFilter bind(const GridFilter& filter, const oracle::ResultSet& result,
                            std::vector<std::string>& errors);

    bool matches(const oracle::ResultSet& result, std::size_t row) const;
    // The rows that match, in fetch order.
    std::vector<std::size_t> matchingRows(const oracle::ResultSet& result) const;

  private:
    struct Bound {
        int column = -1;
        FilterOperator op = FilterOperator::Equal;
        oracle::FieldType type = oracle::FieldType::Unknown;
        std::string value;       // dates normalised to "YYYY-MM-DD HH24:MI:SS"
        long double number = 0;  // the value of a number column
        std::string folded;      // lower-case value for the text searches
    };
    bool matches(const Bound& c, const oracle::ResultSet& result, std::size_t row) const;

    std::vector<Bound> conditions_;
    bool matchAny_ = false;
};

// The text of a filter file.
std::string writeFilterFile(const GridFilter& filter);
// Reads a filter file, checking its column names against `columns` (any case,
// as Oracle folds unquoted names). Nothing when the file is not a filter file
// or names a column the result does not have; `errors` then says why.
std::optional<GridFilter> readFilterFile(std::string_view text, const std::vector<std::string>& columns,
                                         std::vector<std::string>& errors);

}  // namespace orv::session
