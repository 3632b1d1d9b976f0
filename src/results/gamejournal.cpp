#include "results/gamejournal.h"

#include <QUuid>

namespace tessivo {

void GameJournal::start(const QString& pupil, const QDateTime& at, const QString& listName,
                        const QString& listPath, const QString& hideKey) {
  m_open = true;
  m_wordShownAt = {};
  m_game = {.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .pupil = pupil,
            .startedAt = at.toUTC(),
            .listName = listName,
            .listPath = listPath,
            .hideKey = hideKey,
            .words = {}};
}

void GameJournal::wordShown(const QDateTime& at) {
  m_wordShownAt = at.toUTC();
}

void GameJournal::wordEnded(const EndedWord& word, const QDateTime& at) {
  if (!m_open) return;
  AskedWord asked;
  asked.askedAt = m_wordShownAt;
  asked.word = word.word;
  asked.hiddenAt = static_cast<qsizetype>(word.hiddenAt);
  asked.hiddenLetter = QString::fromUcs4(&word.hidden, 1);
  asked.lettersGiven =
      QString::fromUcs4(word.offered.data(), static_cast<qsizetype>(word.offered.size()));
  asked.rightAtFirstTry = word.rightAtFirstTry;
  asked.skipped = word.skipped;
  asked.seconds = m_wordShownAt.isValid() && at.isValid() ? m_wordShownAt.msecsTo(at) / 1000.0 : 0;
  m_game.words.push_back(std::move(asked));
}

std::optional<PlayedGame> GameJournal::finish() {
  if (!m_open) return std::nullopt;
  m_open = false;
  if (m_game.words.empty()) return std::nullopt;
  return std::move(m_game);
}

}  // namespace tessivo
