/*
 * Builds the record of one game from events given in the order they happen. Showing a word sets
 * m_current, letters and skips fill it in, and endWord() moves it into the game's list, which
 * finish() hands over. m_current is set only while the journal is open, so the calls for letters
 * and skips test it alone.
 */
#include "results/gamejournal.h"

#include <QUuid>

namespace tessivo {

namespace {

double secondsBetween(const QDateTime& from, const QDateTime& to) {
  return from.isValid() && to.isValid() ? from.msecsTo(to) / 1000.0 : 0.0;
}

}  // namespace

void GameJournal::start(const QString& pupil, const QDateTime& at, const QString& listName,
                        const QString& listPath, const QString& hideKey) {
  m_open = true;
  m_current.reset();
  m_game = {.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .pupil = pupil,
            .startedAt = at.toUTC(),
            .listName = listName,
            .listPath = listPath,
            .hideKey = hideKey,
            .words = {}};
}

void GameJournal::wordShown(const QString& word, const QString& shown, const QDateTime& at) {
  if (!m_open) return;
  leaveWord(at);
  AskedWord asked;
  asked.askedAt = at.toUTC();
  asked.word = word;
  // The hidden character is the one place where the word and its shown form differ: found
  // without taking the word apart, which may be megabytes long.
  qsizetype gap = 0;
  while (gap < word.size() && gap < shown.size() && word[gap] == shown[gap]) ++gap;
  // When the two texts do not differ within their common length, hiddenAt stays 0 and hiddenLetter
  // empty.
  if (gap < word.size() && gap < shown.size()) {
    // (The gap is where a character starts: a pair of units is never half hidden.)
    if (gap > 0 && word[gap].isLowSurrogate() && word[gap - 1].isHighSurrogate()) --gap;
    const qsizetype length =
        word[gap].isHighSurrogate() && gap + 1 < word.size() && word[gap + 1].isLowSurrogate() ? 2
                                                                                               : 1;
    for (qsizetype i = 0; i < gap; ++i) {
      // The gap is in UTF-16 units, hiddenAt in code points: a pair takes two units and adds one.
      // Index i + 1 is in range, since i is below gap and gap below the word's size.
      if (word[i].isHighSurrogate() && word[i + 1].isLowSurrogate()) ++i;
      ++asked.hiddenAt;
    }
    asked.hiddenLetter = word.sliced(gap, length);
  }
  m_current = asked;
}

void GameJournal::letterOffered(char32_t letter, bool right, bool endsWord, const QDateTime& at) {
  if (!m_current) return;
  // Only the first letter decides this, so the test comes before the append.
  if (m_current->lettersGiven.isEmpty()) m_current->rightAtFirstTry = right;
  m_current->lettersGiven += QString::fromUcs4(&letter, 1);
  if (endsWord) endWord(at);
}

void GameJournal::skipped(const QDateTime& at) {
  if (!m_current) return;
  m_current->rightAtFirstTry = false;
  m_current->skipped = true;
  endWord(at);
}

std::optional<PlayedGame> GameJournal::finish(const QDateTime& at) {
  if (!m_open) return std::nullopt;
  // Must precede the test for no words, as it may add the last one.
  leaveWord(at);
  m_open = false;
  if (m_game.words.empty()) return std::nullopt;
  return std::move(m_game);
}

void GameJournal::endWord(const QDateTime& at) {
  m_current->seconds = secondsBetween(m_current->askedAt, at);
  m_game.words.push_back(std::move(*m_current));
  m_current.reset();
}

// A word left without any letter is dropped; one with letters is kept, but as not right, even if
// its first letter was.
void GameJournal::leaveWord(const QDateTime& at) {
  if (!m_current) return;
  if (m_current->lettersGiven.isEmpty()) {
    m_current.reset();
    return;
  }
  m_current->rightAtFirstTry = false;
  endWord(at);
}

}  // namespace tessivo
