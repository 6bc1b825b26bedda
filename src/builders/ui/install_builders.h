#pragma once

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::builders {

// Gives the main window the builders of stored code and the other builders
// (procedure or function, trigger, package, Java source, library, job): their
// entries in "Crear" with the Oracle toolbar's "Crear" drop-down, and the
// object tree's "Nuevo ..." on their folders. Call after the object tree is
// installed.
void installBuilders(shell::TFrmPrincipal& main);

}  // namespace orv::builders
