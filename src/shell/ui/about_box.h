#pragma once

#include <QDialog>

namespace orv::shell {

// "Acerca de...": the program's name, its version as the program file
// carries it, and what it is.
class TFrmAcercaDe : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmAcercaDe(QWidget* parent = nullptr);
    // "Versión " and the file version of the running program.
    static QString versionText();
};

}  // namespace orv::shell
