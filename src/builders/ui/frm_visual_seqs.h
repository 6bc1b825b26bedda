#pragma once

#include <memory>

#include "builders/logic/sequence_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualSeqs;
}
class QLineEdit;

namespace orv::builders {

// "Crear secuencia": owner, name, comment, five number fields where -1 means
// "not given", and the boxes "Ciclica" and "Ordenada".
class TFrmVisualSeqs : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualSeqs(shell::TFrmPrincipal& main);
    ~TFrmVisualSeqs() override;

    SequenceForm form() const;

  protected:
    QString check() const override { return sequenceCheck(form()); }
    QStringList generate() const override { return sequenceStatement(form(), tabWidth()); }

  private:
    QLineEdit* numberField(std::size_t index) const;

    std::unique_ptr<Ui::TFrmVisualSeqs> ui_;
};

}  // namespace orv::builders
