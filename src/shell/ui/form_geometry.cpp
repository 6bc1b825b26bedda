#include "shell/ui/form_geometry.h"

#include "config/ini_file.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orv::shell {

namespace {
const QString kTop = QStringLiteral("Top");
const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");
}  // namespace

// Top and Left are the window's position (for a top-level window, that of its
// frame) and Width and Height its size, so that move() and resize() give back
// exactly what was saved.
void LoadFormGeometry(QWidget& window) {
    const QString section = window.objectName();
    if (section.isEmpty()) return;
    const config::IniDocument settings = config::IniFile(config::settingsFilePath()).load();
    const int top = settings.readInteger(section, kTop, window.y());
    const int height = settings.readInteger(section, kHeight, window.height());
    const int left = settings.readInteger(section, kLeft, window.x());
    const int width = settings.readInteger(section, kWidth, window.width());
    window.move(left, top);
    window.resize(width, height);
}

void SaveFormGeometry(const QWidget& window) {
    const QString section = window.objectName();
    if (section.isEmpty()) return;
    config::IniFile(config::settingsFilePath()).update([&](config::IniDocument& settings) {
        settings.writeInteger(section, kTop, window.y());
        settings.writeInteger(section, kHeight, window.height());
        settings.writeInteger(section, kLeft, window.x());
        settings.writeInteger(section, kWidth, window.width());
    });
}

void centreOnDesktop(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace orv::shell
