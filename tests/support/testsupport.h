#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/randomsource.h"
#include "core/wordcollator.h"
#include "core/words.h"
#include "game/gameview.h"

// A word in failure messages: printable ASCII as it is, every other character as \uXXXX, so
// that marks, controls and look-alike letters show; long words shortened with their length.
void PrintTo(const QString& text, std::ostream* os);

namespace tessivo::test {

// A generator with a fixed seed; reseed() leaves it alone, so a run is repeatable.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : m_random(seed) {}
  void reseed() override { ++reseedCalls; }
  int below(int n) override { return m_random.below(n); }
  int reseedCalls = 0;

 private:
  ClockRandom m_random;  // never reseeded here
};

// Gives the numbers it was told, in order, then zeros.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> values) : m_values(std::move(values)) {}
  void reseed() override {}
  int below(int n) override {
    const int v = m_next < m_values.size() ? m_values[m_next++] : 0;
    return n <= 0 ? 0 : v % n;
  }

 private:
  std::vector<int> m_values;
  std::size_t m_next = 0;
};

// Records everything the game shows, in order, as "<what>:<data>" lines (UTF-8): "word:_ANE"
// (a new word), "solved:CANE", "noword:", "answer:C right 1/1" (the offered character, the
// verdict, score/asked), after a wrong answer with no second try "whole:CA[N]E" (the word shown
// whole, its hidden character in brackets), "clear:", "over:1/2 missed:CANE,GATTO".
class RecordingView final : public GameView {
 public:
  void showNewWord(const Word& entry, const Word& text, Progress shownProgress) override {
    record("word", text.toStdString()), word = text, progress = shownProgress;
    entries.push_back(entry);
  }
  void showSolvedWord(const Word& text) override {
    record("solved", text.toStdString()), word = text;
  }
  void showNoWord() override { record("noword", ""), word.clear(), result.clear(), score.clear(); }
  void showAnswer(const Answer& answer) override {
    result =
        QString::fromUcs4(&answer.offered, 1).toStdString() + (answer.right ? " right" : " wrong");
    score = std::to_string(answer.score) + "/" + std::to_string(answer.asked);
    record("answer", result + " " + score);
    if (!answer.right) ++warnings;
    if (!answer.rightWord.isEmpty()) {
      word = answer.rightWord;
      record("whole", (word.first(answer.hiddenAt) + u'[' +
                       word.sliced(answer.hiddenAt, answer.hiddenLength) + u']' +
                       word.sliced(answer.hiddenAt + answer.hiddenLength))
                          .toStdString());
    }
  }
  void clearResult() override { record("clear", ""), result.clear(); }
  // Kept apart from the log, which tells what is on screen.
  void wordEnded(const EndedWord& ended) override { endedWords.push_back(ended); }
  void showGameOver(const GameOver& end) override {
    std::string missed;
    for (const Word& w : end.missed) missed += (missed.empty() ? "" : ",") + w.toStdString();
    const std::string text = std::to_string(end.score) + "/" + std::to_string(end.asked) +
                             (missed.empty() ? "" : " missed:" + missed);
    record("over", text);
    finals.push_back(text);
    ends.push_back(end);
  }

  Word word;
  Progress progress;
  std::string result;               // "C right", "K wrong", or empty
  std::string score;                // "1/2", or empty
  int warnings = 0;                 // wrong answers
  std::vector<std::string> finals;  // each end as logged after "over:"
  std::vector<GameOver> ends;
  std::vector<std::string> log;
  Words entries;  // the list entry of each new word, in order
  std::vector<EndedWord> endedWords;

 private:
  void record(const char* what, const std::string& text) {
    log.push_back(std::string(what) + ":" + text);
  }
};

// A word as the game reports it when it ends.
inline EndedWord endedWord(const Word& word, std::size_t at, char32_t hidden,
                           std::u32string offered, bool firstTry = true, bool skipped = false) {
  return {.word = word,
          .hiddenAt = at,
          .hidden = hidden,
          .offered = std::move(offered),
          .rightAtFirstTry = firstTry,
          .skipped = skipped};
}

// A word on screen traced back to the list entry it was made from.
struct ShownEntry {
  Word entry;       // the whole word
  char32_t hidden;  // the character that the "_" stands for
};

// The entry of `list` that `shown` was made from (as many characters, equal but for one "_" in
// `shown`), or nothing when no entry or more than one different entry fits.
std::optional<ShownEntry> entryBehind(const Words& list, const Word& shown);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The folder as the list code takes it, ending with '/'.
  QString folder() const;
  // Writes `bytes` to the file `name` in the folder and returns its full path.
  QString write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path m_path;
};

// Sets environment variables while it lives (a null value unsets one), then gives each back
// the value it had, or unsets it again.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Runs every test (after testing::InitGoogleTest), then ends every worker's thread as the
// program does at its end: a thread still running then fails the run.
int runTestsThenEndWorkers();

// The Italian collator, so that the order of the tests does not depend on the machine's locale.
const WordCollator& italian();

}  // namespace tessivo::test
