#pragma once

#include <array>
#include <optional>
#include <string>

#include "browser/logic/object_kinds.h"

namespace orv::browser {

// The entries of the object tree's context menu, by position.
enum class TreeMenuEntry {
    Refrescar = 0,
    Contraertodos1 = 1,
    MostrarTodos = 2,
    Separator1 = 3,
    CrearNuevo = 4,
    Borrar = 5,
    Propiedades = 6,
    Separator2 = 7,
    CambiarNombre = 8,
    Describir = 9,
    Separator3 = 10,
    ConsultarDatos = 11,
    ModificarDatos = 12,
    Insertarfilas = 13,
    Vercdigo1 = 14,
};
inline constexpr int kTreeMenuEntryCount = 15;

struct TreeMenuEntryInfo {
    TreeMenuEntry entry;
    const char* name;  // object name of the menu item; empty for a separator
    const char* caption;
    const char* hint;
};
const std::array<TreeMenuEntryInfo, kTreeMenuEntryCount>& treeMenuEntries();

// The caption of "Nuevo ..." for a kind; nothing for the kinds without a
// builder (types and clusters).
std::optional<std::string> newObjectCaption(ObjectKind kind);

// What the menu shows for the selected node: the caption of "Nuevo ..." and
// which entries are visible ("Actualizar" always is).
struct TreeMenuState {
    std::string newCaption;
    std::array<bool, kTreeMenuEntryCount> visible{};
    bool isVisible(TreeMenuEntry entry) const { return visible[static_cast<std::size_t>(entry)]; }
};
TreeMenuState treeMenuFor(const NodeKind& node);

}  // namespace orv::browser
