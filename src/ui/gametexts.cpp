#include "ui/gametexts.h"

#include <QStringList>

#include "platform/announcer.h"
#include "platform/wordtext.h"

namespace tessivo {

QString resultText(const Answer& answer) {
  return QLatin1Char('"') + QString::fromUcs4(&answer.offered, 1) +
         (answer.right ? QStringLiteral("\" CORRETTO") : QStringLiteral("\" SBAGLIATO"));
}

QString shownListName(const QString& name) {
  QString shown = name;
  return shown.replace(u'_', u' ');
}

QString scoreText(const Answer& answer) {
  return QStringLiteral("%1 / %2").arg(answer.score).arg(answer.asked);
}

namespace {

// "Da ripassare: " and the first kMissedWordsNamed missed words, each as `form` writes it, then
// how many more there are, after `beforeMore`.
QString missedWords(const GameOver& end, QString (*form)(const QString&),
                    const QString& beforeMore) {
  QStringList named;
  for (const Word& word : end.missed) {
    if (named.size() == kMissedWordsNamed) break;
    named << form(shownText(word));
  }
  QString text = QStringLiteral("Da ripassare: ") + named.join(QStringLiteral(", "));
  const auto more = static_cast<qsizetype>(end.missed.size()) - named.size();
  if (more == 1) text += beforeMore + QStringLiteral("e un'altra");
  if (more > 1) text += beforeMore + QStringLiteral("e altre %1").arg(more);
  return text;
}

QString asShown(const QString& word) {
  return word;
}

}  // namespace

QString finalMessage(const GameOver& end) {
  const QString text = QStringLiteral("La partita è finita. Il tuo punteggio è di %1/%2")
                           .arg(end.score)
                           .arg(end.asked);
  if (end.missed.empty()) return text;
  return text + QStringLiteral("\n\n") + missedWords(end, asShown, QStringLiteral(" … "));
}

QString missedWordsSpoken(const GameOver& end) {
  if (end.missed.empty()) return {};
  return missedWords(end, spelledOut, QStringLiteral(", "));
}

}  // namespace tessivo
