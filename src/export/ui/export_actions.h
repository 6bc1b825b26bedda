#pragma once

class QMenu;

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::exporting {

// Gives the main window the printing items of "&Archivo" ("&Previsualizar",
// "Configurar &impresora", "Imprimir", the first and last also on the bar
// "Archivo") and the submenu "&Exportar" with the
// exports of the active session window: TlBtnExportarHTML ("&HTML", Ctrl+H)
// and dxBarLargeButtonExportarTXT ("&TXT") enabled while a session window is
// active, dxBarLargeButtonExportarXML ("XML") and
// dxBarLargeButtonExportarExcel ("Excel") enabled exactly while the active
// window's result is open. Each session window gets its export actions and
// grid entries when it first becomes active. Returns the submenu.
QMenu* installExportActions(shell::TFrmPrincipal& main);

}  // namespace orv::exporting
