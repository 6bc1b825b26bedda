#pragma once

// Running the body of a DML trigger: its correlation names (:NEW.col and
// :OLD.col, or the names REFERENCING gives them) are bind variables the
// caller supplies and reads back, and the conditional predicates INSERTING,
// UPDATING, UPDATING('col') and DELETING are the constants of this firing.

#include <string>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_host.h"
#include "localdb/plsql/plsql_interpreter.h"
#include "oracle/connection.h"

namespace orv::localdb::plsql {

enum class TriggerEvent { Insert, Update, Delete };

struct TriggerFiring {
    std::string qualifiedName;  // OWNER.NAME, as errors print it
    TriggerEvent event = TriggerEvent::Insert;
    const std::vector<std::string>* updatedColumns = nullptr;  // the SET list of an UPDATE
    std::string newName = "NEW";
    std::string oldName = "OLD";
};

// The bind variable that stands for a column of the new or the old row.
std::string correlationBind(bool newRow, const std::string& column);

// The tokens with each correlation name followed by ".column" turned into its
// bind variable: written ":NEW.col" in a body (withColon), "NEW.col" in a
// WHEN condition.
std::vector<Token> bindCorrelationNames(const std::vector<Token>& tokens, const TriggerFiring& firing,
                                        bool withColon);

// A body whose correlation names are already bound, compiled for one kind
// of firing: its event and, for an UPDATE, the columns the statement sets
// (what INSERTING, UPDATING('col') and DELETING stand for). A body that does
// not compile raises ORA-04098.
class TriggerBody {
  public:
    TriggerBody(Host& host, const std::vector<Token>& body, std::string_view sql,
                const TriggerFiring& firing);

    // Binds carry the rows' values and get back what the body assigned. An
    // unhandled error comes back with the trigger's name on its ORA-06512
    // line and ORA-04088 after it.
    void run(Host& host, const TriggerFiring& firing, std::vector<oracle::BindVariable>& binds) const;

    // Firings with the same key share a compiled body.
    static std::string keyOf(const TriggerFiring& firing);

  private:
    static CompiledBlock compile(Host& host, const std::vector<Token>& body, std::string_view sql,
                                 const TriggerFiring& firing);

    CompiledBlock block_;
};

}  // namespace orv::localdb::plsql
