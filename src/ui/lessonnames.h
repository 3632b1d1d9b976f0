#pragma once

// The lesson's choices as the windows name them, in the chooser's order.

#include <QString>
#include <array>

#include "core/lesson.h"

namespace tessivo {

struct HideChoice {
  HideTarget target;
  QString name;       // "Le doppie"
  QString shortName;  // for the list label: "doppie"; empty for any letter
};
const std::array<HideChoice, 7>& hideChoices();
const HideChoice& hideChoice(HideTarget target);

struct CaseChoice {
  LetterCase letterCase;
  QString name;  // "IN STAMPATO MAIUSCOLO"
};
const std::array<CaseChoice, 3>& caseChoices();

}  // namespace tessivo
