#pragma once

#include <memory>

#include "builders/logic/index_statement.h"
#include "builders/ui/builder_window.h"

namespace Ui {
class TFrmVisualIndexes;
}
class QListWidget;
namespace orv::oracle {
class Session;
}

namespace orv::builders {

// "Crear índice": a name, one of the user's tables (read once, when the
// window is made, on the active session), the kind of index, and its columns
// moved from the table's list into the index's list, where their order is
// the order of the index.
class TFrmVisualIndexes : public BuilderWindow {
    Q_OBJECT
  public:
    explicit TFrmVisualIndexes(shell::TFrmPrincipal& main);
    ~TFrmVisualIndexes() override;

    IndexForm form() const;

    // A table was chosen: its columns fill the table's list; the index's
    // list empties.
    void CmBxTablasSelect();
    void LstColumnasClick();
    void LstIColsClick();
    void BitBtnAgregarClick();
    void BitBtnQuitarClick();
    void LstColumnasDblClick();
    void BitBtnSubirClick();
    void BitBtnBajarClick();

  protected:
    QString check() const override { return indexCheck(form()); }
    QStringList generate() const override { return indexStatement(form(), tabWidth()); }

  private:
    oracle::Session& session() const;
    // Moves the selected index columns one place with moveUp or moveDown.
    void moveIndexColumns(Rows (*move)(QStringList&, const Rows&));

    std::unique_ptr<Ui::TFrmVisualIndexes> ui_;
};

// The entries of a list widget, and the rows of its selected entries.
QStringList listEntries(const QListWidget* list);
Rows selectedRows(const QListWidget* list);
// Fills the list with entries and selects the entries at rows.
void showEntries(QListWidget* list, const QStringList& entries, const Rows& selected = {});
// Moves the selected entries of from to the end of to.
void moveSelectedEntries(QListWidget* from, QListWidget* to);

}  // namespace orv::builders
