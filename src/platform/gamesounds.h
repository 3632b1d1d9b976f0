#pragma once

#include "platform/desktop.h"

struct ca_context;

namespace tessivo {

// The game's sounds, events of the desktop's sound theme (the freedesktop theme unless the
// desktop picks another): a right answer plays "complete", softer than the theme has it, a
// wrong one "dialog-warning". They are played through libcanberra on one context that is opened
// once, at start-up, and kept. When the desktop has event sounds switched off, neither plays.
class GameSounds {
 public:
  GameSounds() = default;
  ~GameSounds();
  GameSounds(const GameSounds&) = delete;
  GameSounds& operator=(const GameSounds&) = delete;

  // Makes the context and connects it to the sound server; returns whether that worked. Until
  // it has, and after it failed, play() rings the X bell for a wrong answer and plays nothing
  // for a right one.
  bool open();

  // Starts `sound` and returns at once: the sound plays on its own. A wrong answer's sound that
  // cannot be played rings the X bell instead; a right answer's is then silent.
  void play(GameSound sound);

 private:
  ca_context* m_context = nullptr;
};

}  // namespace tessivo
