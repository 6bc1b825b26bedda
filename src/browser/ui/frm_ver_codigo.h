#pragma once

#include <QString>
#include <QWidget>

namespace orv::oracle {
class Session;
}

class QsciScintilla;

namespace orv::browser {

// The source-code viewer ("Ver código asociado a ..."): the lines of the
// stored code of one name in a read-only SQL editor.
class TFrmVerCodigo : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmVerCodigo(QWidget* parent = nullptr);

    // Reads the source of the code shown as `nodeText` (NAME, or OWNER.NAME)
    // on the session and lists its lines. Errors propagate; the viewer keeps
    // the lines read before the failure.
    void showCode(oracle::Session& session, const QString& nodeText);

    QsciScintilla* viewer() const { return viewer_; }
    // The viewer's lines.
    QStringList lines() const;

  private:
    QsciScintilla* viewer_ = nullptr;
};

}  // namespace orv::browser
