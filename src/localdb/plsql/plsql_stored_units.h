#pragma once

// The stored procedures, functions and packages a session runs, parsed and
// compiled once and kept until their source changes, and the state of the
// session's packages (their variables, cursors and whether their
// initialisation has run). A unit is checked against the dictionary once per
// top-level call, never inside a loop.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_frames.h"
#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_program.h"
#include "localdb/plsql/plsql_tree.h"

namespace orv::localdb::plsql {

// One unit's text: its source, tokens (which view the source, so a UnitText
// stays where it was filled) and tree.
struct UnitText {
    UnitText() = default;
    UnitText(const UnitText&) = delete;
    UnitText& operator=(const UnitText&) = delete;
    std::string source;
    std::string lastDdlTime;
    std::vector<Token> tokens;
    std::unique_ptr<UnitTree> tree;
};

struct StoredUnit {
    enum class Kind { Procedure, Function, Package };
    Kind kind = Kind::Procedure;
    std::string owner;
    std::string name;
    UnitText spec;                 // the procedure or function itself, or the package specification
    std::optional<UnitText> body;  // a package body
    bool invalid = false;          // does not parse or compile: callers get PLS-00905
    bool bodyInvalid = false;      // a package body that does not parse or compile
    bool compiling = false;
    std::unique_ptr<Program> program;  // once compiled

    // "OWNER.NAME" as errors print it.
    std::string qualifiedName() const { return owner + "." + name; }
    bool currentUser() const { return spec.tree && spec.tree->currentUser; }
    // The public subprograms of the name: the unit itself for a standalone
    // one, those of the package specification for a package.
    std::vector<const SubprogramDecl*> subprogramsNamed(const std::string& subprogram) const;
    // The declarations of the package specification (empty otherwise).
    const Block* specBlock() const { return spec.tree ? spec.tree->package.get() : nullptr; }
};

// A package's state in one session.
struct PackageState {
    std::shared_ptr<StoredUnit> unit;  // the compiled unit the state belongs to
    Frame spec;
    Frame body;
    bool initialized = false;
    bool initializing = false;  // its initialisation is running
};

class UnitCache {
  public:
    // Starts a top-level call: each unit is checked against its source again
    // on its next use.
    void beginTopLevelCall() { ++epoch_; }

    // The unit, parsed (not yet compiled); nullptr when the dictionary has no
    // source for it. type is "PROCEDURE", "FUNCTION" or "PACKAGE".
    std::shared_ptr<StoredUnit> unit(Host& host, const std::string& owner, const std::string& name,
                                     const std::string& type);

    // The session's state of a package; discarded (ORA-04068 raised once)
    // when the package changed while the state existed.
    PackageState& packageState(const std::shared_ptr<StoredUnit>& unit);

    // How deep calls of stored code nest now.
    int callDepth = 0;

  private:
    struct Entry {
        std::shared_ptr<StoredUnit> unit;
        unsigned long checkedEpoch = 0;
    };
    std::unordered_map<std::string, Entry> units_;
    std::unordered_map<std::string, std::unique_ptr<PackageState>> states_;
    unsigned long epoch_ = 1;
};

// The session's cache, made on first use.
UnitCache& unitCacheOf(SessionState& session);

}  // namespace orv::localdb::plsql
