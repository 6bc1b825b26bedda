#pragma once

namespace orv::shell {

class TFrmPrincipal;

// Dresses the main window for the desktop: applies the stored colour theme,
// adds "Tema" ("Del sistema", "Claro", "Oscuro") to the "Ver" menu, which
// applies and stores the choice, and gives the toolbar and menu items their
// icons (the toolbars show icons, "Ejecutar" its caption too).
void installAppearance(TFrmPrincipal& main);

}  // namespace orv::shell
