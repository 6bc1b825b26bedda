/*
 * Turns an Oracle type text into a FieldInfo. fieldInfoFromType upper-cases and trims the text
 * with upperTrimmed, splits it at its first '(' into a base name and the rest, and reads the
 * numbers of the rest with typeArguments. The base name then picks the field type, size, precision
 * and scale. Words among the numbers, such as the " CHAR" of "VARCHAR2(10 CHAR)", are skipped.
 */
#include "localdb/sql/field_types.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace orv::localdb {

using oracle::FieldInfo;
using oracle::FieldType;

namespace {

std::string upperTrimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The numbers inside the parentheses of a type text: "NUMBER(7,2)" -> {7, 2}.
// A '*' (NUMBER(*,0)) counts as 0.
std::vector<int> typeArguments(std::string_view args) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < args.size()) {
        // Skips to the next digit, '*' or '-'. For "7,2)" the loop reads 7, steps past the comma,
        // reads 2 and stops at the end: {7, 2}.
        while (i < args.size() && !std::isdigit(static_cast<unsigned char>(args[i])) && args[i] != '*' &&
               args[i] != '-')
            ++i;
        if (i >= args.size()) break;
        if (args[i] == '*') {
            out.push_back(0);
            ++i;
        } else {
            int value = 0;
            auto [ptr, ec] = std::from_chars(args.data() + i, args.data() + args.size(), value);
            // A '-' with no digits after it, or a number beyond int range, ends the list with what
            // was read so far.
            if (ec != std::errc()) break;
            out.push_back(value);
            i = static_cast<std::size_t>(ptr - args.data());
        }
        // Whatever follows a number up to the next comma is ignored, so "10 CHAR" counts as the
        // single number 10.
        while (i < args.size() && args[i] != ',')
            ++i;
        if (i < args.size()) ++i;
    }
    return out;
}

}  // namespace

FieldInfo fieldInfoFromType(std::string name, std::string_view oracleType) {
    FieldInfo info;
    info.name = std::move(name);
    const std::string type = upperTrimmed(oracleType);
    const std::size_t paren = type.find('(');
    // Trimmed again so that "TIMESTAMP (6)" gives the base "TIMESTAMP". An empty text gives an
    // empty base, which falls through to Unknown.
    const std::string base = upperTrimmed(std::string_view(type).substr(0, paren));
    std::vector<int> args;
    if (paren != std::string::npos) args = typeArguments(std::string_view(type).substr(paren + 1));

    // The fallback applies when no number was given: CHAR(1) for a bare CHAR, size 0 for a bare
    // VARCHAR2 or RAW.
    auto firstArg = [&](int fallback) { return args.empty() ? fallback : args[0]; };

    if (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC") {
        info.type = FieldType::Number;
        info.size = 22;
        // A bare NUMBER and NUMBER(*,0) both end with precision 0 and scale 0.
        info.precision = args.empty() ? 0 : args[0];
        info.scale = args.size() > 1 ? args[1] : 0;
    } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
        info.type = FieldType::Number;
        info.size = 22;
        info.precision = 38;
    } else if (base == "FLOAT" || base == "REAL" || base == "DOUBLE PRECISION" || base == "BINARY_FLOAT" ||
               base == "BINARY_DOUBLE") {
        info.type = FieldType::Number;
        // FLOAT and REAL take NUMBER's 22 bytes. Any FLOAT(n) argument is ignored.
        info.size = base == "BINARY_FLOAT" ? 4 : (base == "BINARY_DOUBLE" ? 8 : 22);
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" ||
               base == "CHARACTER VARYING") {
        info.type = FieldType::Varchar2;
        info.size = firstArg(0);
    } else if (base == "CHAR" || base == "NCHAR" || base == "CHARACTER") {
        info.type = FieldType::Char;
        info.size = firstArg(1);
    } else if (base == "DATE") {
        info.type = FieldType::Date;
        info.size = 7;
    } else if (base.rfind("TIMESTAMP", 0) == 0) {
        info.type = FieldType::Timestamp;
        info.size = 11;
        info.scale = args.empty() ? 6 : args[0];
    } else if (base == "CLOB" || base == "NCLOB") {
        info.type = FieldType::Clob;
        info.size = 4000;
    } else if (base == "BLOB") {
        info.type = FieldType::Blob;
        info.size = 4000;
    } else if (base == "RAW") {
        info.type = FieldType::Raw;
        info.size = firstArg(0);
    } else if (base == "LONG" || base == "LONG RAW") {
        // LONG RAW counts as Raw but with size 0, not a length from its text.
        info.type = base == "LONG" ? FieldType::Long : FieldType::Raw;
        info.size = 0;
    } else if (base == "ROWID" || base == "UROWID") {
        info.type = FieldType::RowId;
        info.size = 18;
    } else {
        // Only the name and the type are set here.
        info.type = FieldType::Unknown;
    }
    return info;
}

}  // namespace orv::localdb
