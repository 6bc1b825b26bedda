#pragma once

#include <QDialog>
#include <map>
#include <vector>

#include "config/toolbar_layout.h"

class QComboBox;
class QListWidget;
class QMainWindow;
class QToolBar;

namespace orv::config {

// "Personalizar": shows, hides and reorders the entries of each toolbar of
// the main window. Accepting applies the layout at once and keeps it in
// "ConfigBars.ini".
class TFrmPersonalizar : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPersonalizar(QMainWindow& main, QWidget* parent = nullptr);

    // The entries chosen for each toolbar, by toolbar name.
    const std::map<QString, std::vector<ToolbarEntry>>& layout() const { return layout_; }
    // Moves the selected entry by one place (-1 up, +1 down).
    void moveSelected(int step);
    void selectToolbar(const QString& name);

  private:
    void showToolbar(int index);
    void storeList();

    QComboBox* bars_;
    QListWidget* list_;
    std::map<QString, std::vector<ToolbarEntry>> layout_;
    QString shown_;
    std::map<QString, QString> captions_;  // entry name -> caption
};

// The entries a toolbar shows now: its commands and separators, in order.
std::vector<ToolbarEntry> currentToolbarEntries(const QToolBar& bar);
// Rebuilds a toolbar with these entries (hidden ones left out).
void applyToolbarEntries(QToolBar& bar, const std::vector<ToolbarEntry>& entries);

// The layout kept in "ConfigBars.ini", applied to the main window's toolbars.
void applyStoredToolbarLayout(QMainWindow& main);
// Runs the dialog; on "Aceptar" applies and saves the layout.
void customiseToolbars(QMainWindow& main);

}  // namespace orv::config
