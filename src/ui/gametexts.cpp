#include "ui/gametexts.h"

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
  return QStringLiteral("La partita è finita. Il tuo punteggio è di %1/%2")
      .arg(end.score)
      .arg(end.asked);
}

}  // namespace tessivo
