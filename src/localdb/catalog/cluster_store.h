#pragma once

// The owner of the cluster rows of the dictionary (SYS.CLU$, one row of
// storage and hashing attributes per cluster, and SYS.CLUTAB$, which column
// of which table holds each key column of a cluster).

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// One SYS.CLU$ row, the defaults those of a cluster without storage clauses.
struct ClusterRow {
    long long id = 0;
    std::optional<std::string> tablespace;
    long long pctFree = 10, pctUsed = 40, iniTrans = 2, maxTrans = 255, initialExtent = 65536,
              nextExtent = 1048576, minExtents = 1, maxExtents = 2147483645;
    std::optional<long long> keySize, pctIncrease, freelists, freelistGroups;
    std::optional<long long> hashKeys;      // a hash cluster; else an index cluster
    std::string hashFunction = "DEFAULT2";  // "DEFAULT2", "COLUMN", "HASH EXPRESSION"
    std::string cache = "    N";
    std::string bufferPool = "DEFAULT";
    bool singleTable = false;
};

// What ALTER CLUSTER changes; what is not given stays.
struct ClusterAttributeChange {
    std::optional<long long> pctFree, pctUsed, iniTrans, maxTrans, keySize, nextExtent, maxExtents,
        pctIncrease;
    std::optional<std::string> cache, bufferPool;
};

// A table's column placed on a key column of the cluster.
struct ClusterKeyColumn {
    std::string tableColumn;
    std::string clusterColumn;
};

class ClusterStore {
  public:
    explicit ClusterStore(sqlite3* db) : db_(db) {}

    void insert(const ClusterRow& row);
    void changeAttributes(long long clusterId, const ClusterAttributeChange& change);
    bool isSingleTable(long long clusterId) const;
    std::optional<std::string> tablespaceOf(long long clusterId) const;
    bool hasTables(long long clusterId) const;
    // The owner and name of each table in the cluster.
    std::vector<std::pair<std::string, std::string>> tablesOf(long long clusterId) const;
    void placeTable(long long clusterId, long long tableId, const std::vector<ClusterKeyColumn>& keys);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
