#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/logic/object_kinds.h"
#include "browser/logic/sql_text.h"

namespace orv::browser {

inline constexpr const char* kDropConfirmation = "¿Está usted seguro?";
inline constexpr const char* kDropClusterTablesQuestion = "¿Borrar también las tablas agrupadas?";
inline constexpr const char* kDropClusterReferencesQuestion = "¿Desea borrar las referencias a esas tablas?";
inline constexpr const char* kSystemTablespaceRefusal = "El tablespace SYSTEM no puede ser eliminado";

// A job whose node text is not a job number.
class JobNumberError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the tree drops one object, as data for the window that asks and runs:
//  - when refusal is set, show it and do nothing else;
//  - otherwise write reminderLines to "Mensajes" (when there are any) and ask
//    kDropConfirmation; on OK ask the questions in turn, stopping at the first
//    Cancel; the statement to run is statements[number of OK answers];
//  - for a job, remove jobNumber through DBMS_JOB instead (no statement).
struct DropPlan {
    std::optional<std::string> refusal;
    std::vector<std::string> reminderLines;
    std::vector<std::string> questions;
    std::vector<std::string> statements;
    std::optional<long long> jobNumber;

    // The statement after that many OK answers to the questions.
    const std::string& statementAfter(std::size_t okAnswers) const;
};

// The plan for dropping the object a tree node shows (its owner empty when
// the node shows the name alone). Owner and name come from the dictionary,
// so each is written as an identifier of its own: a name with blanks,
// quotes or lower case drops that very object and nothing else. Throws
// JobNumberError for a job text that is not an integer.
DropPlan planDrop(ObjectKind kind, const QualifiedName& object);

}  // namespace orv::browser
