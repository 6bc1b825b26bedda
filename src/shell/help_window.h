#pragma once

#include <QDialog>

class QTextBrowser;

namespace orv::shell {

// The user guide: the HTML pages of the folder "Ayuda" of the program
// folder, starting at "index.html", shown in a browser window with back,
// forward and contents buttons. Links to other sites open in the system's
// browser.
class TFrmAyuda : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmAyuda(QWidget* parent = nullptr);

    // The first page of the guide.
    static QString contentsPage();
    void showContents();
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace orv::shell
