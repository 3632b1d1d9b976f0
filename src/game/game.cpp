#include "game/game.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QStringView>
#include <algorithm>
#include <bitset>
#include <set>
#include <utility>

namespace tessivo {

char32_t upCase(char32_t ch) {
  return QChar::toUpper(ch);
}

std::u32string charactersBeyondAToZ(const Words& words) {
  // The characters of the first 256 code points are most of any list, and kept as bits.
  std::bitset<256> latin;
  std::set<char32_t> others;
  for (const Word& word : words) {
    for (qsizetype i = 0; i < word.size(); ++i) {
      char32_t ch = word[i].unicode();
      if (word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate()) {
        ch = QChar::surrogateToUcs4(word[i], word[i + 1]);
        ++i;
      }
      const char32_t capital = upCase(ch);
      if (capital < 256) {
        latin.set(capital);
      } else {
        others.insert(capital);
      }
    }
  }
  std::u32string found;
  for (char32_t c = 0; c < 256; ++c) {
    if (latin.test(c) && !(c >= U'A' && c <= U'Z')) found.push_back(c);
  }
  found.append(others.begin(), others.end());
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
    if (!(*m_words)[i].isEmpty()) m_unused.push_back(i);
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

  // One character is hidden, a letter written with two UTF-16 units as much as any other.
  const QList<uint> ucs4 = (*m_words)[m_wordIndex].toUcs4();
  std::u32string characters(ucs4.begin(), ucs4.end());
  const auto hidden = static_cast<std::size_t>(m_random.below(static_cast<int>(characters.size())));
  m_hidden = characters[hidden];
  characters[hidden] = U'_';
  m_shownWord = QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()));
  m_phase = Phase::Playing;
  m_view.showNewWord(m_shownWord);
}

void Game::noteMissed() {
  if (m_currentMissed) return;
  m_currentMissed = true;
  m_missed.push_back(m_wordIndex);
}

Verdict Game::judge(char32_t ch) {
  if (m_phase != Phase::Playing) return Verdict::Ignored;
  const char32_t c = upCase(ch);
  if (c == upCase(m_hidden)) {
    m_phase = Phase::Solved;
    ++m_score;
    m_view.showSolvedWord((*m_words)[m_wordIndex]);
    m_view.showAnswer({.offered = c, .right = true, .score = m_score, .asked = m_asked});
    return Verdict::Right;
  }
  noteMissed();
  m_view.showAnswer({.offered = c, .right = false, .score = m_score, .asked = m_asked});
  if (!m_easyMode) endCheck();
  return Verdict::Wrong;
}

void Game::goOn() {
  if (m_phase != Phase::Solved) return;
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
  QSet<QStringView> listed;
  for (const std::size_t index : m_missed) {
    const Word& word = (*m_words)[index];
    if (!listed.contains(word)) {
      listed.insert(word);
      end.missed.push_back(word);
    }
  }
  m_view.showGameOver(end);
}

void Game::skip() {
  if (m_phase != Phase::Playing || m_unused.empty()) return;
  noteMissed();
  nextWord();
}

}  // namespace tessivo
