// Triggers: the header of CREATE TRIGGER as USER_TRIGGERS describes it, and
// ALTER TRIGGER. Triggers are kept and shown; the engine does not fire them.

#include <algorithm>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/stored_code_store.h"
#include "localdb/catalog/trigger_store.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/plsql/stored_code_unit.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::Statement;
using oracle::OracleError;

namespace {

// Parses the header of a CREATE TRIGGER unit into a TriggerRow and carries out ALTER TRIGGER
// against the catalog stores. describeTrigger moves the cursor through the timing, the events, the
// ON target, the option clauses and WHEN, noting token positions as it goes. describeTriggerType
// and describeTriggerColumns then turn the gathered events and those positions into the type, the
// event text and the usage of each column. ALTER TRIGGER is parsed fully into an
// AlterTriggerStatement before applyAlterTrigger touches any store, so a syntax error changes
// nothing. kTriggerNamespace is the namespace that nameTaken checks when a rename's new name is
// tested.
constexpr int kTriggerNamespace = 3;

// Strips only trailing spaces, tabs, CR and LF, and keeps leading whitespace, so "x > 0 \n"
// becomes "x > 0".
std::string trimmedLine(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Non-DML event words. The set is built once, on first use, and count compares each token value
// exactly.
const std::set<std::string>& eventWords() {
    static const std::set<std::string> words = {
        "LOGON",   "LOGOFF", "STARTUP", "SHUTDOWN", "SERVERERROR", "SUSPEND",        "CREATE",
        "ALTER",   "DROP",   "DDL",     "GRANT",    "REVOKE",      "RENAME",         "TRUNCATE",
        "ANALYZE", "AUDIT",  "NOAUDIT", "COMMENT",  "ASSOCIATE",   "DB_ROLE_CHANGE", "DISASSOCIATE"};
    return words;
}

// Where the parts of a CREATE TRIGGER lie among its tokens.
struct TriggerSpan {
    std::size_t descriptionEnd;  // after the header: WHEN, then the body
    // First token of the action. From here on, a NEW or OLD reference is a bind variable such as
    // :new.col.
    std::size_t bodyStart;
    // One past the unit's last token. The column scan stops two tokens short of it so that a name,
    // a dot and a column always fit.
    std::size_t end;
};

// remove stands for DELETE.
struct DmlEvents {
    bool insert = false, update = false, remove = false;
};

// REFERENCING OLD AS o NEW AS n (PARENT AS p is read and ignored).
void parseReferencing(DdlCursor& c, std::string& newName, std::string& oldName) {
    // Clauses may come in any order and may repeat, with the later name winning. AS is optional.
    // REFERENCING followed by no clause at all raises 905.
    bool any = false;
    for (;;) {
        if (c.acceptWord("OLD")) {
            c.acceptWord("AS");
            oldName = c.identifier();
        } else if (c.acceptWord("NEW")) {
            c.acceptWord("AS");
            newName = c.identifier();
        } else if (c.acceptWord("PARENT")) {
            c.acceptWord("AS");
            c.identifier();
        } else {
            break;
        }
        any = true;
    }
    if (!any) throw c.error(905);
}

// TRIGGER_TYPE and TRIGGERING_EVENT as USER_TRIGGERS shows them.
void describeTriggerType(TriggerRow& row, const std::string& timing, bool forEachRow,
                         const DmlEvents& dmlEvents, const std::vector<std::string>& events) {
    // At least one DML flag means a table or view trigger. With none, the events vector holds
    // system or DDL words instead.
    const bool insert = dmlEvents.insert, update = dmlEvents.update, remove = dmlEvents.remove;
    const bool dml = insert || update || remove;
    // INSTEAD OF is shown as-is, whether or not FOR EACH ROW was written.
    if (timing == "INSTEAD OF") {
        row.triggerType = "INSTEAD OF";
    } else if (!dml) {
        // With no DML events the type reads, for example, "AFTER EVENT".
        row.triggerType = timing + " EVENT";
    } else {
        // Gives, for example, "BEFORE EACH ROW" or "AFTER STATEMENT".
        row.triggerType = timing + (forEachRow ? " EACH ROW" : " STATEMENT");
    }
    // DML events come out in a fixed order whatever order they were written in, so "DELETE OR
    // INSERT" gives "INSERT OR DELETE".
    if (dml) {
        std::vector<std::string> parts;
        if (insert) parts.push_back("INSERT");
        if (update) parts.push_back("UPDATE");
        if (remove) parts.push_back("DELETE");
        for (const std::string& part : parts)
            row.triggeringEvent += (row.triggeringEvent.empty() ? "" : " OR ") + part;
    } else {
        for (const std::string& event : events)
            row.triggeringEvent += (row.triggeringEvent.empty() ? "" : " OR ") + event;
        // Non-DML events keep their written order and end with a space, as in "LOGON OR LOGOFF ".
        row.triggeringEvent += " ";
    }
}

// Columns: those of UPDATE OF, then those the WHEN clause and the body
// read or assign through the NEW and OLD rows.
void describeTriggerColumns(TriggerRow& row, const ObjectRef& table, const std::vector<Token>& tokens,
                            const TriggerSpan& span,
                            const std::vector<std::pair<std::string, int>>& listColumns,
                            const std::string& newName, const std::string& oldName) {
    // Exact, case-sensitive match against the resolved table's column names.
    auto hasColumn = [&](const std::string& name) {
        return std::any_of(table.columns.begin(), table.columns.end(),
                           [&](const ColumnDesc& column) { return column.name == name; });
    };
    struct Usage {
        std::string name;
        bool inList = false, oldIn = false, newIn = false, newOut = false;
    };
    std::vector<Usage> usages;
    // Linear search that keeps columns in first-seen order. The returned reference points into
    // usages, and a later push_back may move it, so each caller uses it before the next call.
    auto usageOf = [&](const std::string& name) -> Usage& {
        for (Usage& u : usages)
            if (u.name == name) return u;
        usages.push_back({name});
        return usages.back();
    };
    // Each UPDATE OF column must exist, or 904 is raised at that column's own line. A repeated
    // column merges into one entry.
    for (const auto& [name, line] : listColumns) {
        if (!hasColumn(name)) throw OracleError::ora(904, "\"" + name + "\": invalid identifier", line);
        usageOf(name).inList = true;
    }
    // Starts at descriptionEnd so that the WHEN clause is scanned as well as the action.
    for (std::size_t i = span.descriptionEnd; i + 2 < span.end; ++i) {
        const Token& t = tokens[i];
        bool inBody = i >= span.bodyStart;
        // In the WHEN clause references are plain identifiers (new.col); in the action they are
        // bind variables (:new.col).
        bool reference =
            (t.kind == Token::Kind::BindVariable && inBody) || (t.kind == Token::Kind::Identifier && !inBody);
        if (!reference || !tokens[i + 1].isOp(".")) continue;
        // Compared against the REFERENCING names, so after NEW AS n only n.col counts.
        bool isNew = t.value == newName, isOld = t.value == oldName;
        if (!isNew && !isOld) continue;
        const Token& column = tokens[i + 2];
        if (column.kind != Token::Kind::Identifier && column.kind != Token::Kind::QuotedIdentifier) continue;
        // References to columns the table lacks are skipped silently rather than raising an error.
        if (!hasColumn(column.value)) continue;
        Usage& usage = usageOf(column.value);
        // A use counts as an assignment only when := comes right after the column. This bound is
        // checked against the whole token vector, not span.end.
        bool assigned = i + 3 < tokens.size() && tokens[i + 3].isOp(":=");
        // An OLD reference is always an input. A NEW reference is OUT when assigned and IN
        // otherwise.
        if (isOld)
            usage.oldIn = true;
        else if (assigned)
            usage.newOut = true;
        else
            usage.newIn = true;
    }
    for (const Usage& u : usages) {
        TriggerColumn column;
        column.name = u.name;
        column.inList = u.inList;
        std::string text;
        if (u.oldIn) text = "OLD IN";
        if (u.newIn || u.newOut) {
            // Two spaces separate the OLD and NEW parts, as in "OLD IN  NEW IN OUT".
            text += text.empty() ? "" : "  ";
            text += std::string("NEW") + (u.newIn ? " IN" : "") + (u.newOut ? " OUT" : "");
        }
        // A column named only in UPDATE OF gets "NONE".
        column.usage = text.empty() ? "NONE" : text;
        row.columns.push_back(column);
    }
}

}  // namespace

void StoredCodeDdl::describeTrigger(Unit& unit) {
    DdlCursor& c = c_;
    TriggerRow& row = unit.trigger;
    // The description text begins at the token after unit.keyword.
    std::size_t nameStart = unit.keyword + 1;
    std::string timing;
    // A timing keyword is required; without one the error is 4071.
    if (c.acceptWord("BEFORE"))
        timing = "BEFORE";
    else if (c.acceptWord("AFTER"))
        timing = "AFTER";
    else if (c.acceptWords({"INSTEAD", "OF"}))
        timing = "INSTEAD OF";
    else
        throw c.error(4071);

    bool insert = false, update = false, remove = false;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, int>> listColumns;
    // Events are joined by OR. UPDATE OF keeps each column's line so that a bad column is reported
    // where it was written.
    do {
        if (c.acceptWord("INSERT")) {
            insert = true;
        } else if (c.acceptWord("DELETE")) {
            remove = true;
        } else if (c.acceptWord("UPDATE")) {
            update = true;
            if (c.acceptWord("OF")) {
                do {
                    int line = c.peek().line;
                    listColumns.push_back({c.identifier(), line});
                } while (c.acceptOp(","));
            }
        } else if (c.peek().kind == Token::Kind::Identifier && eventWords().count(c.peek().value)) {
            events.push_back(c.next().value);
        } else {
            throw c.error(4072);
        }
    } while (c.acceptWord("OR"));
    bool dml = insert || update || remove;
    // DML and system events cannot be mixed in one trigger.
    if (dml && !events.empty()) throw c.error(4072);
    if (!c.acceptWord("ON")) throw c.error(969);

    std::optional<ObjectRef> table;
    if (c.acceptWord("DATABASE")) {
        row.baseObjectType = "DATABASE";
        row.tableOwner = "SYS";
    } else if (c.isWord("SCHEMA") || (c.isOp(".", 1) && c.isWord("SCHEMA", 2))) {
        std::string owner = x_.context_.session->currentSchema;
        if (!c.acceptWord("SCHEMA")) {
            owner = c.identifier();
            c.expectOp(".");
            c.expectWord("SCHEMA");
        }
        row.baseObjectType = "SCHEMA";
        row.tableOwner = owner;
    } else {
        // NESTED TABLE is accepted and then ignored.
        c.acceptWords({"NESTED", "TABLE"});
        int line = c.peek().line;
        std::optional<std::string> owner;
        std::string name = c.identifier(903, "invalid table name");
        if (c.acceptOp(".")) {
            owner = name;
            name = c.identifier(903, "invalid table name");
        }
        // The table is resolved from the trigger owner's schema, not the session's.
        auto resolver = x_.catalog_.resolverForSchema(unit.name.owner);
        table = resolver->resolve(owner, name);
        // A missing object, or one that is neither a table nor a view, gives 942 at the table
        // name's line.
        if (!table || (table->objectType != "TABLE" && table->objectType != "VIEW"))
            throw oracle::oraError(942, {}, line);
        row.baseObjectType = table->objectType;
        row.tableOwner = table->owner;
        row.tableName = table->name;
        row.tableObjectId = table->objectId;
        // INSTEAD OF needs a view (25002); BEFORE and AFTER need a table (25001).
        if (timing == "INSTEAD OF" && table->objectType == "TABLE") throw oracle::oraError(25002, {}, line);
        if (timing != "INSTEAD OF" && table->objectType == "VIEW") throw oracle::oraError(25001, {}, line);
    }
    // DML triggers need a table or view; system events need DATABASE or SCHEMA.
    if (!dml && table) throw c.error(4072);
    if (dml && !table) throw c.error(4072);

    // These defaults hold unless REFERENCING renames them. referencingNames is set only when
    // REFERENCING is written, and it always shows both names.
    std::string newName = "NEW", oldName = "OLD";
    bool forEachRow = false;
    // Clauses may come in any order. FOLLOWS and PRECEDES names are parsed and discarded. ENABLE
    // and DISABLE overwrite each other; with neither, row.enabled keeps its existing value.
    for (;;) {
        if (c.acceptWord("REFERENCING")) {
            parseReferencing(c, newName, oldName);
            row.referencingNames = "REFERENCING NEW AS " + newName + " OLD AS " + oldName;
        } else if (c.acceptWords({"FOR", "EACH", "ROW"})) {
            forEachRow = true;
        } else if (c.acceptWord("FOLLOWS") || c.acceptWord("PRECEDES")) {
            do {
                x_.parseQualifiedName(4070, "invalid trigger name");
            } while (c.acceptOp(","));
        } else if (c.acceptWord("ENABLE")) {
            row.enabled = true;
        } else if (c.acceptWord("DISABLE")) {
            row.enabled = false;
        } else {
            break;
        }
    }
    // Taken before WHEN, so the description excludes the WHEN clause, while the column scan still
    // includes it.
    std::size_t descriptionEnd = c.position();
    if (c.acceptWord("WHEN")) {
        // WHEN is allowed only on row-level triggers (4077).
        if (!forEachRow) throw c.error(4077);
        std::size_t open = c.position();
        c.expectOp("(");
        // expectOp only checks for "("; seeking back lets skipParenthesised start on the paren.
        // The text stored is what lies inside the parens.
        c.seek(open);
        c.skipParenthesised();
        row.whenClause = trimmedLine(x_.textBetween(open + 1, c.position() - 1));
    }
    std::size_t bodyStart = c.position();
    // An empty action raises 4079.
    if (bodyStart >= unit.end) throw c.error(4079);
    // actionType is set only for a CALL action and is otherwise left as it was.
    if (c.isWord("CALL")) row.actionType = "CALL";
    row.body = unitText(bodyStart, unit.end);
    row.description = trimmedLine(x_.textBetween(nameStart, descriptionEnd)) + "\n";

    describeTriggerType(row, timing, forEachRow, {insert, update, remove}, events);
    // Column usage is worked out only for triggers on a table or view.
    if (table)
        describeTriggerColumns(row, *table, c.tokens(), {descriptionEnd, bodyStart, unit.end}, listColumns,
                               newName, oldName);
}

namespace {

// ALTER TRIGGER name ENABLE | DISABLE | COMPILE [DEBUG] [REUSE SETTINGS] | RENAME TO new.
struct AlterTriggerStatement {
    enum class Action { Enable, Disable, Compile, Rename };
    DdlExecutor::QualifiedName name;
    // Decides whether the owner appears in the 4080 message.
    bool qualified = false;  // written with its schema
    // Compile is the default and is kept when COMPILE is parsed.
    Action action = Action::Compile;
    std::string newName;  // RENAME TO
    int newNameLine = 0;
};

AlterTriggerStatement parseAlterTrigger(DdlExecutor& x, DdlCursor& c) {
    AlterTriggerStatement s;
    // Checked before the name is consumed: a "." as the second token means owner.name.
    s.qualified = c.isOp(".", 1);
    s.name = x.parseQualifiedName(4070, "invalid trigger name");
    if (c.acceptWord("ENABLE")) {
        s.action = AlterTriggerStatement::Action::Enable;
    } else if (c.acceptWord("DISABLE")) {
        s.action = AlterTriggerStatement::Action::Disable;
    } else if (c.acceptWord("COMPILE")) {
        // DEBUG and REUSE SETTINGS are accepted and have no effect.
        c.acceptWord("DEBUG");
        c.acceptWords({"REUSE", "SETTINGS"});
    } else if (c.acceptWords({"RENAME", "TO"})) {
        s.action = AlterTriggerStatement::Action::Rename;
        s.newNameLine = c.peek().line;
        s.newName = c.identifier(4070, "invalid trigger name");
    } else {
        throw c.error(922);
    }
    c.expectEnd();
    return s;
}

DdlResult applyAlterTrigger(Catalog& catalog, const AlterTriggerStatement& s) {
    sqlite3* db = catalog.db();
    ObjectStore objects(catalog);
    // Looks the trigger up by owner, name and type "TRIGGER".
    std::optional<long long> found = objects.find(s.name.owner, s.name.name, "TRIGGER");
    if (!found)
        throw OracleError::ora(
            4080, "trigger '" + (s.qualified ? s.name.owner + "." : "") + s.name.name + "' does not exist",
            s.name.line);
    const long long id = *found;
    std::optional<OracleError> warning;
    switch (s.action) {
        case AlterTriggerStatement::Action::Enable:
        case AlterTriggerStatement::Action::Disable:
            // Enable and Disable share one call, with the flag taken from the action.
            TriggerStore(db).setEnabled(id, s.action == AlterTriggerStatement::Action::Enable);
            break;
        case AlterTriggerStatement::Action::Compile:
            // Rechecks the stored source. The outcome comes back as an optional warning in the
            // result instead of being thrown.
            warning = recordCompilation(db, id, checkTriggerUnit(StoredCodeStore(db).source(id)));
            TriggerStore(db).announceChange();
            break;
        case AlterTriggerStatement::Action::Rename:
            // The new name is checked in the same owner's trigger namespace, giving 4081 at the
            // new name's line.
            if (objects.nameTaken(s.name.owner, s.newName, kTriggerNamespace))
                throw OracleError::ora(4081, "trigger '" + s.newName + "' already exists", s.newNameLine);
            objects.rename(id, s.newName, false);
            break;
    }
    // Every action, including a compile, ends by touching the object.
    objects.touch(id);
    return {"ALTER TRIGGER", warning};
}

}  // namespace

DdlResult StoredCodeDdl::alterTrigger() {
    return applyAlterTrigger(x_.catalog_, parseAlterTrigger(x_, c_));
}

}  // namespace orv::localdb
