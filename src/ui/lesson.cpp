/*
 * Holds the teacher's choices as fixed tables, each with its displayed name and its settings key,
 * and rewrites text in the chosen letter case. The tables are built on the first call and handed
 * out by reference, so callers share one copy that lasts as long as the program.
 */
#include "ui/lesson.h"

#include <QChar>
#include <QList>

namespace tessivo {

const std::array<HideChoice, 7>& hideChoices() {
  static const std::array<HideChoice, 7> choices = {{
      {HideTarget::AnyLetter,
       QStringLiteral("Una lettera qualsiasi"),
       {},
       QStringLiteral("lettera")},
      {HideTarget::Vowels, QStringLiteral("Le vocali"), QStringLiteral("vocali"),
       QStringLiteral("vocali")},
      {HideTarget::Doubles, QStringLiteral("Le doppie"), QStringLiteral("doppie"),
       QStringLiteral("doppie")},
      {HideTarget::Digraphs, QStringLiteral("GN, GL, SC, CH, GH"),
       QStringLiteral("GN, GL, SC, CH, GH"), QStringLiteral("gn-gl-sc-ch-gh")},
      {HideTarget::CuQu, QStringLiteral("CU, QU, CQU"), QStringLiteral("CU, QU, CQU"),
       QStringLiteral("cu-qu-cqu")},
      {HideTarget::LetterH, QStringLiteral("L'acca"), QStringLiteral("acca"),
       QStringLiteral("acca")},
      {HideTarget::Accents, QStringLiteral("Gli accenti"), QStringLiteral("accenti"),
       QStringLiteral("accenti")},
  }};
  return choices;
}

// Searches the table by target rather than by position, so the display order can differ from the
// order of the enum. A target that is not in the table gets the first entry, "Una lettera
// qualsiasi", so that entry should stay in front.
const HideChoice& hideChoice(HideTarget target) {
  for (const HideChoice& choice : hideChoices()) {
    if (choice.target == target) return choice;
  }
  return hideChoices().front();
}

const std::array<CaseChoice, 3>& caseChoices() {
  static const std::array<CaseChoice, 3> choices = {{
      {LetterCase::AsInList, QStringLiteral("Come nella lista"), QStringLiteral("lista")},
      {LetterCase::Capitals, QStringLiteral("IN STAMPATO MAIUSCOLO"), QStringLiteral("maiuscolo")},
      {LetterCase::Small, QStringLiteral("in stampato minuscolo"), QStringLiteral("minuscolo")},
  }};
  return choices;
}

QString inCase(const QString& text, LetterCase letterCase) {
  if (letterCase == LetterCase::AsInList) return text;
  // Works on whole code points with one-to-one case mappings: "caffè" becomes "CAFFÈ", while "ß"
  // stays as it is, where QString::toUpper would make it two letters and shift the places after
  // it.
  QList<uint> characters = text.toUcs4();
  for (uint& ch : characters) {
    const char32_t changed =
        letterCase == LetterCase::Capitals ? QChar::toUpper(ch) : QChar::toLower(ch);
    // A character keeps its length in UTF-16 units, so that places in the text stay right.
    if (QChar::requiresSurrogates(changed) == QChar::requiresSurrogates(ch)) ch = changed;
  }
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                           characters.size());
}

}  // namespace tessivo
