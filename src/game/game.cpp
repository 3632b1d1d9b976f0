#include "game/game.h"

#include <array>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace tessivo {

char upCase(char ch) {
  const auto b = static_cast<unsigned char>(ch);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
    return static_cast<char>(b - 0x20);
  }
  switch (b) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<char>(b - 0x10);
    case 0xFF:  // ÿ
      return static_cast<char>(0x9F);
    default:
      return ch;
  }
}

std::string charactersBeyondAToZ(const Words& words) {
  std::array<bool, 256> present{};
  for (const Word& word : words) {
    for (const char c : word) present[static_cast<unsigned char>(upCase(c))] = true;
  }
  std::string found;
  for (int b = 0; b < 256; ++b) {
    if (present[static_cast<std::size_t>(b)] && !(b >= 'A' && b <= 'Z')) {
      found.push_back(static_cast<char>(b));
    }
  }
  return found;
}

Game::Game(GameView& view, RandomSource& random) : m_view(view), m_random(random) {}

void Game::newGame(WordsSnapshot words) {
  m_words = words ? std::move(words) : makeSnapshot({});
  m_random.reseed();
  m_score = 0;
  m_asked = 0;
  m_missed.clear();
  m_unused.clear();
  for (std::size_t i = 0; i < m_words->size(); ++i) {
    if (!(*m_words)[i].empty()) m_unused.push_back(i);
  }
  if (m_unused.empty()) {
    stop();
    return;
  }
  nextWord();
}

void Game::stop() {
  m_phase = Phase::NoWord;
  m_shownWord.clear();
  m_view.showNoWord();
}

void Game::nextWord() {
  ++m_asked;
  const auto pick = static_cast<std::size_t>(m_random.below(static_cast<int>(m_unused.size())));
  m_wordIndex = m_unused[pick];
  m_unused[pick] = m_unused.back();
  m_unused.pop_back();
  m_currentMissed = false;

  m_shownWord = (*m_words)[m_wordIndex];
  const auto hidden =
      static_cast<std::size_t>(m_random.below(static_cast<int>(m_shownWord.size())));
  m_hiddenLetter = m_shownWord[hidden];
  m_shownWord[hidden] = '_';
  m_phase = Phase::Playing;
  m_view.showWord(m_shownWord);
}

void Game::noteMissed() {
  if (m_currentMissed) return;
  m_currentMissed = true;
  m_missed.push_back(m_wordIndex);
}

Verdict Game::judge(char ch) {
  if (m_phase != Phase::Playing) return Verdict::Ignored;
  const char c = upCase(ch);
  if (c == upCase(m_hiddenLetter)) {
    m_view.showWord((*m_words)[m_wordIndex]);
    ++m_score;
    m_view.showAnswer({.offered = c, .right = true, .score = m_score, .asked = m_asked});
    m_phase = Phase::Pausing;
    return Verdict::Right;
  }
  noteMissed();
  m_view.showAnswer({.offered = c, .right = false, .score = m_score, .asked = m_asked});
  if (!m_easyMode) endCheck();
  return Verdict::Wrong;
}

void Game::endPause() {
  if (m_phase != Phase::Pausing) return;
  m_phase = Phase::Playing;
  m_view.clearResult();
  endCheck();
}

void Game::endCheck() {
  if (!m_unused.empty()) {
    nextWord();
    return;
  }
  // Once the game is over, nothing more is judged until the next game.
  m_phase = Phase::Over;
  GameOver end{.score = m_score, .asked = m_asked, .missed = {}};
  std::unordered_set<std::string_view> listed;
  for (const std::size_t index : m_missed) {
    const Word& word = (*m_words)[index];
    if (listed.insert(word).second) end.missed.push_back(word);
  }
  m_view.showGameOver(end);
}

void Game::skip() {
  if (m_phase != Phase::Playing || m_unused.empty()) return;
  noteMissed();
  nextWord();
}

}  // namespace tessivo
