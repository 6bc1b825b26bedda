/*
 * Registers the schema-object builders with the main window. Each builder gets an entry through
 * addBuilderEntry and the "Nuevo ..." command of its object-tree folder through
 * setNewObjectCommand; every window opens through the main window's BuilderWindows. The view
 * builder keeps its kind in BuilderWindows::viewKind, so its plain entry reopens it with the kind
 * a views or materialized-views folder last preset.
 */
#include "builders/ui/install_schema_builders.h"

#include "builders/ui/builder_windows.h"
#include "builders/ui/frm_visual_indexes.h"
#include "builders/ui/frm_visual_profiles.h"
#include "builders/ui/frm_visual_seqs.h"
#include "builders/ui/frm_visual_synonyms.h"
#include "builders/ui/frm_visual_tablespaces.h"
#include "builders/ui/frm_visual_users.h"
#include "builders/ui/frm_visual_views.h"

namespace orv::builders {

namespace {

using browser::ObjectKind;

// The view builder with the kind last preset.
void openViewBuilder(shell::TFrmPrincipal& main) {
    BuilderWindows& windows = BuilderWindows::of(main);
    // The lambda applies the stored kind to the opened window, through setViewKind.
    windows.show<TFrmVisualViews>([&](TFrmVisualViews& w) { w.setViewKind(windows.viewKind); });
}

// "Nuevo ..." on views or materialized views: the kind becomes the preset.
void presetViewBuilder(shell::TFrmPrincipal& main, int kind) {
    // Storing the kind before opening makes it the preset that the plain "Vista" entry also uses
    // from then on.
    BuilderWindows::of(main).viewKind = kind;
    openViewBuilder(main);
}

// The entry of a builder without preset in "Crear", and "Nuevo ..." of its folder.
template <typename Window>
void addBuilder(shell::TFrmPrincipal& main, const char* action, const char* caption, ObjectKind kind) {
    shell::TFrmPrincipal* m = &main;
    // A single opener serves both the entry and the folder command, and it holds only the main
    // window's address.
    auto open = [m] { BuilderWindows::of(*m).show<Window>(); };
    // The caption goes through fromUtf8 because captions such as "Índice" carry non-ASCII letters;
    // action names are plain Latin-1.
    addBuilderEntry(main, QLatin1String(action), QString::fromUtf8(caption), open);
    setNewObjectCommand(main, kind, open);
}

}  // namespace

void installSchemaBuilders(shell::TFrmPrincipal& main) {
    addCreateDropDown(main);
    shell::TFrmPrincipal* m = &main;
    addBuilderEntry(main, QStringLiteral("ActOracleCrearVista"), QStringLiteral("Vista"),
                    [m] { openViewBuilder(*m); });
    // Views preset kind 0 and materialized views kind 1, the indexes setViewKind checks in
    // RdGrpTipoVista.
    setNewObjectCommand(main, ObjectKind::Views, [m] { presetViewBuilder(*m, 0); });
    setNewObjectCommand(main, ObjectKind::MaterializedViews, [m] { presetViewBuilder(*m, 1); });
    addBuilder<TFrmVisualIndexes>(main, "ActOracleCrearIndice", "Índice", ObjectKind::Indexes);
    addBuilder<TFrmVisualSeqs>(main, "ActOracleCrearSecuencia", "Secuencia", ObjectKind::Sequences);
    addBuilder<TFrmVisualSynonyms>(main, "ActOracleCrearSinonimo", "Sinonimo", ObjectKind::Synonyms);
    addBuilder<TFrmVisualUsers>(main, "ActOracleCrearUsuario", "Usuario", ObjectKind::Users);
    addBuilder<TFrmVisualProfiles>(main, "ActOracleCrearPerfil", "Perfil", ObjectKind::Profiles);
    addBuilder<TFrmVisualTablespaces>(main, "ActOracleCrearTablespace", "Tablespace",
                                      ObjectKind::Tablespaces);
}

}  // namespace orv::builders
