#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmModPlantilla;
}

namespace orv::browser {

// "Modificar plantilla": edits one template file. "Aceptar" writes the
// editor's lines back to the file (an error is reported and the window stays
// open); "Cancelar" leaves the file as it was.
class TFrmModPlantilla : public QDialog {
    Q_OBJECT
  public:
    TFrmModPlantilla(const QString& templateFile, QWidget* parent = nullptr);
    ~TFrmModPlantilla() override;

    // Writes the file; throws config::WriteError.
    void save() const;

  private:
    std::unique_ptr<Ui::TFrmModPlantilla> ui_;
    QString file_;
};

}  // namespace orv::browser
