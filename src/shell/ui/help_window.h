#pragma once

#include <QDialog>
#include <memory>

class QTextBrowser;
namespace Ui {
class TFrmAyuda;
}

namespace orv::shell {

// The user guide: the HTML pages of the folder "Ayuda" of the program
// folder, starting at "index.html", shown in a browser window with back,
// forward and contents buttons. Links to other sites open in the system's
// browser.
class TFrmAyuda : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmAyuda(QWidget* parent = nullptr);
    ~TFrmAyuda() override;

    // The first page of the guide.
    static QString contentsPage();
    void showContents();

    // The anchor of a help keyword's topic on the first page: the keyword
    // in lower case without accents, each run of other characters a "-"
    // ("Construcción de vistas" -> "construccion-de-vistas").
    static QString topicAnchor(const QString& keyword);
    // Shows the topic of a help keyword.
    void showTopic(const QString& keyword);
    // The guide window of the main window that owns a widget (of the modal
    // window, when one owns it), made (freed when closed) when there is
    // none, shown and brought to front.
    static TFrmAyuda& shownFor(QWidget* owner);
    // Gives a window the help of its keyword (its whatsThis): F1 anywhere in
    // the window, and the help button of its title bar, open the guide at
    // that topic.
    static void installHelpKey(QWidget& window);
    QTextBrowser* browser() const { return browser_; }

  private:
    std::unique_ptr<Ui::TFrmAyuda> ui_;
    QTextBrowser* browser_;
};

}  // namespace orv::shell
