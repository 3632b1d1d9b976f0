#include "platform/windowplacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tessivo {

namespace {

// Watches a window for its first paint, then runs once and goes.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> run)
      : QObject(window), m_run(std::move(run)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // After the paint, once the frame has gone to the screen.
      QTimer::singleShot(0, this, [this] {
        m_run();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> m_run;
};

}  // namespace

void runAfterFirstPaint(QWidget* window, std::function<void()> run) {
  new FirstPaintWatch(window, std::move(run));
}

void centreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  window->winId();  // the frame around the window is known once its native window exists
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace tessivo
