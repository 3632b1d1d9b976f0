/*
 * Turns a pupil's games into a report by going once through the words asked: it counts them, sorts
 * each miss into a difficulty, and tallies the misses of each word for a ranked, shortened list.
 * That list can then be turned back into words to play.
 */
#include "results/misses.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/hidingplaces.h"

namespace tessivo {

MissKind missKindOf(const QString& word, qsizetype place) {
  // The order in which a place of more than one difficulty is counted.
  static constexpr std::pair<HideTarget, MissKind> kPrecedence[] = {
      {HideTarget::Doubles, MissKind::Doubles}, {HideTarget::Digraphs, MissKind::Digraphs},
      {HideTarget::CuQu, MissKind::CuQu},       {HideTarget::Accents, MissKind::Accents},
      {HideTarget::LetterH, MissKind::LetterH}, {HideTarget::Vowels, MissKind::Vowels},
  };
  // The place counts code points, so the word is indexed as UTF-32; in UTF-16 a surrogate pair
  // would shift the places after it.
  const std::u32string letters = word.toStdU32String();
  if (place < 0 || static_cast<std::size_t>(place) >= letters.size()) return MissKind::Other;
  for (const auto& [target, kind] : kPrecedence) {
    const std::vector<std::size_t> places = targetedPlaces(letters, target);
    if (std::find(places.begin(), places.end(), static_cast<std::size_t>(place)) != places.end()) {
      return kind;
    }
  }
  return MissKind::Other;
}

PupilReport reportOf(const std::vector<PlayedGame>& games, int limit) {
  PupilReport report;
  report.games = static_cast<int>(games.size());
  for (const MissKind kind : kMissKinds) report.missKinds.push_back({kind, 0});

  struct Misses {
    int times = 0;
    int last = 0;  // the order of the last miss
  };
  QHash<QString, Misses> misses;
  std::vector<QString> missed;  // each word once, in the order first missed
  int order = 0;
  for (const PlayedGame& game : games) {
    for (const AskedWord& asked : game.words) {
      ++report.wordsAsked;
      if (asked.rightAtFirstTry) {
        ++report.rightAtFirstTry;
        continue;
      }
      // The kind's value serves as the index, which holds because missKinds was filled from
      // kMissKinds, in the enum's order.
      ++report.missKinds[static_cast<std::size_t>(missKindOf(asked.word, asked.hiddenAt))].times;
      Misses& word = misses[asked.word];
      if (word.times == 0) missed.push_back(asked.word);
      ++word.times;
      word.last = ++order;
    }
  }
  // The order numbers are all different, so no two words tie. Misses of A, B, A, C give A (twice),
  // then C (last miss 4), then B (last miss 2).
  std::stable_sort(missed.begin(), missed.end(), [&](const QString& a, const QString& b) {
    const Misses& ma = misses[a];
    const Misses& mb = misses[b];
    return ma.times != mb.times ? ma.times > mb.times : ma.last > mb.last;
  });
  // A negative limit counts as 0 and leaves the list empty.
  if (missed.size() > static_cast<std::size_t>(std::max(limit, 0))) {
    missed.resize(static_cast<std::size_t>(std::max(limit, 0)));
  }
  for (const QString& word : missed) report.mostMissed.push_back({word, misses[word].times});
  return report;
}

Words replayWords(const PupilReport& report) {
  Words words;
  for (const MissedWord& missed : report.mostMissed) words.push_back(missed.word);
  return words;
}

int percentOf(int right, int asked) {
  if (asked <= 0) return 0;
  // 100.0 keeps the division from being a whole-number one: 2 of 3 gives 66.67, rounded to 67.
  return static_cast<int>(std::lround(100.0 * right / asked));
}

}  // namespace tessivo
