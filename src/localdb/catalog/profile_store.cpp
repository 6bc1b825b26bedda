/*
 * Reads and writes the profile rows of the catalog. Each method prepares its own catalog Statement
 * on the connection given at construction and binds the profile name as ?1.
 */
#include "localdb/catalog/profile_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

// Holds when at least one resource row names the profile, so a profile left with no rows counts as
// absent.
bool ProfileStore::exists(const std::string& profile) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.PROFILE$\" WHERE PROFILE = ?1");
    query.bind(1, profile);
    return query.step();
}

void ProfileStore::create(const std::string& profile) {
    // Copies one row per resource listed in SYS.RESOURCE_MAP$, each with the limit 'DEFAULT'.
    Statement insert(db_,
                     "INSERT INTO \"SYS.PROFILE$\" (PROFILE, RESOURCE_NAME, RESOURCE_TYPE, LIMIT_VALUE)"
                     " SELECT ?1, NAME, TYPE, 'DEFAULT' FROM \"SYS.RESOURCE_MAP$\"");
    insert.bind(1, profile).run();
}

void ProfileStore::setLimits(const std::string& profile, const std::map<std::string, std::string>& limits) {
    Statement update(
        db_, "UPDATE \"SYS.PROFILE$\" SET LIMIT_VALUE = ?3 WHERE PROFILE = ?1 AND RESOURCE_NAME = ?2");
    for (const auto& [resource, value] : limits) {
        // Only that pair is skipped: {SESSIONS_PER_USER: DEFAULT} on profile DEFAULT leaves its
        // stored limit as it was, while other resources in the same map are still written.
        if (profile == "DEFAULT" && value == "DEFAULT") continue;
        update.bind(1, profile).bind(2, resource).bind(3, value).run();
        // Reset lets the one prepared UPDATE be bound and run again for the next resource.
        update.reset();
    }
}

bool ProfileStore::hasUsers(const std::string& profile) const {
    Statement users(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE PROFILE = ?1");
    users.bind(1, profile);
    return users.step();
}

void ProfileStore::drop(const std::string& profile) {
    // Users are moved to DEFAULT first, so none is left naming a profile whose rows are deleted.
    Statement reassign(db_, "UPDATE \"SYS.USER$\" SET PROFILE = 'DEFAULT' WHERE PROFILE = ?1");
    reassign.bind(1, profile).run();
    Statement remove(db_, "DELETE FROM \"SYS.PROFILE$\" WHERE PROFILE = ?1");
    remove.bind(1, profile).run();
}

bool ProfileStore::verifyFunctionExists(const std::string& name) const {
    Statement function(db_,
                       "SELECT 1 FROM \"SYS.OBJ$\" WHERE OWNER = 'SYS' AND NAME = ?1 AND TYPE = 'FUNCTION'");
    function.bind(1, name);
    return function.step();
}

}  // namespace orv::localdb
