/*
 * Reads and writes the dictionary rows of stored code on one SQLite connection, each method
 * preparing its own statements. The setters for source and errors replace an object's rows
 * wholesale, with a delete followed by numbered inserts, so the stored order is the order of the
 * given vector. forgetDescription clears the subprogram, type and trigger rows so that the add
 * methods that follow can record a replaced unit afresh; the source, error and library rows are
 * left to their own setters.
 */
#include "localdb/catalog/stored_code_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

// Concatenates the TEXT of every row in LINE order and adds no separator, so any line breaks must
// already be in the stored text; an object with no rows gives an empty string.
std::string StoredCodeStore::source(long long objectId) const {
    Statement query(db_, "SELECT TEXT FROM \"SYS.SOURCE$\" WHERE OBJ_ID = ?1 ORDER BY LINE");
    query.bind(1, objectId);
    std::string text;
    while (query.step())
        text += query.text(0);
    return text;
}

void StoredCodeStore::setSource(long long objectId, const std::vector<std::string>& lines) {
    Statement remove(db_, "DELETE FROM \"SYS.SOURCE$\" WHERE OBJ_ID = ?1");
    remove.bind(1, objectId).run();
    Statement insert(db_, "INSERT INTO \"SYS.SOURCE$\" (OBJ_ID, LINE, TEXT) VALUES (?1, ?2, ?3)");
    int line = 0;
    for (const std::string& row : lines) {
        insert.bind(1, objectId).bind(2, ++line).bind(3, row).run();
        insert.reset();
    }
}

void StoredCodeStore::setErrors(long long objectId, const std::vector<SourceErrorRow>& errors) {
    Statement remove(db_, "DELETE FROM \"SYS.ERROR$\" WHERE OBJ_ID = ?1");
    remove.bind(1, objectId).run();
    // The delete above still runs for an empty list, so a compilation without messages clears the
    // old ones; returning here only skips preparing the insert.
    if (errors.empty()) return;
    Statement insert(
        db_,
        "INSERT INTO \"SYS.ERROR$\" (OBJ_ID, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE, MESSAGE_NUMBER)"
        " VALUES (?1, ?2, ?3, ?4, ?5, 'ERROR', ?6)");
    // SEQUENCE counts from 1 in list order, and every row gets ATTRIBUTE 'ERROR'.
    int sequence = 0;
    for (const SourceErrorRow& error : errors) {
        insert.bind(1, objectId)
            .bind(2, ++sequence)
            .bind(3, error.line)
            .bind(4, error.position)
            .bind(5, error.text)
            .bind(6, error.messageNumber)
            .run();
        insert.reset();
    }
}

// Touches only these four tables, each by OBJ_ID; a missing row is not an error.
void StoredCodeStore::forgetDescription(long long objectId) {
    for (const char* sql :
         {"DELETE FROM \"SYS.PROCEDURE$\" WHERE OBJ_ID = ?1", "DELETE FROM \"SYS.TYPE$\" WHERE OBJ_ID = ?1",
          "DELETE FROM \"SYS.TRIGGER$\" WHERE OBJ_ID = ?1",
          "DELETE FROM \"SYS.TRIGGERCOL$\" WHERE OBJ_ID = ?1"}) {
        Statement remove(db_, sql);
        remove.bind(1, objectId).run();
    }
}

// Every row gets the same AUTHID, and each flag is stored as 'YES' or 'NO'. Resetting after each
// run lets the one prepared insert serve every row.
void StoredCodeStore::addSubprograms(long long objectId, const std::string& authid,
                                     const std::vector<SubprogramRow>& rows) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.PROCEDURE$\" (OBJ_ID, SUBPROGRAM_ID, PROCEDURE_NAME, OVERLOAD, AGGREGATE,"
        " PIPELINED, PARALLEL, DETERMINISTIC, AUTHID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (const SubprogramRow& row : rows) {
        insert.bind(1, objectId)
            .bind(2, row.subprogramId)
            .bind(3, row.name)
            .bind(4, row.overload)
            .bind(5, row.aggregate ? "YES" : "NO")
            .bind(6, row.pipelined ? "YES" : "NO")
            .bind(7, row.parallel ? "YES" : "NO")
            .bind(8, row.deterministic ? "YES" : "NO")
            .bind(9, authid)
            .run();
        insert.reset();
    }
}

void StoredCodeStore::addTriggerSubprogram(long long objectId) {
    // Only OBJ_ID and SUBPROGRAM_ID 1 are given; the other columns take whatever the table
    // defines.
    Statement procedure(db_, "INSERT INTO \"SYS.PROCEDURE$\" (OBJ_ID, SUBPROGRAM_ID) VALUES (?1, 1)");
    procedure.bind(1, objectId).run();
}

// TYPE_OID is made by SQLite as 16 random bytes in upper-case hex, 32 characters, so each call,
// including one for a replaced type, records a new OID.
void StoredCodeStore::addType(long long objectId, const TypeRow& row) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.TYPE$\" (OBJ_ID, TYPE_OID, TYPECODE, ATTRIBUTES, METHODS, INCOMPLETE, FINAL,"
        " INSTANTIABLE, SUPERTYPE_OWNER, SUPERTYPE_NAME, LOCAL_ATTRIBUTES, LOCAL_METHODS)"
        " VALUES (?1, upper(hex(randomblob(16))), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    insert.bind(1, objectId)
        .bind(2, row.collection ? "COLLECTION" : "OBJECT")
        .bind(3, row.attributes)
        .bind(4, row.methods)
        .bind(5, row.incomplete ? "YES" : "NO")
        .bind(6, row.final ? "YES" : "NO")
        .bind(7, row.instantiable ? "YES" : "NO")
        .bind(8, row.supertypeOwner)
        .bind(9, row.supertypeName)
        .bind(10, row.localAttributes)
        .bind(11, row.localMethods)
        .run();
}

// Finds the type through SYS.OBJ$ by owner, name and TYPE 'TYPE' and takes the first row; nullopt
// when the object or its SYS.TYPE$ row is absent. Both counts are narrowed to int.
std::optional<std::pair<int, int>> StoredCodeStore::typeSize(const std::string& owner,
                                                             const std::string& name) const {
    Statement query(
        db_,
        "SELECT t.ATTRIBUTES, t.METHODS FROM \"SYS.TYPE$\" t JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
        " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'TYPE'");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return std::make_pair(static_cast<int>(query.integer(0)), static_cast<int>(query.integer(1)));
}

// Creating inserts a row with DYNAMIC 'Y'; otherwise only FILE_SPEC is updated, which changes
// nothing when the object has no row yet.
void StoredCodeStore::setLibraryFile(long long objectId, const std::string& fileSpec, bool creating) {
    Statement write(
        db_, creating ? "INSERT INTO \"SYS.LIBRARY$\" (OBJ_ID, FILE_SPEC, DYNAMIC) VALUES (?1, ?2, 'Y')"
                      : "UPDATE \"SYS.LIBRARY$\" SET FILE_SPEC = ?2 WHERE OBJ_ID = ?1");
    write.bind(1, objectId).bind(2, fileSpec).run();
}

}  // namespace orv::localdb
