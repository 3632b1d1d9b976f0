#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace tessivo {

// Decides, for everything the player asks of a window, whether it runs now. The window is idle,
// pausing (for a while after a right answer, with the whole word on screen), or behind a modal
// dialog of the program (a chooser, the About box, a message or error box). Every way in reaches
// the gate: the mouse, keys, shortcuts and a screen reader's actions, which Qt does not stop at
// a modal dialog.
//
// - An answer counts only when the window is idle (isIdle()); otherwise it is dropped: the
//   player answers only a word that is on screen.
// - A command runs when the window is idle; during the pause it waits, and the waiting commands
//   run in order when the pause ends; one that opens a dialog leaves the rest waiting until the
//   dialog has closed (resume()); behind a dialog a new command is dropped.
class InputGate : public QObject {
  Q_OBJECT

 public:
  enum class State { Idle, Pausing, BehindDialog };

  explicit InputGate(QObject* parent = nullptr);

  State state() const;
  bool isIdle() const { return state() == State::Idle; }
  bool isPausing() const { return m_timer.isActive(); }

  void command(std::function<void()> act);

  // Starts a pause of `milliseconds`; at its end `ended` runs, then the waiting commands.
  void startPause(int milliseconds, std::function<void()> ended);
  // Ends the pause under way now, as its timer would.
  void endPause();
  // How long the pause under way was set to last.
  int pauseLength() const { return m_timer.interval(); }
  // A dialog in front of the window has closed: the commands still waiting run.
  void resume();

 private:
  void runWaiting();

  QTimer m_timer;
  std::function<void()> m_ended;
  std::deque<std::function<void()>> m_waiting;
};

}  // namespace tessivo
