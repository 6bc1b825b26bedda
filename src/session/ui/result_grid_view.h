#pragma once

#include <QTableView>

namespace orv::session {

class ResultGridModel;

// The result grid of a session window: single cells and ranges are selected;
// Ctrl+C copies the selection as tab-separated text and Ctrl+Shift+C with the
// column names; a click on a column header sorts the held rows by it and a
// second click reverses; columns fit a sample of values spread over the whole
// result and fit again when the font changes.
class ResultGridView : public QTableView {
    Q_OBJECT
  public:
    explicit ResultGridView(QWidget* parent = nullptr);
    // A grid over a model of a kind derived from the result model (an
    // editing one, say); the grid takes the model over.
    ResultGridView(ResultGridModel* model, QWidget* parent);

    ResultGridModel* gridModel() const { return model_; }

    // The selected cells as the clipboard gets them (the current cell when
    // nothing is selected): rows in grid order, columns in screen order.
    QString selectionText(bool withHeaders) const;
    void copySelection(bool withHeaders) const;
    // Adds "Copiar" and "Copiar con cabeceras" to a context menu.
    void addCopyEntries(QMenu* menu);
    // Sorts by a column as a click on its header does; -1 restores the fetch order.
    void sortByHeader(int column, Qt::SortOrder order);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    int sizeHintForColumn(int column) const override;

  private:
    void fitColumns();

    ResultGridModel* model_;
};

}  // namespace orv::session
