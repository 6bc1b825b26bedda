/*
 * Places each builder's entry into the main window's "Crear" menu by a fixed list of captions. An
 * entry's rank is its caption's position in that list, or one past the end when the caption is not
 * listed. Each new entry is inserted before the first existing entry of higher rank, so the menu
 * stays sorted whatever order the builders are installed in.
 */
#include "shell/ui/create_menu.h"

#include "shell/ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace orv::shell {

namespace {

const QStringList& entryOrder() {
    static const QStringList order = {
        QStringLiteral("Procedimiento/Funci\u00F3n"),
        QStringLiteral("\u00CDndice"),
        QStringLiteral("Usuario"),
        QStringLiteral("Disparador"),
        QStringLiteral("Tablespace"),
        QStringLiteral("Perfil"),
        QStringLiteral("Paquete"),
        QStringLiteral("Bloque java"),
        QStringLiteral("Tabla"),
        QStringLiteral("Vista"),
        QStringLiteral("Sinonimo"),
        QStringLiteral("Secuencia"),
        QStringLiteral("Trabajo"),
        QStringLiteral("Biblioteca"),
    };
    return order;
}

int placeOf(const QAction* entry) {
    // Shortcut markers are stripped before the lookup, so "&Tabla" and "Tabla" rank alike: 8.
    const int place = entryOrder().indexOf(entry->text().remove(QLatin1Char('&')));
    return place < 0 ? entryOrder().size() : place;
}

}  // namespace

void addCreateEntry(TFrmPrincipal& main, QAction* entry) {
    QMenu* menu = main.createMenu();
    const int place = placeOf(entry);
    QAction* before = nullptr;
    // Strictly higher rank only: an entry of equal rank goes after the ones already there.
    // Example: adding "Tabla" (8) to a menu holding "Usuario" (2) and "Vista" (9) stops at
    // "Vista".
    for (QAction* existing : menu->actions())
        if (placeOf(existing) > place) {
            before = existing;
            break;
        }
    // With no higher-ranked entry, before stays null and the entry is appended, which is how
    // unknown captions end up last.
    menu->insertAction(before, entry);
}

}  // namespace orv::shell
