/*
 * Builds a modal dialog for a personal object filter: a name, a property combo and four value
 * editors. The editors are an owner text, a comparison combo, a masked date and a status combo.
 * Only the editors that personalFilterEditors lists for the chosen property are visible. The
 * combos' items come from the personalFilter* lists. filter and setFilter move the whole state to
 * and from a PersonalFilter. "Aceptar" emits filterNamed with the name and then accepts.
 * CBPropiedadesSelect must follow every change of the property, which the constructor, setFilter
 * and the combo's activated signal see to.
 */
#include "browser/ui/frm_person_filtro.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::browser {

namespace {

QStringList texts(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& item : items)
        out << QString::fromStdString(item);
    return out;
}

// An index outside the list falls back to the first item: with four items, 7 or -1 both give 0.
int clampedIndex(int index, int count) {
    return index >= 0 && index < count ? index : 0;
}

}  // namespace

TFrmPersonFiltro::TFrmPersonFiltro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmPersonFiltro"));
    setWindowTitle(QStringLiteral("Personalizar filtro de objetos"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Nombre del filtro:"), this));
    // The name reads "(Ninguno)" until setFilter or the user changes it.
    name_ = new QLineEdit(QStringLiteral("(Ninguno)"), this);
    name_->setObjectName(QStringLiteral("EdtNombre"));
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);

    auto* group = new QGroupBox(QStringLiteral("Filtrar objetos utilizando propiedades"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Propiedad:"), group), 0, 0);
    properties_ = new QComboBox(group);
    properties_->setObjectName(QStringLiteral("CBPropiedades"));
    properties_->setToolTip(QStringLiteral("Propiedades para filtrar"));
    properties_->addItems(texts(personalFilterProperties()));
    grid->addWidget(properties_, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("Valor:"), group), 1, 0);
    auto* values = new QHBoxLayout;
    owner_ = new QLineEdit(group);
    owner_->setObjectName(QStringLiteral("EdtProp"));
    owner_->setToolTip(QStringLiteral("Introduzca el usuario para filtrar"));
    comparison_ = new QComboBox(group);
    comparison_->setObjectName(QStringLiteral("CBIgualdad"));
    comparison_->setToolTip(QStringLiteral("Propiedades para filtrar"));
    comparison_->addItems(texts(personalFilterComparisons()));
    date_ = new QLineEdit(group);
    date_->setObjectName(QStringLiteral("MEFecha"));
    date_->setToolTip(QStringLiteral("Introduzca la fecha"));
    // Two digits each of day, month and year; the slashes stay in the text.
    date_->setInputMask(QStringLiteral("00/00/00; "));
    status_ = new QComboBox(group);
    status_->setObjectName(QStringLiteral("CBEstado"));
    status_->setToolTip(QStringLiteral("Estado del objeto"));
    status_->addItems(texts(personalFilterStates()));
    values->addWidget(owner_, 1);
    values->addWidget(comparison_);
    values->addWidget(date_, 1);
    values->addWidget(status_, 1);
    grid->addLayout(values, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cxButton2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // activated fires only on the user's choice, not on setCurrentIndex, so setFilter calls
    // CBPropiedadesSelect itself.
    connect(properties_, &QComboBox::activated, this, [this] { CBPropiedadesSelect(); });
    connect(ok, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Hides the editors that the first property does not use before the dialog is first shown.
    CBPropiedadesSelect();
    resize(420, sizeHint().height());
}

PersonalFilter TFrmPersonFiltro::filter() const {
    PersonalFilter f;
    f.name = name_->text();
    f.property = properties_->currentIndex();
    f.comparison = comparison_->currentIndex();
    f.status = status_->currentIndex();
    // displayText keeps the mask's slashes and blank fill characters, so an untouched date is not
    // an empty string.
    f.dateText = date_->displayText();
    f.owner = owner_->text();
    return f;
}

void TFrmPersonFiltro::setFilter(const PersonalFilter& f) {
    name_->setText(f.name);
    // Stored indexes are clamped because a saved filter may refer to items the current lists lack.
    properties_->setCurrentIndex(clampedIndex(f.property, properties_->count()));
    comparison_->setCurrentIndex(clampedIndex(f.comparison, comparison_->count()));
    status_->setCurrentIndex(clampedIndex(f.status, status_->count()));
    // The stored date text is set through the input mask, which keeps only what fits the two-digit
    // day, month and year positions.
    date_->setText(f.dateText);
    owner_->setText(f.owner);
    CBPropiedadesSelect();
}

void TFrmPersonFiltro::CBPropiedadesSelect() {
    const PersonalFilterEditors editors = personalFilterEditors(properties_->currentIndex());
    owner_->setVisible(editors.owner);
    comparison_->setVisible(editors.comparison);
    date_->setVisible(editors.date);
    status_->setVisible(editors.status);
}

void TFrmPersonFiltro::BitBtnOkClick() {
    // Emitted before accept, so receivers get the name while the dialog is still open.
    emit filterNamed(name_->text());
    accept();
}

}  // namespace orv::browser
