/*
 * Builds the "Sintaxis" grid of the configuration dialog and keeps the colours of each
 * highlighting attribute as integer platform values in its Row, while bold, italic and underline
 * live only in the check boxes. settings() gathers the rows and the switch into a SyntaxSettings,
 * and setSettings() writes one back into the widgets and repaints the swatches. A style box click
 * or a completed colour pick ends in apply(), which hands the whole current settings to the shared
 * highlighting singleton. The switch only toggles that singleton's enablement.
 * usePredefinedSchemes_ has no widget and is only carried from setSettings to settings.
 */
#include "config/ui/syntax_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "session/ui/sql_highlighter.h"
#include "shell/logic/dialogs.h"

namespace orv::config {

// Red comes from the low byte, green from the next and blue from the third, and the top byte is
// ignored; e.g. 0x0080FF gives red 255, green 128, blue 0.
QColor colourFromValue(int value) {
    if (value < 0) return QColor(Qt::black);  // a system colour: shown as black
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Alpha is dropped, so a picked colour always gives a value in 0..0xFFFFFF and never a negative
// system colour.
int valueFromColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The QObject is parented to grid, so it is destroyed with the page; attribute r goes in grid row
// r + 1, below the header row.
SyntaxPage::SyntaxPage(QWidget* grid, QCheckBox* highlightingSwitch)
    : QObject(grid), switch_(highlightingSwitch) {
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* headers[] = {"", "Fondo", "Texto", "N", "C", "S"};
    for (int column = 0; column < 6; ++column) {
        auto* header = new QLabel(QString::fromUtf8(headers[column]), grid);
        header->setAlignment(Qt::AlignCenter);
        layout->addWidget(header, 0, column);
    }
    for (int r = 0; r < kSyntaxAttributeCount; ++r) {
        const QString key = QString::fromLatin1(kSyntaxAttributes[static_cast<std::size_t>(r)].key);
        Row& row = rows_[static_cast<std::size_t>(r)];
        auto* caption =
            new QLabel(QString::fromUtf8(kSyntaxAttributes[static_cast<std::size_t>(r)].caption), grid);
        caption->setObjectName(QStringLiteral("Lbl") + key);
        layout->addWidget(caption, r + 1, 0);
        // The click handler captures r by value, so each swatch passes its own row to pickColour
        // after the loop has moved on.
        auto makeSwatch = [&](const QString& name, int column, bool background) {
            auto* swatch = new QPushButton(grid);
            swatch->setObjectName(name + key);
            swatch->setFixedSize(40, 18);
            swatch->setToolTip(background ? QStringLiteral("Color de fondo")
                                          : QStringLiteral("Color del texto"));
            layout->addWidget(swatch, r + 1, column);
            connect(swatch, &QPushButton::clicked, this,
                    [this, r, background] { pickColour(r, background); });
            return swatch;
        };
        row.background = makeSwatch(QStringLiteral("ShpBg"), 1, true);
        row.foreground = makeSwatch(QStringLiteral("ShpFg"), 2, false);
        auto makeStyle = [&](const QString& letter, int column) {
            auto* box = new QCheckBox(grid);
            box->setObjectName(QStringLiteral("ChkBx") + letter + key);
            layout->addWidget(box, r + 1, column, Qt::AlignCenter);
            // Only user clicks apply; setChecked does not emit clicked, so setSettings never
            // pushes settings to the highlighter.
            connect(box, &QCheckBox::clicked, this, &SyntaxPage::apply);
            return box;
        };
        row.bold = makeStyle(QStringLiteral("N"), 3);
        row.italic = makeStyle(QStringLiteral("C"), 4);
        row.underline = makeStyle(QStringLiteral("S"), 5);
        // Until setSettings runs, the swatches show the Row defaults, kColourWhite behind and
        // kColourBlack for text.
        showColour(row.background, row.backgroundValue);
        showColour(row.foreground, row.foregroundValue);
    }
    // The stretch sits in the empty seventh column, so the six used columns keep their natural
    // width.
    layout->setColumnStretch(6, 1);
    // This only switches highlighting on or off; colours and styles are not re-sent.
    connect(switch_, &QCheckBox::clicked, this,
            [this](bool on) { session::SharedSqlHighlighting::instance().setEnabled(on); });
}

void SyntaxPage::showColour(QPushButton* swatch, int value) {
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #404040;")
                              .arg(colourFromValue(value).name()));
}

// Token i is taken from row i, so the order of kSyntaxAttributes fixes the token order in the
// result.
SyntaxSettings SyntaxPage::settings() const {
    SyntaxSettings out;
    out.highlightingEnabled = switch_->isChecked();
    out.usePredefinedSchemes = usePredefinedSchemes_;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        out.tokens[i] = {row.backgroundValue,
                         row.foregroundValue,
                         {row.bold->isChecked(), row.italic->isChecked(), row.underline->isChecked()}};
    }
    return out;
}

void SyntaxPage::setSettings(const SyntaxSettings& settings) {
    switch_->setChecked(settings.highlightingEnabled);
    usePredefinedSchemes_ = settings.usePredefinedSchemes;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const TokenStyle& token = settings.tokens[i];
        row.backgroundValue = token.background;
        row.foregroundValue = token.foreground;
        showColour(row.background, token.background);
        showColour(row.foreground, token.foreground);
        row.bold->setChecked(token.fontStyle.bold);
        row.italic->setChecked(token.fontStyle.italic);
        row.underline->setChecked(token.fontStyle.underline);
    }
}

// The full settings are sent each time, so one changed box re-applies every attribute.
void SyntaxPage::apply() const {
    session::SharedSqlHighlighting::instance().apply(settings());
}

// The colour is edited through a reference to the row's stored value; a cancelled dialog returns
// nothing and leaves value, swatch and highlighter unchanged. A negative system colour opens the
// dialog at black.
void SyntaxPage::pickColour(int attribute, bool background) {
    Row& row = rows_[static_cast<std::size_t>(attribute)];
    int& value = background ? row.backgroundValue : row.foregroundValue;
    std::optional<QColor> chosen = shell::dialogs().colour(colourFromValue(value));
    if (!chosen) return;
    value = valueFromColour(*chosen);
    showColour(background ? row.background : row.foreground, value);
    apply();
}

}  // namespace orv::config
