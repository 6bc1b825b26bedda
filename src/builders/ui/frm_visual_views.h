#pragma once

#include <memory>

#include "builders/logic/view_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualViews;
}

namespace orv::builders {

// "Crear vista": a view or a materialized view (RdGrpTipoVista, set by whoever
// opens it) with its query, and for a materialized view the refresh kind and
// its period counted from SYSDATE. A failed statement also gets a message
// pointing to the SQL view.
class TFrmVisualViews : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualViews(shell::TFrmPrincipal& main);
    ~TFrmVisualViews() override;

    // 0 "No materializada", 1 "Materializada".
    void setViewKind(int kind);
    ViewForm form() const;

    // Enabling of the refresh controls by view kind and refresh kind.
    void RdGrpTipoVistaClick();
    void RdGrpTipoRefrescoClick();

  protected:
    QString check() const override { return viewCheck(form()); }
    QStringList generate() const override { return viewStatement(form(), tabWidth()); }
    void databaseErrorReported() override { tell(viewErrorMessage()); }

  private:
    std::unique_ptr<Ui::TFrmVisualViews> ui_;
};

}  // namespace orv::builders
