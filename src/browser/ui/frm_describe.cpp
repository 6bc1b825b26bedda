#include "browser/ui/frm_describe.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "browser/logic/object_queries.h"
#include "session/ui/result_grid_model.h"

namespace orv::browser {

namespace {

// The grid's column captions, in the order of the query's columns.
const char* const kCaptions[] = {"Columna", "Tipo", "Longitud", "Por defecto", "Nulo?"};

// The result grid's model with the describe window's own column captions.
class DescribeGridModel : public session::ResultGridModel {
  public:
    using ResultGridModel::ResultGridModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(std::size(kCaptions)))
            return QString::fromLatin1(kCaptions[section]);
        return ResultGridModel::headerData(section, orientation, role);
    }
};

}  // namespace

TFrmDescribe::TFrmDescribe(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TFrmDescribe"));
    setAttribute(Qt::WA_DeleteOnClose);
    dataSet_.setSession(&session_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cxGridDescribe"));
    model_ = new DescribeGridModel(grid_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(19);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    resize(560, 62);
}

TFrmDescribe::~TFrmDescribe() {
    dataSet_.close();
}

void TFrmDescribe::describe(const oracle::Session& active, const QString& nodeText) {
    session_.setLogonDatabase(active.logonDatabase());
    session_.setLogonPassword(active.logonPassword());
    session_.setLogonUsername(active.logonUsername());
    // A SYSDBA or SYSOPER user (SYS above all) can log on only in that role.
    session_.setConnectAs(active.connectAs());
    session_.logOn();

    setWindowTitle(QString::fromStdString(describeCaption(nodeText.toStdString())));
    dataSet_.close();
    dataSet_.sql() = describeQuery(nodeText.toStdString(), active.logonUsername());
    dataSet_.open();
    model_->setResult(dataSet_.resultSet());
    grid_->resizeColumnsToContents();
    // The last column takes the rest of the width again after the resize.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    resize(width(), describeWindowHeight(dataSet_.countQueryRows()));
}

}  // namespace orv::browser
