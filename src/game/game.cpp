#include "game/game.h"

#include <utility>

namespace tessivo {

char upCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

namespace {

std::string resultText(char c, const char* verdict) {
  std::string text = "\"";
  text += c;
  text += "\" ";
  text += verdict;
  return text;
}

}  // namespace

Game::Game(GameView& view, RandomSource& random) : m_view(view), m_random(random) {}

void Game::newGame(WordsSnapshot words) {
  m_words = words ? std::move(words) : makeSnapshot({});
  m_random.reseed();
  m_score = 0;
  m_asked = 0;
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

  m_shownWord = (*m_words)[m_wordIndex];
  const auto hidden =
      static_cast<std::size_t>(m_random.below(static_cast<int>(m_shownWord.size())));
  m_hiddenLetter = m_shownWord[hidden];
  m_shownWord[hidden] = '_';
  m_phase = Phase::Playing;
  m_view.showWord(m_shownWord);
}

std::string Game::scoreText() const {
  return std::to_string(m_score) + " / " + std::to_string(m_asked);
}

Verdict Game::judge(char ch) {
  if (m_phase != Phase::Playing) return Verdict::Ignored;
  const char c = upCase(ch);
  if (c == m_hiddenLetter) {
    m_view.showWord((*m_words)[m_wordIndex]);
    m_view.showResult(resultText(c, "CORRETTO"));
    ++m_score;
    m_view.showScore(scoreText());
    m_phase = Phase::Pausing;
    return Verdict::Right;
  }
  m_view.showResult(resultText(c, "SBAGLIATO"));
  m_view.warn();
  m_view.showScore(scoreText());
  if (!m_easyMode) endCheck();
  return Verdict::Wrong;
}

void Game::endPause() {
  if (m_phase != Phase::Pausing) return;
  m_phase = Phase::Playing;
  m_view.showResult({});
  endCheck();
}

void Game::endCheck() {
  if (!m_unused.empty()) {
    nextWord();
    return;
  }
  // Once the final message is out, nothing more is judged until the next game.
  m_phase = Phase::Over;
  m_view.showFinalMessage("La partita \xE8 finita. Il tuo punteggio \xE8 di " +
                          std::to_string(m_score) + "/" + std::to_string(m_asked));
}

void Game::skip() {
  if (m_phase == Phase::Playing && !m_unused.empty()) nextWord();
}

}  // namespace tessivo
