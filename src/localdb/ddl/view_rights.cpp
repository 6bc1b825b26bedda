/*
 * Checks views against their owner's own rights, working on physical names of the form OWNER.NAME.
 * Each public method first calls foreignReads, which analyses a query and keeps the objects it
 * reads outside the owner's schema. checkQuery tests each such object against the definer
 * privileges and raises ORA-00942 or ORA-01031 at the first it may not read. checkGrant requires
 * the matching base privilege WITH GRANT OPTION on each object, held by the owner or by PUBLIC.
 * revalidate repeats the read test for every stored non-SYS view and writes VALID or INVALID only
 * when the status changes.
 */
#include "localdb/ddl/view_rights.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/grant_store.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/privileges.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace {

struct QualifiedObject {
    std::string owner;
    std::string name;
};

// Splits at the first dot, so "HR.EMP" gives owner "HR" and name "EMP".
QualifiedObject splitPhysical(const std::string& physical) {
    const std::size_t dot = physical.find('.');
    return {physical.substr(0, dot), physical.substr(dot + 1)};
}

// True only when the owner is followed directly by a dot: "HR.EMP" is owned by "HR", but "HRX.EMP"
// and a bare "HR" are not.
bool ownedBy(const std::string& physical, const std::string& owner) {
    return physical.size() > owner.size() && physical.compare(0, owner.size(), owner) == 0 &&
           physical[owner.size()] == '.';
}

// Whether the privileges let a view read the object.
bool mayRead(const PrivilegeSet& p, const std::string& physical) {
    // An unchecked set allows every read.
    if (!p.checked()) return true;
    const QualifiedObject object = splitPhysical(physical);
    const PrivilegeSet::ObjectGrants* grants = p.grantsOn(object.owner, object.name);
    if (grants && grants->privileges.count("SELECT")) return true;
    // SYS objects are readable only through the dictionary list or dictionaryAccess(); SELECT ANY
    // TABLE is not consulted for them.
    if (object.owner == "SYS") return p.publicDictionary.count(physical) > 0 || p.dictionaryAccess();
    return p.has("SELECT ANY TABLE");
}

// The privilege on what a view reads that a privilege on the view passes on.
std::optional<std::string> basePrivilege(const std::string& privilege) {
    // Only the four DML privileges carry over to the objects read; any other privilege gives
    // nullopt, and checkGrant then requires nothing for it.
    if (privilege == "SELECT" || privilege == "INSERT" || privilege == "UPDATE" || privilege == "DELETE")
        return privilege;
    return std::nullopt;
}

bool viewExists(sqlite3* db, const std::string& physical) {
    catalog_sql::Statement query(db, "SELECT 1 FROM sqlite_schema WHERE type = 'view' AND name = ?1");
    query.bind(1, physical);
    return query.step();
}

}  // namespace

std::vector<std::string> ViewRights::foreignReads(const std::string& owner, const std::string& sql,
                                                  bool& prepared) const {
    // prepared tells callers whether the query could be analysed at all, so an empty result can
    // mean "nothing foreign" or "not analysed".
    std::optional<std::vector<ObjectRead>> reads = objectsRead(db_, session_, sql);
    prepared = reads.has_value();
    std::vector<std::string> result;
    if (!reads) return result;
    for (const ObjectRead& read : *reads) {
        // What another owner's view reads is that owner's business.
        if (!read.insideOf.empty() && !ownedBy(read.insideOf, owner)) continue;
        if (ownedBy(read.object, owner)) continue;
        // The dictionary's base tables are reached only through its views.
        if (read.object.rfind("SYS.", 0) == 0 && read.object.back() == '$') continue;
        // Duplicates are dropped while first-seen order is kept, so the errors name the earliest
        // object read.
        if (std::find(result.begin(), result.end(), read.object) == result.end())
            result.push_back(read.object);
    }
    return result;
}

void ViewRights::checkQuery(const std::string& owner, const std::string& sql, int line) const {
    bool prepared = false;
    std::vector<std::string> reads = foreignReads(owner, sql, prepared);
    // With nothing foreign to check, the definer privileges are never loaded.
    if (reads.empty()) return;
    const PrivilegeSet definer = loadDefinerPrivileges(db_, owner);
    std::optional<PrivilegeSet> full;
    for (const std::string& physical : reads) {
        if (mayRead(definer, physical)) continue;
        // The full NORMAL set is loaded lazily, only once a read fails, to choose between the two
        // errors.
        if (!full) full = loadPrivileges(db_, owner, "NORMAL");
        const QualifiedObject object = splitPhysical(physical);
        const bool visible = canSeeObject(*full, object.owner, object.name, 0, {});
        // Visible but unreadable gives ORA-01031 and invisible gives ORA-00942; the loop stops at
        // the first failing object.
        throw oracle::oraError(visible ? 1031 : 942, {}, line);
    }
}

void ViewRights::checkGrant(const ObjectRef& view, const std::vector<std::string>& privileges,
                            int line) const {
    const PrivilegeSet definer = loadDefinerPrivileges(db_, view.owner);
    if (!definer.checked()) return;
    bool prepared = false;
    // The view's reads come from analysing a SELECT * over its physical name; prepared is not
    // consulted here.
    std::vector<std::string> reads =
        foreignReads(view.owner, "SELECT * FROM " + quoteIdentifier(view.physicalName), prepared);
    GrantStore grants(db_);
    for (const std::string& privilege : privileges) {
        std::optional<std::string> needed = basePrivilege(privilege);
        if (!needed) continue;
        for (const std::string& physical : reads) {
            // The dictionary views everyone reads are PUBLIC's WITH GRANT OPTION.
            if (definer.publicDictionary.count(physical)) continue;
            const QualifiedObject object = splitPhysical(physical);
            std::optional<ObjectRef> base = catalog_.findObject(object.owner, object.name);
            // An object missing from the catalog counts as not held.
            const bool held = base && (grants.holdsGrantOption(base->objectId, view.owner, *needed) ||
                                       grants.holdsGrantOption(base->objectId, "PUBLIC", *needed));
            // Privileges are tried in the given order, and within each the reads in order, so the
            // error names the first gap found.
            if (!held) throw oracle::oraError(1720, {object.owner + "." + object.name}, line);
        }
    }
}

void ViewRights::revalidate() const {
    ObjectStore objects(catalog_);
    // Definer privileges are cached per owner, so each owner's set is loaded once per pass.
    std::map<std::string, PrivilegeSet> definers;
    for (const ObjectRow& view : objects.allOfType("VIEW")) {
        if (view.owner == "SYS") continue;
        const std::string physical = physicalName(view.owner, view.name);
        // A view created with FORCE over errors has nothing to read yet.
        if (!viewExists(db_, physical)) continue;
        bool prepared = false;
        std::vector<std::string> reads =
            foreignReads(view.owner, "SELECT * FROM " + quoteIdentifier(physical), prepared);
        // A view whose query cannot be analysed keeps its stored status.
        if (!prepared) continue;
        auto definer = definers.find(view.owner);
        if (definer == definers.end())
            definer = definers.emplace(view.owner, loadDefinerPrivileges(db_, view.owner)).first;
        // all_of over an empty list is true, so a view reading nothing foreign becomes VALID.
        const bool valid = std::all_of(reads.begin(), reads.end(), [&](const std::string& read) {
            return mayRead(definer->second, read);
        });
        const std::string status = valid ? "VALID" : "INVALID";
        if (status != view.status) objects.setStatus(view.id, status);
    }
}

}  // namespace orv::localdb
