/*
 * Turns what the game reports into Italian text, without keeping any state between calls. The
 * final message is put together in finalQuestion() from the praise, the written summary and the
 * spoken list of missed words. The written and the spoken list share one helper and differ only in
 * how a word is spelled and what stands before the count of the rest.
 */
#include "ui/gametexts.h"

#include <QStringList>

#include "core/words.h"
#include "platform/announcer.h"
#include "ui/lessonnames.h"

namespace tessivo {

QString resultText(const Answer& answer) {
  // The offered character is a full code point, so it is converted as a UCS-4 string of length
  // one, which also works for characters that need two UTF-16 units.
  return QLatin1Char('"') + QString::fromUcs4(&answer.offered, 1) +
         (answer.right ? QStringLiteral("\" CORRETTO") : QStringLiteral("\" SBAGLIATO"));
}

QString shownListName(const QString& name) {
  // QString::replace changes the string in place, hence the copy.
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
  // With 20 words named, 21 missed words leave 1 and end in "e un'altra", 23 leave 3 and end in "e
  // altre 3"; with 20 or fewer nothing is added.
  const auto more = static_cast<qsizetype>(end.missed.size()) - named.size();
  if (more == 1) text += beforeMore + QStringLiteral("e un'altra");
  if (more > 1) text += beforeMore + QStringLiteral("e altre %1").arg(more);
  return text;
}

// Leaves the word unchanged: missedWords() needs a function for the form, and the words it passes
// have already been through shownText().
QString asShown(const QString& word) {
  return word;
}

}  // namespace

QString finalMessage(const GameOver& end) {
  QString text = QStringLiteral("La partita è finita. Il tuo punteggio è di %1/%2")
                     .arg(end.score)
                     .arg(end.asked);
  // When both counts are equal the line would only repeat the score, so it is left out.
  if (end.firstTry != end.score) {
    text +=
        QStringLiteral("\nGiuste al primo tentativo: %1 su %2").arg(end.firstTry).arg(end.asked);
  }
  if (end.missed.empty()) return text;
  return text + QStringLiteral("\n\n") + missedWords(end, asShown, QStringLiteral(" … "));
}

QString praise(const GameOver& end) {
  // Without the test for asked > 0, a game with no words asked would count as perfect, 0 being
  // equal to 0.
  if (end.asked > 0 && end.firstTry == end.asked) return QStringLiteral("Bravissimo!");
  // The share right, in tenths, without rounding up.
  const int tenths = end.asked > 0 ? end.score * 10 / end.asked : 0;
  // Integer division cuts off the rest: 15 right of 19 gives 150 / 19 = 7, so the praise is the
  // middle one, though the share is nearly eight tenths.
  if (tenths >= 8) return QStringLiteral("Molto bene!");
  if (tenths >= 5) return QStringLiteral("Bene, continua così!");
  return QStringLiteral("Continua a esercitarti: ogni partita ti fa migliorare!");
}

QString progressText(Progress progress) {
  return QStringLiteral("Parola %1 di %2").arg(progress.number).arg(progress.total);
}

QString missedWordsSpoken(const GameOver& end) {
  if (end.missed.empty()) return {};
  return missedWords(end, spelledOut, QStringLiteral(", "));
}

QString listLabelText(const PlayedList& list) {
  QStringList notes;
  // The short name is empty when any letter may be hidden, and then the label has no note for it;
  // with no notes at all the brackets go too.
  if (const QString& practised = hideChoice(list.hide).shortName; !practised.isEmpty()) {
    notes << practised;
  }
  if (list.missedOnly) notes << QStringLiteral("errori");
  if (list.review) notes << QStringLiteral("ripasso");
  return shownListName(list.name) +
         (notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notes.join(u", "))) +
         QStringLiteral(" :");
}

QString playStateHint(PlayState state, HideTarget hide) {
  switch (state) {
    case PlayState::Playing:
      // Leaves the switch for the general hint at the end, the one for a game in progress.
      break;
    case PlayState::Over:
      return QStringLiteral("Partita finita: premi «Nuove liste» o «Liste» per giocare ancora.");
    case PlayState::TooFewLists:
      return QStringLiteral(
          "Servono almeno tre liste di parole: premi «Liste» per sapere dove metterle");
    case PlayState::NoFittingWord:
      return QStringLiteral(
                 "Nessuna parola di questa lista è adatta a «%1»: premi «Liste» per "
                 "cambiare")
          .arg(hideChoice(hide).name);
    case PlayState::NoLists:
    case PlayState::NoWord:
      return QStringLiteral("Premi «Nuove liste» per provare altre liste");
  }
  return QStringLiteral(
      "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola.");
}

Question finalQuestion(const GameOver& end) {
  Question question;
  question.headline = praise(end);
  question.text = finalMessage(end);
  if (!end.missed.empty()) question.buttons << kRepeatMissed;
  question.buttons << kNewGame << kCloseFinalMessage;
  // Taken after all buttons are added, as the last one's index depends on their number: 2 with
  // "Ripeti gli errori", 1 without it.
  question.escapeButton = static_cast<int>(question.buttons.size()) - 1;
  // (The headline and the text are read with the box.)
  question.spoken = missedWordsSpoken(end);
  return question;
}

}  // namespace tessivo
