#pragma once

#include <QWidget>
#include <memory>

#include "tabletools/ui/active_session.h"

namespace Ui {
class TFrmComentarios;
}
namespace orv::shell {
class SessionWindow;
}

namespace orv::tabletools {

// "Editor de comentarios": reads and stores the comments of the user's tables
// and their columns on the active session window's session. It starts afresh
// each time it is activated. Modeless, on top.
class TFrmComentarios : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmComentarios(ActiveSession activeSession, QWidget* parent = nullptr);
    ~TFrmComentarios() override;

    // Empties the lists and texts and fills the table list.
    void FormActivate();
    // FormActivate with its errors reported (the main window's entry).
    void refill() { handle(&TFrmComentarios::FormActivate); }
    void CmBxTablaSelect();
    void CmBxColumnaSelect();
    void BitBtnAplicarTablaClick();
    void BitBtnAplicarColumnaClick();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    shell::SessionWindow& session() const { return requireActiveSession(activeSession_); }
    // Runs a handler with its errors reported, unless another one is running:
    // a look-up keeps the window painting, and an activation that arrives
    // meanwhile must not empty the lists under it.
    void handle(void (TFrmComentarios::*handler)());

    std::unique_ptr<Ui::TFrmComentarios> ui_;
    ActiveSession activeSession_;
    bool handling_ = false;
};

}  // namespace orv::tabletools
