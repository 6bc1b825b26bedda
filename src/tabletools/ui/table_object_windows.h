#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "browser/logic/object_kinds.h"
#include "oracle/data_set.h"
#include "oracle/session.h"

namespace Ui {
class TFrmInsertarFilas;
class TFrmPropiedades;
class TFrmRenameTable;
}  // namespace Ui
namespace orv::session {
class TFrmEditor;
}

class QTableWidget;

namespace orv::tabletools {

// TFrmRenameTable, "Renombrar Tabla " + the node's text: renames the table
// selected in the object tree on the active session window's session, leaves
// the three reminder lines in its "Mensajes", has the tree refreshed and
// closes. A failing statement is reported and the dialog stays open.
class TFrmRenameTable : public QWidget {
    Q_OBJECT
  public:
    TFrmRenameTable(session::TFrmEditor& session, QString nodeText, std::function<void()> refreshTree,
                    QWidget* parent = nullptr);
    ~TFrmRenameTable() override;

    void cxButton1Click();  // "Aceptar"

  private:
    std::unique_ptr<Ui::TFrmRenameTable> ui_;
    session::TFrmEditor& session_;
    QString nodeText_;
    std::function<void()> refreshTree_;
};

// TFrmPropiedades, "Propiedades de " + the node's text: the data-dictionary
// row of the object selected in the tree, field by field, read on a
// connection of the window's own. Its height follows the number of fields.
class TFrmPropiedades : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmPropiedades(QWidget* parent = nullptr);
    ~TFrmPropiedades() override;

    // Connects with the credentials of `active` and shows the first row of
    // the kind's query for the node; a folder or a kind without a query
    // leaves the window empty. Errors propagate.
    void FormCreate(const oracle::Session& active, const browser::NodeKind& node, const QString& nodeText);

    QTableWidget* grid() const;
    oracle::Session& session() { return session_; }

  private:
    std::unique_ptr<Ui::TFrmPropiedades> ui_;
    oracle::Session session_;
    oracle::DataSet dataSet_;
};

// TFrmInsertarFilas, "Insertar filas a " + the node's text: fills the table
// with the chosen number of test rows through the active session window's
// script runner and closes once the script has run.
class TFrmInsertarFilas : public QWidget {
    Q_OBJECT
  public:
    TFrmInsertarFilas(session::TFrmEditor& session, QString nodeText, QWidget* parent = nullptr);
    ~TFrmInsertarFilas() override;

    void setRowCount(int rows);
    void cxButtonOKClick();

  private:
    std::unique_ptr<Ui::TFrmInsertarFilas> ui_;
    session::TFrmEditor& session_;
    QString nodeText_;
};

}  // namespace orv::tabletools
