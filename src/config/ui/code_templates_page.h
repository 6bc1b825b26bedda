#pragma once

#include <QObject>

#include "session/logic/code_templates.h"

class QPushButton;
class QTreeWidget;

namespace orv::session {
class SessionEditor;
}

namespace orv::config {

// The "Autocompletado" page: the code templates of "Orvane2.lac" as a list of
// names and descriptions, the selected template's code, and "Añadir",
// "Editar" and "Eliminar". Edits change the raw lines held here (and the
// shared expander, so Ctrl+J uses them at once); the file is written only by
// save(), which the dialog's Accept runs, so that the next load discards
// unsaved edits.
class CodeTemplatesPage : public QObject {
    Q_OBJECT
  public:
    CodeTemplatesPage(QTreeWidget* list, session::SessionEditor* code, QPushButton* add, QPushButton* edit,
                      QPushButton* remove);

    // Load code templates: the file into the list and the shared expander.
    void load();
    // Writes the raw lines to the file. Throws config::WriteError.
    void save() const;
    const session::CodeTemplateList& templates() const { return templates_; }

    // The buttons' commands; the header editor is asked for name and description.
    void addTemplate();
    void editTemplate();
    void removeTemplate();

  private:
    void fillList();
    void selectRow(int row);
    void codeEdited();
    void registerTemplates() const;
    int selectedRow() const;

    QTreeWidget* list_;
    session::SessionEditor* code_;
    QPushButton* edit_;
    QPushButton* remove_;
    session::CodeTemplateList templates_;
    bool showingCode_ = false;
};

}  // namespace orv::config
