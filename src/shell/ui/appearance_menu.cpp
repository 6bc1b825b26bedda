/*
 * Applies the stored colour theme, gives main-window items theme icons and adds a theme submenu to
 * "Ver". giveIcons looks each item up through the main window's item lookup, then among its child
 * actions. It then sets every toolbar to icons only at 22 pixels, except that the execute button
 * also shows its caption. addThemeMenu builds exclusive choices whose triggers apply a theme at
 * once and then store it.
 */
#include "shell/ui/appearance_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "shell/logic/error_report.h"
#include "shell/ui/desktop_look.h"
#include "shell/ui/main_window.h"

namespace orv::shell {

namespace {

// Main-window items and the icon each shows, by freedesktop icon name.
const struct {
    const char* item;
    const char* icon;
} kItemIcons[] = {
    {"ActArchivoNuevo", "document-new"},
    {"ActArchivoAbrir", "document-open"},
    {"TlBtnGuardar", "document-save"},
    {"dxBarLargeButtonGuardarcomo", "document-save-as"},
    {"dxBarLargeButtonCerrar", "document-close"},
    {"ActArchivoSalir", "application-exit"},
    {"TlBtnDeshacer", "edit-undo"},
    {"TlBtnRehacer", "edit-redo"},
    {"dxBarLargeButtonLimpiar", "edit-clear-all"},
    {"TlBtnCortar", "edit-cut"},
    {"TlBtnCopiar", "edit-copy"},
    {"TlBtnPegar", "edit-paste"},
    {"TlBtnBuscar", "edit-find"},
    {"TlBtnReemplazar", "edit-find-replace"},
    {"TlBtnBuscarSiguiente", "go-down"},
    {"TlBtnBuscarAnterior", "go-up"},
    {"dxBarLargeButtonTiempo", "chronometer"},
    {"TlBtnConectarDesconectar", "network-connect"},
    {"TlBtnEjecutar", "media-playback-start"},
    {"dxBarLargeButtonCommit", "dialog-ok-apply"},
    {"dxBarLargeButtonRollback", "document-revert"},
    {"dxBarLargeButtonSavePoint", "bookmark-new"},
    {"dxBarButtonAcercade", "help-about"},
    {"TlBtnCancelar", "process-stop"},
    {"TlBtnPrevisualizar", "document-print-preview"},
    {"dxBarLargeButtonImprimir", "document-print"},
    {"ActDialogoConfiguracion", "configure"},
    {"TlBtnAyuda", "help-contents"},
};

void giveIcons(TFrmPrincipal& main) {
    for (const auto& entry : kItemIcons) {
        const QString name = QString::fromLatin1(entry.item);
        // Items of the main window's own, or actions other parts added to it.
        QAction* action = main.item(name);
        if (!action) action = main.findChild<QAction*>(name);
        // Names with no matching item or action are passed over.
        if (action) action->setIcon(QIcon::fromTheme(QString::fromLatin1(entry.icon)));
    }
    const QString execute = QStringLiteral("TlBtnEjecutar");
    for (QToolBar* bar : main.findChildren<QToolBar*>()) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(22, 22));
        // Only a bar holding the execute action changes it; widgetForAction gives the button the
        // bar made for that action.
        if (QAction* action = main.item(execute); action && bar->actions().contains(action))
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void addThemeMenu(TFrmPrincipal& main) {
    auto* view = main.findChild<QMenu*>(QStringLiteral("MIVer"));
    // Without a "Ver" menu no theme menu is added.
    if (!view) return;
    view->addSeparator();
    QMenu* themes = view->addMenu(QStringLiteral("Tema"));
    themes->setObjectName(QStringLiteral("MITema"));
    // The group, owned by the submenu, is exclusive by default, so checking one choice unchecks
    // the other two.
    auto* group = new QActionGroup(themes);
    const struct {
        ColourTheme theme;
        const char* name;
        const char* caption;
    } choices[] = {
        {ColourTheme::System, "MITemaSistema", "Del sistema"},
        {ColourTheme::Light, "MITemaClaro", "Claro"},
        {ColourTheme::Dark, "MITemaOscuro", "Oscuro"},
    };
    for (const auto& choice : choices) {
        QAction* action = themes->addAction(QString::fromUtf8(choice.caption));
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        // The choice matching the theme now in use starts checked.
        action->setChecked(currentColourTheme() == choice.theme);
        group->addAction(action);
        // The theme is copied out because choices is a local array that is gone once this function
        // returns.
        const ColourTheme theme = choice.theme;
        QObject::connect(action, &QAction::triggered, &main, [theme] {
            applyColourTheme(theme);
            // The theme is applied even if storing it fails; that failure is reported rather than
            // thrown out of the slot.
            runReportingErrors([theme] { storeColourTheme(theme); });
        });
    }
}

}  // namespace

void installAppearance(TFrmPrincipal& main) {
    // The stored theme is applied before the menu is built, which reads currentColourTheme() to
    // check a choice.
    applyColourTheme(storedColourTheme());
    giveIcons(main);
    addThemeMenu(main);
}

}  // namespace orv::shell
