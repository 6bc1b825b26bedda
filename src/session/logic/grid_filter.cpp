/*
 * Turns a filter built in the grid into per-column checks, and reads and writes it as a
 * tab-separated file. bind resolves each condition to a column index and parses its number, date
 * or lower-cased search text once, so matches only has to parse the cell side for each row. The
 * kOperators table gives the order, file code and caption of each operator to every helper.
 * Conditions that fail to bind are reported and left out.
 */
#include "session/logic/grid_filter.h"

#include <cerrno>
#include <cstdlib>

#include "base/utf8_text.h"

namespace orv::session {

namespace {

struct OperatorNames {
    FilterOperator op;
    const char* code;
    const char* caption;
};

// filterOperators lists the operators in this order, and operatorFromCode needs each code here to
// be unique so that codes read back to the same operator.
const OperatorNames kOperators[] = {
    {FilterOperator::Equal, "=", "igual a"},
    {FilterOperator::NotEqual, "<>", "distinto de"},
    {FilterOperator::Less, "<", "menor que"},
    {FilterOperator::Greater, ">", "mayor que"},
    {FilterOperator::LessOrEqual, "<=", "menor o igual que"},
    {FilterOperator::GreaterOrEqual, ">=", "mayor o igual que"},
    {FilterOperator::Contains, "CONTIENE", "contiene"},
    {FilterOperator::BeginsWith, "EMPIEZA", "empieza por"},
    {FilterOperator::EndsWith, "TERMINA", "termina en"},
    {FilterOperator::IsNull, "ES NULO", "es nulo"},
    {FilterOperator::IsNotNull, "NO ES NULO", "no es nulo"},
};

const OperatorNames& namesOf(FilterOperator op) {
    for (const auto& names : kOperators)
        if (names.op == op) return names;
    // An operator missing from the table falls back to the Equal entry.
    return kOperators[0];
}

const char* const kHeader = "ORVANE FILTRO 1";

// Accepts a number with only spaces around it: "12 " gives 12, while "12a", an empty text or a
// value that strtold flags through errno give nothing.
std::optional<long double> parseNumber(std::string_view text) {
    const std::string copy(text);
    const char* start = copy.c_str();
    while (*start == ' ')
        ++start;
    if (*start == '\0') return std::nullopt;
    char* end = nullptr;
    // errno is cleared first so that a value left over from an earlier call is not taken as a
    // range error.
    errno = 0;
    const long double value = std::strtold(start, &end);
    while (end && *end == ' ')
        ++end;
    if (errno != 0 || end == start || *end != '\0') return std::nullopt;
    return value;
}

bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH24:MI:SS" as the canonical "YYYY-MM-DD HH24:MI:SS".
std::optional<std::string> parseDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Checks only the shape, digits and separators at fixed places: "2024-01-05" passes and
    // "2024-1-5" does not.
    const bool day = text.size() >= 10 && digitsAt(text, 0, 4) && text[4] == '-' && digitsAt(text, 5, 2) &&
                     text[7] == '-' && digitsAt(text, 8, 2);
    if (!day) return std::nullopt;
    // A bare day is extended to midnight so that it compares with full date-time text byte by
    // byte.
    if (text.size() == 10) return std::string(text) + " 00:00:00";
    const bool time = text.size() == 19 && text[10] == ' ' && digitsAt(text, 11, 2) && text[13] == ':' &&
                      digitsAt(text, 14, 2) && text[16] == ':' && digitsAt(text, 17, 2);
    if (!time) return std::nullopt;
    return std::string(text);
}

bool isDate(oracle::FieldType type) {
    return type == oracle::FieldType::Date || type == oracle::FieldType::Timestamp;
}

template <typename T>
bool compare(FilterOperator op, const T& cell, const T& value) {
    switch (op) {
        case FilterOperator::Equal:
            return cell == value;
        case FilterOperator::NotEqual:
            return !(cell == value);
        case FilterOperator::Less:
            return cell < value;
        case FilterOperator::Greater:
            // Greater is value < cell; the two non-strict tests are negations of the strict ones;
            // the text searches and null tests fall through to false.
            return value < cell;
        case FilterOperator::LessOrEqual:
            return !(value < cell);
        case FilterOperator::GreaterOrEqual:
            return !(cell < value);
        default:
            return false;
    }
}

std::string escapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash followed by t or n gives a tab or a line break, and followed by any other
        // character gives that character, so two backslashes give one; a lone backslash at the end
        // is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Always yields at least one part, an empty one for an empty line; "a\t\tb" gives "a", "", "b".
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(separator, start);
        parts.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

}  // namespace

const std::vector<FilterOperator>& filterOperators() {
    // Built once, on the first call, from the table in its order.
    static const std::vector<FilterOperator> all = [] {
        std::vector<FilterOperator> ops;
        for (const auto& names : kOperators)
            ops.push_back(names.op);
        return ops;
    }();
    return all;
}

std::string operatorCode(FilterOperator op) {
    return namesOf(op).code;
}

std::optional<FilterOperator> operatorFromCode(std::string_view code) {
    for (const auto& names : kOperators)
        if (code == names.code) return names.op;
    return std::nullopt;
}

std::string operatorCaption(FilterOperator op) {
    return namesOf(op).caption;
}

bool operatorTakesValue(FilterOperator op) {
    return op != FilterOperator::IsNull && op != FilterOperator::IsNotNull;
}

BoundFilter BoundFilter::bind(const GridFilter& filter, const oracle::ResultSet& result,
                              std::vector<std::string>& errors) {
    BoundFilter bound;
    bound.matchAny_ = filter.matchAny;
    for (const FilterCondition& condition : filter.conditions) {
        Bound c;
        c.column = result.fieldIndex(condition.column);
        c.op = condition.op;
        c.value = condition.value;
        // An unknown column is reported and its condition dropped, so the bound filter can hold
        // fewer conditions than the filter it came from.
        if (c.column < 0) {
            errors.push_back("La columna " + condition.column + " no existe en el resultado.");
            continue;
        }
        c.type = result.fields()[static_cast<std::size_t>(c.column)].type;
        c.folded = base::utf8Lower(condition.value);
        // Only the six ordering operators need a typed value; the text searches and the null tests
        // keep the value as typed.
        const bool comparison = operatorTakesValue(c.op) && c.op != FilterOperator::Contains &&
                                c.op != FilterOperator::BeginsWith && c.op != FilterOperator::EndsWith;
        // For a number column the parsed value is kept in number, and matching no longer uses the
        // text in value.
        if (comparison && c.type == oracle::FieldType::Number) {
            const auto number = parseNumber(condition.value);
            if (!number) {
                errors.push_back("\"" + condition.value +
                                 "\" no es un n\u00FAmero v\u00E1lido para la columna " + condition.column +
                                 ".");
                continue;
            }
            c.number = *number;
        } else if (comparison && isDate(c.type)) {
            const auto date = parseDate(condition.value);
            if (!date) {
                errors.push_back("\"" + condition.value + "\" no es una fecha v\u00E1lida para la columna " +
                                 condition.column + " (AAAA-MM-DD o AAAA-MM-DD HH24:MI:SS).");
                continue;
            }
            // Dates are kept as canonical text because the byte order of that text is their time
            // order.
            c.value = *date;
        }
        bound.conditions_.push_back(std::move(c));
    }
    return bound;
}

bool BoundFilter::matches(const Bound& c, const oracle::ResultSet& result, std::size_t row) const {
    const bool null = result.isNull(row, c.column);
    switch (c.op) {
        case FilterOperator::IsNull:
            return null;
        case FilterOperator::IsNotNull:
            return !null;
        default:
            break;
    }
    // Past the two null tests, a NULL cell fails every other operator, "distinto de" included.
    if (null) return false;
    switch (c.op) {
        case FilterOperator::Contains:
        case FilterOperator::BeginsWith:
        case FilterOperator::EndsWith: {
            // The searches lower-case the text the grid shows, not the raw value, and compare it
            // with the value that was folded at bind time.
            const std::string cell = base::utf8Lower(result.text(row, c.column));
            if (c.op == FilterOperator::Contains) return cell.find(c.folded) != std::string::npos;
            if (c.op == FilterOperator::BeginsWith) return cell.starts_with(c.folded);
            return cell.ends_with(c.folded);
        }
        default:
            break;
    }
    const std::string_view raw = result.raw(row, c.column);
    if (c.type == oracle::FieldType::Number) {
        // A number cell that does not parse fails the condition.
        const auto number = parseNumber(raw);
        return number && compare(c.op, *number, c.number);
    }
    // All other types, dates included, compare the raw cell text with the stored value byte by
    // byte.
    return compare(c.op, raw, std::string_view(c.value));
}

bool BoundFilter::matches(const oracle::ResultSet& result, std::size_t row) const {
    // With no bound conditions, including when every condition failed to bind, every row matches.
    if (conditions_.empty()) return true;
    for (const Bound& c : conditions_) {
        const bool match = matches(c, result, row);
        // Stops at the first match under OR or at the first miss under AND. Reaching the end means
        // every condition matched under AND, or none did under OR.
        if (match && matchAny_) return true;
        if (!match && !matchAny_) return false;
    }
    return !matchAny_;
}

std::vector<std::size_t> BoundFilter::matchingRows(const oracle::ResultSet& result) const {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < result.rowCount(); ++row)
        if (matches(result, row)) rows.push_back(row);
    return rows;
}

std::string writeFilterFile(const GridFilter& filter) {
    std::string text = std::string(kHeader) + "\n";
    // The column and the value are escaped so that a tab or line break in them cannot split the
    // line; the operator codes hold neither.
    text += std::string("UNION\t") + (filter.matchAny ? "OR" : "AND") + "\n";
    for (const FilterCondition& c : filter.conditions)
        text += "CONDICION\t" + escapeValue(c.column) + "\t" + operatorCode(c.op) + "\t" +
                escapeValue(c.value) + "\n";
    return text;
}

std::optional<GridFilter> readFilterFile(std::string_view text, const std::vector<std::string>& columns,
                                         std::vector<std::string>& errors) {
    // Errors are counted from the list's size on entry, so messages the caller already had in the
    // list do not make this read fail.
    const std::size_t before = errors.size();
    GridFilter filter;
    bool header = false;
    int lineNumber = 0;
    // Line numbers count every line, blank ones too, so each message points at its line in the
    // file.
    for (std::string_view line : split(text, '\n')) {
        ++lineNumber;
        // A trailing carriage return is dropped so that a file with CRLF line endings reads the
        // same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string where = "L\u00EDnea " + std::to_string(lineNumber) + ": ";
        // The first non-blank line must be the header; anything else stops the read at once.
        if (!header) {
            if (line != kHeader) {
                errors.push_back("El fichero no es un filtro de Orvane.");
                return std::nullopt;
            }
            header = true;
            continue;
        }
        const auto parts = split(line, '\t');
        // A UNION line may appear more than once; the last one wins.
        if (parts[0] == "UNION" && parts.size() == 2 && (parts[1] == "AND" || parts[1] == "OR")) {
            filter.matchAny = parts[1] == "OR";
        } else if (parts[0] == "CONDICION" && parts.size() == 4) {
            FilterCondition c;
            c.column = unescapeValue(parts[1]);
            const auto op = operatorFromCode(parts[2]);
            // An unknown operator is reported and that condition skipped, but reading goes on so
            // that all errors are listed.
            if (!op) {
                errors.push_back(where + "operador desconocido \"" + std::string(parts[2]) + "\".");
                continue;
            }
            c.op = *op;
            c.value = unescapeValue(parts[3]);
            const std::string upper = base::utf8Upper(c.column);
            bool known = false;
            // Column names match regardless of case. An unknown name is reported but its condition
            // is still kept, although any error makes the read return nothing.
            for (const std::string& column : columns)
                known = known || base::utf8Upper(column) == upper;
            if (!known) errors.push_back(where + "la columna " + c.column + " no existe en el resultado.");
            filter.conditions.push_back(std::move(c));
        } else {
            errors.push_back(where + "no se entiende \"" + std::string(line) + "\".");
        }
    }
    // A file that is empty or holds only blank lines never reaches the header and is rejected
    // here.
    if (!header) errors.push_back("El fichero no es un filtro de Orvane.");
    if (errors.size() != before) return std::nullopt;
    return filter;
}

}  // namespace orv::session
