/*
 * Builds a tool window that shows the server version, five user fields, the session identifier and
 * three read-only grids of roles, privileges and limits. fill resets the stored SessionInformation
 * and lets loadSessionInformation fill it from the session. It then hands the structure to
 * showInformation, which sets every label and grid from it. If loading throws, the partly filled
 * structure is still shown before the exception goes on, so the window holds whatever was read up
 * to the failure. The window deletes itself when closed.
 */
#include "browser/ui/frm_informacion.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "session/ui/result_grid_model.h"

namespace orv::browser {

namespace {

// Value labels are bold and selectable with the mouse so their text can be copied; showInformation
// sets their text later.
QLabel* boldLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Gives the box a layout holding one table whose model is a ResultGridModel owned by the table.
QTableView* readOnlyGrid(const QString& name, QGroupBox* box) {
    auto* layout = new QVBoxLayout(box);
    auto* grid = new QTableView(box);
    grid->setObjectName(name);
    grid->setModel(new session::ResultGridModel(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    return grid;
}

// Only grids made by readOnlyGrid may be passed: the model is cast to ResultGridModel without a
// check.
void showRows(QTableView* grid, const std::shared_ptr<const oracle::ResultSet>& rows) {
    static_cast<session::ResultGridModel*>(grid->model())->setResult(rows);
    grid->resizeColumnsToContents();
    // The last column takes the rest of the width again after the resize.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

TFrmInformacion::TFrmInformacion(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TFrmInformacion"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Informaci\u00F3n de usuario y de la sesi\u00F3n"));

    auto* layout = new QVBoxLayout(this);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("Versi\u00F3n de Oracle:"), this));
    version_ = boldLabel(QStringLiteral("LblVersion"), this);
    versionRow->addWidget(version_, 1);
    layout->addLayout(versionRow);

    auto* userBox = new QGroupBox(QStringLiteral("Informaci\u00F3n del usuario"), this);
    userBox->setObjectName(QStringLiteral("GBUsuario"));
    auto* userForm = new QFormLayout(userBox);
    // Parallel arrays of five, matching userData_; index i pairs a caption with its label's object
    // name.
    const char* const captions[] = {
        "Usuario:", "Identificador:", "Tablespace Def:", "Tablespace Temp:", "Creado:"};
    const char* const names[] = {"LblUsuario", "LblIdUsuario", "LblTablespaceDef", "LblTablespaceTemp",
                                 "LblCreado"};
    for (int i = 0; i < 5; ++i) {
        userData_[i] = boldLabel(QString::fromLatin1(names[i]), userBox);
        userForm->addRow(QString::fromLatin1(captions[i]), userData_[i]);
    }
    layout->addWidget(userBox);

    auto* sessionRow = new QHBoxLayout;
    sessionRow->addWidget(new QLabel(QStringLiteral("Identificador de sesi\u00F3n:"), this));
    sessionId_ = boldLabel(QStringLiteral("LblIdSesion"), this);
    sessionRow->addWidget(sessionId_, 1);
    layout->addLayout(sessionRow);

    auto* grids = new QHBoxLayout;
    rolesBox_ = new QGroupBox(QStringLiteral("Roles"), this);
    rolesBox_->setObjectName(QStringLiteral("GBRoles"));
    roles_ = readOnlyGrid(QStringLiteral("cxGridRoles"), rolesBox_);
    privilegesBox_ = new QGroupBox(QStringLiteral("Privilegios de sesion"), this);
    privilegesBox_->setObjectName(QStringLiteral("GBPrivilegios"));
    privileges_ = readOnlyGrid(QStringLiteral("cxGridPrivilegios"), privilegesBox_);
    // The roles box gets two fifths of the row's width and privileges three fifths; the grid row
    // and the limits box share the spare height equally.
    grids->addWidget(rolesBox_, 2);
    grids->addWidget(privilegesBox_, 3);
    layout->addLayout(grids, 1);
    limitsBox_ = new QGroupBox(QStringLiteral("Limitaciones"), this);
    limitsBox_->setObjectName(QStringLiteral("GBLimitaciones"));
    limits_ = readOnlyGrid(QStringLiteral("cxGridLimitaciones"), limitsBox_);
    layout->addWidget(limitsBox_, 1);
    resize(560, 620);
}

void TFrmInformacion::fill(oracle::Session& session) {
    // Cleared first so that results of an earlier fill are not shown when this load fails early.
    info_ = SessionInformation();
    try {
        loadSessionInformation(session, info_);
    } catch (...) {
        showInformation(info_);
        throw;
    }
    showInformation(info_);
}

void TFrmInformacion::showInformation(const SessionInformation& info) {
    version_->setText(QString::fromStdString(info.version));
    // Labels past the end of userData are cleared. For example, with three entries, "Tablespace
    // Temp:" and "Creado:" become empty; entries beyond five are ignored.
    for (std::size_t i = 0; i < std::size(userData_); ++i)
        userData_[i]->setText(i < info.userData.size() ? QString::fromStdString(info.userData[i])
                                                       : QString());
    sessionId_->setText(QString::fromStdString(info.sessionId));
    showRows(roles_, info.roles);
    showRows(privileges_, info.privileges);
    showRows(limits_, info.limits);
    // A title changes only for a result that was loaded; a null result leaves the box's earlier
    // title.
    if (info.roles) rolesBox_->setTitle(QString::fromStdString(rolesCaption(info.roles->rowCount())));
    if (info.privileges)
        privilegesBox_->setTitle(QString::fromStdString(privilegesCaption(info.privileges->rowCount())));
    if (info.limits) limitsBox_->setTitle(QString::fromStdString(limitsCaption(info.limits->rowCount())));
}

}  // namespace orv::browser
