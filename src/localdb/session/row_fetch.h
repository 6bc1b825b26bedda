#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localdb/plsql/plsql_interpreter.h"
#include "localdb/session/session_state.h"
#include "localdb/session/statement_cache.h"
#include "oracle/connection.h"
#include "oracle/result_set.h"
#include "oracle/row_sink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orv::localdb {

class Catalog;

// Binds the call's bind variables to the parameters of a prepared statement
// by name (":name", "name" or any case of it). An empty value binds NULL, as
// Oracle's empty string is NULL. Throws ORA-01008 when one is missing.
void bindVariables(PreparedStatement& prepared, const std::vector<oracle::BindVariable>& binds);

// The Oracle error of a failed sqlite3_step: constraint failures are named
// after the catalog's constraints (ORA-00001, ORA-02291, ...).
// A write that finds no room names the table it was writing (ORA-01653).
oracle::OracleError stepError(sqlite3* db, const Catalog& catalog, int rc,
                              const ObjectRef* written = nullptr);

// A column value of the current row as the result set holds it: numbers in
// Oracle's canonical text, RAW in hexadecimal. nullopt for NULL (and for an
// empty text, which Oracle does not have).
std::optional<std::string> cellText(sqlite3_stmt* stmt, int col);

// Every row of a bound query, held compactly; dates are shown in the
// session's NLS formats. The statement is reset afterwards, also on failure.
// progress, when given, hears of each row held and keeps the rows of a fetch
// that fails (a cancel) part way.
std::shared_ptr<oracle::ResultSet> fetchAll(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared,
                                            const NlsSettings& nls,
                                            oracle::FetchProgress* progress = nullptr);

// Every row of a bound query handed to sink as it is fetched, none held; the
// number of rows. The statement is reset afterwards, also on failure (a sink
// that throws ends the fetch).
std::size_t streamAll(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared, const NlsSettings& nls,
                      oracle::RowSink& sink, oracle::FetchProgress* progress = nullptr);

// Up to maxRows rows (0: all) of a bound query as PL/SQL values, for a
// block's SELECT INTO and cursors. The statement is reset afterwards.
plsql::SqlRows fetchValues(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared,
                           std::size_t maxRows);

}  // namespace orv::localdb
