#pragma once

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::tabletools {

// The main window's entries of the table builder, the reconstruction and the
// structure report: "Tabla" in "Crear", "&Estructura de la BD" and
// "&Reconstruir sentencia CREATE TABLE" in "&Oracle" (enabled exactly while
// the active session is connected), and the object tree's "Nuevo ..." on
// tables. Each window exists at most once.
void installTableBuilderCommands(shell::TFrmPrincipal& main);

}  // namespace orv::tabletools
