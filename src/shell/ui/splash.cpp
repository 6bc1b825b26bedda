/*
 * Builds the frameless start-up window from a painted picture and a progress bar, and drives the
 * bar from a 10 ms timer. Showing the window resets the tick count and starts the timer; each tick
 * advances the bar, and the last one stops the timer and accepts the dialog, which ends a modal
 * exec.
 */
#include "shell/ui/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::shell {

namespace {
QPixmap splashPicture() {
    // 20 pixels short of the window height, leaving room for the 20-pixel bar beneath it in the
    // 480 by 288 window.
    QPixmap picture(480, 288 - 20);
    QPainter p(&picture);
    QLinearGradient background(0, 0, 0, picture.height());
    background.setColorAt(0, QColor(0x31, 0x6A, 0xC5));
    background.setColorAt(1, QColor(0x0B, 0x24, 0x5C));
    p.fillRect(picture.rect(), background);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 60, 480, 70), Qt::AlignCenter, QStringLiteral("Orvane 2.0"));
    QFont subtitle = p.font();
    subtitle.setPointSize(13);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.drawText(QRect(0, 135, 480, 30), Qt::AlignCenter, QStringLiteral("Cliente de Oracle"));
    return picture;
}
}  // namespace

TFrmSplash::TFrmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TFrmSplash"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImgSplash"));
    picture->setPixmap(splashPicture());
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("PgBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(true);
    bar_->setFixedHeight(20);
    bar_->setStyleSheet(
        QStringLiteral("QProgressBar { border: 0; background: white; text-align: center; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 "
                       "lime, stop:1 white); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picture);
    layout->addWidget(bar_);
    setFixedSize(480, 288);
    // Centred on the available area of the primary screen; with no screen the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &TFrmSplash::tick);
}

// Integer division truncates: 1 tick gives 100 / 60 = 1, 59 ticks give 5900 / 60 = 98, and only
// the 60th tick reaches 100.
int TFrmSplash::positionAfter(int ticks) {
    // The integer part of ticks / 60 * 100, computed without rounding errors.
    return ticks * 100 / kTicks;
}

void TFrmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restarting from zero on every show lets the window run its full count again if it is shown
    // after closing.
    ticks_ = 0;
    timer_->start();
}

void TFrmSplash::tick() {
    ++ticks_;
    bar_->setValue(positionAfter(ticks_));
    if (ticks_ >= kTicks) {
        timer_->stop();
        accept();
    }
}

}  // namespace orv::shell
