#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/logic/grid_filter.h"

namespace Ui {
class FrmConstructorFiltros;
}

namespace orv::session {

// "Constructor de filtros": edits the conditions of the result grid's filter,
// opens and saves them as filter files in the program's "Filtros" folder, and
// on "Aceptar" hands the filter to `apply`, staying open with the reasons when
// it does not fit the result.
class GridFilterDialog : public QDialog {
    Q_OBJECT
  public:
    using Apply = std::function<bool(const GridFilter& filter, std::vector<std::string>& errors)>;

    GridFilterDialog(QStringList columns, Apply apply, QWidget* parent = nullptr);
    ~GridFilterDialog() override;

    void setFilter(const GridFilter& filter);
    GridFilter filter() const;

    void addCondition(const FilterCondition& condition);
    void removeCurrentCondition();
    // "Abrir..." and "Guardar...", through the dialogs service.
    void openFile();
    void saveFile();

    // The folder filter files start in (made when missing).
    static QString filtersFolder();

  private:
    void tryAccept();

    std::unique_ptr<Ui::FrmConstructorFiltros> ui_;
    QStringList columns_;
    Apply apply_;
};

}  // namespace orv::session
