/*
 * Reads and writes the schema object rows of SYS.OBJ$ by OBJ_ID or by owner, name and type or
 * namespace. Creation goes through catalog_internal::insertObject with the Catalog, so the store
 * holds both the Catalog and its SQLite handle. The lookups that return a whole ObjectRow find the
 * id first and then load the row through byId. Updates touch one row by OBJ_ID, except invalidate,
 * which matches owner, name and type, and every time stamp written here comes from
 * catalog_internal::nowText.
 */
#include "localdb/catalog/object_store.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

// db_ is taken from the catalog once; catalog_ is a reference, so the Catalog must outlive the
// store.
ObjectStore::ObjectStore(Catalog& catalog) : catalog_(catalog), db_(catalog.db()) {}

long long ObjectStore::insert(const std::string& owner, const std::string& name, const std::string& type,
                              int nameSpace, bool temporary, bool generated) {
    return catalog_internal::insertObject(catalog_, owner, name, type, nameSpace, temporary, generated);
}

// LAST_DDL_TIME and SPEC_TIME are not loaded; only the exact text "Y" in TEMPORARY sets temporary.
std::optional<ObjectRow> ObjectStore::byId(long long id) const {
    Statement query(db_,
                    "SELECT OWNER, NAME, TYPE, NAMESPACE, CREATED, STATUS, TEMPORARY FROM \"SYS.OBJ$\""
                    " WHERE OBJ_ID = ?1");
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    ObjectRow row;
    row.id = id;
    row.owner = query.text(0);
    row.name = query.text(1);
    row.type = query.text(2);
    row.nameSpace = static_cast<int>(query.integer(3));
    row.created = query.text(4);
    row.status = query.text(5);
    row.temporary = query.text(6) == "Y";
    return row;
}

// Owner, name and type must all match exactly; the id of the first matching row is returned.
std::optional<long long> ObjectStore::find(const std::string& owner, const std::string& name,
                                           const std::string& type) const {
    Statement query(db_, "SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3");
    query.bind(1, owner).bind(2, name).bind(3, type);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

// The match is on NAMESPACE rather than TYPE, so two object types that share a namespace conflict
// on the same name.
bool ObjectStore::nameTaken(const std::string& owner, const std::string& name, int nameSpace) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND NAMESPACE = ?3");
    query.bind(1, owner).bind(2, name).bind(3, nameSpace);
    return query.step();
}

void ObjectStore::rename(long long id, const std::string& newName, bool touch) {
    // Each variant carries its own parameter count, so ?3 is bound only with touch; binding it on
    // the two-parameter statement would not fit.
    Statement update(db_, touch ? "UPDATE \"SYS.OBJ$\" SET NAME = ?2, LAST_DDL_TIME = ?3 WHERE OBJ_ID = ?1"
                                : "UPDATE \"SYS.OBJ$\" SET NAME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, newName);
    if (touch) update.bind(3, catalog_internal::nowText());
    update.run();
}

void ObjectStore::touch(long long id, bool specChanged) {
    // With specChanged, ?2 feeds both columns, so LAST_DDL_TIME and SPEC_TIME get the same
    // instant.
    Statement update(db_, specChanged
                              ? "UPDATE \"SYS.OBJ$\" SET LAST_DDL_TIME = ?2, SPEC_TIME = ?2 WHERE OBJ_ID = ?1"
                              : "UPDATE \"SYS.OBJ$\" SET LAST_DDL_TIME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, catalog_internal::nowText()).run();
}

void ObjectStore::setCreated(long long id, const std::string& created) {
    Statement update(db_, "UPDATE \"SYS.OBJ$\" SET CREATED = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, created).run();
}

void ObjectStore::setStatus(long long id, const std::string& status) {
    Statement update(db_, "UPDATE \"SYS.OBJ$\" SET STATUS = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, status).run();
}

// Matches by owner, name and type rather than id; no matching row leaves the table unchanged.
void ObjectStore::invalidate(const std::string& owner, const std::string& name, const std::string& type) {
    Statement update(
        db_, "UPDATE \"SYS.OBJ$\" SET STATUS = 'INVALID' WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3");
    update.bind(1, owner).bind(2, name).bind(3, type).run();
}

std::optional<ObjectRow> ObjectStore::findAnyKind(const std::string& owner, const std::string& name) const {
    // ORDER BY NAMESPACE with LIMIT 1 picks the lowest namespace when several kinds share the
    // name, and byId then loads that row with a second query.
    Statement query(
        db_, "SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 ORDER BY NAMESPACE LIMIT 1");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return byId(query.integer(0));
}

std::optional<ObjectRow> ObjectStore::findInNamespace(const std::string& owner, const std::string& name,
                                                      int nameSpace) const {
    // Only the first row that matches is loaded through byId.
    Statement query(db_, "SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND NAMESPACE = ?3");
    query.bind(1, owner).bind(2, name).bind(3, nameSpace);
    if (!query.step()) return std::nullopt;
    return byId(query.integer(0));
}

// Only id, owner, name, type and status are filled; created stays empty, nameSpace keeps its
// default of 1 and temporary stays false.
std::vector<ObjectRow> ObjectStore::allOfType(const std::string& type) const {
    Statement query(db_,
                    "SELECT OBJ_ID, OWNER, NAME, STATUS FROM \"SYS.OBJ$\" WHERE TYPE = ?1 ORDER BY OBJ_ID");
    query.bind(1, type);
    std::vector<ObjectRow> rows;
    while (query.step()) {
        ObjectRow row;
        row.id = query.integer(0);
        row.owner = query.text(1);
        row.name = query.text(2);
        row.type = type;
        row.status = query.text(3);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace orv::localdb
