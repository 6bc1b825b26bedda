#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmEstructuraBD;
}
namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::tabletools {

// "Estructura de la base de datos": the tables listed (picked from ALL_TABLES
// or typed) are outlined from the user's dictionary into a new session
// window, with their referenced tables when "Incluir referencias" is checked;
// the dialog then closes.
class TFrmEstructuraBD : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmEstructuraBD(shell::TFrmPrincipal& main);
    ~TFrmEstructuraBD() override;

    // FormCreate: fills the pick list from the active session.
    void FormCreate();
    void BitBtnAgregarClick();
    // The Delete key on the list: the selected entries go.
    void removeSelectedTables();
    void BitBtnOkClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmEstructuraBD> ui_;
};

}  // namespace orv::tabletools
