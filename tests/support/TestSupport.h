#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "game/GameView.h"
#include "lists/SortedWordList.h"

namespace tessivo::test {

// A generator with a fixed seed; Randomize() leaves it alone, so a run is repeatable.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : FRandom(seed) {}
  void Randomize() override { ++randomizeCalls; }
  int Random(int n) override { return FRandom.Random(n); }
  int randomizeCalls = 0;

 private:
  ClockRandom FRandom;  // never reseeded here
};

// Gives the numbers it was told, in order, then zeros.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> values) : FValues(std::move(values)) {}
  void Randomize() override {}
  int Random(int n) override {
    const int v = FNext < FValues.size() ? FValues[FNext++] : 0;
    return n <= 0 ? 0 : v % n;
  }

 private:
  std::vector<int> FValues;
  std::size_t FNext = 0;
};

// Records everything the game shows, in order, as "<what>:<text>" lines.
class RecordingView final : public GameView {
 public:
  void ShowWord(const Word& text) override { Log("word", text), word = text; }
  void ShowResult(const std::string& text) override { Log("result", text), result = text; }
  void ShowScore(const std::string& text) override { Log("score", text), score = text; }
  void Warn() override { Log("warn", ""), ++warnings; }
  void Pause() override { Log("pause", ""), ++pauses; }
  void ShowFinalMessage(const std::string& text) override {
    Log("final", text), finals.push_back(text);
  }
  bool IsEasyMode() const override { return easyMode; }

  bool easyMode = true;
  Word word, result, score;
  int warnings = 0;
  int pauses = 0;
  std::vector<std::string> finals;
  std::vector<std::string> log;

 private:
  void Log(const char* what, const std::string& text) {
    log.push_back(std::string(what) + ":" + text);
  }
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // The folder as the list code takes it: a string ending with '/'.
  std::string Folder() const { return FPath.string() + "/"; }
  // Writes `bytes` to the file `name` in the folder and returns its full path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path FPath;
};

// The Italian collator, so that the order of the tests does not depend on the machine's locale.
const WordCollator& Italian();

}  // namespace tessivo::test
