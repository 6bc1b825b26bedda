#pragma once

#include <QToolBar>
#include <optional>

namespace orv::session {

class ResultGridView;

// The navigator below the result grid: first, previous page, previous, next,
// next page and last row; refresh; save a bookmark on the current row and go
// back to it (the bookmark follows its row through sorting and is dropped
// with the result).
class GridNavigator : public QToolBar {
    Q_OBJECT
  public:
    GridNavigator(ResultGridView& grid, QWidget* parent = nullptr);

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
    QList<QAction*> moves_;
};

}  // namespace orv::session
