#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmFormatoFechas;
}

namespace orv::config {

// "Manipulación de formatos de fechas": the elements of Oracle date format
// masks with their meaning; a double click inserts the selected element at
// the caret of the expression, "Copiar al portapapeles" copies the whole
// expression. Non-modal, on top; it stores nothing. "Aceptar" and
// "Cancelar" close it.
class TFrmFormatoFechas : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmFormatoFechas(QWidget* parent = nullptr);
    ~TFrmFormatoFechas() override;

    // LstVwElemsDblClick: the selected element into the expression.
    void insertSelectedElement();
    // SpdBtnCopiarClick.
    void copyExpression();

  private:
    std::unique_ptr<Ui::TFrmFormatoFechas> ui_;
};

}  // namespace orv::config
