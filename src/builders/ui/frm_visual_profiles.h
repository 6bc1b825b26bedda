#pragma once

#include <memory>

#include "builders/logic/profile_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualProfiles;
}

namespace orv::builders {

// "Crear perfil": a name and sixteen limits, each an editable list that
// starts at "Defecto" (the limit left out).
class TFrmVisualProfiles : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualProfiles(shell::TFrmPrincipal& main);
    ~TFrmVisualProfiles() override;

    ProfileForm form() const;

  protected:
    QString check() const override { return profileCheck(form()); }
    QStringList generate() const override { return profileStatement(form(), tabWidth()); }

  private:
    std::unique_ptr<Ui::TFrmVisualProfiles> ui_;
};

}  // namespace orv::builders
