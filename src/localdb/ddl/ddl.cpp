/*
 * Recognizes and runs DDL statements. isDdlStatement classifies a token list by its leading words
 * alone, and executeDdl hands it to a DdlExecutor whose run() rejects DIMENSION, authorizes,
 * offers the statement to stored-code and then security DDL, and only then dispatches on CREATE,
 * ALTER, DROP, TRUNCATE, COMMENT or RENAME. The helpers read qualified names, check objects and
 * names in the catalog, and rebuild source text or sub-token lists from token offsets.
 * columnsForQuery gives the result columns of a query their types, and renameObject carries out
 * RENAME by kind of object.
 */
#include "localdb/ddl/ddl.h"

#include <sqlite3.h>

#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/view_store.h"
#include "localdb/ddl/ddl_authorization.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace {

// CREATE, ALTER and DROP DIMENSION: the engine keeps no dimensions, and says
// so by name rather than by a privilege or syntax error.
bool isDimensionDdl(const DdlCursor& c) {
    // OR REPLACE moves DIMENSION to token 3: "CREATE OR REPLACE DIMENSION" checks index 3, while
    // "DROP DIMENSION" checks index 1.
    std::size_t at = c.isWord("OR", 1) && c.isWord("REPLACE", 2) ? 3 : 1;
    return (c.isWord("CREATE") || c.isWord("ALTER") || c.isWord("DROP")) && c.isWord("DIMENSION", at);
}

}  // namespace

// Only peeks at leading words, so it is looser than run(). "CREATE OR REPLACE TABLE" counts as DDL
// here, and run() then rejects it with 922.
bool isDdlStatement(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    if (isDimensionDdl(DdlCursor(tokens))) return true;
    if (isStoredCodeDdl(tokens) || isSecurityDdl(tokens)) return true;
    DdlCursor c(tokens);
    if (c.isWord("TRUNCATE") || c.isWord("COMMENT") || c.isWord("RENAME")) return true;
    if (c.acceptWord("ALTER")) return c.isWord("TABLE") || c.isWord("USER") || c.isWord("SEQUENCE");
    if (c.acceptWord("DROP"))
        return c.isWord("TABLE") || c.isWord("SEQUENCE") || c.isWord("VIEW") || c.isWord("INDEX") ||
               c.isWord("USER") || c.isWord("SYNONYM") || (c.isWord("PUBLIC") && c.isWord("SYNONYM", 1));
    if (!c.acceptWord("CREATE")) return false;
    c.acceptWords({"OR", "REPLACE"});
    // FORCE or NOFORCE is skipped so that "CREATE FORCE VIEW" is still seen as DDL.
    c.acceptWord("NOFORCE") || c.acceptWord("FORCE");
    return c.isWord("TABLE") || c.isWord("GLOBAL") || c.isWord("VIEW") || c.isWord("INDEX") ||
           c.isWord("UNIQUE") || c.isWord("BITMAP") || c.isWord("USER") || c.isWord("SYNONYM") ||
           c.isWord("SEQUENCE") || (c.isWord("PUBLIC") && c.isWord("SYNONYM", 1));
}

DdlResult executeDdl(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context) {
    // The executor lives only for this call; the catalog, session and database come from context.
    DdlExecutor executor(tokens, sql, context);
    return executor.run();
}

// objects_ and tables_ are built from catalog_, so catalog_ has to be initialized before them,
// which follows from the member declaration order in the class.
DdlExecutor::DdlExecutor(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context)
    : cursor_(tokens),
      sql_(sql),
      context_(context),
      db_(context.db),
      catalog_(*context.catalog),
      objects_(catalog_),
      tables_(catalog_),
      constraints_(db_),
      indexes_(db_),
      comments_(db_) {}

DdlResult DdlExecutor::run() {
    DdlCursor& c = cursor_;
    // The DIMENSION check comes before authorizeDdl, so the unimplemented-feature error is raised
    // whatever the user's privileges.
    if (isDimensionDdl(c))
        throw OracleError::ora(3001, "unimplemented feature: " + c.peek().value + " DIMENSION",
                               c.peek().line);
    authorizeDdl(*this);
    if (auto result = runStoredCodeDdl(*this)) return *result;
    if (auto result = runSecurityDdl(*this)) return *result;
    if (c.acceptWord("CREATE")) {
        bool orReplace = c.acceptWords({"OR", "REPLACE"});
        bool force = false;
        // FORCE is allowed only before VIEW, and OR REPLACE only before VIEW or SYNONYM; any other
        // object after either raises 922.
        if (c.acceptWord("FORCE"))
            force = true;
        else
            c.acceptWord("NOFORCE");
        if (c.isWord("VIEW")) {
            c.next();
            return createView(orReplace, force);
        }
        if (force) throw c.error(922);
        if (c.acceptWord("PUBLIC")) {
            c.expectWord("SYNONYM");
            return createSynonym(orReplace, true);
        }
        if (c.acceptWord("SYNONYM")) return createSynonym(orReplace, false);
        if (orReplace) throw c.error(922);
        if (c.acceptWord("GLOBAL")) {
            c.expectWord("TEMPORARY");
            c.expectWord("TABLE");
            return createTable(true);
        }
        if (c.acceptWord("TABLE")) return createTable(false);
        if (c.acceptWord("UNIQUE")) {
            c.expectWord("INDEX");
            return createIndex(true, false);
        }
        if (c.acceptWord("BITMAP")) {
            c.expectWord("INDEX");
            return createIndex(false, true);
        }
        if (c.acceptWord("INDEX")) return createIndex(false, false);
        if (c.acceptWord("SEQUENCE")) return createSequence();
        throw c.error(901);
    }
    if (c.acceptWord("ALTER")) {
        if (c.acceptWord("TABLE")) return alterTable();
        if (c.acceptWord("SEQUENCE")) return alterSequence();
        throw c.error(940);
    }
    if (c.acceptWord("DROP")) {
        if (c.acceptWord("TABLE")) return dropTable();
        if (c.acceptWord("VIEW")) return dropView();
        if (c.acceptWord("INDEX")) return dropIndex();
        if (c.acceptWord("SEQUENCE")) return dropSequence();
        if (c.acceptWord("PUBLIC")) {
            c.expectWord("SYNONYM");
            return dropSynonym(true);
        }
        if (c.acceptWord("SYNONYM")) return dropSynonym(false);
        throw c.error(950);
    }
    if (c.acceptWord("TRUNCATE")) {
        c.expectWord("TABLE");
        return truncateTable();
    }
    if (c.acceptWord("COMMENT")) return comment();
    if (c.acceptWord("RENAME")) return renameObject();
    throw c.error(900);
}

// ---------------------------------------------------------------------------
// Helpers

DdlExecutor::QualifiedName DdlExecutor::parseQualifiedName(int invalidCode, const std::string& invalidText) {
    QualifiedName result;
    // The line is taken before the name is read, so errors point at the name's first token. An
    // unqualified name falls back to the session's current schema.
    result.line = cursor_.peek().line;
    std::string first = cursor_.identifier(invalidCode, invalidText);
    if (cursor_.acceptOp(".")) {
        result.owner = first;
        result.name = cursor_.identifier(invalidCode, invalidText);
    } else {
        result.owner = context_.session->currentSchema;
        result.name = first;
    }
    return result;
}

ObjectRef DdlExecutor::requireTable(const QualifiedName& name) {
    auto object = catalog_.findObject(name.owner, name.name);
    // A view, synonym or other non-table object raises the same 942 as a missing one.
    if (!object || object->objectType != "TABLE") throw oracle::oraError(942, {}, name.line);
    return *object;
}

void DdlExecutor::requireUser(const std::string& owner, int line) {
    if (!catalog_.userExists(owner))
        throw OracleError::ora(1918, "user '" + owner + "' does not exist", line);
}

void DdlExecutor::requireFreeName(const std::string& owner, const std::string& name, int nameSpace,
                                  int line) {
    if (objects_.nameTaken(owner, name, nameSpace)) throw oracle::oraError(955, {}, line);
}

// Slices the original SQL from the start of token begin to the start of token end. When end is the
// End marker, the slice stops at the end of the last real token, so with tokens SELECT, 1, End,
// textBetween(0, 2) gives "SELECT 1" without trailing blanks.
std::string DdlExecutor::textBetween(std::size_t begin, std::size_t end) const {
    const auto& tokens = cursor_.tokens();
    if (begin >= end || begin >= tokens.size()) return {};
    std::size_t from = tokens[begin].offset;
    std::size_t to = end < tokens.size() ? tokens[end].offset : sql_.size();
    if (tokens[end].kind == Token::Kind::End) {
        const Token& last = tokens[end - 1];
        to = last.offset + last.text.size();
    }
    // Clamped so that substr never runs past the end of the SQL text.
    if (to > sql_.size()) to = sql_.size();
    return std::string(sql_.substr(from, to - from));
}

// Copies tokens [begin, end) and appends a synthetic End token at the offset and line of token
// end, so a nested parse of the slice stops there and reports lines of the whole statement.
std::vector<Token> DdlExecutor::subTokens(std::size_t begin, std::size_t end) const {
    const auto& tokens = cursor_.tokens();
    std::vector<Token> result(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                              tokens.begin() + static_cast<std::ptrdiff_t>(end));
    Token endToken;
    endToken.kind = Token::Kind::End;
    endToken.offset = end < tokens.size() ? tokens[end].offset : sql_.size();
    endToken.line = end < tokens.size() ? tokens[end].line : (tokens.empty() ? 1 : tokens.back().line);
    result.push_back(endToken);
    return result;
}

std::optional<long long> DdlExecutor::constraintIdByName(const std::string& owner, const std::string& name) {
    return constraints_.idByName(owner, name);
}

// Trims only trailing spaces, tabs, CR and LF; the start is already a token offset.
std::string DdlExecutor::trimmedTextBetween(std::size_t begin, std::size_t end) const {
    std::string text = textBetween(begin, end);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// ---------------------------------------------------------------------------
// Columns of a query

std::vector<ColumnDesc> DdlExecutor::columnsForQuery(const std::vector<Token>& queryTokens,
                                                     const std::vector<ResultColumn>& result) {
    // Columns taken straight from a table keep its declared type; others get
    // the general form of the type the query reports.
    std::vector<ObjectRef> sources;
    // Every identifier in the query is tried as an object name, and each a.b pair is also tried as
    // owner.name. The seen set keeps each object once, in order of first appearance.
    auto resolver = catalog_.resolverFor(*context_.session);
    std::set<long long> seen;
    for (std::size_t i = 0; i < queryTokens.size(); ++i) {
        const Token& token = queryTokens[i];
        if (token.kind != Token::Kind::Identifier && token.kind != Token::Kind::QuotedIdentifier) continue;
        std::optional<std::string> owner;
        std::string name = token.value;
        if (i + 2 < queryTokens.size() && queryTokens[i + 1].isOp(".") &&
            (queryTokens[i + 2].kind == Token::Kind::Identifier ||
             queryTokens[i + 2].kind == Token::Kind::QuotedIdentifier)) {
            auto qualified = resolver->resolve(token.value, queryTokens[i + 2].value);
            if (qualified && seen.insert(qualified->objectId).second) sources.push_back(*qualified);
        }
        // owner is never set, so this lookup is always unqualified. Only tables and views are kept
        // here, while the qualified lookup above keeps any type.
        auto object = resolver->resolve(owner, name);
        if (object && (object->objectType == "TABLE" || object->objectType == "VIEW") &&
            seen.insert(object->objectId).second)
            sources.push_back(*object);
    }
    std::vector<ColumnDesc> columns;
    // A result column takes the first source column with the same name whose base type matches. An
    // empty reported type matches anything, and NUMBER also matches FLOAT, so NAME reported as
    // VARCHAR2 against a source VARCHAR2(30) keeps VARCHAR2(30).
    for (const ResultColumn& r : result) {
        std::optional<ColumnDesc> match;
        for (const ObjectRef& source : sources) {
            for (const ColumnDesc& column : source.columns) {
                std::string base = column.dataType.substr(0, column.dataType.find('('));
                std::string wanted = r.oracleType.substr(0, r.oracleType.find('('));
                if (column.name == r.name && (wanted.empty() || base == wanted ||
                                              (wanted == "NUMBER" && column.dataType == "FLOAT"))) {
                    match = column;
                    break;
                }
            }
            if (match) break;
        }
        ColumnDesc column;
        if (match) {
            // The copied column drops its default and becomes nullable.
            column = *match;
            column.defaultText.reset();
            column.nullable = true;
        } else if (r.oracleType == "NUMBER" || r.oracleType.empty()) {
            column = describeDataType(r.oracleType.empty() ? "VARCHAR2(4000)" : "NUMBER");
        } else if (r.oracleType == "VARCHAR2" || r.oracleType == "CHAR" || r.oracleType == "NVARCHAR2") {
            column = describeDataType(r.oracleType + "(4000)");
        } else {
            try {
                column = describeDataType(r.oracleType);
            } catch (const OracleError&) {
                column = describeDataType("VARCHAR2(4000)");
            }
        }
        column.name = r.name;
        columns.push_back(column);
    }
    return columns;
}

// ---------------------------------------------------------------------------
// RENAME

DdlResult DdlExecutor::renameObject() {
    // RENAME takes no owner, so both names are looked up and kept in the session's current schema.
    DdlCursor& c = cursor_;
    int line = c.peek().line;
    std::string from = c.identifier(903, "invalid table name");
    c.expectWord("TO");
    int toLine = c.peek().line;
    std::string to = c.identifier(903, "invalid table name");
    c.expectEnd();
    std::string owner = context_.session->currentSchema;
    auto object = catalog_.findObject(owner, from);
    if (!object) throw oracle::oraError(942, {}, line);
    // The new name is checked in the table namespace before the object's kind is known, so it
    // covers views, synonyms and sequences too.
    requireFreeName(owner, to, catalog_internal::kTableNamespace, toLine);
    if (object->objectType == "TABLE") {
        // ALTER TABLE ... RENAME TO does the whole work.
        std::string text = "ALTER TABLE " + quoteIdentifier(from) + " RENAME TO " + quoteIdentifier(to);
        std::vector<Token> tokens = tokenize(text);
        DdlExecutor inner(tokens, text, context_);
        inner.run();
    } else if (object->objectType == "VIEW") {
        // A view needs its SYS.VIEW$ row. Its SQLite view is then dropped and recreated from the
        // stored CREATE text, with the old quoted physical name swapped for the new one.
        if (!ViewStore(db_).text(object->objectId)) throw oracle::oraError(942, {}, line);
        auto physicalSql =
            catalog_sql::queryText(db_, "SELECT sql FROM sqlite_schema WHERE type = 'view' AND name = " +
                                            quoteLiteral(object->physicalName));
        exec(db_, "DROP VIEW IF EXISTS " + quoteIdentifier(object->physicalName));
        if (physicalSql) {
            std::string body = *physicalSql;
            std::string prefix = "CREATE VIEW " + quoteIdentifier(object->physicalName);
            // When the stored text does not begin with exactly this prefix, it is run as stored.
            if (body.rfind(prefix, 0) == 0)
                body = "CREATE VIEW " + quoteIdentifier(physicalName(owner, to)) + body.substr(prefix.size());
            exec(db_, body);
        }
        objects_.rename(object->objectId, to, true);
    } else if (object->objectType == "SYNONYM" || object->objectType == "SEQUENCE") {
        // Synonyms and sequences change only their dictionary name.
        objects_.rename(object->objectId, to, true);
    } else {
        throw oracle::oraError(946, {}, line);
    }
    // The result is tagged "RENAME" whatever kind of object was renamed.
    return {"RENAME", std::nullopt};
}

}  // namespace orv::localdb
