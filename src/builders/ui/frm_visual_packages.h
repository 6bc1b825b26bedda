#pragma once

#include <memory>

#include "builders/logic/package_text.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualPackages;
}

namespace orv::builders {

// "Crear paquete": a name and a comment give the skeleton of a package
// specification and body, with the configured author and the time of
// creation, for the user to complete in the SQL view (423 pixels wide,
// 680 in the SQL view, which it leaves without asking).
class TFrmVisualPackages : public BuilderWindow {
    Q_OBJECT
  public:
    static constexpr int kFormWidth = 423;
    static constexpr int kSqlWidth = 680;

    explicit TFrmVisualPackages(shell::TFrmPrincipal& main);
    ~TFrmVisualPackages() override;

    PackageForm form() const;

  protected:
    QString check() const override { return packageCheck(form()); }
    QStringList generate() const override { return packageText(form(), tabWidth()); }
    bool asksBeforeLeavingSqlView() const override { return false; }
    void viewChanged(bool sqlView) override;

  private:
    std::unique_ptr<Ui::TFrmVisualPackages> ui_;
};

}  // namespace orv::builders
