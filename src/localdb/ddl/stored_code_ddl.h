#pragma once

// DDL of stored program units, libraries, Java sources, clusters and
// materialized views: the parts of DdlExecutor::run() that runStoredCodeDdl
// takes over, spread over ddl_stored_code.cpp, ddl_trigger.cpp,
// ddl_cluster.cpp and ddl_materialized_view.cpp.

#include <optional>
#include <string>
#include <vector>

#include "localdb/ddl/ddl_executor.h"
#include "localdb/plsql/plsql_unit_check.h"

namespace orv::localdb {

// Where a table is placed by CREATE TABLE ... CLUSTER c (col, ...).
struct ClusterPlacement {
    DdlExecutor::QualifiedName cluster;
    std::vector<std::string> columns;
};

struct ClusterStatement;

class StoredCodeDdl {
  public:
    explicit StoredCodeDdl(DdlExecutor& executor);

    // The statement when it is one of ours, nullopt (cursor untouched) otherwise.
    std::optional<DdlResult> run();

    // CREATE TABLE ... CLUSTER: the clause after the word CLUSTER, and the
    // record of the table in its cluster once the table exists.
    ClusterPlacement parseClusterPlacement();
    void placeTableInCluster(const ObjectRef& table, const ClusterPlacement& placement);
    // CREATE [UNIQUE|BITMAP] INDEX name ON CLUSTER c ..., after the word CLUSTER.
    DdlResult createClusterIndex(const DdlExecutor::QualifiedName& index, bool unique, bool bitmap);

  private:
    struct Unit;

    // ddl_stored_code.cpp
    std::optional<DdlResult> runCreate();
    std::optional<DdlResult> runAlter();
    std::optional<DdlResult> runDrop();
    DdlResult createUnit(bool orReplace, std::size_t keyword);
    DdlResult createLibrary(bool orReplace);
    DdlResult createJava(bool orReplace, bool compile);
    DdlResult alterUnit(const std::string& kind);
    DdlResult dropUnit(const std::string& kind);
    DdlResult dropJava();
    std::size_t unitEnd(std::size_t from) const;
    std::string unitText(std::size_t from, std::size_t end) const;
    void continueAfterUnit(std::size_t slash, DdlResult& result);
    void continueAfter(std::size_t offset, int line, DdlResult& result);
    void storeUnit(Unit& unit);
    std::vector<PlsqlUnitError> compileUnit(long long objectId, const std::string& owner,
                                            const std::string& name, const std::string& type,
                                            const std::string& source);
    void describeSubprograms(long long objectId, const std::string& type, const std::string& source);
    void describeType(long long objectId, const std::string& source);

    // ddl_trigger.cpp
    void describeTrigger(Unit& unit);
    DdlResult alterTrigger();

    // ddl_cluster.cpp
    DdlResult createCluster();
    DdlResult alterCluster();
    DdlResult dropCluster();
    void parseClusterKey(ClusterStatement& statement);
    void parseClusterOptions(ClusterStatement& statement);
    DdlResult applyCluster(const ClusterStatement& statement);
    void createClusterRows(const ClusterStatement& statement);

    // ddl_materialized_view.cpp
    DdlResult createMaterializedView();
    DdlResult createMaterializedViewLog();
    DdlResult dropMaterializedView();
    DdlResult dropMaterializedViewLog();

    DdlExecutor& x_;
    DdlCursor& c_;
};

// Writes the rows of a compilation: status VALID or INVALID and the messages
// USER_ERRORS shows; gives the ORA-24344 warning when there are errors.
std::optional<oracle::OracleError> recordCompilation(sqlite3* db, long long objectId,
                                                     const std::vector<PlsqlUnitError>& errors);

}  // namespace orv::localdb
