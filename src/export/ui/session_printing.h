#pragma once

#include <QString>

#include "export/ui/text_print_document.h"

namespace orv::session {
class TFrmEditor;
}

namespace orv::exporting {

// ActAsignarDocumentoImpresora: the session editor's text as a print
// document, with the header (the label and the main window's caption, the
// author, the page) and footer set afresh and the print options of the
// configuration.
TextPrintDocument sessionPrintDocument(session::TFrmEditor& window, const QString& mainCaption,
                                       const TextPrintOptions& options);

// The print options as the configuration holds them now.
TextPrintOptions configuredPrintOptions();

// "&Previsualizar": the preview of the session text, modal.
void previewSession(session::TFrmEditor& window, const QString& mainCaption);
// "Imprimir": the preview from its first page, modal; when it closes, its
// "Imprimir" action.
void printSession(session::TFrmEditor& window, const QString& mainCaption);

}  // namespace orv::exporting
