#pragma once

class QWidget;

namespace orv::shell {

// Restores a window's position and size from the settings file section named
// after the window's object name ("FrmPrincipal"): "Top", "Height", "Left",
// "Width" in pixels. A missing section or key keeps the window's current
// value. A window without an object name is left as it is.
void LoadFormGeometry(QWidget& window);

// Writes the window's "Top", "Height", "Left" and "Width" to that section.
// Throws config::WriteError when the settings file cannot be written. A window
// without an object name writes nothing.
void SaveFormGeometry(const QWidget& window);

// Moves a window (its frame) to the centre of its screen's free area.
void centreOnDesktop(QWidget& window);

}  // namespace orv::shell
