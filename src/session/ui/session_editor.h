#pragma once

#include <Qsci/qsciscintilla.h>
#include <QStringList>
#include <array>
#include <optional>

#include "config/settings.h"
#include "session/logic/editor_marks.h"

namespace orv::session {

// The SQL editor of a session window: QScintilla with the window's fixed
// settings, the numbered bookmarks, error marks and the gutter marker in the
// gutter, a choice of highlighter and font size, and dropped files handed to
// the window instead of being inserted as text.
class SessionEditor : public QsciScintilla {
    Q_OBJECT
  public:
    // Marker numbers: bookmarks 0-9, the error mark and the gutter marker.
    static constexpr int kErrorMark = 12;
    static constexpr int kGutterMarker = 14;

    enum class Highlighter { None, Sql, Java };

    explicit SessionEditor(QWidget* parent = nullptr);

    // The editor's lines without their line breaks; no lines for an empty text.
    std::vector<std::string> lineTexts() const;
    void setGutterVisible(bool visible);
    bool gutterVisible() const;
    // The editor group of the settings: line numbers and their digits, the
    // right-edge line, the gutter and its width, smart Home, smart tabs and
    // the tab width. (The editor keeps every undo step: it has no limit to set.)
    void applySettings(const config::EditorSettings& settings);
    const config::EditorSettings& settings() const { return settings_; }

    // Bookmark n (0-9): where it is, following the edits of its line.
    std::optional<TextPosition> bookmark(int n) const;
    void setBookmark(int n, TextPosition position);
    void clearBookmark(int n);
    void clearBookmarks();

    // The gutter marker: at most one, on a 0-based line.
    std::optional<int> gutterMarkerLine() const;
    // Puts the gutter marker on `line`, removing the old one and the other
    // marks (not bookmarks) of that line.
    void placeGutterMarker(int line);

    void setHighlighter(Highlighter highlighter);
    Highlighter highlighter() const { return highlighter_; }

    void setFontSize(int points);
    int fontSize() const { return fontSize_; }

  signals:
    void filesDropped(const QStringList& paths);
    // F2 was pressed.
    void documentationRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void applyFont();

    struct BookmarkPlace {
        int handle = -1;
        int column = 0;
    };
    std::array<BookmarkPlace, kBookmarkCount> bookmarks_{};
    Highlighter highlighter_ = Highlighter::Sql;
    int fontSize_ = kDefaultEditorFontSize;
    config::EditorSettings settings_;
};

}  // namespace orv::session
