/*
 * Maps Oracle error codes to their message texts and builds OracleError values from them. The
 * texts sit in one constexpr table. A compile-time check makes sure its codes rise strictly, which
 * lets errorText() find a code by binary search. errorMessageText() fills the "%s" markers of a
 * text with the given arguments in order. oraError() then hands the code, the filled text and a
 * line to OracleError::ora. A code missing from the table yields an empty text at every step; no
 * step fails on it.
 */
#include "oracle/error_texts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace orv::oracle {

namespace {

// One table row: the numeric code, such as 942 for "table or view does not exist", and its text.
// The texts are string literals, so each string_view stays valid for the whole program and
// errorText() can return it without copying.
struct ErrorText {
    int code;
    std::string_view text;
};

// Oracle's message texts by code, sorted by code. "%s" marks where an
// argument goes, in the order the arguments are given.
constexpr ErrorText kErrorTexts[] = {
    {36, "maximum number of recursive SQL levels (%s) exceeded"},
    {54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {600, "internal error code, arguments: %s"},
    {712, "cannot rename system tablespace"},
    {900, "invalid SQL statement"},
    {901, "invalid CREATE command"},
    {902, "invalid datatype"},
    {903, "invalid table name"},
    {904, "%s: invalid identifier"},
    {905, "missing keyword"},
    {906, "missing left parenthesis"},
    {907, "missing right parenthesis"},
    {909, "invalid number of arguments"},
    {910, "specified length too long for its datatype"},
    {911, "invalid character"},
    {913, "too many values"},
    {917, "missing comma"},
    {918, "column ambiguously defined"},
    {920, "invalid relational operator"},
    {921, "unexpected end of SQL command"},
    {922, "missing or invalid option"},
    {923, "FROM keyword not found where expected"},
    {925, "missing INTO keyword"},
    {926, "missing VALUES keyword"},
    {927, "missing equal sign"},
    {928, "missing SELECT keyword"},
    {932, "inconsistent datatypes"},
    {933, "SQL command not properly ended"},
    {934, "group function is not allowed here"},
    {936, "missing expression"},
    {940, "invalid ALTER command"},
    {942, "table or view does not exist"},
    {943, "cluster does not exist"},
    {946, "missing TO keyword"},
    {947, "not enough values"},
    {950, "invalid DROP option"},
    {951, "cluster not empty"},
    {955, "name is already used by an existing object"},
    {957, "duplicate column name"},
    {969, "missing ON keyword"},
    {972, "identifier is too long"},
    {976, "Specified pseudocolumn or operator not allowed here."},
    {984, "column not allowed here"},
    {988, "missing or invalid password(s)"},
    {990, "missing or invalid privilege"},
    {993, "missing GRANT keyword"},
    {1001, "invalid cursor"},
    {1005, "null password given; logon denied"},
    {1006, "bind variable does not exist"},
    {1008, "not all variables bound"},
    {1013, "user requested cancel of current operation"},
    {1017, "invalid username/password; logon denied"},
    {1027, "bind variables not allowed for data definition operations"},
    {1031, "insufficient privileges"},
    {1086, "savepoint '%s' never established in this session or is invalid"},
    {1115, "IO error reading block from file %s (block # %s)"},
    {1400, "cannot insert NULL into (%s)"},
    {1403, "no data found"},
    {1408, "such column list already indexed"},
    {1410, "invalid ROWID"},
    {1416, "two tables cannot be outer-joined to each other"},
    {1418, "specified index does not exist"},
    {1422, "exact fetch returns more than requested number of rows"},
    {1426, "numeric overflow"},
    {1427, "single-row subquery returns more than one row"},
    {1430, "column being added already exists in table"},
    {1432, "public synonym to be dropped does not exist"},
    {1434, "private synonym to be dropped does not exist"},
    {1435, "user does not exist"},
    {1436, "CONNECT BY loop in user data"},
    {1439, "column to be modified must be empty to change datatype"},
    {1442, "column to be modified to NOT NULL is already NOT NULL"},
    {1445, "cannot select ROWID from, or sample, a join view without a key-preserved table"},
    {1449, "column contains NULL values; cannot alter to NOT NULL"},
    {1451, "column to be modified to NULL cannot be modified to NULL"},
    {1452, "cannot CREATE UNIQUE INDEX; duplicate keys found"},
    {1453, "SET TRANSACTION must be first statement of transaction"},
    {1468, "a predicate may reference only one outer-joined table"},
    {1481, "invalid number format model"},
    {1489, "result of string concatenation is too long"},
    {1501, "CREATE DATABASE failed: no file name given"},
    {1507, "database not mounted"},
    {1549, "tablespace not empty, use INCLUDING CONTENTS option"},
    {1550, "cannot drop system tablespace"},
    {1578, "ORACLE data block corrupted (file # %s, block # %s)"},
    {1643, "system tablespace can not be made read only"},
    {1653, "unable to extend table %s.%s by %s in tablespace %s"},
    {1720, "grant option does not exist for '%s'"},
    {1722, "invalid number"},
    {1724, "floating point precision is out of range (1 to 126)"},
    {1727, "numeric precision specifier is out of range (1 to 38)"},
    {1728, "numeric scale specifier is out of range (-84 to 127)"},
    {1730, "invalid number of column names specified"},
    {1732, "data manipulation operation not legal on this view"},
    {1735, "invalid ALTER TABLE option"},
    {1740, "missing double quote in identifier"},
    {1741, "illegal zero-length identifier"},
    {1742, "comment not properly terminated"},
    {1745, "invalid host/bind variable name"},
    {1749, "you may not GRANT/REVOKE privileges to/from yourself"},
    {1753, "column definition incompatible with clustered column definition"},
    {1756, "quoted string not properly terminated"},
    {1758, "table must be empty to add mandatory (NOT NULL) column"},
    {1773, "may not specify column datatypes in this CREATE TABLE"},
    {1775, "looping chain of synonyms"},
    {1778, "maximum subquery nesting level exceeded"},
    {1780, "string literal required"},
    {1785, "ORDER BY item must be the number of a SELECT-list expression"},
    {1788, "CONNECT BY clause required in this query block"},
    {1789, "query block has incorrect number of result columns"},
    {1790, "expression must have same datatype as corresponding expression"},
    {1795, "maximum number of expressions in a list is 1000"},
    {1918, "user '%s' does not exist"},
    {1926, "cannot GRANT to a role WITH GRANT OPTION"},
    {1927, "cannot REVOKE privileges you did not grant"},
    {1934, "circular role grant detected"},
    {1940, "cannot drop a user that is currently connected"},
    {2017, "integer value required"},
    {2019, "connection description for remote database not found"},
    {2033, "a cluster index for this cluster already exists"},
    {2091, "transaction rolled back"},
    {2142, "missing or invalid ALTER TABLESPACE option"},
    {2143, "invalid STORAGE option"},
    {2180, "invalid option for CREATE TABLESPACE"},
    {2199, "missing DATAFILE/TEMPFILE clause"},
    {2236, "invalid file name"},
    {2248, "invalid option for ALTER SESSION"},
    {2253, "constraint specification not allowed here"},
    {2256, "number of referencing columns must match referenced columns"},
    {2260, "table can have only one primary key"},
    {2261, "such unique or primary key already exists in the table"},
    {2263, "need to specify the datatype for this column"},
    {2264, "name already used by an existing constraint"},
    {2266, "unique/primary keys in table referenced by enabled foreign keys"},
    {2268, "referenced table does not have a primary key"},
    {2270, "no matching unique or primary key for this column-list"},
    {2273, "this unique/primary key is referenced by some foreign keys"},
    {2275, "such a referential constraint already exists in the table"},
    {2283, "cannot alter starting sequence number"},
    {2284, "duplicate INCREMENT BY specifications"},
    {2285, "duplicate START WITH specifications"},
    {2286, "no options specified for ALTER SEQUENCE"},
    {2287, "sequence number not allowed here"},
    {2289, "sequence does not exist"},
    {2290, "check constraint (%s) violated"},
    {2291, "integrity constraint (%s) violated - parent key not found"},
    {2303, "cannot drop or replace a type with type or table dependents"},
    {2376, "invalid or redundant resource"},
    {2377, "invalid resource limit"},
    {2381, "cannot drop PUBLIC_DEFAULT profile"},
    {2429, "cannot drop index used for enforcement of unique/primary key"},
    {2431, "cannot disable constraint - no such constraint"},
    {2441, "Cannot drop nonexistent primary key"},
    {2442, "Cannot drop nonexistent unique key"},
    {2443, "Cannot drop constraint  - nonexistent constraint"},
    {2449, "unique/primary keys in table referenced by foreign keys"},
    {3001, "unimplemented feature"},
    {3095, "expression level is too deep, maximum %s"},
    {3217, "invalid option for alter of TEMPORARY TABLESPACE"},
    {4002, "INCREMENT must be a non-zero integer"},
    {4004, "MINVALUE must be less than MAXVALUE"},
    {4005, "INCREMENT must be less than MAXVALUE minus MINVALUE"},
    {4006, "START WITH cannot be less than MINVALUE"},
    {4007, "MINVALUE cannot be made to exceed the current value"},
    {4008, "START WITH cannot be more than MAXVALUE"},
    {4009, "MAXVALUE cannot be made to be less than the current value"},
    {4010, "the number of values to CACHE must be greater than 1"},
    {4013, "number to CACHE must be less than one cycle"},
    {4014, "descending sequences that CYCLE must specify MINVALUE"},
    {4015, "ascending sequences that CYCLE must specify MAXVALUE"},
    {4030, "out of process memory when trying to allocate %s bytes (%s,%s)"},
    {4042, "procedure, function, package, or package body does not exist"},
    {4063, "%s has errors"},
    {4071, "missing BEFORE, AFTER or INSTEAD OF keyword"},
    {4072, "invalid trigger type"},
    {4077, "WHEN clause cannot be used with table level triggers"},
    {4079, "invalid trigger specification"},
    {4088, "error during execution of trigger '%s'"},
    {4091, "table %s is mutating, trigger/function may not see it"},
    {4092, "cannot %s in a trigger"},
    {4098, "trigger '%s' is invalid and failed re-validation"},
    {6502, "PL/SQL: numeric or value error%s"},
    {6510, "PL/SQL: unhandled user-defined exception"},
    {6511, "PL/SQL: cursor already open"},
    {6592, "CASE not found while executing CASE statement"},
    {12705, "Cannot access NLS data files or invalid environment specified"},
    {12910, "cannot specify temporary tablespace as default tablespace"},
    {12911, "permanent tablespace cannot be temporary tablespace"},
    {12983, "cannot drop all columns in a table"},
    {12991, "column is referenced in a multi-column constraint"},
    {12992, "cannot drop parent key column"},
    {13501, "Cannot drop SYSAUX tablespace"},
    {13502, "Cannot rename SYSAUX tablespace"},
    {16000, "database or pluggable database open for read-only access"},
    {20000, "ORU-10028: line length overflow, limit of 32767 bytes per line"},
    {23292, "The constraint does not exist"},
    {23421, "job number %s is not a job in the job queue"},
    {24344, "success with compilation error"},
    {25001, "cannot create this trigger type on views"},
    {25002, "cannot create INSTEAD OF triggers on tables"},
    {25136, "this cluster can contain only one table"},
    {25144, "invalid option for CREATE TABLESPACE with TEMPORARY contents"},
    {28000, "the account is locked"},
    {28001, "the password has expired"},
    {30041, "Cannot grant quota on the tablespace"},
    {30088, "datetime/interval precision is out of range"},
    {30484, "missing window specification for this function"},
    {30926, "unable to get a stable set of rows in the source tables"},
    {32038, "number of WITH clause column names does not match number of elements in select list"},
    {32039, "recursive WITH clause must have column alias list"},
    {32040, "recursive WITH clause must use a UNION ALL operation"},
    {32041, "UNION ALL operation in recursive WITH clause must have only two branches"},
    {32043, "recursive WITH clause needs an initialization branch"},
    {38104, "Columns referenced in the ON Clause cannot be updated: %s"},
};

// Walks the table once inside a constant expression and stops at the first pair whose earlier code
// is not below the later one. That catches both disorder and a code given twice, such as two rows
// for 904.
constexpr bool sortedByCode() {
    for (std::size_t i = 1; i < std::size(kErrorTexts); ++i)
        if (kErrorTexts[i - 1].code >= kErrorTexts[i].code) return false;
    return true;
}
// Checked when the program is built: a row added out of order or twice stops the build. Without
// the check, std::lower_bound in errorText() could silently miss codes at run time.
static_assert(sortedByCode(), "the error table must be sorted by code, each code once");

}  // namespace

// Binary search over the sorted table: lower_bound gives the first row whose code is not less than
// the one asked for. For 905 that is the 905 row itself. For 999, which has no row, it lands on
// 1001; the code check then fails and an empty view is returned. A code above the last row gives
// end, which also returns an empty view.
std::string_view errorText(int code) {
    const auto* end = std::end(kErrorTexts);
    // The comparator takes the table row first and the searched code second, the argument order
    // lower_bound uses for its comparisons.
    const auto* found = std::lower_bound(std::begin(kErrorTexts), end, code,
                                         [](const ErrorText& row, int c) { return row.code < c; });
    // Both tests are needed: found may be end, which must not be dereferenced, and a found row may
    // hold a larger code than the one asked for.
    return found != end && found->code == code ? found->text : std::string_view{};
}

std::string errorMessageText(int code, std::initializer_list<std::string_view> arguments) {
    // An unknown code gives an empty pattern, so the loop never runs and the result is empty
    // whatever arguments are passed.
    const std::string_view pattern = errorText(code);
    std::string text;
    // The extra 32 bytes are only a capacity guess for the arguments; a longer result still grows
    // as a string normally does.
    text.reserve(pattern.size() + 32);
    // Arguments are used left to right, one per marker, in the order the caller lists them.
    auto next = arguments.begin();
    // The index walks only the pattern, byte by byte. Arguments are appended whole and never
    // scanned, so a "%s" inside an argument stays as it is.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only "%s" is a marker: a '%' followed by anything else, or at the end of the pattern, is
        // copied as it stands. After a marker the index also skips its 's'. Example: 1653 with
        // {"A", "B", "8", "C"} gives "unable to extend table A.B by 8 in tablespace C".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // When there are fewer arguments than markers, each unfilled marker is dropped, so 904
            // with no arguments gives ": invalid identifier". Arguments beyond the last marker are
            // ignored.
            if (next != arguments.end()) text += *next++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Builds the error in one call from the code, the arguments and the SQL line. The text comes from
// errorMessageText(), so an unknown code reaches OracleError::ora with an empty message.
OracleError oraError(int code, std::initializer_list<std::string_view> arguments, int line) {
    return OracleError::ora(code, errorMessageText(code, arguments), line);
}

}  // namespace orv::oracle
