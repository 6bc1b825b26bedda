#pragma once

#include <memory>

#include "builders/logic/trigger_text.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualTriggers;
}

namespace orv::builders {

// "Crear disparador": name, table or view, comment, the timing
// RdGrpLanzamiento, the DML events, the column of an UPDATE OF and "A nivel
// de fila" ("Instead of" checks it).
class TFrmVisualTriggers : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualTriggers(shell::TFrmPrincipal& main);
    ~TFrmVisualTriggers() override;

    TriggerForm form() const;

  protected:
    QString check() const override { return triggerCheck(form()); }
    QStringList generate() const override { return triggerText(form(), tabWidth()); }

  private:
    void updateEnabling();

    std::unique_ptr<Ui::TFrmVisualTriggers> ui_;
};

}  // namespace orv::builders
