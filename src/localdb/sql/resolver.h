#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::localdb {

// A column of a table or view as the catalog records it.
struct ColumnDesc {
    std::string name;            // Oracle name, exact case ("EMPNO")
    std::string dataType;        // "NUMBER", "VARCHAR2", "CHAR", "DATE", "TIMESTAMP(6)", "CLOB", "BLOB", "RAW", "LONG", ...
    int dataLength = 0;          // bytes (DATA_LENGTH)
    int charLength = 0;          // characters for VARCHAR2/CHAR (CHAR_LENGTH)
    bool charSemantics = false;  // VARCHAR2(n CHAR)
    std::optional<int> precision;
    std::optional<int> scale;
    bool nullable = true;        // false while an enabled NOT NULL constraint holds
    std::optional<std::string> defaultText;   // DATA_DEFAULT as written
};

// A schema object that SQL names, resolved as Oracle resolves it.
struct ObjectRef {
    std::string owner;           // "SCOTT"
    std::string name;            // "EMP"
    std::string objectType;      // "TABLE", "VIEW", "SEQUENCE", "SYNONYM", ...
    std::string physicalName;    // the SQLite table or view that holds it: "SCOTT.EMP"
    long long objectId = 0;      // OBJECT_ID in the catalog (ROWIDs carry it)
    std::vector<ColumnDesc> columns;   // tables and views, in column order
};

// Name resolution for the SQL translator and the DDL: given an optional owner
// and a name (both already case-folded as the tokenizer gives them), find the
// object: with an owner, that schema's object (or a synonym there); without,
// the current schema's object, then its private synonym, then a public synonym.
// Synonyms are followed to their target. nullopt when nothing matches.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    virtual std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                             const std::string& name) const = 0;
    virtual std::string currentSchema() const = 0;
};

}  // namespace orv::localdb
