/*
 * Lays out the bar at fixed pixel positions and switches its two fields between filled and empty.
 * A result is three things changed together, the text, the field's colours and the mark, and
 * clearResult() undoes all three. A score is refitted to its field whenever it is set, starting
 * again from the bar's own font size, so one shrunk for a long score does not carry over to the
 * next.
 */
#include "ui/answerbar.h"

#include <QFontMetrics>

#include "platform/theme.h"

namespace tessivo {

namespace {

const QColor kRightBackground(0, 100, 0);
const QColor kWrongBackground(180, 0, 0);
const QString kRightMark = QStringLiteral("✓");
const QString kWrongMark = QStringLiteral("✗");
constexpr int kResultPixels = 34;
constexpr int kMarkWidth = 44;

// The largest font of `label`'s face, at most `pixels` high, in which its text fits its width.
void fitText(QLabel* label, int pixels) {
  // Tries sizes downwards from `pixels` and stops at the first that fits. The smallest tried is
  // 11: text still too wide then keeps 11 pixels. In the 200-pixel score field the text may take
  // at most 192.
  QFont font = label->font();
  const int width = label->contentsRect().width() - 8;
  for (; pixels > 10; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= width) break;
  }
  label->setFont(font);
}

}  // namespace

AnswerBar::AnswerBar(QWidget* parent) : Panel(parent) {
  setObjectName(QStringLiteral("answerBar"));
  setColours(kMaroon, kYellow);
  setFont(pixelFont(kVerdana, 32, true));
  setEdge({.raised = true, .singleBorder = true});
  m_resultCaption = makeLabel(this, QStringLiteral("Risultato :"), {3, 3, 99, 20},
                              pixelFont(kVerdana, 17, true), kWhite);
  m_resultCaption->setObjectName(QStringLiteral("resultCaption"));
  // The result takes the wider part: it is the first thing a child looks at.
  m_scoreCaption = makeLabel(this, QStringLiteral("Il tuo punteggio :"), {428, 3, 169, 20},
                             pixelFont(kVerdana, 17, true), kWhite);
  m_scoreCaption->setObjectName(QStringLiteral("scoreCaption"));
  m_result = makePanel(this, {}, {8, 30, 412, 53}, kMaroon, kWhite,
                       pixelFont(kVerdana, kResultPixels, true), false);
  m_result->setObjectName(QStringLiteral("result"));
  // The mark is a child label lying over the field from x 4 to 44, so the text has to start at 44
  // to stay clear of it.
  m_result->setContentsMargins(kMarkWidth, 1, 1, 1);
  m_resultMark = makeLabel(m_result, {}, {4, 0, kMarkWidth - 4, 53},
                           pixelFont(kVerdana, kResultPixels + 4, true), kWhite);
  m_resultMark->setObjectName(QStringLiteral("resultMark"));
  m_resultMark->setAlignment(Qt::AlignCenter);
  m_score = makePanel(this, {}, {426, 32, 200, 49}, kMaroon, kYellow, font(), false);
  m_score->setObjectName(QStringLiteral("score"));
  m_resultCaption->setBuddy(m_result);
  m_scoreCaption->setBuddy(m_score);
}

void AnswerBar::showResult(const QString& text, bool right) {
  m_result->setText(text);
  m_result->setColours(right ? kRightBackground : kWrongBackground, kWhite);
  m_resultMark->setText(right ? kRightMark : kWrongMark);
}

void AnswerBar::clearResult() {
  m_result->clear();
  m_result->setColours(kMaroon, kWhite);
  m_resultMark->clear();
}

void AnswerBar::showScore(const QString& text) {
  m_score->setText(text);
  // The limit is the bar's font size, not the field's, which an earlier long score may have
  // reduced.
  fitText(m_score, font().pixelSize());
}

void AnswerBar::clearScore() {
  m_score->clear();
}

QString AnswerBar::resultText() const {
  return m_result->text();
}

QString AnswerBar::scoreText() const {
  return m_score->text();
}

}  // namespace tessivo
