#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmCabeceraPlantilla;
}

namespace orv::browser {

// "Editor de cabeceras de plantillas": the name and description of a code
// template. Its position and size are kept in the settings file section
// "FrmCabeceraPlantilla"; a failure to read or write them is ignored.
class TFrmCabeceraPlantilla : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmCabeceraPlantilla(QWidget* parent = nullptr);
    ~TFrmCabeceraPlantilla() override;

    void setFields(const QString& name, const QString& description);
    QString name() const;
    QString description() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    std::unique_ptr<Ui::TFrmCabeceraPlantilla> ui_;
};

}  // namespace orv::browser
