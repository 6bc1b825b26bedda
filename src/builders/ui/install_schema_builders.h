#pragma once

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::builders {

// Gives the main window the builders of views, indexes, sequences, synonyms,
// users, profiles and tablespaces: their entries in "Crear" and the object
// tree's "Nuevo ..." on their folders (views and materialized views preset
// the view builder's kind). Call after the object tree is installed.
void installSchemaBuilders(shell::TFrmPrincipal& main);

}  // namespace orv::builders
