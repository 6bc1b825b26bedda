/*
 * Turns a table's dictionary trigger rows into LoadedTrigger entries ready for firing. Each entry
 * gets its timing, whether it runs per row, which events it waits for, the REFERENCING names, the
 * body tokenized with correlation names bound and, when there is one, its WHEN condition rewritten
 * as a query. loadTableTriggers gathers these into one shared TableTriggers, leaving out COMPOUND
 * triggers, and returns null when none is left. A body is compiled only in compiledBody, once for
 * each firing key, and the result is kept with the trigger.
 */
#include "localdb/session/table_triggers.h"

#include <algorithm>

namespace orv::localdb {

using plsql::TriggerEvent;

namespace {

// "REFERENCING NEW AS N OLD AS O": the names the body uses for the rows.
void readReferencingNames(const std::string& text, plsql::TriggerFiring& firing) {
    std::vector<Token> words = tokenize(text);
    // Reads each "X AS Y" triple: "REFERENCING NEW AS N OLD AS O" sets newName N and oldName O; a
    // missing name keeps whatever firing already held.
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (!words[i + 1].isWord("AS")) continue;
        if (words[i].isWord("NEW")) firing.newName = words[i + 2].value;
        if (words[i].isWord("OLD")) firing.oldName = words[i + 2].value;
    }
}

void prepareTrigger(LoadedTrigger& t) {
    const StoredTrigger& s = t.stored;
    // The type text decides timing by its prefix; any type starting with neither INSTEAD nor AFTER
    // is a BEFORE trigger.
    t.timing = s.triggerType.starts_with("INSTEAD") ? LoadedTrigger::Timing::InsteadOf
               : s.triggerType.starts_with("AFTER") ? LoadedTrigger::Timing::After
                                                    : LoadedTrigger::Timing::Before;
    // INSTEAD OF triggers always run per row, whatever their type text ends with.
    t.forEachRow = s.triggerType.ends_with("EACH ROW") || t.timing == LoadedTrigger::Timing::InsteadOf;
    // Substring tests, so "INSERT OR UPDATE" sets both onInsert and onUpdate.
    t.onInsert = s.triggeringEvent.find("INSERT") != std::string::npos;
    t.onUpdate = s.triggeringEvent.find("UPDATE") != std::string::npos;
    t.onDelete = s.triggeringEvent.find("DELETE") != std::string::npos;
    t.firing.qualifiedName = s.owner + "." + s.name;
    readReferencingNames(s.referencingNames, t.firing);
    // A CALL trigger calls its routine as a block would.
    t.bodySql = s.actionType == "CALL"
                    ? "BEGIN " + s.body.substr(s.body.find_first_not_of(" \t\r\n") + 4) + "; END;"
                    : s.body;
    t.body = plsql::bindCorrelationNames(tokenizeStatement(t.bodySql), t.firing, true);
    if (s.whenClause) {
        // The condition becomes a one-row query: it returns a row only when the condition holds
        // for the bound :NEW and :OLD.
        t.whenSql = "SELECT 1 FROM DUAL WHERE (" + *s.whenClause + ")";
        t.when = plsql::bindCorrelationNames(tokenize(t.whenSql), t.firing, false);
    }
}

}  // namespace

// For UPDATE, an empty UPDATE OF list means any update fires; otherwise at least one SET column
// must appear in the list, compared as exact strings.
bool LoadedTrigger::firesOn(TriggerEvent event, const std::vector<std::string>& setColumns) const {
    switch (event) {
        case TriggerEvent::Insert:
            return onInsert;
        case TriggerEvent::Delete:
            return onDelete;
        case TriggerEvent::Update:
            if (!onUpdate) return false;
            if (stored.updateColumns.empty()) return true;
            return std::any_of(setColumns.begin(), setColumns.end(), [&](const std::string& c) {
                return std::find(stored.updateColumns.begin(), stored.updateColumns.end(), c) !=
                       stored.updateColumns.end();
            });
    }
    return false;
}

const plsql::TriggerBody& LoadedTrigger::compiledBody(plsql::Host& host,
                                                      const plsql::TriggerFiring& firing) const {
    // One compiled body per firing key, kept in the mutable map, so a const trigger still compiles
    // on its first firing of each kind.
    std::string key = plsql::TriggerBody::keyOf(firing);
    auto found = compiled_.find(key);
    if (found == compiled_.end())
        found =
            compiled_
                .emplace(std::move(key), std::make_unique<plsql::TriggerBody>(host, body, bodySql, firing))
                .first;
    return *found->second;
}

// Looks only at the event: timing, row level and UPDATE OF columns play no part here.
bool TableTriggers::firesOn(TriggerEvent event) const {
    return std::any_of(triggers.begin(), triggers.end(), [&](const LoadedTrigger& t) {
        return event == TriggerEvent::Insert   ? t.onInsert
               : event == TriggerEvent::Update ? t.onUpdate
                                               : t.onDelete;
    });
}

std::shared_ptr<const TableTriggers> loadTableTriggers(sqlite3* db, long long tableId) {
    std::vector<StoredTrigger> stored = TriggerStore(db).enabledOn(tableId);
    // COMPOUND triggers are never loaded; a table that has only those counts as having none.
    std::erase_if(stored, [](const StoredTrigger& s) { return s.triggerType == "COMPOUND"; });
    if (stored.empty()) return nullptr;
    auto loaded = std::make_shared<TableTriggers>();
    // Reserved first: the tokens point into the texts, which must not move.
    loaded->triggers.reserve(stored.size());
    // The vector must not grow after this loop either, or the tokens would point into texts that
    // moved.
    for (StoredTrigger& s : stored) {
        loaded->triggers.emplace_back();
        loaded->triggers.back().stored = std::move(s);
        prepareTrigger(loaded->triggers.back());
    }
    return loaded;
}

}  // namespace orv::localdb
