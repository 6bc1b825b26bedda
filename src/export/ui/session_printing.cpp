/*
 * Turns the session editor's current text into a TextPrintDocument and hands it to the shared
 * preview window, either to view or to print. The document is rebuilt on each call from the
 * editor's styled runs and the print settings stored at that moment, so changes made in the
 * configuration show up the next time.
 */
#include "export/ui/session_printing.h"

#include <Qsci/qscilexer.h>

#include <QAction>

#include "config/settings_store.h"
#include "export/ui/frm_preview.h"
#include "export/ui/styled_runs.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"

namespace orv::exporting {

TextPrintOptions configuredPrintOptions() {
    return TextPrintOptions::fromSettings(config::SettingsStore().loadPrint());
}

TextPrintDocument sessionPrintDocument(session::TFrmEditor& window, const QString& mainCaption,
                                       const TextPrintOptions& options) {
    session::SessionEditor& editor = *window.editor();
    // The base font is the lexer's style 0 font, or the editor's own font without a lexer. Its
    // bold, italic and underline are cleared so that only each run's own flags decide them.
    QFont font = editor.lexer() ? editor.lexer()->font(0) : editor.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return TextPrintDocument(styledRuns(editor), font, options,
                             pageHeader(mainCaption.toStdString(), options.author),
                             pageFooter(options.footer));
}

void previewSession(session::TFrmEditor& window, const QString& mainCaption) {
    TFrmPreview& preview = TFrmPreview::instance();
    preview.setDocument(std::make_shared<TextPrintDocument>(
        sessionPrintDocument(window, mainCaption, configuredPrintOptions())));
    preview.exec();
}

void printSession(session::TFrmEditor& window, const QString& mainCaption) {
    TFrmPreview& preview = TFrmPreview::instance();
    preview.setDocument(std::make_shared<TextPrintDocument>(
        sessionPrintDocument(window, mainCaption, configuredPrintOptions())));
    preview.setCurrentPage(1);
    preview.exec();
    // The print action fires only after the modal preview has returned, with the document and
    // first page set above.
    preview.findChild<QAction*>(QStringLiteral("ActImprimir"))->trigger();
}

}  // namespace orv::exporting
