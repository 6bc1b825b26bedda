#pragma once

#include <QDialog>
#include <memory>

#include "builders/logic/other_builders_text.h"

namespace Ui {
class TFrmVisualJob;
}
namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::builders {

// "Crear trabajo": the PL/SQL a job runs and how often, submitted through
// DBMS_JOB on the active session window's session to run from today on.
class TFrmVisualJob : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmVisualJob(shell::TFrmPrincipal& main);
    ~TFrmVisualJob() override;

    JobForm form() const;
    void BitBtnOkClick();

  private:
    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmVisualJob> ui_;
};

}  // namespace orv::builders
