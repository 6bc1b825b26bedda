/*
 * Holds the program's look: colour theme names and their storage in the settings file, Qt's
 * Spanish translators, and the icon theme. One function-static DesktopLook is shared by these
 * functions. installIconTheme records the desktop's own icon theme in it. The first
 * applyColourTheme records the desktop's style and palette, so that System can later bring them
 * back after Light or Dark has replaced them. Every palette change ends in matchIcons, which picks
 * light or dark bundled icons from the palette's lightness.
 */
#include "shell/ui/desktop_look.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "config/ini_file.h"

namespace orv::shell {

namespace {

const QString kSection = QStringLiteral("Apariencia");
const QString kKey = QStringLiteral("Tema");
const QString kLightIcons = QStringLiteral("breeze");
const QString kDarkIcons = QStringLiteral("breeze-dark");

// Captured desktop state plus the theme last applied; remembered guards the one-time capture of
// styleName and palette.
struct DesktopLook {
    bool remembered = false;
    QString styleName;
    QPalette palette;
    QString iconTheme;  // the desktop's, empty when it has none of its own
    ColourTheme current = ColourTheme::System;
};

// Function-local static, so it is built on first use and shared by every function of this file.
DesktopLook& desktop() {
    static DesktopLook look;
    return look;
}

// Only the first call captures, so later calls do not overwrite the desktop's look with Fusion
// after Light or Dark was applied.
void rememberDesktop() {
    DesktopLook& look = desktop();
    if (look.remembered) return;
    look.remembered = true;
    look.styleName = QApplication::style()->name();
    look.palette = QApplication::palette();
}

// Builds the Dark theme's palette from three base colours. Light, Midlight, Mid and Dark are
// derived from the window colour, so the bevels stay in tone with it.
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x31, 0x36, 0x3B), base(0x23, 0x26, 0x29), text(0xEF, 0xF0, 0xF1);
    const QColor disabledText(0x7F, 0x83, 0x88);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xFF, 0x60, 0x60));
    p.setColor(QPalette::Link, QColor(0x6C, 0xB6, 0xFF));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(125));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    // Only text roles get a disabled colour. The other roles keep the same colour in every group.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

// Dark means the background is less light than its text. For the dark palette: window lightness
// (0x3B+0x31)/2 = 54 against text (0xF1+0xEF)/2 = 240, so it is dark.
bool paletteIsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Light or dark icons to match the palette, wherever they come from.
void matchIcons(bool dark) {
    // The fallback is always the bundled set matching the palette, so icons the chosen theme lacks
    // come in the right shade.
    const QString bundled = dark ? kDarkIcons : kLightIcons;
    QIcon::setFallbackThemeName(bundled);
    const QString& own = desktop().iconTheme;
    // A desktop with no theme of its own, or one using either bundled name, gets the bundled
    // variant for the current palette. A desktop on the light set under the Dark theme thus
    // switches to the dark set.
    if (own.isEmpty() || own == kLightIcons || own == kDarkIcons)
        QIcon::setThemeName(bundled);
    else
        QIcon::setThemeName(own);
}

}  // namespace

QString colourThemeName(ColourTheme theme) {
    switch (theme) {
        case ColourTheme::Light:
            return QStringLiteral("Claro");
        case ColourTheme::Dark:
            return QStringLiteral("Oscuro");
        case ColourTheme::System:
            break;
    }
    return QStringLiteral("Sistema");
}

// Matching trims and ignores case: " oscuro " gives Dark. Any other text gives no value.
std::optional<ColourTheme> colourThemeFromName(const QString& name) {
    for (ColourTheme theme : {ColourTheme::System, ColourTheme::Light, ColourTheme::Dark})
        if (name.trimmed().compare(colourThemeName(theme), Qt::CaseInsensitive) == 0) return theme;
    return std::nullopt;
}

// Any exception from reading the file falls back to System, as does a stored value that matches no
// theme name.
ColourTheme storedColourTheme() {
    try {
        const config::IniDocument settings = config::IniFile(config::settingsFilePath()).load();
        return colourThemeFromName(settings.readString(kSection, kKey)).value_or(ColourTheme::System);
    } catch (const std::exception&) {
        return ColourTheme::System;
    }
}

// The update's exceptions are not caught here and reach the caller.
void storeColourTheme(ColourTheme theme) {
    config::IniFile(config::settingsFilePath()).update([theme](config::IniDocument& settings) {
        settings.writeString(kSection, kKey, colourThemeName(theme));
    });
}

// The Spanish locale becomes the default even when no catalogue loads. Catalogues come from Qt's
// translations folder.
bool installSpanishTranslations(QApplication& app) {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(spanish);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = false;
    for (const char* catalogue : {"qtbase", "qscintilla"}) {
        // Each translator is parented to the application and lives as long as it. One that fails
        // to load is deleted at once, so only loaded ones stay installed.
        auto* translator = new QTranslator(&app);
        if (translator->load(spanish, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            // Only Qt's own catalogue decides the result. QScintilla's alone still returns false.
            loaded = loaded || QLatin1String(catalogue) == QLatin1String("qtbase");
        } else {
            delete translator;
        }
    }
    return loaded;
}

QString bundledIconFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("iconos"));
}

// The bundled folder is appended only once, so repeated calls do not grow the search path.
void installIconTheme(const QString& bundledFolder) {
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(bundledFolder)) paths.append(bundledFolder);
    QIcon::setThemeSearchPaths(paths);
    // Without a desktop theme Qt reports none or the bare "hicolor".
    const QString own = QIcon::themeName();
    // The theme name is read before matchIcons changes it, so this is the desktop's choice and not
    // a bundled one.
    desktop().iconTheme = own == QStringLiteral("hicolor") ? QString() : own;
    matchIcons(paletteIsDark(QApplication::palette()));
}

// The desktop look is remembered before any style change. Calling this first with Light therefore
// still records the desktop's own style for a later System.
void applyColourTheme(ColourTheme theme) {
    rememberDesktop();
    DesktopLook& look = desktop();
    look.current = theme;
    switch (theme) {
        case ColourTheme::System:
            QApplication::setStyle(QStyleFactory::create(look.styleName));
            QApplication::setPalette(look.palette);
            break;
        case ColourTheme::Light:
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            // The style is set first so that standardPalette comes from Fusion and not from the
            // previous style.
            QApplication::setPalette(QApplication::style()->standardPalette());
            break;
        case ColourTheme::Dark:
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(darkPalette());
            break;
    }
    // Under System the desktop's palette may itself be dark, so the icons follow the palette
    // actually applied, not the theme chosen.
    matchIcons(paletteIsDark(QApplication::palette()));
}

ColourTheme currentColourTheme() {
    return desktop().current;
}

}  // namespace orv::shell
