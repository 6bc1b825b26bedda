#pragma once

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::config {

class TFrmConfiguracion;

// Gives the main window the commands of the configuration: "&Configuración"
// (F5) with its dialog, the "&Favoritos" menu, the five favourite programs,
// "Personalizar" of the toolbars, "Mostrar gutter del editor" saving the
// settings, "&Formato de fechas", "Ayuda" (F1), "Ayuda de Oracle", the about
// box, and "Agregar a favoritos" of the session editors. Loads and applies
// the stored settings (highlighting, programs, favourites, toolbars) at once.
// Returns the configuration dialog, which lives as long as the main window.
TFrmConfiguracion& installConfiguration(shell::TFrmPrincipal& main);

}  // namespace orv::config
