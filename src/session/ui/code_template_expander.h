#pragma once

#include <QString>

#include "session/logic/code_templates.h"

class QsciScintilla;

namespace orv::session {

// The code templates shared by every editor: the file "Orvane2.lac" of the
// folder "Autocompletado", read again when a session window becomes active.
class CodeTemplateExpander {
  public:
    static CodeTemplateExpander& shared();

    // Reads the template file again; a missing file leaves no templates.
    void load();
    const CodeTemplateList& templates() const { return templates_; }
    void setTemplates(CodeTemplateList templates) { templates_ = std::move(templates); }

    // Expands the template whose name is the word before the caret (Ctrl+J):
    // the name is replaced by the template's code and the caret put where its
    // code marks it. False, and the editor untouched, when there is no such
    // template or the editor is read-only.
    bool expand(QsciScintilla& editor) const;

  private:
    CodeTemplateList templates_;
};

// The path of the template file.
QString codeTemplateFilePath();

}  // namespace orv::session
