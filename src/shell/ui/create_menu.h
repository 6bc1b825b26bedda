#pragma once

class QAction;

namespace orv::shell {

class TFrmPrincipal;

// Puts a builder's entry into "Crear" of "&Oracle" at its fixed place in the
// menu ("Procedimiento/Función", "Índice", "Usuario", ... "Biblioteca"),
// whatever order the builders are installed in. The entry is placed by its
// caption without "&"; an unknown caption goes last.
void addCreateEntry(TFrmPrincipal& main, QAction* entry);

}  // namespace orv::shell
