/*
 * CommentStore keeps the SYS.COM$ rows, keyed by object id and column name, with an empty column
 * name for the object itself. set replaces a comment by deleting the old row first. renameColumn
 * and removeColumn keep the rows matched to column renames and drops.
 */
#include "localdb/catalog/comment_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void CommentStore::set(long long objectId, const std::string& column, const std::string& text) {
    // Deleting first keeps at most one row per object and column, and lets an empty text act
    // purely as a removal.
    removeColumn(objectId, column);
    if (text.empty()) return;
    Statement insert(db_, "INSERT INTO \"SYS.COM$\" (OBJ_ID, COL_NAME, COMMENTS) VALUES (?1, ?2, ?3)");
    insert.bind(1, objectId).bind(2, column).bind(3, text).run();
}

void CommentStore::renameColumn(long long objectId, const std::string& from, const std::string& to) {
    Statement update(db_, "UPDATE \"SYS.COM$\" SET COL_NAME = ?3 WHERE OBJ_ID = ?1 AND COL_NAME = ?2");
    update.bind(1, objectId).bind(2, from).bind(3, to).run();
}

void CommentStore::removeColumn(long long objectId, const std::string& column) {
    Statement remove(db_, "DELETE FROM \"SYS.COM$\" WHERE OBJ_ID = ?1 AND COL_NAME = ?2");
    remove.bind(1, objectId).bind(2, column).run();
}

}  // namespace orv::localdb
