/*
 * Runs the column picker. Two list widgets hold the columns not yet chosen and the chosen ones,
 * and moving items between them keeps both sorted. The constructor fills the left list, titles and
 * labels the dialog for a key or a cluster, and wires the buttons. "Agregar" starts disabled and
 * is enabled by the first click on a left-list item; it is never disabled again. Once the dialog
 * is accepted, chosenColumns reads the right list in its displayed order.
 */
#include "tabletools/ui/frm_columnas_tablas.h"

#include "ui_frm_columnas_tablas.h"

namespace orv::tabletools {

namespace {

// Each selected item is taken out of its list, which passes ownership to `to`, and the destination
// is then re-sorted. Removing items leaves the source in sorted order. With nothing selected,
// nothing moves.
void moveSelected(QListWidget* from, QListWidget* to) {
    for (QListWidgetItem* item : from->selectedItems())
        to->addItem(from->takeItem(from->row(item)));
    to->sortItems();
}

}  // namespace

TFrmColumnasTablas::TFrmColumnasTablas(Target target, const QStringList& columns, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmColumnasTablas>()) {
    ui_->setupUi(this);
    const bool key = target == Target::Key;
    setWindowTitle(key ? QStringLiteral("Seleccione las columnas de la clave")
                       : QStringLiteral("Seleccione las columnas del cluster"));
    ui_->LblColumnasElegidas->setText(key ? QStringLiteral("Columnas de la clave:")
                                          : QStringLiteral("Columnas del cluster:"));
    ui_->LstBxColumnasTabla->addItems(columns);
    ui_->LstBxColumnasTabla->sortItems();
    ui_->BitBtnAgregar->setEnabled(false);
    connect(ui_->LstBxColumnasTabla, &QListWidget::itemClicked, this,
            [this] { ui_->BitBtnAgregar->setEnabled(true); });
    // A double click moves the selected items, just as "Agregar" does.
    connect(ui_->LstBxColumnasTabla, &QListWidget::itemDoubleClicked, this, &TFrmColumnasTablas::addSelected);
    connect(ui_->BitBtnAgregar, &QPushButton::clicked, this, &TFrmColumnasTablas::addSelected);
    connect(ui_->BitBtnQuitar, &QPushButton::clicked, this, &TFrmColumnasTablas::removeSelected);
    connect(ui_->BitBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmColumnasTablas::~TFrmColumnasTablas() = default;

void TFrmColumnasTablas::addSelected() {
    moveSelected(ui_->LstBxColumnasTabla, ui_->LstBxColumnasElegidas);
}

void TFrmColumnasTablas::removeSelected() {
    moveSelected(ui_->LstBxColumnasElegidas, ui_->LstBxColumnasTabla);
}

// Example: with NOMBRE and ID chosen, the sorted right list gives "ID, NOMBRE". An empty right
// list gives an empty string.
QString TFrmColumnasTablas::chosenColumns() const {
    QStringList names;
    for (int i = 0; i < ui_->LstBxColumnasElegidas->count(); ++i)
        names << ui_->LstBxColumnasElegidas->item(i)->text();
    return names.join(QStringLiteral(", "));
}

}  // namespace orv::tabletools
