/*
 * Shows the program's HTML guide in a window with back, forward and contents buttons. Help for a
 * keyword is a fragment on the contents page, derived by topicAnchor. shownFor finds or makes one
 * guide per top window, walking up past non-modal dialogs. installHelpKey gives a window F1 and
 * the title-bar help button. Both go through shownFor and showTopic with the window's whatsThis
 * text as the keyword.
 */
#include "shell/ui/help_window.h"

#include <QDesktopServices>
#include <QEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QWhatsThis>

#include "config/program_folder.h"
#include "ui_help_window.h"

namespace orv::shell {

// As a Qt::Window the guide gets its own frame even when it has a parent. The back and forward
// buttons are enabled by the browser's history signals.
TFrmAyuda::TFrmAyuda(QWidget* parent) : QDialog(parent, Qt::Window), ui_(std::make_unique<Ui::TFrmAyuda>()) {
    ui_->setupUi(this);
    browser_ = ui_->TxtBrwAyuda;
    QPushButton* back = ui_->BtnAtras;
    QPushButton* forward = ui_->BtnAdelante;
    connect(ui_->BtnContenido, &QPushButton::clicked, this, &TFrmAyuda::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // Local and relative links stay in the guide's browser and its history. Any other scheme is
    // opened by the desktop.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative())
            browser_->setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
}

TFrmAyuda::~TFrmAyuda() = default;

QString TFrmAyuda::contentsPage() {
    return config::ProgramFolder::file(QStringLiteral("Ayuda/index.html"));
}

void TFrmAyuda::showContents() {
    browser_->setSource(QUrl::fromLocalFile(contentsPage()));
}

// Traces "Construcción de vistas": decomposition splits ó into o plus a combining accent, the
// accent is skipped, and spaces set pendingDash, giving "construccion-de-vistas".
QString TFrmAyuda::topicAnchor(const QString& keyword) {
    QString anchor;
    bool pendingDash = false;
    // Letters that do not decompose into ASCII count as separators, like spaces and punctuation.
    for (const QChar c : keyword.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            // A dash is written only when another kept character follows it, and never first.
            // Separators at the start or end leave no dash, and a run of them gives one.
            if (pendingDash && !anchor.isEmpty()) anchor += QLatin1Char('-');
            pendingDash = false;
            anchor += c;
        } else {
            pendingDash = true;
        }
    }
    return anchor;
}

void TFrmAyuda::showTopic(const QString& keyword) {
    QUrl page = QUrl::fromLocalFile(contentsPage());
    page.setFragment(topicAnchor(keyword));
    browser_->setSource(page);
}

TFrmAyuda& TFrmAyuda::shownFor(QWidget* owner) {
    // A modal window blocks the windows under it, so the guide opened from
    // one belongs to it.
    QWidget* top = owner ? owner->window() : nullptr;
    // A non-modal window with a parent hands over to its parent's window. The climb stops at a
    // modal window or at a top-level one.
    while (top && top->parentWidget() && top->windowModality() == Qt::NonModal)
        top = top->parentWidget()->window();
    // Only direct children count, so each top window has its own guide. With no owner, top is null
    // and every call makes a new parentless guide.
    auto* help = top ? top->findChild<TFrmAyuda*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new TFrmAyuda(top);
        // Closing frees the guide. The next call makes a new one and starts again at the contents
        // page.
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->showContents();
    }
    help->show();
    help->raise();
    help->activateWindow();
    return *help;
}

namespace {

// The title bar's help button puts the application into "What's This?" mode;
// the window whose button it was opens its topic instead.
class HelpButtonFilter : public QObject {
  public:
    explicit HelpButtonFilter(QWidget& window) : QObject(&window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the active window answers and leaves the mode, so its topic opens in place of the
        // question-mark cursor. Returning true stops the event there.
        if (watched == &window_ && event->type() == QEvent::EnterWhatsThisMode && window_.isActiveWindow()) {
            QWhatsThis::leaveWhatsThisMode();
            TFrmAyuda::shownFor(&window_).showTopic(window_.whatsThis());
            return true;
        }
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

void TFrmAyuda::installHelpKey(QWidget& window) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setObjectName(QStringLiteral("ShortcutAyuda"));
    // F1 fires while focus is anywhere in the window or its children, not only on the window
    // itself.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, &window,
            [&window] { shownFor(&window).showTopic(window.whatsThis()); });
    const bool visible = window.isVisible();
    // The visibility is read before the flag is set, because changing the flags hides the window.
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    if (visible) window.show();  // a change of flags hides a shown window
    // The filter is parented to the window and goes with it.
    window.installEventFilter(new HelpButtonFilter(window));
}

}  // namespace orv::shell
