#pragma once

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::tabletools {

// Gives the main window the entries of the permissions, comments and data
// tools: "&Gestión de permisos" (Alt+G) and "Comentarios" (Alt+M) in "&Oracle",
// enabled exactly while the active session is connected, and the object
// tree's "Propiedades", "Renombrar", "Consultar datos", "Modificar datos" and
// "Insertar filas". Call after the object tree is installed.
void installTableDataTools(shell::TFrmPrincipal& main);

}  // namespace orv::tabletools
