#pragma once

#include <QDialog>
#include <memory>

#include "builders/logic/other_builders_text.h"

namespace Ui {
class TFrmVisualLibrary;
}
namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::builders {

// "Crear Biblioteca": a name and the library's file (chosen with the browse
// button) give a CREATE OR REPLACE LIBRARY that runs as a query of the
// object tree in the active session window.
class TFrmVisualLibrary : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kLibraryFilter = "Bibliotecas (*.dll);;Cualquier fichero (*)";

    explicit TFrmVisualLibrary(shell::TFrmPrincipal& main);
    ~TFrmVisualLibrary() override;

    LibraryForm form() const;
    void SpdBtnDocumentacionClick();  // browse
    void cxButton1Click();            // accept

  private:
    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmVisualLibrary> ui_;
};

}  // namespace orv::builders
