#pragma once

#include <QDialog>
#include <memory>

#include "builders/logic/other_builders_text.h"

namespace Ui {
class TFrmVisualJava;
}
namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::builders {

// "Crear bloque Java": a name, a class and comments give a Java source
// skeleton that goes into a new session window with the Java highlighter,
// for the user to complete and run there. Nothing is run here.
class TFrmVisualJava : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmVisualJava(shell::TFrmPrincipal& main);
    ~TFrmVisualJava() override;

    JavaForm form() const;
    void BitBtnOkClick();

  private:
    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmVisualJava> ui_;
};

}  // namespace orv::builders
