#pragma once

// The owner of the rows of stored code in the dictionary: the source kept
// line by line (SYS.SOURCE$), the errors of the last compilation
// (SYS.ERROR$), the subprograms of a unit (SYS.PROCEDURE$), the shape of an
// object type (SYS.TYPE$) and the file of a library (SYS.LIBRARY$). The units'
// object rows live in the ObjectStore.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// One message of a compilation as USER_ERRORS shows it.
struct SourceErrorRow {
    int line = 0;
    int position = 0;
    std::string text;
    int messageNumber = 0;
};

// One row of SYS.PROCEDURE$: subprogram 0 is a package or type itself, 1 a
// standalone procedure or function.
struct SubprogramRow {
    int subprogramId = 0;
    std::optional<std::string> name;
    std::optional<std::string> overload;
    bool aggregate = false;
    bool pipelined = false;
    bool parallel = false;
    bool deterministic = false;
};

struct TypeRow {
    bool collection = false;
    int attributes = 0;
    int methods = 0;
    bool incomplete = false;
    bool final = true;
    bool instantiable = true;
    std::optional<std::string> supertypeOwner, supertypeName;
    std::optional<int> localAttributes, localMethods;
};

class StoredCodeStore {
  public:
    explicit StoredCodeStore(sqlite3* db) : db_(db) {}

    std::string source(long long objectId) const;
    void setSource(long long objectId, const std::vector<std::string>& lines);
    // Replaces the messages of the last compilation.
    void setErrors(long long objectId, const std::vector<SourceErrorRow>& errors);

    // Forgets what was recorded about a replaced unit's contents (subprograms,
    // type shape, trigger rows).
    void forgetDescription(long long objectId);
    void addSubprograms(long long objectId, const std::string& authid,
                        const std::vector<SubprogramRow>& rows);
    // The one subprogram row of a trigger.
    void addTriggerSubprogram(long long objectId);
    void addType(long long objectId, const TypeRow& row);
    // ATTRIBUTES and METHODS of a type, counting its supertypes'.
    std::optional<std::pair<int, int>> typeSize(const std::string& owner, const std::string& name) const;

    void setLibraryFile(long long objectId, const std::string& fileSpec, bool creating);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
