#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tabletools/logic/permissions_statements.h"
#include "tabletools/ui/active_session.h"

class QButtonGroup;

namespace Ui {
class TFrmPermisos;
}
namespace orv::shell {
class SessionWindow;
}

namespace orv::tabletools {

// "Gestión de permisos visual": grants and revokes roles, system privileges
// and object privileges for a user, running each GRANT or REVOKE at once on
// the active session window's session and telling its outcome. Modeless, on
// top; the lists are read again at every change of kind.
class TFrmPermisos : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmPermisos(ActiveSession activeSession, QWidget* parent = nullptr);
    ~TFrmPermisos() override;

    // The chosen kind; nothing before the first choice.
    std::optional<PermissionKind> kind() const { return kind_; }
    void RdGrpTipoObjetoClick(PermissionKind kind);
    void LstBxPermisosDisponiblesClick();
    void SpdBtnGrantClick();
    void SpdBtnRevokeClick();

  private:
    void run(PermissionAction action);
    PermissionRequest request() const;
    shell::SessionWindow& session() const { return requireActiveSession(activeSession_); }

    std::unique_ptr<Ui::TFrmPermisos> ui_;
    ActiveSession activeSession_;
    QButtonGroup* kinds_ = nullptr;
    std::optional<PermissionKind> kind_;
};

}  // namespace orv::tabletools
