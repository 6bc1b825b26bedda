#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "export/logic/session_report.h"

class QAction;

namespace orv::session {
class TFrmEditor;
}

namespace orv::exporting {

// The exports of one session window: its actions ActArchivoExportarHTML,
// ActArchivoExportarTXT, ActArchivoExportarXML and ActArchivoExportarExcel,
// and the entries "Exportar a &HTML", "Exportar a &TXT", "Exportar a &XML"
// and "Exportar a &Excel" of its grid's context menu. The XML and spreadsheet
// exports are enabled exactly while the window's result is open; they follow
// every run of the grid.
class SessionExports : public QObject {
    Q_OBJECT
  public:
    // The exports of the window, made the first time they are asked for.
    static SessionExports& of(session::TFrmEditor& window);

    QAction* action(const QString& name) const;
    // The window's result is open (a query ran and its rows are held).
    bool resultOpen() const;

    // The save-as commands: the file dialog, then the file.
    void exportHtml();
    void exportTxt();
    void exportXml();
    void exportExcel();

    // The files themselves, for the chosen name (the HTML and TXT ones add
    // their extension to a name without one). Errors propagate.
    void writeHtml(const QString& path) const;
    void writeTxt(const QString& path) const;
    // Writes nothing when the result holds no rows.
    void writeXml(const QString& path) const;
    void writeExcel(const QString& path) const;

    // "&Generar informe": the modal preview of the window's result as a grid
    // report (nothing without an open result).
    void previewGridReport();

    // What the text and web-page exports write of the window.
    SessionReport report() const;

    // The clock of the exports' time stamps (tests fix it).
    static void setClock(std::function<QDateTime()> clock);

  signals:
    // The result was opened or closed.
    void resultStateChanged(bool open);

  private:
    explicit SessionExports(session::TFrmEditor& window);
    QAction* makeAction(const QString& name, const QString& caption, const QString& hint,
                        void (SessionExports::*command)());
    void addGridEntries();
    void updateEnabled();

    session::TFrmEditor& window_;
    std::map<QString, QAction*> actions_;
};

}  // namespace orv::exporting
