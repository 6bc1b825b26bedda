/*
 * Maps an Oracle column type, given as a base name plus optional numeric arguments, to a
 * ColumnDesc holding the stored type name, byte length, precision, scale and character length. Bad
 * argument combinations raise Oracle errors, and unknown names raise oraError(902). A second entry
 * point parses type text such as "NUMBER(10,2)" into those parts. declaredType turns a ColumnDesc
 * back into short declared text. The quoting helpers build SQLite identifiers and string literals.
 */
#include <string>

#include "localdb/catalog/catalog.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace {

// The error describeDataType raises when the base name matches none of its branches.
oracle::OracleError invalidDatatype() {
    return oracle::oraError(902);
}

}  // namespace

// The test uses the stored names that describeDataType writes. VARCHAR and CHARACTER are absent
// because they are stored as VARCHAR2 and CHAR.
bool isCharacterType(const std::string& dataType) {
    return dataType == "VARCHAR2" || dataType == "CHAR" || dataType == "NCHAR" || dataType == "NVARCHAR2";
}

// first and second are the parenthesised arguments. charSemantics comes from a CHAR or BYTE
// qualifier, and suffix is the text after a TIMESTAMP, for example "WITH TIME ZONE". Each branch
// checks its own arguments before filling the result.
ColumnDesc describeDataType(const std::string& base, std::optional<int> first, std::optional<int> second,
                            std::optional<bool> charSemantics, const std::string& suffix) {
    ColumnDesc c;
    // Used by the types that take no arguments: any argument at all raises oraError(907).
    auto noArgs = [&] {
        if (first || second) throw oracle::oraError(907);
    };
    if (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC" || base == "DEC") {
        c.dataType = "NUMBER";
        c.dataLength = 22;
        if (first && (*first < 1 || *first > 38)) throw oracle::oraError(1727);
        if (second && (*second < -84 || *second > 127)) throw oracle::oraError(1728);
        c.precision = first;
        c.scale = second;
        // A precision without a scale, as in NUMBER(5), gets scale 0. A bare NUMBER leaves both
        // empty.
        if (first && !second) c.scale = 0;
        // DECIMAL, NUMERIC and DEC without arguments get scale 0, so declaredType renders them as
        // NUMBER(38) while a bare NUMBER stays "NUMBER".
        if (base != "NUMBER" && !first) c.scale = 0;
    } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
        noArgs();
        c.dataType = "NUMBER";
        c.dataLength = 22;
        c.scale = 0;
    } else if (base == "FLOAT" || base == "REAL" || base == "DOUBLE PRECISION") {
        c.dataType = "FLOAT";
        c.dataLength = 22;
        if (base == "FLOAT") {
            if (second) throw oracle::oraError(907);
            if (first && (*first < 1 || *first > 126)) throw oracle::oraError(1724);
            // FLOAT alone gets precision 126, REAL 63 and DOUBLE PRECISION 126. All three are
            // stored as FLOAT.
            c.precision = first ? *first : 126;
        } else {
            noArgs();
            c.precision = base == "REAL" ? 63 : 126;
        }
    } else if (base == "BINARY_FLOAT" || base == "BINARY_DOUBLE") {
        noArgs();
        c.dataType = base;
        c.dataLength = base == "BINARY_FLOAT" ? 4 : 8;
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" ||
               base == "NCHAR" || base == "CHARACTER") {
        bool national = base == "NVARCHAR2" || base == "NCHAR";
        bool fixed = base == "CHAR" || base == "NCHAR" || base == "CHARACTER";
        // National names are kept as given, CHARACTER is stored as CHAR and VARCHAR as VARCHAR2.
        c.dataType = national ? base : (fixed ? "CHAR" : "VARCHAR2");
        if (second) throw oracle::oraError(907);
        // Fixed-width types default to length 1. The varying types must have a length, or
        // oraError(906) is raised.
        int length = first ? *first : (fixed ? 1 : 0);
        if (!first && !fixed) throw oracle::oraError(906);
        // The limits are CHAR 2000, NCHAR 1000, VARCHAR2 4000 and NVARCHAR2 2000.
        int maximum = fixed ? (national ? 1000 : 2000) : (national ? 2000 : 4000);
        if (length < 1 || length > maximum) throw oracle::oraError(910);
        c.charLength = length;
        if (national) {
            c.charSemantics = true;
            // National types always count in characters at two bytes each, so NVARCHAR2(100) gets
            // dataLength 200.
            c.dataLength = length * 2;
        } else {
            c.charSemantics = charSemantics.value_or(false);
            // With character semantics each character reserves four bytes, capped at 4000.
            // VARCHAR2(10 CHAR) gives 40 and VARCHAR2(1500 CHAR) gives 4000, while byte semantics
            // keep the length itself.
            c.dataLength = c.charSemantics ? std::min(length * 4, 4000) : length;
        }
    } else if (base == "DATE") {
        noArgs();
        c.dataType = "DATE";
        c.dataLength = 7;
    } else if (base == "TIMESTAMP") {
        if (second) throw oracle::oraError(907);
        int fraction = first ? *first : 6;
        if (fraction < 0 || fraction > 9) throw oracle::oraError(30088);
        // The fraction digits become part of the name, so fraction 3 with suffix "WITH TIME ZONE"
        // gives "TIMESTAMP(3) WITH TIME ZONE" and dataLength 13. Any other suffix gives 11. The
        // fraction is also kept as the scale.
        c.dataType = "TIMESTAMP(" + std::to_string(fraction) + ")" + (suffix.empty() ? "" : " " + suffix);
        c.dataLength = suffix == "WITH TIME ZONE" ? 13 : 11;
        c.scale = fraction;
    } else if (base == "CLOB" || base == "NCLOB" || base == "BLOB") {
        noArgs();
        c.dataType = base;
        c.dataLength = 4000;
    } else if (base == "BFILE") {
        noArgs();
        c.dataType = base;
        c.dataLength = 530;
    } else if (base == "LONG" || base == "LONG RAW") {
        noArgs();
        c.dataType = base;
        c.dataLength = 0;
    } else if (base == "RAW") {
        if (!first) throw oracle::oraError(906);
        if (second) throw oracle::oraError(907);
        if (*first < 1 || *first > 2000) throw oracle::oraError(910);
        c.dataType = "RAW";
        c.dataLength = *first;
    } else if (base == "ROWID") {
        noArgs();
        c.dataType = "ROWID";
        c.dataLength = 10;
    } else if (base == "UROWID") {
        if (second) throw oracle::oraError(907);
        c.dataType = "UROWID";
        // Without an argument the length is 4000.
        c.dataLength = first ? *first : 4000;
    } else {
        throw invalidDatatype();
    }
    return c;
}

// Splits text like "VARCHAR2(20 CHAR)" at the first '(' and the next ')'. std::stoi reads the
// leading digits, so "20 CHAR" gives 20 with semantics true. "*" leaves the first argument empty,
// so "NUMBER(*,2)" gives no precision and scale 2. Text without '(' is passed whole as the base
// name.
ColumnDesc describeDataType(const std::string& typeText) {
    std::string base = typeText;
    std::optional<int> first, second;
    std::optional<bool> semantics;
    auto open = typeText.find('(');
    if (open != std::string::npos) {
        base = typeText.substr(0, open);
        auto close = typeText.find(')', open);
        std::string args = typeText.substr(open + 1, close - open - 1);
        auto comma = args.find(',');
        std::string a = args.substr(0, comma);
        if (a.find(" CHAR") != std::string::npos) semantics = true;
        if (a.find(" BYTE") != std::string::npos) semantics = false;
        if (a != "*") first = std::stoi(a);
        if (comma != std::string::npos) second = std::stoi(args.substr(comma + 1));
    }
    return describeDataType(base, first, second, semantics);
}

// Renders NUMBER with precision 10 and scale 2 as "NUMBER(10,2)". Precision 5 with scale 0 becomes
// "NUMBER(5)", and scale 0 without a precision (INTEGER) becomes "NUMBER(38)". FLOAT shows as
// NUMBER. Character types show only charLength, with no CHAR or BYTE qualifier, and RAW shows its
// byte length.
std::string declaredType(const ColumnDesc& c) {
    if (c.dataType == "NUMBER") {
        if (c.precision && c.scale && *c.scale != 0)
            return "NUMBER(" + std::to_string(*c.precision) + "," + std::to_string(*c.scale) + ")";
        if (c.precision) return "NUMBER(" + std::to_string(*c.precision) + ")";
        if (c.scale && *c.scale == 0) return "NUMBER(38)";
        return "NUMBER";
    }
    if (c.dataType == "FLOAT") return "NUMBER";
    if (c.dataType == "VARCHAR2" || c.dataType == "CHAR")
        return c.dataType + "(" + std::to_string(c.charLength) + ")";
    if (c.dataType == "NVARCHAR2" || c.dataType == "NCHAR")
        return c.dataType + "(" + std::to_string(c.charLength) + ")";
    if (c.dataType == "RAW") return "RAW(" + std::to_string(c.dataLength) + ")";
    return c.dataType;
}

// The SQLite table name for an owner's object. SCOTT and EMP give "SCOTT.EMP", which callers quote
// as a single identifier.
std::string physicalName(const std::string& owner, const std::string& name) {
    return owner + "." + name;
}

// Doubles every embedded double quote, so a"b becomes "a""b".
std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

// Doubles every embedded single quote, so O'Brien becomes 'O''Brien'.
std::string quoteLiteral(const std::string& text) {
    std::string out = "'";
    for (char ch : text) {
        if (ch == '\'') out += '\'';
        out += ch;
    }
    return out + "'";
}

}  // namespace orv::localdb
