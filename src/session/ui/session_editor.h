#pragma once

#include <Qsci/qsciscintilla.h>
#include <QStringList>

namespace orv::session {

// The SQL editor of a session window: QScintilla with the window's fixed
// settings, error marks in the gutter, and dropped files handed to the window
// instead of being inserted as text.
class SessionEditor : public QsciScintilla {
    Q_OBJECT
  public:
    // Marker numbers: the error mark and the gutter marker.
    static constexpr int kErrorMark = 12;
    static constexpr int kGutterMarker = 14;

    explicit SessionEditor(QWidget* parent = nullptr);

    // The editor's lines without their line breaks; no lines for an empty text.
    std::vector<std::string> lineTexts() const;
    void setGutterVisible(bool visible);
    bool gutterVisible() const;

  signals:
    void filesDropped(const QStringList& paths);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace orv::session
