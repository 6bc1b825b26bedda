#pragma once

#include <Qsci/qscilexercustom.h>
#include <QObject>

#include "config/settings.h"

namespace orv::session {

// The highlighting shared by every SQL editor of the program: one colour and
// font style per kind of token (the fifteen attributes of the settings) and
// the switch that turns highlighting on or off. Changing it restyles every
// open SQL editor at once.
class SharedSqlHighlighting : public QObject {
    Q_OBJECT
  public:
    static SharedSqlHighlighting& instance();

    const config::SyntaxSettings& settings() const { return settings_; }
    // Applies colours, styles and the switch to every SQL editor.
    void apply(const config::SyntaxSettings& settings);
    // Turns highlighting on or off, keeping the colours.
    void setEnabled(bool enabled);

  signals:
    void changed();

  private:
    config::SyntaxSettings settings_;
};

// The SQL highlighter of the editors: Oracle SQL, PL/SQL and SQL*Plus text
// classified into the fifteen token kinds of SqlTokenKind, each kind drawn
// with its attribute's colours and font style from SharedSqlHighlighting.
// Style number n is the attribute n of the settings.
class OracleSqlLexer : public QsciLexerCustom {
    Q_OBJECT
  public:
    explicit OracleSqlLexer(QObject* parent = nullptr);

    const char* language() const override { return "SQL"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Takes the shared colours and styles over `base` (the editor's font).
    void applyStyles(const QFont& base);
};

}  // namespace orv::session
