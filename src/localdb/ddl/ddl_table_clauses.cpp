// The clauses of CREATE and ALTER TABLE: data types, defaults, inline and
// out-of-line constraints with their states, and storage attributes.

#include <cctype>

#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/table_ddl_support.h"
#include "localdb/ddl/user_sql.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;
using table_ddl::isConstraintStart;

namespace {

// Strips whitespace from both ends, so "  A > 0 " becomes "A > 0".
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// The words that may follow USING INDEX other than an index's name.
bool isIndexAttribute(const DdlCursor& c) {
    // Any word not in this list that follows USING INDEX is read as the index's name by
    // parseConstraintState.
    for (const char* word :
         {"TABLESPACE", "PCTFREE",  "PCTUSED",    "INITRANS", "MAXTRANS",   "STORAGE", "LOGGING",
          "NOLOGGING",  "COMPRESS", "NOCOMPRESS", "PARALLEL", "NOPARALLEL", "COMPUTE", "ENABLE",
          "DISABLE",    "VALIDATE", "NOVALIDATE", "REVERSE",  "LOCAL",      "GLOBAL",  "SORT",
          "NOSORT",     "ONLINE",   "VISIBLE",    "INVISIBLE"})
        if (c.isWord(word)) return true;
    return false;
}

}  // namespace

// Reads a type name with its optional size and returns a desc without a column name. Multi-word
// names are folded into one name, INTERVAL types are built here, and all other types go through
// describeDataType.
ColumnDesc DdlExecutor::parseDataType() {
    DdlCursor& c = cursor_;
    const Token& token = c.peek();
    if (token.kind != Token::Kind::Identifier) throw c.error(902);
    std::string base = c.next().value;
    std::string suffix;
    if (base == "DOUBLE") {
        c.expectWord("PRECISION");
        base = "DOUBLE PRECISION";
    } else if (base == "LONG" && c.acceptWord("RAW")) {
        base = "LONG RAW";
    } else if (base == "CHARACTER" && c.acceptWord("VARYING")) {
        base = "VARCHAR2";
    } else if (base == "INTERVAL") {
        ColumnDesc d;
        // The form is INTERVAL YEAR [(p)] TO MONTH, with a default precision of 2. INTERVAL YEAR
        // TO MONTH gives "INTERVAL YEAR(2) TO MONTH" with length 5 and scale 0.
        if (c.acceptWord("YEAR")) {
            int precision = 2;
            if (c.acceptOp("(")) {
                precision = c.integer();
                c.expectOp(")");
            }
            c.expectWord("TO");
            c.expectWord("MONTH");
            d.dataType = "INTERVAL YEAR(" + std::to_string(precision) + ") TO MONTH";
            d.dataLength = 5;
            d.precision = precision;
            d.scale = 0;
            return d;
        }
        // Any other INTERVAL must be DAY [(p)] TO SECOND [(f)], with defaults 2 and 6. This gives
        // "INTERVAL DAY(2) TO SECOND(6)" with length 11, and the scale holds the fraction.
        c.expectWord("DAY");
        int precision = 2, fraction = 6;
        if (c.acceptOp("(")) {
            precision = c.integer();
            c.expectOp(")");
        }
        c.expectWord("TO");
        c.expectWord("SECOND");
        if (c.acceptOp("(")) {
            fraction = c.integer();
            c.expectOp(")");
        }
        d.dataType =
            "INTERVAL DAY(" + std::to_string(precision) + ") TO SECOND(" + std::to_string(fraction) + ")";
        d.dataLength = 11;
        d.precision = precision;
        d.scale = fraction;
        return d;
    }
    std::optional<int> first, second;
    std::optional<bool> semantics;
    int line = c.peek().line;
    // The size is (first[, second] [CHAR|BYTE]). An asterisk in place of the first number is
    // allowed only for NUMBER, and the second number may be negative.
    if (c.acceptOp("(")) {
        if (c.acceptOp("*")) {
            if (base != "NUMBER") throw c.error(2017);
        } else {
            first = c.integer();
        }
        if (c.acceptOp(",")) {
            bool negative = c.acceptOp("-");
            second = c.integer() * (negative ? -1 : 1);
        }
        if (c.acceptWord("CHAR"))
            semantics = true;
        else if (c.acceptWord("BYTE"))
            semantics = false;
        c.expectOp(")");
        // NUMBER(*) gets scale 0. NUMBER(*,2) keeps scale 2, and NUMBER(5) leaves the scale unset.
        if (base == "NUMBER" && !first && !second) second = 0;
    }
    // The size comes before WITH, as in TIMESTAMP(3) WITH LOCAL TIME ZONE.
    if (base == "TIMESTAMP" && c.acceptWord("WITH")) {
        suffix = c.acceptWord("LOCAL") ? "WITH LOCAL TIME ZONE" : "WITH TIME ZONE";
        c.expectWord("TIME");
        c.expectWord("ZONE");
    }
    // When neither CHAR nor BYTE is written, a session with CHAR length semantics makes VARCHAR2,
    // VARCHAR and CHAR use character semantics. Otherwise the choice is left to describeDataType.
    if (!semantics && context_.session && context_.session->nls.lengthSemantics == "CHAR" &&
        (base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR"))
        semantics = true;
    // Errors from describeDataType are rethrown with the line of the token after the type name.
    try {
        return describeDataType(base, first, second, semantics, suffix);
    } catch (const OracleError& e) {
        throw e.withLine(line);
    }
}

// Reads the default expression up to a top-level comma or closing parenthesis, or up to the start
// of an inline constraint. It keeps the text as written in defaultText and a SQLite form in
// defaultSql.
void DdlExecutor::parseDefault(ColumnSpec& column, const ObjectRef& table) {
    DdlCursor& c = cursor_;
    std::size_t begin = c.position();
    int depth = 0;
    while (!c.atEnd()) {
        if (depth == 0 && (c.isOp(",") || c.isOp(")"))) break;
        // The first token is never taken as a constraint start. So DEFAULT NULL NOT NULL gives the
        // default NULL and then a NOT NULL constraint.
        if (depth == 0 && c.position() > begin &&
            (c.isWord("CONSTRAINT") || c.isWord("PRIMARY") || c.isWord("UNIQUE") || c.isWord("REFERENCES") ||
             c.isWord("CHECK") || c.isWord("NULL") || (c.isWord("NOT") && c.isWord("NULL", 1)) ||
             c.isWord("ENABLE") || c.isWord("DISABLE")))
            break;
        // Depth counting keeps a comma inside a call from ending the default, as in DEFAULT NVL(A,
        // 0).
        if (c.isOp("(")) ++depth;
        if (c.isOp(")")) --depth;
        c.next();
    }
    std::size_t end = c.position();
    if (begin == end) throw c.error(936);
    column.desc.defaultText = textBetween(begin, end);
    const auto& tokens = c.tokens();
    const Token& only = tokens[begin];
    if (end == begin + 1) {
        if (only.kind == Token::Kind::Number) {
            column.defaultSql = only.value;
            return;
        }
        if (only.kind == Token::Kind::String) {
            // An empty string literal becomes NULL, since Oracle treats '' as null.
            column.defaultSql = only.value.empty() ? "NULL" : quoteLiteral(only.value);
            return;
        }
        if (only.isWord("NULL")) {
            // DEFAULT NULL leaves defaultSql empty, so physicalColumnDecl writes no DEFAULT
            // clause, while defaultText still reads NULL.
            column.defaultSql = {};
            return;
        }
        if (only.isWord("SYSDATE")) {
            column.defaultSql = "ORA_SYSDATE()";
            return;
        }
        if (only.isWord("SYSTIMESTAMP")) {
            column.defaultSql = "ORA_SYSTIMESTAMP()";
            return;
        }
        if (only.isWord("USER")) {
            column.defaultSql = "ORA_USER()";
            return;
        }
    }
    // A negative number arrives as two tokens, so "-" followed by 5 gives "-5".
    if (end == begin + 2 && only.isOp("-") && tokens[begin + 1].kind == Token::Kind::Number) {
        column.defaultSql = "-" + tokens[begin + 1].value;
        return;
    }
    // Any other expression is translated against the table's columns so far. It is then checked by
    // user_sql::check as a SELECT, with errors at the first token's line.
    column.defaultSql = translateExpression(tokens, begin, end, table, "");
    user_sql::check(db_, "SELECT " + column.defaultSql, only.line);
}

// Reads (name[, name...]), which needs at least one name.
std::vector<std::string> DdlExecutor::parseColumnList() {
    DdlCursor& c = cursor_;
    c.expectOp("(");
    std::vector<std::string> names;
    do
        names.push_back(c.identifier());
    while (c.acceptOp(","));
    c.expectOp(")");
    return names;
}

// Reads REFERENCES [schema.]table [(columns)] [ON DELETE CASCADE | SET NULL]. Without a list,
// refColumns stays empty. Any other ON DELETE action raises error 905.
void DdlExecutor::parseReferences(ConstraintDefinition& definition) {
    DdlCursor& c = cursor_;
    QualifiedName parent = parseQualifiedName();
    definition.refOwner = parent.owner;
    definition.refTable = parent.name;
    if (c.isOp("(")) definition.refColumns = parseColumnList();
    if (c.acceptWord("ON")) {
        c.expectWord("DELETE");
        if (c.acceptWord("CASCADE")) {
            definition.deleteRule = "CASCADE";
        } else if (c.acceptWord("SET")) {
            c.expectWord("NULL");
            definition.deleteRule = "SET NULL";
        } else {
            throw c.error(905);
        }
    }
}

// Consumes state words in any order until one is not recognised, and later words override earlier
// ones. DISABLE also clears validate, so DISABLE VALIDATE ends with validate set. RELY, NORELY and
// EXCEPTIONS INTO are read but not recorded.
void DdlExecutor::parseConstraintState(ConstraintDefinition& definition) {
    DdlCursor& c = cursor_;
    for (;;) {
        if (c.acceptWord("ENABLE")) {
            definition.enabled = true;
        } else if (c.acceptWord("DISABLE")) {
            definition.enabled = false;
            definition.validate = false;
        } else if (c.acceptWord("VALIDATE")) {
            definition.validate = true;
        } else if (c.acceptWord("NOVALIDATE")) {
            definition.validate = false;
        } else if (c.acceptWord("RELY") || c.acceptWord("NORELY")) {
        } else if (c.acceptWord("DEFERRABLE")) {
            definition.deferrable = true;
        } else if (c.acceptWords({"NOT", "DEFERRABLE"})) {
            definition.deferrable = false;
        } else if (c.acceptWord("INITIALLY")) {
            if (c.acceptWord("DEFERRED"))
                definition.deferred = true;
            else
                c.expectWord("IMMEDIATE");
        } else if (c.acceptWords({"USING", "INDEX"})) {
            // A parenthesised CREATE [UNIQUE|BITMAP] INDEX [owner.]name ... is kept whole in
            // createIndexSql, and the name is read from a separate cursor. For (CREATE UNIQUE
            // INDEX S.I ON ...), at is 2, indexOwner is S and indexName is I.
            if (c.isOp("(")) {
                std::size_t open = c.position();
                c.skipParenthesised();
                std::vector<Token> innerTokens = subTokens(open + 1, c.position() - 1);
                DdlCursor inner(innerTokens);
                if (!inner.isWord("CREATE")) throw c.error(922);
                std::size_t at = inner.isWord("UNIQUE", 1) || inner.isWord("BITMAP", 1) ? 2 : 1;
                if (!inner.isWord("INDEX", at) || !inner.isIdentifier(at + 1)) throw c.error(922);
                inner.seek(at + 1);
                definition.indexLine = inner.peek().line;
                definition.indexName = inner.identifier();
                if (inner.acceptOp(".")) {
                    definition.indexOwner = definition.indexName;
                    definition.indexName = inner.identifier();
                }
                definition.createIndexSql = textBetween(open + 1, c.position() - 1);
            } else if (c.isIdentifier() && !isIndexAttribute(c)) {
                QualifiedName index = parseQualifiedName(904, "invalid identifier");
                definition.indexOwner = index.owner;
                definition.indexName = index.name;
                definition.indexLine = index.line;
            } else {
                // Otherwise only index attributes follow. They are parsed and discarded until none
                // matches.
                StorageSpec ignored;
                while (parseStorageClause(ignored, true) || c.acceptWords({"COMPUTE", "STATISTICS"})) {
                }
            }
        } else if (c.acceptWords({"EXCEPTIONS", "INTO"})) {
            parseQualifiedName();
        } else {
            return;
        }
    }
}

// The condition of CHECK (...), as written.
std::string DdlExecutor::parseCheckCondition() {
    // Depth starts at 1 for the opening parenthesis, and the loop stops at its match. A missing
    // close raises error 907, and an empty condition raises error 936. The condition text is
    // trimmed and the closing parenthesis is consumed last.
    DdlCursor& c = cursor_;
    c.expectOp("(");
    std::size_t begin = c.position();
    int depth = 1;
    while (true) {
        if (c.atEnd()) throw c.error(907);
        if (c.isOp("(")) ++depth;
        if (c.isOp(")") && --depth == 0) break;
        c.next();
    }
    if (begin == c.position()) throw c.error(936);
    std::string condition = trimmed(textBetween(begin, c.position()));
    c.next();
    return condition;
}

// Returns true after consuming one inline constraint and false when the next token starts none.
// Accepted constraints are appended to constraints. NULL reads only a state and adds nothing.
bool DdlExecutor::parseInlineConstraint(const std::string& column,
                                        std::vector<ConstraintDefinition>& constraints) {
    DdlCursor& c = cursor_;
    ConstraintDefinition definition;
    definition.line = c.peek().line;
    std::size_t start = c.position();
    if (c.acceptWord("CONSTRAINT")) definition.name = c.identifier();
    definition.columns = {column};
    if (c.acceptWords({"NOT", "NULL"})) {
        definition.type = 'C';
        definition.notNull = true;
        // NOT NULL is stored as a check constraint on the quoted column, for example "A" IS NOT
        // NULL.
        definition.condition = quoteIdentifier(column) + " IS NOT NULL";
    } else if (c.acceptWord("NULL")) {
        parseConstraintState(definition);
        return true;
    } else if (c.acceptWords({"PRIMARY", "KEY"})) {
        definition.type = 'P';
    } else if (c.acceptWord("UNIQUE")) {
        definition.type = 'U';
    } else if (c.acceptWord("REFERENCES")) {
        definition.type = 'R';
        parseReferences(definition);
    } else if (c.acceptWord("CHECK")) {
        definition.type = 'C';
        definition.condition = parseCheckCondition();
    } else {
        // Error 2253 is raised only when CONSTRAINT name was consumed with no kind after it.
        // Otherwise nothing was consumed and the caller stops.
        if (c.position() != start) throw c.error(2253);
        return false;
    }
    parseConstraintState(definition);
    constraints.push_back(definition);
    return true;
}

// An out-of-line primary, unique or foreign key must list its columns. Any other start raises
// error 902.
ConstraintDefinition DdlExecutor::parseOutOfLineConstraint() {
    DdlCursor& c = cursor_;
    ConstraintDefinition definition;
    definition.line = c.peek().line;
    if (c.acceptWord("CONSTRAINT")) definition.name = c.identifier();
    if (c.acceptWords({"PRIMARY", "KEY"})) {
        definition.type = 'P';
        definition.columns = parseColumnList();
    } else if (c.acceptWord("UNIQUE")) {
        definition.type = 'U';
        definition.columns = parseColumnList();
    } else if (c.acceptWords({"FOREIGN", "KEY"})) {
        definition.type = 'R';
        definition.columns = parseColumnList();
        c.expectWord("REFERENCES");
        parseReferences(definition);
    } else if (c.acceptWord("CHECK")) {
        definition.type = 'C';
        definition.condition = parseCheckCondition();
    } else {
        throw c.error(902);
    }
    parseConstraintState(definition);
    return definition;
}

// Reads a column name, an optional type, an ignored SORT, an optional DEFAULT and then every
// inline constraint.
ColumnSpec DdlExecutor::parseColumn(const ObjectRef& table, std::vector<ConstraintDefinition>& constraints) {
    DdlCursor& c = cursor_;
    ColumnSpec column;
    column.line = c.peek().line;
    column.desc.name = c.identifier();
    // The type is treated as omitted when the next token ends the element or starts a default or
    // constraint. parseCreateTable accepts that only with AS SELECT.
    if (c.isOp(",") || c.isOp(")") || c.atEnd() || isConstraintStart(c) || c.isWord("NOT") ||
        c.isWord("NULL") || c.isWord("DEFAULT") || c.isWord("REFERENCES")) {
        column.typeGiven = false;
    } else {
        // parseDataType returns a desc without a name, so the column name is put back.
        std::string name = column.desc.name;
        column.desc = parseDataType();
        column.desc.name = name;
    }
    c.acceptWord("SORT");
    if (c.acceptWord("DEFAULT")) parseDefault(column, table);
    while (parseInlineConstraint(column.desc.name, constraints)) {
    }
    return column;
}

// Consumes one clause into s and returns true, or returns false with nothing consumed. With
// forIndex, only the clauses above the forIndex check are tried.
bool DdlExecutor::parseStorageClause(StorageSpec& s, bool forIndex) {
    DdlCursor& c = cursor_;
    auto number = [&] { return static_cast<long long>(c.integer()); };
    if (c.acceptWord("TABLESPACE")) {
        int line = c.peek().line;
        std::string name = c.identifier();
        if (!tables_.tablespaceExists(name))
            throw OracleError::ora(959, "tablespace '" + name + "' does not exist", line);
        s.tablespace = name;
        return true;
    }
    // The comma operator stores the value and then yields true.
    if (c.acceptWord("PCTFREE")) return s.pctFree = number(), true;
    if (c.acceptWord("PCTUSED")) return s.pctUsed = number(), true;
    if (c.acceptWord("INITRANS")) return s.iniTrans = number(), true;
    if (c.acceptWord("MAXTRANS")) return s.maxTrans = number(), true;
    if (c.acceptWord("LOGGING")) return s.logging = "YES", true;
    if (c.acceptWord("NOLOGGING")) return s.logging = "NO", true;
    // A COMPRESS level, and below it a PARALLEL degree, is consumed and discarded.
    if (c.acceptWord("COMPRESS")) {
        if (c.peek().kind == Token::Kind::Number) c.next();
        return s.compression = "ENABLED", true;
    }
    if (c.acceptWord("NOCOMPRESS")) return s.compression = "DISABLED", true;
    if (c.acceptWord("PARALLEL")) {
        if (c.peek().kind == Token::Kind::Number) c.next();
        return true;
    }
    if (c.acceptWord("NOPARALLEL")) return true;
    if (c.acceptWord("STORAGE")) {
        c.expectOp("(");
        // Sub-clauses are read until the closing parenthesis. A missing close raises error 907 and
        // an unknown word raises error 2143. MAXEXTENTS UNLIMITED stores the same value as
        // tableRowFor's default.
        while (!c.acceptOp(")")) {
            if (c.atEnd()) throw c.error(907);
            if (c.acceptWord("INITIAL")) {
                s.initialExtent = c.sizeValue();
            } else if (c.acceptWord("NEXT")) {
                s.nextExtent = c.sizeValue();
            } else if (c.acceptWord("MINEXTENTS")) {
                s.minExtents = number();
            } else if (c.acceptWord("MAXEXTENTS")) {
                s.maxExtents = c.acceptWord("UNLIMITED") ? 2147483645LL : number();
            } else if (c.acceptWord("PCTINCREASE")) {
                s.pctIncrease = number();
            } else if (c.acceptWords({"FREELIST", "GROUPS"})) {
                s.freelistGroups = number();
            } else if (c.acceptWord("FREELISTS")) {
                s.freelists = number();
            } else if (c.acceptWord("BUFFER_POOL")) {
                s.bufferPool = c.identifier();
            } else if (c.acceptWord("OPTIMAL") || c.acceptWord("MAXSIZE")) {
                // OPTIMAL and MAXSIZE values are read and dropped.
                if (!c.acceptWord("NULL") && !c.acceptWord("UNLIMITED")) c.sizeValue();
            } else if (c.acceptWord("FLASH_CACHE") || c.acceptWord("CELL_FLASH_CACHE")) {
                c.identifier();
            } else {
                throw c.error(2143);
            }
        }
        return true;
    }
    if (forIndex) return false;
    // The four-space padding matches the default cache text in tableRowFor.
    if (c.acceptWord("CACHE")) return s.cache = "    Y", true;
    if (c.acceptWord("NOCACHE")) return s.cache = "    N", true;
    if (c.acceptWord("MONITORING")) return s.monitoring = "YES", true;
    if (c.acceptWord("NOMONITORING")) return s.monitoring = "NO", true;
    if (c.acceptWords({"ENABLE", "ROW", "MOVEMENT"})) return s.rowMovement = "ENABLED", true;
    if (c.acceptWords({"DISABLE", "ROW", "MOVEMENT"})) return s.rowMovement = "DISABLED", true;
    // SEGMENT CREATION IMMEDIATE or DEFERRED, and ORGANIZATION HEAP below it, are accepted and not
    // recorded.
    if (c.acceptWords({"SEGMENT", "CREATION"})) {
        if (!c.acceptWord("IMMEDIATE")) c.expectWord("DEFERRED");
        return true;
    }
    if (c.acceptWords({"ORGANIZATION", "HEAP"})) return true;
    // ON COMMIT is stored for any table. parseCreateTable rejects it when the table is not
    // temporary.
    if (c.acceptWords({"ON", "COMMIT"})) {
        if (c.acceptWord("DELETE"))
            s.onCommit = "SYS$TRANSACTION";
        else if (c.acceptWord("PRESERVE"))
            s.onCommit = "SYS$SESSION";
        else
            throw c.error(905);
        c.expectWord("ROWS");
        return true;
    }
    // LOB (columns) STORE AS [name] [SECUREFILE|BASICFILE] [name] [(parameters)] is skipped
    // without being stored.
    if (c.acceptWord("LOB")) {
        c.skipParenthesised();
        c.expectWord("STORE");
        c.expectWord("AS");
        if (c.isIdentifier() && !c.isWord("SECUREFILE") && !c.isWord("BASICFILE")) c.identifier();
        c.acceptWord("SECUREFILE") || c.acceptWord("BASICFILE");
        if (c.isIdentifier() && !c.isOp("(")) c.identifier();
        if (c.isOp("(")) c.skipParenthesised();
        return true;
    }
    if (c.acceptWord("RESULT_CACHE")) {
        c.skipParenthesised();
        return true;
    }
    return false;
}

}  // namespace orv::localdb
