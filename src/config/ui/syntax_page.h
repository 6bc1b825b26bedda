#pragma once

#include <QObject>
#include <array>

#include "config/settings.h"

class QCheckBox;
class QPushButton;
class QWidget;

namespace orv::config {

// The rows of the "Sintaxis" page: for each of the fifteen highlighting
// attributes a caption, a background swatch "ShpBg"+key, a foreground swatch
// "ShpFg"+key and the style boxes "N" (bold), "C" (italic) and "S"
// (underline), named "ChkBxN"+key, "ChkBxC"+key and "ChkBxS"+key. A swatch
// click picks a colour through the Dialogs service; every change is applied
// at once to the shared highlighting, so open editors follow before Accept.
class SyntaxPage : public QObject {
    Q_OBJECT
  public:
    // Builds the rows into `grid` (an empty widget of the page).
    SyntaxPage(QWidget* grid, QCheckBox* highlightingSwitch);

    SyntaxSettings settings() const;
    void setSettings(const SyntaxSettings& settings);
    // Apply highlighting: the rows and the switch to the shared highlighter.
    void apply() const;
    // Swatch click: asks for a colour and applies it.
    void pickColour(int attribute, bool background);

  private:
    struct Row {
        QPushButton* background = nullptr;
        QPushButton* foreground = nullptr;
        QCheckBox* bold = nullptr;
        QCheckBox* italic = nullptr;
        QCheckBox* underline = nullptr;
        int backgroundValue = kColourWhite;
        int foregroundValue = kColourBlack;
    };
    void showColour(QPushButton* swatch, int value);

    std::array<Row, kSyntaxAttributeCount> rows_{};
    QCheckBox* switch_;
    bool usePredefinedSchemes_ = true;
};

// A platform colour value (red in the low byte) and back.
QColor colourFromValue(int value);
int valueFromColour(const QColor& colour);

}  // namespace orv::config
