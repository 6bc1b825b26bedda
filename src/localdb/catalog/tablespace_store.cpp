/*
 * Reads and writes the tablespace rows of the dictionary: SYS.TS$ for the tablespaces and
 * SYS.FILE$ for their files. Each method prepares one statement, or a fixed list of them, on the
 * shared sqlite3 handle, binds by ?N position, and then runs or steps it. New TS_ID and FILE_ID
 * values are worked out inside the INSERT itself from the current maximum. No transaction is
 * opened here, so rename and drop run as separate statements, and any grouping into one unit
 * belongs to the caller.
 */
#include "localdb/catalog/tablespace_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

namespace {

// Turns an optional number into decimal text and keeps an absent value absent, so 65536 becomes
// "65536" and an empty optional binds as no value.
std::optional<std::string> numberText(const std::optional<long long>& value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

// Only these fixed literals are spliced into the UPDATE text in set(); the caller's value is
// always bound, never concatenated.
const char* attributeColumn(TablespaceAttribute attribute) {
    switch (attribute) {
        case TablespaceAttribute::Status:
            return "STATUS";
        case TablespaceAttribute::Logging:
            return "LOGGING";
        case TablespaceAttribute::ForceLogging:
            return "FORCE_LOGGING";
        case TablespaceAttribute::Retention:
            return "RETENTION";
        case TablespaceAttribute::InitialExtent:
            return "INITIAL_EXTENT";
        case TablespaceAttribute::NextExtent:
            return "NEXT_EXTENT";
        case TablespaceAttribute::PctIncrease:
            return "PCT_INCREASE";
        case TablespaceAttribute::MinExtents:
            return "MIN_EXTENTS";
        case TablespaceAttribute::MaxExtents:
            return "MAX_EXTENTS";
        case TablespaceAttribute::MinExtlen:
            return "MIN_EXTLEN";
    }
    // Reached only by a value outside the listed enumerators, such as a cast integer.
    return "STATUS";
}

}  // namespace

// Existence is decided by whether the CONTENTS lookup finds a row with an exact NAME match.
bool TablespaceStore::exists(const std::string& name) const {
    return contents(name).has_value();
}

std::optional<std::string> TablespaceStore::contents(const std::string& name) const {
    Statement query(db_, "SELECT CONTENTS FROM \"SYS.TS$\" WHERE NAME = ?1");
    query.bind(1, name);
    // No matching row gives nothing. If NAME occurs twice, the first row stepped wins.
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

void TablespaceStore::create(const TablespaceRow& row) {
    // The first tablespace gets TS_ID 0 because coalesce turns an empty table's max into -1, and
    // existing ids 0..4 give 5. BLOCK_SIZE is fixed at 8192 rather than taken from the row.
    Statement insert(
        db_,
        "INSERT INTO \"SYS.TS$\" (TS_ID, NAME, BLOCK_SIZE, STATUS, CONTENTS, LOGGING, INITIAL_EXTENT,"
        " NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, MIN_EXTLEN, EXTENT_MANAGEMENT,"
        " ALLOCATION_TYPE, SEGMENT_SPACE_MANAGEMENT, FORCE_LOGGING, BIGFILE, RETENTION)"
        " VALUES ((SELECT coalesce(max(TS_ID), -1) + 1 FROM \"SYS.TS$\"), ?1, 8192, ?2, ?3, ?4, ?5,"
        " ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    // Optional extent numbers go through numberText, while minExtents and minExtlen bind as plain
    // numbers. bigfile is stored as YES or NO.
    insert.bind(1, row.name)
        .bind(2, row.status)
        .bind(3, row.contents)
        .bind(4, row.logging)
        .bind(5, numberText(row.initialExtent))
        .bind(6, numberText(row.nextExtent))
        .bind(7, row.minExtents)
        .bind(8, numberText(row.maxExtents))
        .bind(9, numberText(row.pctIncrease))
        .bind(10, row.minExtlen)
        .bind(11, row.extentManagement)
        .bind(12, row.allocation)
        .bind(13, row.segmentSpace)
        .bind(14, row.forceLogging)
        .bind(15, row.bigfile ? "YES" : "NO")
        .bind(16, row.retention)
        .run();
}

// Every attribute's value is bound as text, including the numeric extent columns; the column comes
// from attributeColumn.
void TablespaceStore::set(const std::string& name, TablespaceAttribute attribute, const std::string& value) {
    Statement update(
        db_, std::string("UPDATE \"SYS.TS$\" SET ") + attributeColumn(attribute) + " = ?2 WHERE NAME = ?1");
    update.bind(1, name).bind(2, value).run();
}

// The new name is carried through every table that refers to a tablespace by name, in this order.
// The new name is not checked for being free here.
void TablespaceStore::rename(const std::string& from, const std::string& to) {
    for (const char* sql :
         {"UPDATE \"SYS.TS$\" SET NAME = ?2 WHERE NAME = ?1",
          "UPDATE \"SYS.FILE$\" SET TS_NAME = ?2 WHERE TS_NAME = ?1",
          "UPDATE \"SYS.TSQ$\" SET TS_NAME = ?2 WHERE TS_NAME = ?1",
          "UPDATE \"SYS.USER$\" SET DEFAULT_TABLESPACE = ?2 WHERE DEFAULT_TABLESPACE = ?1",
          "UPDATE \"SYS.USER$\" SET TEMPORARY_TABLESPACE = ?2 WHERE TEMPORARY_TABLESPACE = ?1",
          "UPDATE \"SYS.TAB$\" SET TABLESPACE_NAME = ?2 WHERE TABLESPACE_NAME = ?1",
          "UPDATE \"SYS.IND$\" SET TABLESPACE_NAME = ?2 WHERE TABLESPACE_NAME = ?1"}) {
        Statement update(db_, sql);
        update.bind(1, from).bind(2, to).run();
    }
}

// Files and quotas are deleted before the SYS.TS$ row. Users' defaults, tables and indexes that
// name the tablespace are left as they are.
void TablespaceStore::drop(const std::string& name) {
    for (const char* sql :
         {"DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = ?1", "DELETE FROM \"SYS.TSQ$\" WHERE TS_NAME = ?1",
          "DELETE FROM \"SYS.TS$\" WHERE NAME = ?1"}) {
        Statement remove(db_, sql);
        remove.bind(1, name).run();
    }
}

// The join to SYS.OBJ$ keeps only objects of type TABLE and returns them as (owner, name) pairs in
// OBJ_ID order.
std::vector<std::pair<std::string, std::string>> TablespaceStore::tablesIn(const std::string& name) const {
    Statement query(db_,
                    "SELECT o.OWNER, o.NAME FROM \"SYS.TAB$\" t JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
                    " WHERE t.TABLESPACE_NAME = ?1 AND o.TYPE = 'TABLE' ORDER BY o.OBJ_ID");
    query.bind(1, name);
    std::vector<std::pair<std::string, std::string>> tables;
    while (query.step())
        tables.emplace_back(query.text(0), query.text(1));
    return tables;
}

// The first matching row is enough, so the rows are not counted.
bool TablespaceStore::hasIndexes(const std::string& name) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.IND$\" WHERE TABLESPACE_NAME = ?1");
    query.bind(1, name);
    return query.step();
}

bool TablespaceStore::fileNameTaken(const std::string& file) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.FILE$\" WHERE FILE_NAME = ?1");
    query.bind(1, file);
    return query.step();
}

// FILE_ID starts at 1, because coalesce gives 0 on an empty table, unlike TS_ID, which starts at
// 0. autoextend is stored as YES or NO, and temporary as Y or N.
void TablespaceStore::addFile(const std::string& tablespace, const DataFileRow& file) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.FILE$\" (FILE_ID, FILE_NAME, TS_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES,"
        " INCREMENT_BY, TEMPORARY) VALUES ((SELECT coalesce(max(FILE_ID), 0) + 1 FROM \"SYS.FILE$\"),"
        " ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, file.name)
        .bind(2, tablespace)
        .bind(3, file.bytes)
        .bind(4, file.autoextend ? "YES" : "NO")
        .bind(5, file.maxBytes)
        .bind(6, file.incrementBlocks)
        .bind(7, file.temporary ? "Y" : "N")
        .run();
}

long long TablespaceStore::fileCount(const std::string& tablespace) const {
    Statement count(db_, "SELECT count(*) FROM \"SYS.FILE$\" WHERE TS_NAME = ?1");
    count.bind(1, tablespace);
    // count(*) always yields one row; the 0 is only the fallback when step returns false.
    return count.step() ? count.integer(0) : 0;
}

bool TablespaceStore::dropFile(const std::string& tablespace, const std::string& file) {
    Statement remove(db_, "DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = ?1 AND FILE_NAME = ?2");
    remove.bind(1, tablespace).bind(2, file).run();
    // sqlite3_changes reports the rows changed by the most recent completed statement on this
    // connection, so it has to be read right after run and before any other statement on db_.
    return sqlite3_changes(db_) > 0;
}

}  // namespace orv::localdb
