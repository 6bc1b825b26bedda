#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TFrmColumnasTablas;
}

namespace orv::tabletools {

// The table builder's column picker: the designed columns on the left, the
// chosen ones on the right, both sorted; "Aceptar" gives the chosen names
// joined by ", ".
class TFrmColumnasTablas : public QDialog {
    Q_OBJECT
  public:
    enum class Target { Key, Cluster };

    TFrmColumnasTablas(Target target, const QStringList& columns, QWidget* parent = nullptr);
    ~TFrmColumnasTablas() override;

    // "Agregar" and a double click in the left list; "Quitar".
    void addSelected();
    void removeSelected();
    // The chosen names in their sorted order, joined by ", ".
    QString chosenColumns() const;

  private:
    std::unique_ptr<Ui::TFrmColumnasTablas> ui_;
};

}  // namespace orv::tabletools
