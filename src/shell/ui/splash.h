#pragma once

#include <QDialog>

class QProgressBar;
class QTimer;

namespace orv::shell {

// The splash window shown modally at start: a picture with a progress bar
// along its bottom that fills in 60 ticks of 10 ms, after which it closes.
class TFrmSplash : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kTicks = 60;

    explicit TFrmSplash(QWidget* parent = nullptr);

    // The bar position after a number of ticks: the integer part of
    // ticks / 60 * 100.
    static int positionAfter(int ticks);

    int ticks() const { return ticks_; }
    // One tick of the timer; closes the window at the last one.
    void tick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QProgressBar* bar_;
    QTimer* timer_;
    int ticks_ = 0;
};

}  // namespace orv::shell
