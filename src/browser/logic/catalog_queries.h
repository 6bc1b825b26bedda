#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::browser {

// How an action of the "&Diccionario de Datos" menu runs its query.
enum class CatalogQueryMode {
    NewWindow,     // in a new session window
    ActiveWindow,  // in the active window, whose editor is emptied afterwards
    Guarded,       // in a new session window; any failure other than a server error
                   // of the statement shows kCatalogPermissionMessage instead
};

inline constexpr const char* kCatalogPermissionMessage =
    "No dispone de permisos para ver esta tabla (debes ser SYS o DBA)";

// One action of the menu: its object name, the view whose query file it runs,
// its caption and hint.
struct CatalogQueryAction {
    std::string name;
    std::string view;
    std::string caption;
    std::string hint;
    CatalogQueryMode mode = CatalogQueryMode::NewWindow;
};

// One entry of the menu: the path of submenus it lies in (for example
// {"USUARIO (USER_)", "Privilegios", "Tablas"}), its text and the action it runs.
// An entry bound to no command still names the action it stands for.
struct CatalogMenuEntry {
    std::vector<std::string> path;
    std::string text;
    std::string action;
    bool bound = true;
};

// A submenu of the menu with its hint.
struct CatalogSubmenu {
    std::string text;
    std::string hint;
};

const std::vector<CatalogQueryAction>& catalogQueryActions();
// The entries in menu order.
const std::vector<CatalogMenuEntry>& catalogMenuEntries();
const std::vector<CatalogSubmenu>& catalogGroupSubmenus();
// The action of that name; nullptr when there is none.
const CatalogQueryAction* findCatalogQueryAction(std::string_view name);

}  // namespace orv::browser
