#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmReconstruirCreateTable;
}
namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::tabletools {

// "Obtener sentencia CREATE TABLE": the table typed (TABLE or OWNER.TABLE) is
// read from the dictionary of the active session and its CREATE TABLE
// statement written into a new session window; the dialog then closes. A
// name that is no table leaves it open with "La tabla no existe".
class TFrmReconstruirCreateTable : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmReconstruirCreateTable(shell::TFrmPrincipal& main);
    ~TFrmReconstruirCreateTable() override;

    void BitBtnReconstruirClick();

  private:
    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmReconstruirCreateTable> ui_;
};

}  // namespace orv::tabletools
