/*
 * Holds the names under which the practice targets and letter cases are displayed, in tables built
 * on the first call and shared by reference afterwards.
 */
#include "ui/lessonnames.h"

namespace tessivo {

const std::array<HideChoice, 7>& hideChoices() {
  static const std::array<HideChoice, 7> choices = {{
      {HideTarget::AnyLetter, QStringLiteral("Una lettera qualsiasi"), {}},
      {HideTarget::Vowels, QStringLiteral("Le vocali"), QStringLiteral("vocali")},
      {HideTarget::Doubles, QStringLiteral("Le doppie"), QStringLiteral("doppie")},
      {HideTarget::Digraphs, QStringLiteral("GN, GL, SC, CH, GH"),
       QStringLiteral("GN, GL, SC, CH, GH")},
      {HideTarget::CuQu, QStringLiteral("CU, QU, CQU"), QStringLiteral("CU, QU, CQU")},
      {HideTarget::LetterH, QStringLiteral("L'acca"), QStringLiteral("acca")},
      {HideTarget::Accents, QStringLiteral("Gli accenti"), QStringLiteral("accenti")},
  }};
  return choices;
}

// Finds the entry by its target, not by its position, so the rows can be reordered for display.
// The first row has a second role as the fallback for a target the table lacks, so moving it
// changes that result too.
const HideChoice& hideChoice(HideTarget target) {
  for (const HideChoice& choice : hideChoices()) {
    if (choice.target == target) return choice;
  }
  return hideChoices().front();
}

const std::array<CaseChoice, 3>& caseChoices() {
  static const std::array<CaseChoice, 3> choices = {{
      {LetterCase::AsInList, QStringLiteral("Come nella lista")},
      {LetterCase::Capitals, QStringLiteral("IN STAMPATO MAIUSCOLO")},
      {LetterCase::Small, QStringLiteral("in stampato minuscolo")},
  }};
  return choices;
}

}  // namespace tessivo
