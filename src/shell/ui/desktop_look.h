#pragma once

// How the program fits the desktop: Qt's own texts in Spanish, icons from the
// desktop's icon theme with the program's own copy of a Breeze subset as the
// fallback, and a light, dark or system colour theme stored in Orvane2.ini
// ([Apariencia] Tema = Claro, Oscuro or Sistema).
#include <QString>
#include <optional>

class QApplication;

namespace orv::shell {

enum class ColourTheme { System, Light, Dark };

// "Sistema", "Claro", "Oscuro".
QString colourThemeName(ColourTheme theme);
std::optional<ColourTheme> colourThemeFromName(const QString& name);

// The theme stored in the settings file (System when none or unreadable), and
// storing one; storing throws config::WriteError when the file cannot be written.
ColourTheme storedColourTheme();
void storeColourTheme(ColourTheme theme);

// Loads Qt's and QScintilla's Spanish translations (Debian's
// qt6-translations-l10n and libqscintilla2-qt6-l10n) into the application.
// False when Qt's own could not be found.
bool installSpanishTranslations(QApplication& app);

// Where the program's own icons are: "iconos" beside the executable.
QString bundledIconFolder();
// Makes the named icons resolve: the desktop's icon theme when there is one,
// the bundled Breeze icons in that folder otherwise and for every icon the
// desktop's theme lacks.
void installIconTheme(const QString& bundledFolder = bundledIconFolder());

// Applies a colour theme to the whole application: the desktop's own style
// and palette for System, Qt's Fusion style with a light or dark palette
// otherwise. Editors and icons follow the palette. The desktop's style and
// palette are remembered at the first call.
void applyColourTheme(ColourTheme theme);
ColourTheme currentColourTheme();

}  // namespace orv::shell
