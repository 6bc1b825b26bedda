/*
 * Stores each view's text with its WITH READ ONLY and WITH CHECK OPTION flags as Y or N in
 * SYS.VIEW$, keyed by the view's object id, and reads the text back.
 */
#include "localdb/catalog/view_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void ViewStore::insert(long long viewId, const std::string& text, bool readOnly, bool checkOption) {
    Statement insert(
        db_, "INSERT INTO \"SYS.VIEW$\" (OBJ_ID, TEXT, READ_ONLY, CHECK_OPTION) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, viewId).bind(2, text).bind(3, readOnly ? "Y" : "N").bind(4, checkOption ? "Y" : "N").run();
}

std::optional<std::string> ViewStore::text(long long viewId) const {
    Statement query(db_, "SELECT TEXT FROM \"SYS.VIEW$\" WHERE OBJ_ID = ?1");
    query.bind(1, viewId);
    // No row gives nothing, and renameObject treats that as a missing view.
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

}  // namespace orv::localdb
