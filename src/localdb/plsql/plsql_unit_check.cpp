/*
 * Tokenizes and parses a stored unit's source, turning the first failure into a single
 * USER_ERRORS-style entry; the result holds at most one error.
 */
#include "localdb/plsql/plsql_unit_check.h"

#include "localdb/plsql/plsql_parser.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

std::vector<PlsqlUnitError> checkPlsqlUnit(std::string_view unitSource) {
    std::vector<Token> tokens;
    try {
        tokens = tokenize(unitSource);
    } catch (const oracle::OracleError& e) {
        // An unterminated string or quoted name runs to the end of the unit.
        int line = e.line() > 0 ? e.line() : 1;
        return {{line, 1,
                 "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following: '"}};
    }
    try {
        plsql::parseStoredUnit(tokens);
    } catch (const plsql::SyntaxError& e) {
        // An error token index past the end is clamped to the last token before its line and
        // column are read.
        const Token& at = tokens[std::min(e.token, tokens.size() - 1)];
        return {{at.line, plsql::columnOf(at, unitSource), e.message}};
    }
    return {};
}

}  // namespace orv::localdb
