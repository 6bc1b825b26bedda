#pragma once

#include <QWidget>
#include <memory>

#include "export/logic/report_file.h"
#include "oracle/data_set.h"
#include "oracle/session.h"

namespace Ui {
class TFrmInforme;
}

namespace orv::session {
class ResultGridModel;
class SessionEditor;
class SessionRunner;
}  // namespace orv::session

namespace orv::exporting {

// The report window "Generar informe": a query of its own on a connection of
// its own (the active session's user, password and database), its rows in a
// read-only grid, and the grid printed as a report. The query lives on the
// hidden page "SQL" that "Muestra el cuadro de consulta" shows; it must end
// with ";". Made at each use, freed when closed, always on top. The query
// runs on a worker of the window's session: the window keeps painting, and
// Escape breaks the query (ORA-01013, reported like any failure).
class TFrmInforme : public QWidget {
    Q_OBJECT
  public:
    // Logs on with those credentials; logon errors propagate.
    explicit TFrmInforme(const oracle::LogonParams& logon, QWidget* parent = nullptr);
    ~TFrmInforme() override;

    session::SessionEditor* editor() const;
    oracle::DataSet& dataSet() { return dataSet_; }
    const session::ResultGridModel& gridModel() const { return *gridModel_; }
    bool queryPageVisible() const;

    // "Muestra el cuadro de consulta": shows or hides the page "SQL".
    void toggleQueryPage();
    // "Actualiza los resultados": starts the query (after the ";" rule; the
    // message instead when it fails). The rows replace the grid's when it
    // ends; a database error goes to the standard error report. Nothing
    // while a query runs.
    void refreshResults();
    bool isRunning() const { return running_; }
    // Escape: breaks the running query.
    void cancelQuery();
    // "Previsualización del informe": the grid report, modal.
    void previewReport();
    // The report as a file: the query (without its ";"), the columns of the
    // result and the page setup.
    ReportFile reportFile() const;
    // "Guardar": the report to a file chosen in the folder "Informes".
    void saveReport();

  signals:
    // A query started by refreshResults has ended and its effects are shown.
    void queryFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void setRunning(bool running);

    std::unique_ptr<Ui::TFrmInforme> ui_;
    oracle::Session session_;
    oracle::DataSet dataSet_;
    std::unique_ptr<session::SessionRunner> runner_;
    bool running_ = false;
    session::ResultGridModel* gridModel_ = nullptr;
};

}  // namespace orv::exporting
