#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "oracle/data_set.h"
#include "oracle/session.h"
#include "tabletools/logic/data_editing_queries.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace Ui {
class TFrmConsultaDatos;
class TFrmModificarDatos;
}  // namespace Ui

namespace orv::session {
class GridNavigator;
class ResultGridModel;
class ResultGridView;
class SessionRunner;
}  // namespace orv::session

namespace orv::tabletools {

class ModifyDataModel;

// What the consult-data and modify-data windows share: a grid of all the rows
// of the table shown in the object tree, read on a connection of the window's
// own (the active session's user, password and database), with the
// navigator, columns the user can hide, and the popup "Generar informe".
// Sizeable, on top, freed when closed. Each window's controls come from its
// Designer form (frm_consulta_datos.ui, frm_modificar_datos.ui); the
// navigator, bound to the grid, is added below it here.
class TableDataWindow : public QWidget {
    Q_OBJECT
  public:
    ~TableDataWindow() override;

    // Connects and shows the rows of the table shown as `nodeText`. Errors
    // propagate; the window keeps what was done before the failure.
    void open(const oracle::Session& active, const QString& nodeText);
    // Runs the query again ("Refrescar"), with the filter when one is set.
    // Refused (nothing happens) while a write runs on the worker: the query
    // would reopen the data set the write is using.
    void refresh();
    // "Filtrar": shows the filter bar PnlFiltro over the grid: the column
    // CmBxColumnaFiltro (the grid's columns) and the text EdtValorFiltro;
    // "Aplicar" (BtnAplicarFiltro) shows the rows whose column holds the
    // text, "Quitar" (BtnQuitarFiltro) all rows again and hides the bar.
    void showFilterBar();
    void applyFilter();
    void removeFilter();
    const std::optional<DataFilter>& filter() const { return filter_; }
    // "Generar informe": the preview of the grid's rows, not modal.
    void PreviConsultaDatosClick();

    session::ResultGridView* grid() const { return grid_; }
    oracle::Session& session() { return session_; }
    const oracle::DataSet& dataSet() const { return dataSet_; }

  protected:
    explicit TableDataWindow(QWidget* parent);
    // Binds the form's grid: the row indicator, 20-pixel rows, columns the
    // user hides, the popup, and the navigator placed below it in `layout`.
    void bindGrid(session::ResultGridView* grid, QBoxLayout* layout);
    // Binds the form's filter bar (modify window only).
    void bindFilterBar(QWidget* bar, QComboBox* column, QLineEdit* value, QPushButton* apply,
                       QPushButton* remove);
    // The query's lines and the window's caption for the table.
    virtual std::vector<std::string> query(const std::string& table) const = 0;
    virtual QString caption(const QString& nodeText) const = 0;
    // The paper of the report: A4 for the consult window, Letter for the modify one.
    virtual bool letterPaper() const = 0;
    // Shows the data set's rows.
    virtual void showRows();
    // True while a write runs on the window's worker.
    virtual bool writing() const { return false; }

    QWidget* filterBar_ = nullptr;
    QComboBox* filterColumn_ = nullptr;
    QLineEdit* filterValue_ = nullptr;
    std::optional<DataFilter> filter_;
    oracle::Session session_;
    oracle::DataSet dataSet_;
    std::string table_;  // the table as statements name it
    session::ResultGridView* grid_ = nullptr;
    session::GridNavigator* navigator_ = nullptr;
    QMenu* popup_ = nullptr;
};

// TFrmConsultaDatos: the rows, read-only.
class TFrmConsultaDatos : public TableDataWindow {
    Q_OBJECT
  public:
    explicit TFrmConsultaDatos(QWidget* parent = nullptr);

    ~TFrmConsultaDatos() override;

  protected:
    std::vector<std::string> query(const std::string& table) const override;
    QString caption(const QString& nodeText) const override;
    bool letterPaper() const override { return false; }

  private:
    std::unique_ptr<Ui::TFrmConsultaDatos> ui_;
};

// TFrmModificarDatos: the rows with their ROWID in a grid that edits, adds and
// deletes rows. A change is posted when the user leaves its row or presses
// "Enviar datos": written to the table by ROWID and committed at once on the
// window's connection, on a worker so the window keeps painting. A failed
// post (a constraint, a lock) is reported and the row stays as the user left
// it, to be corrected, posted again or cancelled. Deleting asks nothing.
class TFrmModificarDatos : public TableDataWindow {
    Q_OBJECT
  public:
    explicit TFrmModificarDatos(QWidget* parent = nullptr);
    ~TFrmModificarDatos() override;

    ModifyDataModel* model() const { return model_; }
    // True while a post or a delete runs.
    bool posting() const { return posting_; }

    void insertRow();      // "Insertar"
    void deleteRow();      // "Eliminar": the current row
    void editRow();        // "Editar": edits the current cell
    void postChanges();    // "Enviar datos"
    void cancelChanges();  // "Cancelar"

  signals:
    // A post or a delete has ended (ok: it was written).
    void postFinished(bool ok);

  protected:
    std::vector<std::string> query(const std::string& table) const override;
    QString caption(const QString& nodeText) const override;
    bool letterPaper() const override { return true; }
    bool writing() const override { return posting_; }
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildEditBar();
    // Runs a write on the worker; the grid waits for it.
    void write(std::function<void()> work);
    void currentRowChanged(int row, int previous);
    void updateActions();

    std::unique_ptr<Ui::TFrmModificarDatos> ui_;
    ModifyDataModel* model_ = nullptr;
    std::unique_ptr<session::SessionRunner> runner_;
    bool posting_ = false;
    bool cancelling_ = false;
    QAction* post_ = nullptr;
    QAction* cancel_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* refresh_ = nullptr;
};

}  // namespace orv::tabletools
