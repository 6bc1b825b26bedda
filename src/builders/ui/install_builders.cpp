/*
 * Registers the stored-code builders with the main window. Each builder gets an entry through
 * addBuilderEntry, and all but the Java one get a "Nuevo ..." command for an object-tree folder
 * through setNewObjectCommand. Every window is opened through the main window's BuilderWindows.
 * The procedure/function builder keeps its kind in BuilderWindows::routineKind, so the plain entry
 * opens it with whatever kind a folder last preset.
 */
#include "builders/ui/install_builders.h"

#include "builders/ui/builder_windows.h"
#include "builders/ui/frm_visual_java.h"
#include "builders/ui/frm_visual_job.h"
#include "builders/ui/frm_visual_library.h"
#include "builders/ui/frm_visual_packages.h"
#include "builders/ui/frm_visual_proc_funcs.h"
#include "builders/ui/frm_visual_triggers.h"

namespace orv::builders {

namespace {

using browser::ObjectKind;

// The procedure-or-function builder with the kind last preset.
void openRoutineBuilder(shell::TFrmPrincipal& main) {
    BuilderWindows& windows = BuilderWindows::of(main);
    // The lambda applies the stored kind to the window that show opens, through setRoutineKind.
    windows.show<TFrmVisualProcFuncs>([&](TFrmVisualProcFuncs& w) { w.setRoutineKind(windows.routineKind); });
}

// "Nuevo ..." on functions or procedures: the kind becomes the preset.
void presetRoutineBuilder(shell::TFrmPrincipal& main, int kind) {
    // Storing the kind before opening makes it the preset that the plain entry also uses from then
    // on.
    BuilderWindows::of(main).routineKind = kind;
    openRoutineBuilder(main);
}

// Opens the builder of a class with no preset.
template <typename Window>
std::function<void()> opener(shell::TFrmPrincipal& main) {
    // The command holds only the main window's address, so the main window must outlive it.
    return [m = &main] { BuilderWindows::of(*m).show<Window>(); };
}

}  // namespace

void installBuilders(shell::TFrmPrincipal& main) {
    // The same drop-down is also added by installSchemaBuilders.
    addCreateDropDown(main);
    shell::TFrmPrincipal* m = &main;
    addBuilderEntry(main, QStringLiteral("ActOracleCrearProcFunc"), QStringLiteral("Procedimiento/Función"),
                    [m] { openRoutineBuilder(*m); });
    // Functions preset kind 1 and procedures kind 0, the values passed on to setRoutineKind.
    setNewObjectCommand(main, ObjectKind::Functions, [m] { presetRoutineBuilder(*m, 1); });
    setNewObjectCommand(main, ObjectKind::Procedures, [m] { presetRoutineBuilder(*m, 0); });

    addBuilderEntry(main, QStringLiteral("ActOracleCrearDisparador"), QStringLiteral("Disparador"),
                    opener<TFrmVisualTriggers>(main));
    setNewObjectCommand(main, ObjectKind::Triggers, opener<TFrmVisualTriggers>(main));
    addBuilderEntry(main, QStringLiteral("ActOracleCrearPaquete"), QStringLiteral("Paquete"),
                    opener<TFrmVisualPackages>(main));
    setNewObjectCommand(main, ObjectKind::Packages, opener<TFrmVisualPackages>(main));

    // The Java builder gets only an entry; no folder's "Nuevo ..." opens it.
    addBuilderEntry(main, QStringLiteral("ActOracleCrearJava"), QStringLiteral("Bloque java"),
                    opener<TFrmVisualJava>(main));
    addBuilderEntry(main, QStringLiteral("ActOracleCrearBiblioteca"), QStringLiteral("Biblioteca"),
                    opener<TFrmVisualLibrary>(main));
    setNewObjectCommand(main, ObjectKind::Libraries, opener<TFrmVisualLibrary>(main));
    addBuilderEntry(main, QStringLiteral("ActOracleCrearTrabajo"), QStringLiteral("Trabajo"),
                    opener<TFrmVisualJob>(main));
    setNewObjectCommand(main, ObjectKind::Jobs, opener<TFrmVisualJob>(main));
}

}  // namespace orv::builders
