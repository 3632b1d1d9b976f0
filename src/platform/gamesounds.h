#pragma once

#include <QObject>
#include <memory>

#include "core/worker.h"
#include "platform/desktop.h"

namespace tessivo {

// The game's sounds, events of the desktop's sound theme (the freedesktop theme unless the
// desktop picks another): a right answer plays "complete", softer than the theme has it, a
// wrong one "dialog-warning". They are played through libcanberra on one context that is opened
// once, at start-up, and kept. Starting a sound waits for the sound server's answer, so the
// context lives on a thread of its own: the window's thread only asks. When the desktop has
// event sounds switched off, neither plays.
class GameSounds {
 public:
  GameSounds();
  ~GameSounds();
  GameSounds(const GameSounds&) = delete;
  GameSounds& operator=(const GameSounds&) = delete;

  // Makes the context and connects it to the sound server, on the sounds' thread. Until it has,
  // and after it failed, play() rings the X bell for a wrong answer and plays nothing for a right
  // one.
  void open();

  // Starts `sound` and returns at once: the sound plays on its own. A wrong answer's sound that
  // cannot be played rings the X bell instead; a right answer's is then silent.
  void play(GameSound sound);

  struct Context;

 private:
  Worker m_worker;
  std::shared_ptr<Context> m_context;
  QObject m_answers;  // where the sounds' thread says that a sound could not be played
};

}  // namespace tessivo
