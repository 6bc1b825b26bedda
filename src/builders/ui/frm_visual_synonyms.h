#pragma once

#include <memory>

#include "builders/logic/synonym_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualSynonyms;
}

namespace orv::builders {

// "Crear sinónimo": a public synonym ("Publico" puts PUBLIC into the owner
// field and locks it) or a private one of an owner, for an object, optionally
// of another owner and through a database link.
class TFrmVisualSynonyms : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualSynonyms(shell::TFrmPrincipal& main);
    ~TFrmVisualSynonyms() override;

    SynonymForm form() const;
    void ChkBxPublicoClick();

  protected:
    QString check() const override { return synonymCheck(form()); }
    QStringList generate() const override { return synonymStatement(form(), tabWidth()); }

  private:
    std::unique_ptr<Ui::TFrmVisualSynonyms> ui_;
};

}  // namespace orv::builders
