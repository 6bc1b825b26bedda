/*
 * Builds the rename statement for a table node of the tree and keeps the fixed reminder text
 * written after a rename.
 */
#include "tabletools/logic/rename_table.h"

#include "tabletools/logic/dictionary_names.h"

namespace orv::tabletools {

std::string renameTableStatement(const std::string& nodeText, const std::string& newName) {
    // The owner is named only when the tree named it.
    return "Alter Table " + objectReference(treeObject(nodeText, "")) + " rename to " + newName;
}

const std::vector<std::string>& renameReminderLines() {
    // A function-local static, built on first call and returned by reference on every later call.
    static const std::vector<std::string> lines = {
        "Recuerde que todas las vistas y bloques PL/SQL dependientes de la tabla renombrada",
        "serán inválidos y necesitarán recompilarse.",
        "Todos los sinónimos de la tabla renombrada devolverán un error cuando se usen."};
    return lines;
}

}  // namespace orv::tabletools
