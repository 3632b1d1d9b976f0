#include "game/game.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QStringView>
#include <algorithm>
#include <bitset>
#include <map>
#include <optional>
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
  for (const Word& whole : words) {
    // A letter is hidden only among the characters shown.
    const QStringView word = QStringView(whole).first(shownUnits(whole));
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

void Game::newGame(WordsSnapshot words, GameOptions options) {
  m_words = words ? std::move(words) : makeSnapshot({});
  m_options = options;
  m_random.reseed();
  m_score = 0;
  m_asked = 0;
  m_firstTry = 0;
  m_answered = false;
  m_missed.clear();
  m_unused.clear();
  for (std::size_t i = 0; i < m_words->size(); ++i) {
    if (isAskable((*m_words)[i], m_options.hide)) m_unused.push_back(i);
  }
  if (m_unused.empty()) {
    stop();
    return;
  }
  m_total = static_cast<int>(m_unused.size());
  if (m_options.wordsPerGame > 0) m_total = std::min(m_total, m_options.wordsPerGame);
  nextWord();
}

void Game::stop() {
  m_phase = Phase::NoWord;
  m_shownWord.clear();
  m_view.showNoWord();
}

namespace {

// The characters of `text`, one code point each.
std::u32string codePoints(QStringView text) {
  const QList<uint> ucs4 = text.toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}

// The character of `text` at UTF-16 index `at`, which then moves past it.
char32_t nextCharacter(QStringView text, qsizetype& at) {
  const QChar first = text[at++];
  if (first.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate()) {
    return QChar::surrogateToUcs4(first, text[at++]);
  }
  return first.unicode();
}

// The shown characters of `word` (see kShownCharacters), where a letter may be hidden, and the
// two after them, which tell what the last of them are part of (a GN, an SCI): one code point
// each. How many of them are shown goes to `shown`.
std::u32string charactersLookedAt(const Word& word, std::size_t& shown) {
  const qsizetype shownEnd = shownUnits(word);
  qsizetype end = shownEnd;
  for (int after = 0; after < 2 && end < word.size(); ++after) nextCharacter(word, end);
  std::u32string characters = codePoints(QStringView(word).first(end));
  shown = characters.size();
  for (qsizetype at = shownEnd; at < end; nextCharacter(word, at)) --shown;
  return characters;
}

// The places `hide` aims at among the shown characters of `characters` (charactersLookedAt).
std::vector<std::size_t> shownPlaces(const std::u32string& characters, std::size_t shown,
                                     HideTarget hide) {
  std::vector<std::size_t> places = targetedPlaces(characters, hide);
  std::erase_if(places, [shown](std::size_t at) { return at >= shown; });
  return places;
}

// The place, in code points, of the one character by which `other` differs from `word` without
// regard to case, and that character; nothing when they differ in none or in more, or in their
// number of characters.
std::optional<std::pair<std::size_t, char32_t>> onePlaceApart(QStringView word, QStringView other) {
  std::optional<std::pair<std::size_t, char32_t>> apart;
  qsizetype inWord = 0;
  qsizetype inOther = 0;
  for (std::size_t place = 0; inWord < word.size() && inOther < other.size(); ++place) {
    const char32_t own = nextCharacter(word, inWord);
    const char32_t given = nextCharacter(other, inOther);
    if (upCase(own) == upCase(given)) continue;
    if (apart) return std::nullopt;
    apart = {place, given};
  }
  if (inWord < word.size() || inOther < other.size()) return std::nullopt;
  return apart;
}

// The capital letters that, put at a place of `word` instead of its own, make another word of
// `words`, by place. A gap there could be filled two ways, and the child cannot know which.
std::map<std::size_t, std::set<char32_t>> otherWordsAtOnePlace(const Words& words,
                                                               std::size_t wordIndex) {
  const Word& word = words[wordIndex];
  std::map<std::size_t, std::set<char32_t>> others;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Words of another length in UTF-16 units differ at more than one place, bar a letter beyond
    // the first 65536 put for one before it, which no list of words has.
    if (i == wordIndex || words[i].size() != word.size()) continue;
    // Most words differ in their first units: they are compared as they are, and only one that
    // differs in a single place is gone through character by character.
    const Word& other = words[i];
    int differences = 0;
    // (A letter written with two units differs in at most two.)
    for (qsizetype at = 0; at < other.size() && differences < 3; ++at) {
      if (QChar::toUpper(other[at].unicode()) != QChar::toUpper(word[at].unicode())) ++differences;
    }
    if (differences == 0 || differences > 2) continue;
    if (const auto apart = onePlaceApart(word, other); apart && isHideableLetter(apart->second)) {
      others[apart->first].insert(upCase(apart->second));
    }
  }
  return others;
}

}  // namespace

bool isAskable(const Word& word, HideTarget hide) {
  std::size_t shown = 0;
  const std::u32string characters = charactersLookedAt(word, shown);
  const auto shownEnd = characters.begin() + static_cast<std::ptrdiff_t>(shown);
  return std::count_if(characters.begin(), shownEnd, isHideableLetter) >= 2 &&
         (hide == HideTarget::AnyLetter || !shownPlaces(characters, shown, hide).empty());
}

std::size_t countAskable(const Words& words, HideTarget hide) {
  return static_cast<std::size_t>(std::count_if(
      words.begin(), words.end(), [hide](const Word& word) { return isAskable(word, hide); }));
}

char32_t answerForm(char32_t ch) {
  // The typographic apostrophes a word processor writes are the keyboard's.
  if (ch == U'\u2019' || ch == U'\u2018' || ch == U'\u02BC') return U'\'';
  return upCase(ch);
}

void Game::nextWord() {
  ++m_asked;
  const auto pick = static_cast<std::size_t>(m_random.below(static_cast<int>(m_unused.size())));
  m_wordIndex = m_unused[pick];
  m_unused[pick] = m_unused.back();
  m_unused.pop_back();
  m_currentMissed = false;
  m_offered.clear();

  // One letter the game aims at is hidden, one written with two UTF-16 units as much as any
  // other, and where the list allows, one that no other letter could replace to make another of
  // its words.
  const Word& word = (*m_words)[m_wordIndex];
  std::size_t shown = 0;
  const std::u32string characters = charactersLookedAt(word, shown);
  const auto others = otherWordsAtOnePlace(*m_words, m_wordIndex);
  const std::vector<std::size_t> targeted = shownPlaces(characters, shown, m_options.hide);
  std::vector<std::size_t> fair;
  for (const std::size_t at : targeted) {
    if (!others.contains(at)) fair.push_back(at);
  }
  const std::vector<std::size_t>& places = fair.empty() ? targeted : fair;
  m_hiddenAt = places[static_cast<std::size_t>(m_random.below(static_cast<int>(places.size())))];
  m_hidden = characters[m_hiddenAt];
  m_hiddenUnit = 0;
  for (std::size_t at = 0; at < m_hiddenAt; ++at) {
    m_hiddenUnit += QChar::requiresSurrogates(characters[at]) ? 2 : 1;
  }
  // Where every letter could be replaced, each letter that makes a word of the list is right.
  m_rightAnswers = {answerForm(m_hidden)};
  if (const auto other = others.find(m_hiddenAt); other != others.end()) {
    m_rightAnswers.insert(other->second.begin(), other->second.end());
  }
  // (The hidden character is among those shown, at the same place.)
  m_shownWord = shownText(word);
  m_shownWord.replace(m_hiddenUnit, hiddenLength(), u'_');
  m_phase = Phase::Playing;
  m_view.showNewWord(word, m_shownWord, {.number = m_asked, .total = m_total});
}

qsizetype Game::hiddenLength() const {
  return QChar::requiresSurrogates(m_hidden) ? 2 : 1;
}

Word Game::solvedWith(char32_t ch) const {
  const Word& word = (*m_words)[m_wordIndex];
  if (answerForm(ch) == answerForm(m_hidden)) return word;
  // Another word of the list, made by the letter given, written as the word's own letter was.
  const char32_t capital = upCase(ch);
  const char32_t letter = QChar::isLower(m_hidden) ? QChar::toLower(capital) : capital;
  Word solved = word;
  solved.replace(m_hiddenUnit, hiddenLength(), QString::fromUcs4(&letter, 1));
  return solved;
}

void Game::noteMissed() {
  if (m_currentMissed) return;
  m_currentMissed = true;
  m_missed.push_back(m_wordIndex);
}

Verdict Game::judge(char32_t ch) {
  if (m_phase != Phase::Playing) return Verdict::Ignored;
  m_answered = true;
  const char32_t c = upCase(ch);
  m_offered.push_back(c);
  if (m_rightAnswers.contains(answerForm(ch))) {
    m_phase = Phase::ShownWhole;
    ++m_score;
    const bool firstTry = !m_currentMissed;
    if (firstTry) ++m_firstTry;
    m_view.showSolvedWord(solvedWith(ch));
    m_view.showAnswer(
        {.offered = c, .right = true, .score = m_score, .asked = m_asked, .rightWord = {}});
    m_view.wordEnded(endedWord(firstTry, false));
    return Verdict::Right;
  }
  noteMissed();
  Answer wrong{.offered = c, .right = false, .score = m_score, .asked = m_asked, .rightWord = {}};
  if (!m_easyMode) {
    // No second try: the word is shown whole, its hidden character marked, before the next.
    m_phase = Phase::ShownWhole;
    wrong.rightWord = (*m_words)[m_wordIndex];
    wrong.hiddenAt = m_hiddenUnit;
    wrong.hiddenLength = hiddenLength();
  }
  m_view.showAnswer(wrong);
  if (!m_easyMode) m_view.wordEnded(endedWord(false, false));
  return Verdict::Wrong;
}

EndedWord Game::endedWord(bool rightAtFirstTry, bool skipped) const {
  return {.word = (*m_words)[m_wordIndex],
          .hiddenAt = m_hiddenAt,
          .hidden = m_hidden,
          .offered = m_offered,
          .rightAtFirstTry = rightAtFirstTry,
          .skipped = skipped};
}

std::optional<EndedWord> Game::unfinishedWord() const {
  if (m_phase != Phase::Playing || m_offered.empty()) return std::nullopt;
  return endedWord(false, false);
}

void Game::goOn() {
  if (m_phase != Phase::ShownWhole) return;
  m_phase = Phase::Playing;
  m_view.clearResult();
  endCheck();
}

void Game::endCheck() {
  if (!m_unused.empty() && m_asked < m_total) {
    nextWord();
    return;
  }
  // Once the game is over, nothing more is judged until the next game.
  m_phase = Phase::Over;
  GameOver end{.score = m_score, .asked = m_asked, .firstTry = m_firstTry, .missed = {}};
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
  if (m_phase != Phase::Playing) return;
  m_answered = true;
  noteMissed();
  m_view.wordEnded(endedWord(false, true));
  endCheck();
}

}  // namespace tessivo
