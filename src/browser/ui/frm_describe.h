#pragma once

#include <QString>
#include <QWidget>

#include "oracle/data_set.h"
#include "oracle/session.h"

class QTableView;

namespace orv::session {
class ResultGridModel;
}

namespace orv::browser {

// The column description of one table ("Columnas de ..."): a read-only grid of
// the table's columns, read on a connection of the window's own. The window's
// height follows the number of columns.
class TFrmDescribe : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmDescribe(QWidget* parent = nullptr);
    ~TFrmDescribe() override;

    // Connects with the user, password and database of `active` and shows the
    // columns of the table shown as `nodeText` (NAME, or OWNER.NAME). Errors
    // propagate; the window keeps what was done before the failure.
    void describe(const oracle::Session& active, const QString& nodeText);

    oracle::Session& session() { return session_; }
    const oracle::DataSet& dataSet() const { return dataSet_; }
    QTableView* grid() const { return grid_; }

  private:
    oracle::Session session_;
    oracle::DataSet dataSet_;
    QTableView* grid_ = nullptr;
    session::ResultGridModel* model_ = nullptr;
};

}  // namespace orv::browser
