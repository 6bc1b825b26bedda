#pragma once

#include <memory>

#include "builders/logic/user_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualUsers;
}

namespace orv::builders {

// "Crear usuario": name, password typed twice or external identification,
// default and temporary tablespaces (lists read once, when the window is
// made, on the active session; a name can also be typed) each with an
// optional quota, a profile and the account's state.
class TFrmVisualUsers : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualUsers(shell::TFrmPrincipal& main);
    ~TFrmVisualUsers() override;

    UserForm form() const;

    void ChkBxIdentifExtClick();
    void ChkBxCuotaTablespaceClick();
    void ChkBxCuotaTablespaceTempClick();

  protected:
    QString check() const override { return userCheck(form()); }
    QStringList generate() const override { return userStatement(form(), tabWidth()); }

  private:
    std::unique_ptr<Ui::TFrmVisualUsers> ui_;
};

}  // namespace orv::builders
