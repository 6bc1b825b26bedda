#pragma once

#include <string>

class QMenu;

namespace orv::shell {
class SessionWindow;
class TFrmPrincipal;
}  // namespace orv::shell

namespace orv::browser {

struct CatalogQueryAction;

// LoadCatalogQuery: the lines of the view's query file replace the text of
// the window's editor. Throws QueryFileError when the file cannot be read.
void LoadCatalogQuery(shell::SessionWindow& window, const std::string& view);

// RunCatalogQuery: a new session window (with its own connection) runs the
// view's query in statement mode; a server error of the query goes to that
// window's "Errores" pane. "Tiempo sentencias" is released for the run and put
// back afterwards. Any other failure propagates.
void RunCatalogQuery(shell::TFrmPrincipal& main, const std::string& view);

// "Usuario (DUAL)": the current user's query runs in the active session
// window, whose editor is emptied afterwards; the grid keeps the result.
void runCurrentUserQuery(shell::TFrmPrincipal& main);

// Runs an action of the menu as its mode says; failures go to the standard
// error report, or for the dynamic views to the permission message.
void runCatalogAction(shell::TFrmPrincipal& main, const CatalogQueryAction& action);

// Gives the main window the menu "&Diccionario de Datos" (one action per
// quick query, named after it, enabled while a session window exists) and
// the command "&Información de la sesión" of the "&Oracle" menu (enabled while
// the active session is connected; unchanged when the last session window
// closes). Returns the menu.
QMenu* installDataDictionaryMenu(shell::TFrmPrincipal& main);

}  // namespace orv::browser
