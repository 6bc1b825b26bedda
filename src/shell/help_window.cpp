/*
 * Builds a top-level help dialog: Contents, Back and Forward buttons over a QTextBrowser that does
 * not follow links by itself. Back and Forward start disabled and then follow the browser's
 * history availability signals. Clicked links are routed by the anchorClicked handler, which loads
 * local or relative ones in the browser and hands others to QDesktopServices. The constructor
 * loads no page; showContents opens the guide's index page from the program folder.
 */
#include "shell/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "config/program_folder.h"

namespace orv::shell {

TFrmAyuda::TFrmAyuda(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("TFrmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Orvane"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("Contenido"), this);
    contents->setObjectName(QStringLiteral("BtnContenido"));
    auto* back = new QPushButton(QStringLiteral("Atr\u00E1s"), this);
    back->setObjectName(QStringLiteral("BtnAtras"));
    auto* forward = new QPushButton(QStringLiteral("Adelante"), this);
    forward->setObjectName(QStringLiteral("BtnAdelante"));
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    layout->addLayout(buttons);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("TxtBrwAyuda"));
    // With link following off, every click reaches the anchorClicked handler below, which decides
    // between the browser and the system.
    browser_->setOpenLinks(false);
    layout->addWidget(browser_);
    connect(contents, &QPushButton::clicked, this, &TFrmAyuda::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Relative links resolve against the page shown, so pages of the guide can link each other
        // by file name.
        if (url.isLocalFile() || url.isRelative())
            browser_->setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
    // Disabled until the browser reports history to move through.
    back->setEnabled(false);
    forward->setEnabled(false);
    resize(860, 640);
}

QString TFrmAyuda::contentsPage() {
    return config::ProgramFolder::file(QStringLiteral("Ayuda/index.html"));
}

void TFrmAyuda::showContents() {
    browser_->setSource(QUrl::fromLocalFile(contentsPage()));
}

}  // namespace orv::shell
