/*
 * Runs one dictionary query on a Session through oracle::Query and copies every row into a
 * DictionaryRow map keyed by field name, so callers pick values by column name with text(). The
 * query is executed, read to its end and closed before the rows are returned. joined builds the
 * comma lists the reconstruction and the outline write.
 */
#include "tabletools/logic/reconstruction_lookup.h"

#include "oracle/query.h"

namespace orv::tabletools {

std::vector<DictionaryRow> lookupRows(oracle::Session& session, const std::vector<std::string>& sql,
                                      const StringBinds& binds) {
    oracle::Query query(&session);
    query.sql() = sql;
    for (const auto& [name, value] : binds) {
        // Every bind is declared as a string, whatever the column it is compared with.
        query.declareVariable(name, oracle::BindVariable::Type::String);
        query.setVariable(name, std::optional<std::string>(value));
    }
    query.execute();
    std::vector<DictionaryRow> rows;
    for (; !query.eof(); query.next()) {
        DictionaryRow row;
        for (int i = 0; i < query.fieldCount(); ++i) {
            // NULL is kept as nullopt; a later field with the same name as an earlier one
            // overwrites it in the map.
            if (query.fieldIsNull(i))
                row[query.fieldName(i)] = std::nullopt;
            else
                row[query.fieldName(i)] = query.field(i);
        }
        rows.push_back(std::move(row));
    }
    query.close();
    return rows;
}

std::string text(const DictionaryRow& row, const std::string& column) {
    auto found = row.find(column);
    // A missing column and a NULL both give an empty string, so callers cannot tell them apart.
    if (found == row.end() || !found->second) return {};
    return *found->second;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    // The separator goes only between items: no items give an empty string, one item gives that
    // item alone.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i > 0 ? separator : std::string()) + items[i];
    return text;
}

}  // namespace orv::tabletools
