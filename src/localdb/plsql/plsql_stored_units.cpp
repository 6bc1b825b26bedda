/*
 * Keeps the stored units a session calls, keyed by "OWNER.NAME" with the epoch at which each was
 * last checked against the host's dictionary. Within one epoch a lookup returns the cached unit
 * without asking the host again. In a later epoch the spec, and for a package the body, is read
 * again, and the cached unit is reused only when both text and last DDL time match. Otherwise a
 * new StoredUnit is parsed, and packageState then sees a different unit pointer and drops the old
 * package state.
 */
#include "localdb/plsql/plsql_stored_units.h"

#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

namespace {

// The unit's text parsed in place (its tokens view the source); the tree
// stays null when it does not parse.
void parseText(UnitText& text, StoredSource source) {
    // The source is moved into place before tokenizing because the tokens view text.source, so
    // they stay valid only while this UnitText does not move.
    text.source = std::move(source.text);
    text.lastDdlTime = std::move(source.lastDdlTime);
    // Either error leaves the tree null, which unit() records as invalid or bodyInvalid instead of
    // letting the error escape.
    try {
        text.tokens = tokenize(text.source);
        text.tree = parseRunnableUnit(text.tokens);
    } catch (const SyntaxError&) {
        text.tree.reset();
    } catch (const oracle::OracleError&) {
        text.tree.reset();
    }
}

// Does the package keep state between calls: variables or cursors in its
// specification or body?
bool hasState(const StoredUnit& unit) {
    // Constants, exceptions and subprograms do not count as state; only non-constant variables and
    // cursors do.
    auto stateful = [](const Block* block) {
        if (!block) return false;
        for (const Declaration& d : block->declarations)
            if ((d.kind == Declaration::Kind::Variable && !d.constant) || d.kind == Declaration::Kind::Cursor)
                return true;
        return false;
    };
    return stateful(unit.specBlock()) ||
           (unit.body && unit.body->tree && stateful(unit.body->tree->package.get()));
}

}  // namespace

std::vector<const SubprogramDecl*> StoredUnit::subprogramsNamed(const std::string& subprogram) const {
    std::vector<const SubprogramDecl*> found;
    // A spec that did not parse yields no subprograms, so callers see an empty list.
    if (!spec.tree) return found;
    if (spec.tree->subprogram) {
        if (spec.tree->subprogram->name == subprogram) found.push_back(spec.tree->subprogram.get());
        return found;
    }
    for (const Declaration& d : spec.tree->package->declarations)
        if (d.kind == Declaration::Kind::Subprogram && d.name == subprogram)
            found.push_back(d.subprogram.get());
    return found;
}

std::shared_ptr<StoredUnit> UnitCache::unit(Host& host, const std::string& owner, const std::string& name,
                                            const std::string& type) {
    const std::string key = owner + "." + name;
    auto found = units_.find(key);
    if (found != units_.end() && found->second.checkedEpoch == epoch_) return found->second.unit;
    std::optional<StoredSource> spec = host.storedSource(owner, name, type);
    if (!spec) {
        // The source is gone, so the stale entry is dropped and a recreated unit is parsed afresh.
        if (found != units_.end()) units_.erase(found);
        return nullptr;
    }
    std::optional<StoredSource> body;
    if (type == "PACKAGE") body = host.storedSource(owner, name, "PACKAGE BODY");
    if (found != units_.end()) {
        const StoredUnit& cached = *found->second.unit;
        auto same = [](const UnitText& text, const StoredSource& source) {
            return text.source == source.text && text.lastDdlTime == source.lastDdlTime;
        };
        // Bodies match when both are present with the same text and DDL time, or both are absent;
        // a body dropped since caching forces a reparse.
        const bool sameBody = cached.body ? body && same(*cached.body, *body) : !body;
        if (same(cached.spec, *spec) && sameBody) {
            found->second.checkedEpoch = epoch_;
            return found->second.unit;
        }
    }
    auto unit = std::make_shared<StoredUnit>();
    unit->kind = type == "PACKAGE"    ? StoredUnit::Kind::Package
                 : type == "FUNCTION" ? StoredUnit::Kind::Function
                                      : StoredUnit::Kind::Procedure;
    unit->owner = owner;
    unit->name = name;
    parseText(unit->spec, std::move(*spec));
    unit->invalid = !unit->spec.tree;
    if (body) {
        parseText(unit->body.emplace(), std::move(*body));
        unit->bodyInvalid = !unit->body->tree;
    }
    // Replacing the entry leaves the old unit alive for holders of its shared_ptr, such as a
    // PackageState.
    units_[key] = {unit, epoch_};
    return unit;
}

PackageState& UnitCache::packageState(const std::shared_ptr<StoredUnit>& unit) {
    std::unique_ptr<PackageState>& state = states_[unit->qualifiedName()];
    // Identity, not name: a reparsed unit is a new object even when its text is unchanged.
    if (state && state->unit != unit) {
        // State that never finished initialising, or that holds only constants, is replaced
        // without an error.
        const bool discarded = state->initialized && hasState(*state->unit);
        state.reset();
        // The state is reset before raising, so only this call sees ORA-04068 and the next one
        // starts fresh.
        if (discarded) {
            const std::string quoted = "\"" + unit->qualifiedName() + "\"";
            raiseError(4068,
                       "existing state of packages has been discarded\nORA-04061: existing state of "
                       "package body " +
                           quoted +
                           " has been invalidated\nORA-04065: not executed, "
                           "altered or dropped package body " +
                           quoted +
                           "\nORA-06508: PL/SQL: could not "
                           "find program unit being called: " +
                           quoted);
        }
    }
    if (!state) {
        state = std::make_unique<PackageState>();
        state->unit = unit;
    }
    return *state;
}

UnitCache& unitCacheOf(SessionState& session) {
    if (!session.plsqlUnits) session.plsqlUnits = std::make_shared<UnitCache>();
    return *session.plsqlUnits;
}

}  // namespace orv::localdb::plsql
