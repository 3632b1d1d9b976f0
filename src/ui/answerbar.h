#pragma once

#include "platform/panel.h"

class QLabel;

namespace tessivo {

// The bar under the word: "Risultato :" over the result of the last answer, and "Il tuo
// punteggio :" over the score. The result is white on green with a check mark when right, white
// on red with a cross when wrong (each more than 7:1, so that the colour is never the only
// sign); empty, it is maroon like the bar. The captions label the fields for assistive
// technology.
class AnswerBar : public Panel {
  Q_OBJECT

 public:
  explicit AnswerBar(QWidget* parent);

  void showResult(const QString& text, bool right);
  void clearResult();
  // The score, in the bar's font or a smaller one when it does not fit.
  void showScore(const QString& text);
  void clearScore();

  QString resultText() const;
  QString scoreText() const;

 private:
  QLabel* m_resultCaption = nullptr;
  QLabel* m_scoreCaption = nullptr;
  Panel* m_result = nullptr;
  QLabel* m_resultMark = nullptr;
  Panel* m_score = nullptr;
};

}  // namespace tessivo
