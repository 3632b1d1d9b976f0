#pragma once

// What the main window writes for what the game reports: the result and score fields, the final
// message, and what a screen reader is told of them. The texts are the game's own, in Italian.

#include <QString>

#include "game/gameview.h"
#include "platform/desktop.h"
#include "session/sessionview.h"

namespace tessivo {

// "\"C\" CORRETTO" or "\"K\" SBAGLIATO", with the offered character.
QString resultText(const Answer& answer);

// "1 / 2": right answers over words asked.
QString scoreText(const Answer& answer);

// The most missed words the final message names.
inline constexpr int kMissedWordsNamed = 20;

// "La partita è finita. Il tuo punteggio è di 1/2", when some words were right only at a second
// try how many were right at the first ("Giuste al primo tentativo: 14 su 20"), and when words
// were missed a paragraph naming them: "Da ripassare: CANE, GATTO" (at most kMissedWordsNamed of
// them, then how many more).
QString finalMessage(const GameOver& end);

// A line of praise for the end of a game: "Bravissimo!" for every word right at the first try,
// an encouraging sentence otherwise.
QString praise(const GameOver& end);

// "Parola 3 di 20".
QString progressText(Progress progress);

// The missed words as a screen reader is told them, each spelled out, or an empty text.
QString missedWordsSpoken(const GameOver& end);

// A list's name as the windows show it: each "_" of its file name as a space ("frutta a mano"
// for frutta_a_mano.txt), as "_" on screen stands for a missing letter.
QString shownListName(const QString& name);

// The list label: the list's name, what is practised and whether only the missed words or a
// review are played, in brackets ("animali (doppie, errori) :").
QString listLabelText(const PlayedList& list);

// The hint line under the commands for each state of play.
QString playStateHint(PlayState state, HideTarget hide);

// The final message as a question: the praise in large print, the message, and its buttons
// ("Ripeti gli errori" only when words were missed, "Nuova partita", "Chiudi"); Enter takes the
// first, Esc the last. The screen reader hears the missed words spelled with it.
Question finalQuestion(const GameOver& end);

// "Ripeti gli errori": the final message's button that plays the missed words again.
inline const QString kRepeatMissed = QStringLiteral("Ripeti gli errori");
// "Nuova partita": the final message's button that plays the same list again.
inline const QString kNewGame = QStringLiteral("Nuova partita");
// "Chiudi": the final message's button that leaves the ended game on screen.
inline const QString kCloseFinalMessage = QStringLiteral("Chiudi");

}  // namespace tessivo
