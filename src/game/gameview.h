#pragma once

#include <string>

#include "core/words.h"

namespace tessivo {

// What the game shows and asks of the window around it. Texts are code page 1252 bytes.
class GameView {
 public:
  virtual ~GameView() = default;

  virtual void showWord(const Word& text) = 0;  // the word panel
  // No word is waiting: the word panel shows its starting text, result and score are empty.
  virtual void showNoWord() = 0;
  virtual void showResult(const std::string& text) = 0;        // the result field
  virtual void showScore(const std::string& text) = 0;         // the score field
  virtual void warn() = 0;                                     // the warning sound; must not wait
  virtual void showFinalMessage(const std::string& text) = 0;  // modal
};

}  // namespace tessivo
