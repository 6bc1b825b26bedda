#pragma once

#include <QDialog>

#include "browser/logic/personal_filter.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace orv::browser {

// The personalised object filter dialog: a name, a property and the value
// editors of that property. It lives as long as the object tree and keeps its
// values between openings; "Cancelar" closes without undoing edits.
class TFrmPersonFiltro : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPersonFiltro(QWidget* parent = nullptr);

    // The values the controls hold, and the other way round (editors of the
    // property shown as CBPropiedadesSelect shows them).
    PersonalFilter filter() const;
    void setFilter(const PersonalFilter& filter);

    // Shows the value editors of the chosen property and hides the others.
    void CBPropiedadesSelect();

  signals:
    // "Aceptar" was pressed with this filter name.
    void filterNamed(const QString& name);

  private:
    void BitBtnOkClick();

    QLineEdit* name_ = nullptr;
    QComboBox* properties_ = nullptr;
    QLineEdit* owner_ = nullptr;
    QComboBox* comparison_ = nullptr;
    QLineEdit* date_ = nullptr;
    QComboBox* status_ = nullptr;
};

}  // namespace orv::browser
