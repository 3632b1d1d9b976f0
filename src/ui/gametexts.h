#pragma once

// What the main window writes for what the game reports: the result and score fields, the final
// message. The texts are the game's own, in Italian.

#include <QString>

#include "game/gameview.h"

namespace tessivo {

// "\"C\" CORRETTO" or "\"K\" SBAGLIATO", with the offered character.
QString resultText(const Answer& answer);

// "1 / 2": right answers over words asked.
QString scoreText(const Answer& answer);

// "La partita è finita. Il tuo punteggio è di 1/2".
QString finalMessage(const GameOver& end);

}  // namespace tessivo
