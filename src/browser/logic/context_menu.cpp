/*
 * Describes the object tree's context menu as data. treeMenuEntries holds the fixed names,
 * captions and hints, newObjectCaption names the "Nuevo ..." item by object kind, and treeMenuFor
 * turns the selected node's kind and folder flag into a TreeMenuState. Each entry is addressed by
 * its enum value, which is also its index in both the table and the visibility array.
 */
#include "browser/logic/context_menu.h"

#include <initializer_list>

namespace orv::browser {

const std::array<TreeMenuEntryInfo, kTreeMenuEntryCount>& treeMenuEntries() {
    using E = TreeMenuEntry;
    // Built once, on the first call. The row order must match the TreeMenuEntry values, because
    // treeMenuFor indexes visibility by the enum and reads the generic caption at position 4.
    // Separators carry empty strings.
    static const std::array<TreeMenuEntryInfo, kTreeMenuEntryCount> entries = {{
        {E::Refrescar, "Refrescar", "Actualizar", "Actualiza el árbol"},
        {E::Contraertodos1, "Contraertodos1", "Contraer todos", "Contrae todas las carpetas"},
        {E::MostrarTodos, "MostrarTodos", "Mostrar todos en resultados",
         "Muestra los objetos seleccionados en el grid de resultados"},
        {E::Separator1, "", "", ""},
        {E::CrearNuevo, "CrearNuevo", "Nuevo ...", "Crea un nuevo objeto"},
        {E::Borrar, "Borrar", "Eliminar", "Elimina el objeto seleccionado"},
        {E::Propiedades, "Propiedades", "Propiedades", "Muestra las propiedades del objeto"},
        {E::Separator2, "", "", ""},
        {E::CambiarNombre, "CambiarNombre", "Renombrar", "Cambia el nombre de la tabla"},
        {E::Describir, "Describir", "Describir", "Describe las columnas de la tabla"},
        {E::Separator3, "", "", ""},
        {E::ConsultarDatos, "ConsultarDatos", "Consultar datos", "Consulta todas la filas de la tabla"},
        {E::ModificarDatos, "ModificarDatos", "Modificar datos", "Consulta actualizable de la tabla"},
        {E::Insertarfilas, "Insertarfilas", "Insertar filas", "Inserta un nº determinado de filas"},
        {E::Vercdigo1, "Vercdigo1", "Ver código", "Muestra el código asociado al procedimiento o función"},
    }};
    return entries;
}

std::optional<std::string> newObjectCaption(ObjectKind kind) {
    // Types and Clusters return nothing; the return after the switch covers any value outside the
    // listed kinds.
    switch (kind) {
        case ObjectKind::Functions:
            return "Nueva función";
        case ObjectKind::Procedures:
            return "Nuevo procedimiento";
        case ObjectKind::Packages:
            return "Nuevo paquete";
        case ObjectKind::Sequences:
            return "Nueva secuencia";
        case ObjectKind::Synonyms:
            return "Nuevo sinónimo";
        case ObjectKind::Libraries:
            return "Nueva biblioteca";
        case ObjectKind::Indexes:
            return "Nuevo índice";
        case ObjectKind::Tables:
            return "Nueva tabla";
        case ObjectKind::Views:
            return "Nueva vista";
        case ObjectKind::MaterializedViews:
            return "Nueva vista mater.";
        case ObjectKind::Jobs:
            return "Nuevo trabajo";
        case ObjectKind::Triggers:
            return "Nuevo disparador";
        case ObjectKind::Users:
            return "Nuevo usuario";
        case ObjectKind::Profiles:
            return "Nuevo perfil";
        case ObjectKind::Tablespaces:
            return "Nuevo espacio de tablas";
        case ObjectKind::Types:
        case ObjectKind::Clusters:
            return std::nullopt;
    }
    return std::nullopt;
}

TreeMenuState treeMenuFor(const NodeKind& node) {
    using E = TreeMenuEntry;
    TreeMenuState state;
    // Kinds without their own caption fall back to the generic "Nuevo ..." caption of entry 4. A
    // type or cluster node therefore still gets that text, although its CrearNuevo entry is not
    // shown.
    state.newCaption = newObjectCaption(node.kind).value_or(treeMenuEntries()[4].caption);
    // visible starts all false, so each branch lists exactly the entries it shows.
    auto show = [&state](std::initializer_list<E> entries) {
        for (E e : entries)
            state.visible[static_cast<std::size_t>(e)] = true;
    };
    show({E::Refrescar});
    // Types and clusters have no builder, so they never show CrearNuevo.
    const bool withoutBuilder = node.kind == ObjectKind::Types || node.kind == ObjectKind::Clusters;
    // Folders get the collapse and list-all entries and then return early, so object entries never
    // appear on a folder node.
    if (node.isFolder) {
        show({E::Contraertodos1, E::MostrarTodos, E::Separator1});
        if (!withoutBuilder) show({E::CrearNuevo});
        return state;
    }
    if (withoutBuilder) {
        show({E::Separator1, E::Borrar, E::Propiedades});
    } else if (node.kind == ObjectKind::Functions || node.kind == ObjectKind::Procedures) {
        show({E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades, E::Vercdigo1});
    } else if (node.kind == ObjectKind::Tables) {
        show({E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades, E::Separator2, E::CambiarNombre,
              E::Describir, E::Separator3, E::ConsultarDatos, E::ModificarDatos, E::Insertarfilas});
    } else if (node.kind == ObjectKind::Profiles) {
        // Profiles leave out Propiedades.
        show({E::Separator1, E::CrearNuevo, E::Borrar});
    } else {
        show({E::Separator1, E::CrearNuevo, E::Borrar, E::Propiedades});
    }
    return state;
}

}  // namespace orv::browser
