#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmAcercaDe;
}

namespace orv::shell {

// "Acerca de...": the program's name, its version as the program file
// carries it, and what it is.
class TFrmAcercaDe : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmAcercaDe(QWidget* parent = nullptr);
    ~TFrmAcercaDe() override;
    // "Versión " and the file version of the running program.
    static QString versionText();

  private:
    std::unique_ptr<Ui::TFrmAcercaDe> ui_;
};

}  // namespace orv::shell
