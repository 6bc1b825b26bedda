/*
 * Builds a synonym: form() copies the public box, the synonym's owner and name, the object's owner
 * and name, and the database link. The public box rewrites the owner field, so a public synonym
 * always carries the kPublicOwner text as its owner.
 */
#include "builders/ui/frm_visual_synonyms.h"

#include "ui_frm_visual_synonyms.h"

namespace orv::builders {

TFrmVisualSynonyms::TFrmVisualSynonyms(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement), ui_(std::make_unique<Ui::TFrmVisualSynonyms>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de sinónimos"));
    connect(ui_->ChkBxPublico, &QCheckBox::clicked, this, &TFrmVisualSynonyms::ChkBxPublicoClick);
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualSynonyms::~TFrmVisualSynonyms() = default;

void TFrmVisualSynonyms::ChkBxPublicoClick() {
    const bool isPublic = ui_->ChkBxPublico->isChecked();
    // Unchecking empties the field and unlocks it, so an owner typed before checking the box is
    // lost.
    ui_->EdtPropietarioSinonimo->setText(isPublic ? QLatin1String(kPublicOwner) : QString());
    ui_->EdtPropietarioSinonimo->setReadOnly(isPublic);
}

SynonymForm TFrmVisualSynonyms::form() const {
    SynonymForm f;
    f.owner = ui_->EdtPropietarioSinonimo->text();
    // The flag is read on its own, next to the owner text it wrote.
    f.isPublic = ui_->ChkBxPublico->isChecked();
    f.name = ui_->EdtNombre->text();
    f.objectOwner = ui_->EdtPropietarioObjeto->text();
    f.object = ui_->EdtObjeto->text();
    // Empty when no link is given.
    f.databaseLink = ui_->EdtEnlaceBD->text();
    return f;
}

}  // namespace orv::builders
