#pragma once

// Catalog writes shared by the bootstrap and the DDL executor.

#include <cstddef>
#include <string>

#include "localdb/catalog/catalog.h"

namespace orv::localdb::catalog_internal {

// The current local time as a canonical DATE text ("YYYY-MM-DD HH24:MI:SS").
std::string nowText();

// A salted hash of a password (an account's or a role's), libsodium's
// crypto_pwhash string, at the cost passwordHashCost() gives.
std::string passwordHash(const std::string& password);

// The cost of a password hash: libsodium's interactive level (64 MiB, two
// passes), unless the environment variable ORVANE_PASSWORD_HASH is "ligero",
// which takes the library's minimum: for test suites that make thousands of
// accounts, never for real ones. Logging on verifies a hash at the cost it
// was made with.
inline constexpr const char* kPasswordHashSetting = "ORVANE_PASSWORD_HASH";
inline constexpr const char* kLightPasswordHash = "ligero";
struct PasswordHashCost {
    unsigned long long operations;
    std::size_t memory;
};
PasswordHashCost passwordHashCost();

// A scalar subquery: the limit (its dictionary text) that the profile named
// by the SQL expression profileColumn gives the resource named by the SQL
// expression resource, DEFAULT read from the DEFAULT profile.
std::string resolvedLimit(const std::string& profileColumn, const std::string& resource);

// Namespaces of objects: tables, views, synonyms, sequences and program units
// share 1; indexes are 4.
constexpr int kTableNamespace = 1;
constexpr int kIndexNamespace = 4;

long long insertObject(Catalog& catalog, const std::string& owner, const std::string& name,
                       const std::string& type, int nameSpace, bool temporary, bool generated);
void insertColumn(Catalog& catalog, long long objectId, int position, const ColumnDesc& column,
                  const std::string& defaultSql = {});
void insertSynonym(Catalog& catalog, const std::string& owner, const std::string& name,
                   const std::string& targetOwner, const std::string& targetName);
// Removes an object's rows from every catalog table (not its physical table).
void deleteObjectRows(Catalog& catalog, long long objectId);
void touchObject(Catalog& catalog, long long objectId);

// "SYS_C007001", from a database-wide counter.
std::string nextConstraintName(Catalog& catalog);

}  // namespace orv::localdb::catalog_internal
