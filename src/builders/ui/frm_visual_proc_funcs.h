#pragma once

#include <memory>

#include "builders/logic/proc_func_text.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualProcFuncs;
}

class QComboBox;

namespace orv::builders {

// "Crear procedimiento o función": the kind (RdGrpTipo, set by whoever opens
// it), the name, the return type of a function, a comment, and the argument
// list LstVwArgumentos edited one row at a time in the row editor below it.
class TFrmVisualProcFuncs : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualProcFuncs(shell::TFrmPrincipal& main);
    ~TFrmVisualProcFuncs() override;

    // 0 "Procedimiento", 1 "Función".
    void setRoutineKind(int kind);
    // The form as the generator reads it.
    RoutineForm form() const;

    void SpdBtnAniadirClick();
    void SpdBtnEliminarClick();
    // A row was selected: it goes into the row editor.
    void LstVwArgumentosSelectItem();
    // The row editor changed: it goes into the selected row.
    void rowEditorChanged();

  protected:
    QString check() const override { return routineCheck(form()); }
    QStringList generate() const override { return routineText(form(), tabWidth()); }

  private:
    void kindChanged();
    void renumber();
    void setRowEditorEnabled(bool enabled);

    std::unique_ptr<Ui::TFrmVisualProcFuncs> ui_;
    // Set while a row is loaded into the row editor.
    bool loadingRow_ = false;
};

// The text a list of the row editor holds: empty while it shows "Seleccionar...".
QString chosenValue(const QComboBox* list);
// Shows a value in a list of the row editor, "Seleccionar..." for none.
void showValue(QComboBox* list, const QString& value);

}  // namespace orv::builders
