/*
 * Fills the lists of the table builder from the dictionary: owners, tablespaces and clusters, the
 * tables a foreign key can point at, and the primary or unique key columns of a chosen table.
 * Every list comes from one-column queries read through lookupRows and firstColumn.
 */
#include "tabletools/logic/table_builder_lookups.h"

#include "base/utf8_text.h"
#include "oracle/session.h"
#include "tabletools/logic/reconstruction_lookup.h"

namespace orv::tabletools {

namespace {

std::vector<std::string> firstColumn(oracle::Session& session, const std::vector<std::string>& sql,
                                     const StringBinds& binds = {}) {
    std::vector<std::string> values;
    for (const DictionaryRow& row : lookupRows(session, sql, binds))
        values.push_back(row.empty() ? std::string() : row.begin()->second.value_or(std::string()));
    return values;
}

}  // namespace

BuilderLists readBuilderLists(oracle::Session& session) {
    BuilderLists lists;
    lists.owners = firstColumn(session, {"SELECT USERNAME", "FROM ALL_USERS"});
    lists.tablespaces = firstColumn(session, {"SELECT TABLESPACE_NAME", "FROM USER_TABLESPACES"});
    lists.clusters = firstColumn(session, {"SELECT CLUSTER_NAME", "FROM ALL_CLUSTERS"});
    return lists;
}

std::vector<std::string> referenceableTables(oracle::Session& session) {
    // The user's own tables are listed by bare name, then other owners' tables as OWNER.TABLE.
    std::vector<std::string> tables = firstColumn(session, {"SELECT TABLE_NAME", "FROM USER_TABLES"});
    for (const DictionaryRow& row :
         lookupRows(session, {"SELECT OWNER, TABLE_NAME", "FROM ALL_TABLES", "WHERE OWNER NOT LIKE :USUARIO"},
                    {{"USUARIO", session.connectedUser()}}))
        tables.push_back(text(row, "OWNER") + "." + text(row, "TABLE_NAME"));
    return tables;
}

std::vector<std::string> referenceableColumns(oracle::Session& session, const std::string& table) {
    // Without a dot the owner is the connected user exactly as the session reports it.
    std::string owner = session.connectedUser();
    std::string name = table;
    const std::size_t dot = table.find('.');
    if (dot != std::string::npos) {
        // Only the first dot splits; the owner part is upper-cased here, while the table part is
        // upper-cased by UPPER in the query.
        owner = base::utf8Upper(table.substr(0, dot));
        name = table.substr(dot + 1);
    }
    // One row per column of each primary or unique key, in constraint name order and then in key
    // position order.
    return firstColumn(session,
                       {"SELECT U.COLUMN_NAME", "FROM ALL_CONS_COLUMNS U, ALL_CONSTRAINTS C",
                        "WHERE U.OWNER = C.OWNER", "  AND U.CONSTRAINT_NAME = C.CONSTRAINT_NAME",
                        "  AND C.CONSTRAINT_TYPE IN ('P', 'U')", "  AND C.OWNER = :PROPIETARIO",
                        "  AND U.TABLE_NAME = UPPER(:TABLA)", "ORDER BY C.CONSTRAINT_NAME, U.POSITION"},
                       {{"PROPIETARIO", owner}, {"TABLA", name}});
}

}  // namespace orv::tabletools
