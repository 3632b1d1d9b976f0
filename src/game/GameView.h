#pragma once

#include <string>

#include "core/Words.h"

namespace tessivo {

// What the game shows and asks of the window around it. Texts are code page 1252 bytes.
class GameView {
 public:
  virtual ~GameView() = default;

  virtual void ShowWord(const Word& text) = 0;           // the word panel
  virtual void ShowResult(const std::string& text) = 0;  // the result field
  virtual void ShowScore(const std::string& text) = 0;   // the score field
  virtual void Warn() = 0;                               // the warning sound; must not wait
  // Keeps what is on screen there for one second, then calls Game::EndPause. Input given
  // meanwhile is handled after EndPause, in order.
  virtual void Pause() = 0;
  virtual void ShowFinalMessage(const std::string& text) = 0;  // modal
  virtual bool IsEasyMode() const = 0;                         // read at every wrong answer
};

}  // namespace tessivo
