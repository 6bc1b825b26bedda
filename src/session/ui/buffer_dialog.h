#pragma once

#include <QDialog>

#include "session/logic/execution_buffer.h"

class QLineEdit;
class QTreeWidget;
class QsciScintilla;

namespace orv::session {

// "Buffer circular de ejecuciones": the runs of a session window, one row per
// slot in position order, a preview of the slot clicked, and "Recuperar" to
// take a slot's text back into the editor.
class TFrmBuffer : public QDialog {
    Q_OBJECT
  public:
    // `capacity` is the configured number of slots, shown beside the index.
    TFrmBuffer(const ExecutionBuffer& buffer, int capacity, QWidget* parent = nullptr);

    // The slot of the selected row; null when no row is selected.
    const ExecutionSlot* selectedSlot() const;

  private:
    void fill(int capacity);
    void showSlot();

    const ExecutionBuffer& buffer_;
    QLineEdit* index_ = nullptr;
    QTreeWidget* slots_ = nullptr;
    QsciScintilla* preview_ = nullptr;
};

// The lines of a slot as one editor text.
QString slotText(const ExecutionSlot& slot);

}  // namespace orv::session
