/*
 * Runs a query on the session and returns each row as one string with its fields joined by "|",
 * such as "SCOTT|DEPT". A query with no rows gives an empty list.
 */
#include "dictionary_rows.h"

#include "oracle/query.h"

namespace orv::builders {

QStringList dictionaryRows(oracle::Session& session, const char* sql) {
    oracle::Query query(&session);
    query.setSql(sql);
    query.execute();
    QStringList result;
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (int i = 0; i < query.fieldCount(); ++i)
            row << QString::fromStdString(query.field(i));
        result << row.join('|');
    }
    return result;
}

}  // namespace orv::builders
