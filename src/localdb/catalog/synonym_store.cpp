/*
 * Writes synonym rows of the dictionary. insert hands the object row and target to a catalog
 * helper and then looks up the new synonym's id through ObjectStore; setRemote adds the database
 * link to an existing SYS.SYN$ row.
 */
#include "localdb/catalog/synonym_store.h"

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/object_store.h"

namespace orv::localdb {

using catalog_sql::Statement;

long long SynonymStore::insert(const std::string& owner, const std::string& name,
                               const std::string& targetOwner, const std::string& targetName) {
    catalog_internal::insertSynonym(catalog_, owner, name, targetOwner, targetName);
    // Gives 0 when the lookup by owner, name and type 'SYNONYM' finds no row.
    return ObjectStore(catalog_).find(owner, name, "SYNONYM").value_or(0);
}

void SynonymStore::setRemote(long long synonymId, const std::string& dbLink,
                             const std::optional<std::string>& targetOwner) {
    // Overwrites both DB_LINK and TABLE_OWNER of the one row.
    Statement update(catalog_.db(),
                     "UPDATE \"SYS.SYN$\" SET DB_LINK = ?2, TABLE_OWNER = ?3 WHERE OBJ_ID = ?1");
    update.bind(1, synonymId).bind(2, dbLink).bind(3, targetOwner).run();
}

}  // namespace orv::localdb
