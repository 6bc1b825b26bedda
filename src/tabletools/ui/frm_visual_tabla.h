#pragma once

#include <QDialog>
#include <memory>

#include "tabletools/logic/table_builder_script.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class TFrmVisualTabla;
}
namespace orv::shell {
class TFrmPrincipal;
}
namespace orv::session {
class SessionEditor;
}

namespace orv::tabletools {

// "Crear tabla": a new table designed on four pages (general and storage
// choices, columns, keys, checks), turned into its DDL script, shown for
// editing on request ("Ver SQL") and run on the active session, whose
// "Mensajes" and "Errores" panes get the output and the errors. A run without
// errors closes the builder; a failing statement leaves it open with its
// error line in "Errores" and a mark on its line of the script.
class TFrmVisualTabla : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmVisualTabla(shell::TFrmPrincipal& main);
    ~TFrmVisualTabla() override;

    // FormCreate: the owner, tablespace and cluster lists from the active session.
    void FormCreate();

    void cxButtonAnyadircolumnaClick();
    void LstVwColumnasSelectItem();
    void EdtNombreColumnaChange();
    void cxButtonEliminarColumnaClick();
    void cxButtonAnyadirClaveClick();
    void LstVwClavesSelectItem();
    void EdtNombreClaveChange();
    void CBTablaRefPropertiesChange();
    void cxButtonEliminarClaveClick();
    void cxButtonAnyadirComprobacionClick();
    void LstVwComprobacionesSelectItem();
    void EdtNombreComprobacionChange();
    void cxButtonEliminarComprobacionClick();
    void ButtonElegirColumnasClaves1Click();
    void ButtonElegirColumnasTabla1Click();
    // The enabling of the storage controls and the PCTFREE/PCTUSED limits.
    void updateStorageControls();
    void btVerSQLClick();
    void BitBtnOkClick();

    // The design as the controls hold it.
    TableDesign design() const;
    bool showsSql() const;
    session::SessionEditor* sqlEditor() const { return sql_; }
    // Whether the last run reported an error.
    bool errorFlag() const { return errorFlag_; }

  private:
    void setColumnEditorsEnabled(bool enabled);
    void setKeyEditorsEnabled(bool enabled);
    void setCheckEditorsEnabled(bool enabled);
    void updateReferenceControls();
    void generateScript();
    QStringList designedColumnNames() const;
    void reportScriptError(int line, const std::string& message);

    shell::TFrmPrincipal& main_;
    std::unique_ptr<Ui::TFrmVisualTabla> ui_;
    session::SessionEditor* sql_ = nullptr;
    // Set while a selected row is loaded into the editors.
    bool loading_ = false;
    bool errorFlag_ = false;
};

}  // namespace orv::tabletools
