#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "config/settings.h"

namespace Ui {
class TFrmConfiguracion;
}

namespace orv::config {

class CodeTemplatesPage;
class FavouritesPage;
class SyntaxPage;

// "Configuracion general": edits the settings of the settings file on seven
// pages, manages the favourite statements and the code templates, and chooses
// the favourite programs and the documentation page. It is made once and
// shown modally; each showing starts from the stored values. "Aceptar"
// applies and saves every group; "Cancelar" closes without saving
// (highlighting already applied live stays until the stored values are
// applied again).
class TFrmConfiguracion : public QDialog {
    Q_OBJECT
  public:
    enum Page { Editor = 0, Sintaxis, PrevImp, Programas, Favoritos, Plantillas, Oracle };

    // What Accept applies outside the dialog, in its order; each may throw.
    struct Appliers {
        std::function<void(const EditorSettings&)> editor;
        std::function<void(const PrintSettings&)> print;
        std::function<void(const ProgramsSettings&)> programs;  // the captions of the main window's buttons
        std::function<void()> favourites;                       // rebuild the "&Favoritos" menu
    };

    explicit TFrmConfiguracion(QWidget* parent = nullptr);
    ~TFrmConfiguracion() override;

    void setAppliers(Appliers appliers) { appliers_ = std::move(appliers); }

    // FormActivate: the editor, highlighting, print, documentation and
    // programs groups from the settings file, the favourites tree and the
    // code templates. Run on every showing.
    void loadSettings();

    // BitBtnOkClick: validate, then apply and save each group in order, then
    // close. An error stops it: it is reported and the dialog stays open with
    // the groups saved so far written. True when everything was done.
    bool acceptSettings();

    // "Mostrar gutter del editor" of the main menu: the switch goes into
    // "Mostrar gutter" and everything the controls hold is applied and saved
    // as "Aceptar" does.
    bool applyGutterSwitch(bool on);

    void showPage(Page page);
    // "Agregar a favoritos": the text goes into the favourites' statement editor.
    void setFavouriteStatement(const QString& text);

    // The values the controls hold.
    EditorSettings editorSettings() const;
    void setEditorSettings(const EditorSettings& settings);
    SyntaxSettings syntaxSettings() const;
    void setSyntaxSettings(const SyntaxSettings& settings);
    PrintSettings printSettings() const;
    void setPrintSettings(const PrintSettings& settings);
    // The "CONF.ORACLE" group: the documentation path and the hidden
    // connection group.
    OracleSettings connectionSettings() const;
    void setConnectionSettings(const OracleSettings& settings);
    ProgramsSettings programsSettings() const;
    void setProgramsSettings(const ProgramsSettings& settings);

    SyntaxPage& syntaxPage() { return *syntax_; }
    FavouritesPage& favouritesPage() { return *favourites_; }
    CodeTemplatesPage& codeTemplatesPage() { return *templates_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void updateEditorEnabling();
    void updateConnectionEnabling();
    void chooseProgram(int number);
    void chooseDocumentation();
    void pageChanged(int index);
    void acceptSteps();

    std::unique_ptr<Ui::TFrmConfiguracion> ui_;
    SyntaxPage* syntax_ = nullptr;
    FavouritesPage* favourites_ = nullptr;
    CodeTemplatesPage* templates_ = nullptr;
    Appliers appliers_;
};

}  // namespace orv::config
