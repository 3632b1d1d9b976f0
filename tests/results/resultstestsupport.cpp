#include "resultstestsupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace tessivo::test {

namespace {
const QString kHolder = QStringLiteral("another program");
}

FileHold::FileHold(const QString& path, const QString& lockStatement) {
  QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kHolder);
  holder.setDatabaseName(path);
  m_held = holder.open() && QSqlQuery(lockStatement, holder).isActive();
}

FileHold::~FileHold() {
  {
    QSqlDatabase holder = QSqlDatabase::database(kHolder, false);
    holder.rollback();
    holder.close();
  }
  QSqlDatabase::removeDatabase(kHolder);
}

AskedWord askedWord(const QString& marked, const QString& given, bool skipped) {
  const qsizetype open = marked.indexOf(u'[');
  const qsizetype close = marked.indexOf(u']');
  AskedWord asked;
  asked.word =
      marked.first(open) + marked.sliced(open + 1, close - open - 1) + marked.sliced(close + 1);
  asked.hiddenAt = QStringView(marked).first(open).toUcs4().size();
  asked.hiddenLetter = marked.sliced(open + 1, close - open - 1);
  asked.lettersGiven = given;
  asked.skipped = skipped;
  asked.rightAtFirstTry = !skipped && given == asked.hiddenLetter;
  asked.seconds = 2.5;
  return asked;
}

PlayedGame gameOf(const QString& pupil, const QDateTime& startedAt,
                  std::initializer_list<AskedWord> words) {
  PlayedGame game{{},
                  pupil,
                  startedAt.toUTC(),
                  QStringLiteral("prime"),
                  QStringLiteral("/liste/prime.txt"),
                  QStringLiteral("doppie"),
                  words};
  for (qsizetype i = 0; i < qsizetype(game.words.size()); ++i) {
    game.words[std::size_t(i)].askedAt = game.startedAt.addSecs(10 * i);
  }
  return game;
}

PlayedGame numberedGame(const QString& pupil, int number, int words) {
  PlayedGame game = gameOf(pupil, QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC), {});
  game.startedAt = game.startedAt.addSecs(60 * number);
  for (int i = 0; i < words; ++i) {
    AskedWord asked =
        askedWord(QStringLiteral("g%1w%2[a]").arg(number).arg(i), QStringLiteral("a"));
    asked.askedAt = game.startedAt.addSecs(i);
    game.words.push_back(asked);
  }
  return game;
}

}  // namespace tessivo::test

namespace tessivo {
void PrintTo(const ResultsError& error, std::ostream* os) {
  *os << "ResultsError{kind " << int(error.kind) << ", " << error.path.toStdString() << ", "
      << error.detail.toStdString() << "}";
}
}  // namespace tessivo
