#pragma once

#include <QDialog>

class QLineEdit;

namespace orv::session {

// The savepoint dialog "SavePoint": a name field with "Aceptar" and
// "Cancelar". The session window sets the savepoint with the accepted name.
class TFrmSavePoint : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmSavePoint(QWidget* parent = nullptr);
    QString name() const;

  private:
    QLineEdit* name_;
};

}  // namespace orv::session
