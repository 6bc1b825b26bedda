#pragma once

#include <QDialog>

#include "session/logic/text_search.h"

class QLabel;

namespace orv::session {

// "Confirmación de reemplazo": asks whether to replace one occurrence, with
// the buttons "Si", "No", "Cancelar" and "Si a todo". One exists at a time:
// it is made when a replacement first needs it and freed when the search ends.
class TFrmConfirmarReemplazo : public QDialog {
    Q_OBJECT
  public:
    // The dialog of the running replacement, made when there is none.
    static TFrmConfirmarReemplazo& obtain();
    // The dialog, null when there is none.
    static TFrmConfirmarReemplazo* current();
    // Frees the dialog (the search has ended).
    static void release();

    // Shows the question for `found` at `topLeft` (screen coordinates) and
    // waits for the answer.
    ReplaceAnswer ask(const std::string& found, const QPoint& topLeft);

    QString questionText() const;

  private:
    TFrmConfirmarReemplazo();
    ~TFrmConfirmarReemplazo() override;

    QLabel* text_ = nullptr;
};

}  // namespace orv::session
