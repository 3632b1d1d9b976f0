/*
 * Runs a game as a small state machine over indexes into the caller's list. NewGame gathers the
 * indexes, NextWord draws one and hides a character, and CheckLetter judges the reply. A right
 * answer reaches EndCheck through Pausing and EndPause, a wrong one directly unless easy mode is
 * on; EndCheck then draws again or ends the game.
 */
#include "game/Game.h"

namespace tessivo {

char UpCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

namespace {

std::string ResultText(char c, const char* verdict) {
  std::string text = "\"";
  text += c;
  text += "\" ";
  text += verdict;
  return text;
}

}  // namespace

Game::Game(const Words& wordList, GameView& view, RandomSource& random)
    : FWordList(wordList), FView(view), FRandom(random) {}

void Game::NewGame() {
  FRandom.Randomize();
  FScore = 0;
  FAsked = 0;
  FListSize = FWordList.size();
  FUnused.clear();
  for (std::size_t i = 0; i < FWordList.size(); ++i) {
    // An empty word has no character for NextWord to hide.
    if (!FWordList[i].empty()) FUnused.push_back(i);
  }
  FWordCount = static_cast<int>(FUnused.size());
  if (FWordCount == 0) {
    FPhase = Phase::NoWord;
    return;
  }
  NextWord();
}

void Game::NextWord() {
  ++FAsked;
  const auto pick = static_cast<std::size_t>(FRandom.Random(static_cast<int>(FUnused.size())));
  FWordIndex = FUnused[pick];
  // The last index fills the gap, so removal moves nothing else: drawing place 0 of {0, 2, 3}
  // leaves {3, 2}.
  FUnused[pick] = FUnused.back();
  FUnused.pop_back();

  FWord = FWordList[FWordIndex];
  // For "CASA", a draw of 2 gives position 3 and shows "CA_A".
  FMissingPos = static_cast<std::size_t>(FRandom.Random(static_cast<int>(FWord.size()))) + 1;
  FMissingLetter = FWord[FMissingPos - 1];
  FWord[FMissingPos - 1] = '_';
  FPhase = Phase::Playing;
  FView.ShowWord(FWord);
}

std::string Game::ScoreText() const {
  return std::to_string(FScore) + " / " + std::to_string(FAsked);
}

Verdict Game::CheckLetter(char ch) {
  if (!InPlay()) return Verdict::Ignored;
  const char c = UpCase(ch);
  if (c == FMissingLetter) {
    FView.ShowWord(FWordList[FWordIndex]);
    FView.ShowResult(ResultText(c, "CORRETTO"));
    ++FScore;
    FView.ShowScore(ScoreText());
    // Set before Pause, since EndPause does nothing in another phase.
    FPhase = Phase::Pausing;
    FView.Pause();
    return Verdict::Right;
  }
  FView.ShowResult(ResultText(c, "SBAGLIATO"));
  FView.Warn();
  FView.ShowScore(ScoreText());
  if (!FView.IsEasyMode()) EndCheck();
  return Verdict::Wrong;
}

void Game::EndPause() {
  if (FPhase != Phase::Pausing) return;
  FPhase = Phase::Playing;
  FView.ShowResult({});
  if (FWordList.size() != FListSize) return;  // changed during the pause: no word to draw from
  EndCheck();
}

void Game::EndCheck() {
  // FAsked already counts the word on screen, so with three words the third ends the game.
  if (FWordCount > FAsked) {
    NextWord();
    return;
  }
  // Once the final message is out, nothing more is judged until the next game.
  FPhase = Phase::Over;
  FView.ShowFinalMessage("La partita \xE8 finita. Il tuo punteggio \xE8 di " +
                         std::to_string(FScore) + "/" + std::to_string(FAsked));
}

void Game::Skip() {
  if (InPlay() && FWordCount > FAsked) NextWord();
}

}  // namespace tessivo
