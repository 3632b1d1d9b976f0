/*
 * Runs, queues or drops a command by the window's state, and empties the queue from endPause() or
 * resume() while the window stays idle.
 */
#include "platform/inputgate.h"

#include <QApplication>
#include <utility>

namespace tessivo {

InputGate::InputGate(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("inputGate"));
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &InputGate::endPause);
}

InputGate::State InputGate::state() const {
  if (QApplication::activeModalWidget()) return State::BehindDialog;
  if (isPausing()) return State::Pausing;
  return State::Idle;
}

void InputGate::command(std::function<void()> act) {
  switch (state()) {
    case State::Idle:
      act();
      break;
    case State::Pausing:
      m_waiting.push_back(std::move(act));
      break;
    case State::BehindDialog:
      break;
  }
}

void InputGate::startPause(int milliseconds, std::function<void()> ended) {
  m_ended = std::move(ended);
  m_timer.start(milliseconds);
}

void InputGate::endPause() {
  // The single-shot timer is already inactive when it fires: m_ended then shows a pause still to
  // finish.
  if (!m_timer.isActive() && !m_ended) return;
  m_timer.stop();
  // Emptied before the call, so ended() can start another pause, which keeps the commands waiting.
  if (const std::function<void()> ended = std::exchange(m_ended, {})) ended();
  runWaiting();
}

void InputGate::resume() {
  runWaiting();
}

void InputGate::runWaiting() {
  while (isIdle() && !m_waiting.empty()) {
    // Off the queue before it runs: act() may itself lead back here.
    const std::function<void()> act = std::move(m_waiting.front());
    m_waiting.pop_front();
    act();
  }
}

}  // namespace tessivo
