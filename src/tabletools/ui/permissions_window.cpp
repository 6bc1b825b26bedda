/*
 * Builds the permissions tool window. Eight radio buttons form a button group whose ids are
 * PermissionKind values. A click on one reloads, from the session window's tree queries, the
 * offered privileges, the users and, for kinds that name an object, the objects. Picking a
 * privilege enables Grant and Revoke; each gathers the current choices into a PermissionRequest,
 * stops with a message if a choice is missing, runs the statement and tells the outcome in an
 * information box. Button handlers go through shell::runReportingErrors.
 */
#include "tabletools/ui/permissions_window.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "oracle/session.h"
#include "session/logic/tree_queries.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/session_window.h"
#include "shell/ui/help_window.h"
#include "tabletools/logic/session_lookups.h"
#include "ui_permissions_window.h"

namespace orv::tabletools {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

void inform(const std::string& text) {
    shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle), q(text));
}

}  // namespace

TFrmPermisos::TFrmPermisos(ActiveSession activeSession, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TFrmPermisos>()),
      activeSession_(std::move(activeSession)) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    kinds_ = new QButtonGroup(this);
    const QList<QRadioButton*> radios = {ui_->RdBtnTipo0, ui_->RdBtnTipo1, ui_->RdBtnTipo2, ui_->RdBtnTipo3,
                                         ui_->RdBtnTipo4, ui_->RdBtnTipo5, ui_->RdBtnTipo6, ui_->RdBtnTipo7};
    // The id is the index in radios, so the order RdBtnTipo0..7 must follow the PermissionKind
    // values that the idClicked handler casts back.
    for (int i = 0; i < radios.size(); ++i)
        kinds_->addButton(radios[i], i);
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) {
        shell::runReportingErrors([&] { RdGrpTipoObjetoClick(static_cast<PermissionKind>(id)); });
    });
    connect(ui_->LstBxPermisosDisponibles, &QListWidget::itemClicked, this,
            &TFrmPermisos::LstBxPermisosDisponiblesClick);
    connect(ui_->SpdBtnGrant, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { SpdBtnGrantClick(); }); });
    connect(ui_->SpdBtnRevoke, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { SpdBtnRevokeClick(); }); });
    // Until a kind is chosen there are no objects and no privileges, so the object controls and
    // both actions start disabled.
    ui_->CmBxObjetos->setEnabled(false);
    ui_->LblObjetos->setEnabled(false);
    ui_->SpdBtnGrant->setEnabled(false);
    ui_->SpdBtnRevoke->setEnabled(false);
}

TFrmPermisos::~TFrmPermisos() = default;

void TFrmPermisos::RdGrpTipoObjetoClick(PermissionKind kind) {
    kind_ = kind;
    // Checks the matching radio so that a call from code, not only a click, shows the chosen kind.
    if (QAbstractButton* button = kinds_->button(static_cast<int>(kind))) button->setChecked(true);
    const bool objects = namesAnObject(kind);
    ui_->CmBxObjetos->setEnabled(objects);
    ui_->LblObjetos->setEnabled(objects);
    // Object privileges take one privilege on one object; roles and system privileges allow
    // several selections, which request() joins into one request.
    ui_->LstBxPermisosDisponibles->setSelectionMode(objects ? QAbstractItemView::SingleSelection
                                                            : QAbstractItemView::MultiSelection);
    ui_->LstBxPermisosDisponibles->clear();
    for (const std::string& privilege : offeredPrivileges(kind))
        ui_->LstBxPermisosDisponibles->addItem(q(privilege));
    // Refilling the list drops any selection, so the actions wait for a new click on a privilege.
    ui_->SpdBtnGrant->setEnabled(false);
    ui_->SpdBtnRevoke->setEnabled(false);

    shell::SessionWindow& window = session();
    ui_->CmBxUsuarios->clear();
    for (const std::string& user : columnValues(lookUp(window.treeQueries(), usersQuery()), "USERNAME"))
        ui_->CmBxUsuarios->addItem(q(user));
    // Index -1 leaves no user chosen, so the user must be picked anew after every change of kind.
    ui_->CmBxUsuarios->setCurrentIndex(-1);
    ui_->CmBxObjetos->clear();
    if (!objects) return;
    const std::string me = window.session().connectedUser();
    oracle::DataSet& rows = lookUp(window.treeQueries(), objectsQuery(kind));
    for (rows.first(); !rows.eof(); rows.next())
        ui_->CmBxObjetos->addItem(
            q(objectEntry(rows.fieldByName("OWNER").text(), rows.fieldByName("NAME").text(), me)));
    // Closes the shared tree query once the object rows are copied into the combo.
    window.treeQueries().close();
}

void TFrmPermisos::LstBxPermisosDisponiblesClick() {
    ui_->SpdBtnGrant->setEnabled(true);
    ui_->SpdBtnRevoke->setEnabled(true);
}

void TFrmPermisos::SpdBtnGrantClick() {
    run(PermissionAction::Grant);
}

void TFrmPermisos::SpdBtnRevokeClick() {
    run(PermissionAction::Revoke);
}

PermissionRequest TFrmPermisos::request() const {
    PermissionRequest request;
    for (int row = 0; row < ui_->LstBxPermisosDisponibles->count(); ++row)
        if (ui_->LstBxPermisosDisponibles->item(row)->isSelected())
            request.privileges.push_back(ui_->LstBxPermisosDisponibles->item(row)->text().toStdString());
    // The object is read only while its combo is enabled, that is for kinds that name an object;
    // otherwise request.object stays empty.
    if (ui_->CmBxObjetos->isEnabled()) request.object = ui_->CmBxObjetos->currentText().toStdString();
    request.user = ui_->CmBxUsuarios->currentText().toStdString();
    return request;
}

void TFrmPermisos::run(PermissionAction action) {
    const PermissionRequest chosen = request();
    // An incomplete request only informs and runs nothing.
    if (std::optional<std::string> missing = missingChoiceMessage(chosen)) {
        inform(*missing);
        return;
    }
    try {
        // OracleError is caught here so that a rejected GRANT or REVOKE gets the same information
        // box as a success, with the error passed in; other exceptions go on to
        // runReportingErrors.
        runStatement(session().treeQueries(), permissionStatement(action, chosen));
    } catch (const oracle::OracleError& error) {
        inform(permissionOutcomeMessage(action, &error));
        return;
    }
    inform(permissionOutcomeMessage(action, nullptr));
}

}  // namespace orv::tabletools
