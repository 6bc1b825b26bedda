/*
 * These engine entry points to translation each throw ORA-03001 "unimplemented feature" at once.
 * The error carries the line of the first token for a statement, or of the begin token for a
 * condition or expression. The line is 0 when no such token exists.
 */
#include "localdb/sql_translator.h"

#include "oracle/oracle_error.h"

namespace orv::localdb {

Translation translateStatement(const std::vector<Token>& tokens, const NameResolver&) {
    throw oracle::OracleError::ora(3001, "unimplemented feature", tokens.empty() ? 0 : tokens.front().line);
}

std::string translateCondition(const std::vector<Token>& tokens, std::size_t begin, std::size_t,
                               const ObjectRef&, const std::string&) {
    throw oracle::OracleError::ora(3001, "unimplemented feature",
                                   begin < tokens.size() ? tokens[begin].line : 0);
}

std::string translateExpression(const std::vector<Token>& tokens, std::size_t begin, std::size_t,
                                const ObjectRef&, const std::string&) {
    throw oracle::OracleError::ora(3001, "unimplemented feature",
                                   begin < tokens.size() ? tokens[begin].line : 0);
}

}  // namespace orv::localdb
