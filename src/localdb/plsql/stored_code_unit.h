#pragma once

// What the dictionary needs to know of a stored unit's text: where it ends,
// its lines, its header (subprograms, flags), the shape of a type, the
// classes of a Java source and the description of a trigger.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/catalog/trigger_store.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/lex/token.h"

struct sqlite3;

namespace orv::localdb {

// The source of a trigger as the PL/SQL unit check reads it: :NEW.col and
// :OLD.col without their colon (blanked, so positions stay).
std::string withoutCorrelationColons(const std::string& source);

// The compilation errors of a trigger's source. Oracle counts their lines
// from the trigger's PL/SQL block (its DECLARE or BEGIN line is line 1), not
// from the TRIGGER keyword as for other units.
std::vector<PlsqlUnitError> checkTriggerUnit(const std::string& source);

// The text of a unit without the blank lines and spaces at its end; it ends
// with a line feed when the text sent had one after its last line.
std::string trimUnitText(std::string_view text);

// The lines of a source as *_SOURCE keeps them, each with its line feed
// (the last one only when the text has it); carriage returns are dropped.
std::vector<std::string> sourceLines(const std::string& text);

struct UnitPosition {
    int line = 1;
    int column = 1;
};
// Where a unit's source first names the object (after its kind keywords).
UnitPosition namePosition(const std::string& source, const std::string& name);

struct SubprogramFlags {
    bool aggregate = false;
    bool pipelined = false;
    bool parallel = false;
    bool deterministic = false;
};
struct Subprogram {
    std::string name;
    SubprogramFlags flags;
};
// The header of a procedure, function or package specification: AUTHID,
// the flags of a standalone subprogram, the public subprograms of a package.
struct UnitHeader {
    std::string authid = "DEFINER";
    SubprogramFlags flags;
    std::vector<Subprogram> subprograms;
};
UnitHeader readUnitHeader(const std::string& source);

// CREATE TYPE: object or collection, counts of attributes and methods,
// supertype, FINAL and INSTANTIABLE; a forward declaration is incomplete.
struct TypeShape {
    bool collection = false;
    bool incomplete = false;
    bool final = true;
    bool instantiable = true;
    int attributes = 0;
    int methods = 0;
    std::string supertypeOwner;
    std::string supertype;
};
TypeShape readTypeShape(const std::string& source);

// The Java text of CREATE JAVA SOURCE from offset begin: the source up to a
// line holding only '/', and where the text after that line starts.
struct JavaText {
    std::string source;
    std::size_t restOffset = 0;  // past the end when nothing follows
    int restLine = 1;
};
JavaText splitJavaText(std::string_view sql, std::size_t begin);
// The top-level classes a Java source declares, as written.
std::vector<std::string> javaClassNames(const std::string& source);
// Unbalanced braces or an unterminated comment or literal of a Java source.
std::vector<PlsqlUnitError> checkJavaBraces(const std::string& source, const std::string& name);

// A trigger's row of USER_TRIGGERS and its USER_TRIGGER_COLS.

struct StoredCodeDdl::Unit {
    std::string type;  // "PROCEDURE", "PACKAGE BODY", "TRIGGER", ...
    int nameSpace = 1;
    bool orReplace = false;
    DdlExecutor::QualifiedName name;
    std::size_t keyword = 0;    // token of the kind keyword
    std::size_t nameToken = 0;  // last token of the name
    std::size_t end = 0;        // the '/' line or the End token
    std::string source;
    long long objectId = 0;  // set when an existing unit is replaced
    std::optional<oracle::OracleError> warning;
    TriggerRow trigger;
};

}  // namespace orv::localdb
