#pragma once

#include <QToolBar>
#include <optional>

namespace orv::session {

class ResultGridView;

// The navigator below the result grid: first, previous page, previous, next,
// next page and last row; refresh; save a bookmark on the current row and go
// back to it (the bookmark follows its row through sorting and is dropped
// with the result). Grids that show a query's rows add the filter builder.
class GridNavigator : public QToolBar {
    Q_OBJECT
  public:
    GridNavigator(ResultGridView& grid, QWidget* parent = nullptr);

    // Adds "Constructor de filtros": a dialog that filters the grid's rows;
    // the button stays down while a filter is applied.
    void addFilterBuilder();
    void openFilterBuilder();

  signals:
    // "Actualizar": run the result's query again.
    void refreshRequested();

  private:
    void moveTo(int row);
    int pageRows() const;
    void updateButtons();

    ResultGridView& grid_;
    std::optional<std::size_t> bookmark_;  // a result row
    QAction* gotoBookmark_ = nullptr;
    QAction* filter_ = nullptr;
    QList<QAction*> moves_;
};

}  // namespace orv::session
