#pragma once

#include <memory>

#include "builders/logic/tablespace_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualTablespaces;
}
class QComboBox;
class QLineEdit;

namespace orv::builders {

// "Crear espacio de tablas": name, file, the type of tablespace (which
// enables the sizes it uses), eight sizes and counts, six of them with a unit,
// and the boxes LOGGING, ONLINE and PERMANENT.
class TFrmVisualTablespaces : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualTablespaces(shell::TFrmPrincipal& main);
    ~TFrmVisualTablespaces() override;

    TablespaceForm form() const;
    // Enables the fields and boxes the chosen type uses.
    void RdGrpTipoClick();

  protected:
    QString check() const override { return tablespaceCheck(form()); }
    QStringList generate() const override { return tablespaceStatement(form(), tabWidth()); }

  private:
    QLineEdit* numberField(std::size_t index) const;
    QComboBox* unitList(std::size_t index) const;

    std::unique_ptr<Ui::TFrmVisualTablespaces> ui_;
};

}  // namespace orv::builders
