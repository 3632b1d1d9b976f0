#include "ui/gametexts.h"

#include <QStringList>

#include "platform/announcer.h"
#include "platform/wordtext.h"

namespace tessivo {

QString resultText(const Answer& answer) {
  return QLatin1Char('"') + decodeCp1252(std::string_view(&answer.offered, 1)) +
         (answer.right ? QStringLiteral("\" CORRETTO") : QStringLiteral("\" SBAGLIATO"));
}

QString scoreText(const Answer& answer) {
  return QStringLiteral("%1 / %2").arg(answer.score).arg(answer.asked);
}

QString finalMessage(const GameOver& end) {
  QString text = QStringLiteral("La partita è finita. Il tuo punteggio è di %1/%2")
                     .arg(end.score)
                     .arg(end.asked);
  if (end.missed.empty()) return text;
  QStringList named;
  for (const Word& word : end.missed) {
    if (named.size() == kMissedWordsNamed) break;
    named << shownText(word);
  }
  text += QStringLiteral("\n\nDa ripassare: ") + named.join(QStringLiteral(", "));
  const auto more = static_cast<qsizetype>(end.missed.size()) - named.size();
  if (more == 1) text += QStringLiteral(" … e un'altra");
  if (more > 1) text += QStringLiteral(" … e altre %1").arg(more);
  return text;
}

QString missedWordsSpoken(const GameOver& end) {
  if (end.missed.empty()) return {};
  QStringList spoken;
  for (const Word& word : end.missed) {
    if (spoken.size() == kMissedWordsNamed) break;
    spoken << spelledOut(shownText(word));
  }
  QString text = QStringLiteral("Da ripassare: ") + spoken.join(QStringLiteral(", "));
  const auto more = static_cast<qsizetype>(end.missed.size()) - spoken.size();
  if (more == 1) text += QStringLiteral(", e un'altra");
  if (more > 1) text += QStringLiteral(", e altre %1").arg(more);
  return text;
}

}  // namespace tessivo
