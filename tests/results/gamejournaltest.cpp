#include "results/gamejournal.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <optional>

#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

const QDateTime kStart(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);

QDateTime after(double seconds) {
  return kStart.addMSecs(static_cast<qint64>(seconds * 1000));
}

// The game kept says who played what, in UTC, and has its words in the order they ended, each
// with the time it was shown and the seconds it took; characters beyond the first plane stay
// whole.
TEST(GameJournalTest, KeepsTheGameAndItsWordsInOrder) {
  GameJournal journal;
  const QDateTime romeStart = kStart.toTimeZone(QTimeZone("Europe/Rome"));
  journal.start(u"Giulia"_s, romeStart, u"animali"_s, u"/liste/animali.txt"_s, u"doppie"_s);
  journal.wordShown(after(0));
  journal.wordEnded(test::endedWord(u"gatto"_s, 3, U't', U"T"), after(2));
  journal.wordShown(after(3));
  journal.wordEnded(test::endedWord(u"cane"_s, 0, U'c', U"K", false, true), after(4.5));
  journal.wordShown(after(5));
  journal.wordEnded(test::endedWord(u"😀ape"_s, 1, U'😀', U"😀"), after(6));
  const std::optional<PlayedGame> game = journal.finish();
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->id.isEmpty());
  EXPECT_EQ(game->pupil, u"Giulia"_s);
  EXPECT_EQ(game->startedAt, kStart);
  EXPECT_EQ(game->startedAt.timeSpec(), Qt::UTC);
  EXPECT_EQ(game->listName, u"animali"_s);
  EXPECT_EQ(game->listPath, u"/liste/animali.txt"_s);
  EXPECT_EQ(game->hideKey, u"doppie"_s);
  ASSERT_EQ(game->words.size(), 3u);
  EXPECT_EQ(game->words[0].word, u"gatto"_s);
  EXPECT_TRUE(game->words[0].rightAtFirstTry);
  const AskedWord& skipped = game->words[1];
  EXPECT_EQ(skipped.askedAt, after(3));
  EXPECT_EQ(skipped.seconds, 1.5);
  EXPECT_EQ(skipped.hiddenAt, 0);
  EXPECT_EQ(skipped.hiddenLetter, u"c"_s);
  EXPECT_EQ(skipped.lettersGiven, u"K"_s);
  EXPECT_FALSE(skipped.rightAtFirstTry);
  EXPECT_TRUE(skipped.skipped);
  EXPECT_EQ(game->words[2].hiddenLetter, u"😀"_s);
  EXPECT_EQ(game->words[2].lettersGiven, u"😀"_s);
}

// A game is kept once, each game with an id of its own; nothing is noted outside a game, and a
// game with no word ended is nothing to keep.
TEST(GameJournalTest, KeepsAGameOnce) {
  GameJournal journal;
  journal.wordShown(after(0));
  journal.wordEnded(test::endedWord(u"cane"_s, 0, U'c', U"C"), after(1));
  EXPECT_EQ(journal.finish(), std::nullopt);

  journal.start(u"Giulia"_s, kStart, u"l"_s, u"/l.txt"_s, u"lettera"_s);
  EXPECT_EQ(journal.finish(), std::nullopt);

  journal.start(u"Giulia"_s, kStart, u"l"_s, u"/l.txt"_s, u"lettera"_s);
  journal.wordShown(after(0));
  journal.wordEnded(test::endedWord(u"cane"_s, 0, U'c', U"C"), after(1));
  const std::optional<PlayedGame> first = journal.finish();
  ASSERT_TRUE(first);
  EXPECT_FALSE(journal.isOpen());
  EXPECT_EQ(journal.finish(), std::nullopt);

  journal.start(u"Giulia"_s, kStart, u"l"_s, u"/l.txt"_s, u"lettera"_s);
  journal.wordEnded(test::endedWord(u"cane"_s, 0, U'c', U"C"), after(1));
  const std::optional<PlayedGame> second = journal.finish();
  ASSERT_TRUE(second);
  EXPECT_NE(second->id, first->id);
}

}  // namespace
}  // namespace tessivo
