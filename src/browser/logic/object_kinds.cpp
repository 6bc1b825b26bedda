/*
 * Holds the table that ties each ObjectKind to its folder text, its three query files, its
 * personalised object type and its icon, and maps tree nodes back to kinds. objectKindInfo and
 * kindFromIndex treat the enum value as the row index, so the rows must stay in enum order.
 * SelectedObjectKind finds a folder's kind through kindOfFolder and an object's kind through
 * kindFromIndex.
 */
#include "browser/logic/object_kinds.h"

namespace orv::browser {

const std::array<ObjectKindInfo, kObjectKindCount>& objectKinds() {
    using K = ObjectKind;
    // Built once, on the first call. Each row's icon equals kFirstObjectIcon plus the kind's index
    // (Functions 12 through Clusters 28); SelectedObjectKind relies on this to read a kind back
    // from an image. A nullptr type sends the personalised filter to the empty query.
    static const std::array<ObjectKindInfo, kObjectKindCount> kinds = {{
        {K::Functions, "Funciones", "ALL_FUNCTIONS", "USER_FUNCTIONS", "DBA_FUNCTIONS", "FUNCTION", 12},
        {K::Procedures, "Procedimientos", "ALL_PROCEDURES", "USER_PROCEDURES", "DBA_PROCEDURES", "PROCEDURE",
         13},
        {K::Packages, "Paquetes", "ALL_PACKAGES", "USER_PACKAGES", "DBA_PACKAGES", "PACKAGE", 14},
        {K::Sequences, "Secuencias", "ALL_SEQUENCES", "USER_SEQUENCES", "DBA_SEQUENCES", "SEQUENCE", 15},
        {K::Synonyms, "Sinónimos", "ALL_SYNONYMS", "USER_SYNONYMS", "DBA_SYNONYMS", "SYNONYM", 16},
        {K::Types, "Tipos", "ALL_TYPES", "USER_TYPES", "DBA_TYPES", "TYPE", 17},
        {K::Libraries, "Bibliotecas", "ALL_LIBRARIES", "USER_LIBRARIES", "DBA_LIBRARIES", "LIBRARY", 18},
        {K::Indexes, "Indices", "ALL_INDEXES", "USER_INDEXES", "DBA_INDEXES", "INDEX", 19},
        {K::Tables, "Tablas", "ALL_TABLES", "USER_TABLES", "DBA_TABLES", "TABLE", 20},
        {K::Views, "Vistas", "ALL_VIEWS", "USER_VIEWS", "DBA_VIEWS", "VIEW", 21},
        {K::MaterializedViews, "Vistas materializadas", "ALL_MVIEWS", "USER_MVIEWS", "DBA_MVIEWS", nullptr,
         22},
        {K::Jobs, "Trabajos", "ALL_JOBS", "USER_JOBS", "DBA_JOBS", nullptr, 23},
        {K::Triggers, "Disparadores", "ALL_TRIGGERS", "USER_TRIGGERS", "DBA_TRIGGERS", "TRIGGER", 24},
        {K::Users, "Usuarios", "ALL_USERS", "USER_USERS", "DBA_USERS", nullptr, 25},
        {K::Profiles, "Perfiles", kEmptyQuery, kEmptyQuery, "DBA_PROFILES", nullptr, 26},
        {K::Tablespaces, "Tablespaces", "USER_TABLESPACES", kEmptyQuery, "DBA_TABLESPACES", nullptr, 27},
        {K::Clusters, "Clusters", "ALL_CLUSTERS", "USER_CLUSTERS", "DBA_CLUSTERS", nullptr, 28},
    }};
    return kinds;
}

const ObjectKindInfo& objectKindInfo(ObjectKind kind) {
    // There is no range check here: the enum value is used directly as the row index.
    return objectKinds()[static_cast<std::size_t>(kind)];
}

std::optional<ObjectKind> kindFromIndex(int index) {
    if (index < 0 || index >= kObjectKindCount) return std::nullopt;
    return static_cast<ObjectKind>(index);
}

std::optional<ObjectKind> kindOfFolder(std::string_view folderText) {
    // The comparison is exact, byte by byte, so the UTF-8 accents of a folder text must match.
    for (const ObjectKindInfo& info : objectKinds())
        if (folderText == info.folder) return info.kind;
    return std::nullopt;
}

std::optional<NodeKind> SelectedObjectKind(bool topLevel, std::string_view text, int imageIndex) {
    if (topLevel) {
        std::optional<ObjectKind> kind = kindOfFolder(text);
        if (!kind) return std::nullopt;
        return NodeKind{*kind, true};
    }
    // Image 20 gives index 8, Tables. Images below 12 or above 28 fall outside 0-16 and give
    // nothing.
    std::optional<ObjectKind> kind = kindFromIndex(imageIndex - kFirstObjectIcon);
    if (!kind) return std::nullopt;
    return NodeKind{*kind, false};
}

}  // namespace orv::browser
