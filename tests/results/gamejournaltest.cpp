#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "results/gamejournal.h"
#include "resultstestsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

const QDateTime kStart(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);

QDateTime after(double seconds) {
  return kStart.addMSecs(static_cast<qint64>(seconds * 1000));
}

// What happens to the one word of a game, at a time in seconds after it was shown.
struct Event {
  enum Kind { Letter, Skip, Leave } kind = Letter;
  double at = 0;
  char32_t letter = 0;
  bool right = false;
  bool endsWord = false;
};

Event letter(char32_t offered, bool right, bool endsWord, double at) {
  return {Event::Letter, at, offered, right, endsWord};
}
Event skip(double at) {
  return {Event::Skip, at, 0, false, false};
}
Event leave(double at) {
  return {Event::Leave, at, 0, false, false};
}

struct JournalCase {
  const char* name;
  QString word;
  QString shown;
  std::vector<Event> events;
  // The word as kept; none when the game keeps nothing.
  std::optional<AskedWord> kept;
};

AskedWord kept(const QString& word, qsizetype at, const QString& hidden, const QString& given,
               bool firstTry, bool skipped, double seconds) {
  AskedWord asked;
  asked.askedAt = kStart;
  asked.word = word;
  asked.hiddenAt = at;
  asked.hiddenLetter = hidden;
  asked.lettersGiven = given;
  asked.rightAtFirstTry = firstTry;
  asked.skipped = skipped;
  asked.seconds = seconds;
  return asked;
}

class GameJournalCases : public testing::TestWithParam<JournalCase> {};

// Each way a word ends, or is left, is kept as the teacher reads it; places are in code points.
TEST_P(GameJournalCases, KeepsTheWord) {
  const JournalCase& c = GetParam();
  GameJournal journal;
  journal.start(u"Giulia"_s, kStart, u"animali"_s, u"/liste/animali.txt"_s, u"doppie"_s);
  journal.wordShown(c.word, c.shown, kStart);
  std::optional<PlayedGame> game;
  for (const Event& event : c.events) {
    switch (event.kind) {
      case Event::Letter:
        journal.letterOffered(event.letter, event.right, event.endsWord, after(event.at));
        break;
      case Event::Skip:
        journal.skipped(after(event.at));
        break;
      case Event::Leave:
        game = journal.finish(after(event.at));
        break;
    }
  }
  if (journal.isOpen()) game = journal.finish(after(100));
  if (!c.kept) {
    EXPECT_EQ(game, std::nullopt);
    return;
  }
  ASSERT_TRUE(game);
  ASSERT_EQ(game->words.size(), 1u);
  EXPECT_EQ(game->words[0], *c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Words, GameJournalCases,
    testing::Values(JournalCase{"RightAtFirstTry",
                                u"palla"_s,
                                u"pa_la"_s,
                                {letter(U'L', true, true, 2.5)},
                                kept(u"palla"_s, 2, u"l"_s, u"L"_s, true, false, 2.5)},
                    JournalCase{"WrongThenRight",
                                u"palla"_s,
                                u"pa_la"_s,
                                {letter(U'R', false, false, 1), letter(U'L', true, true, 3)},
                                kept(u"palla"_s, 2, u"l"_s, u"RL"_s, false, false, 3)},
                    JournalCase{"WrongAndShownWhole",
                                u"palla"_s,
                                u"pa_la"_s,
                                {letter(U'R', false, true, 1.5), leave(9)},
                                kept(u"palla"_s, 2, u"l"_s, u"R"_s, false, false, 1.5)},
                    JournalCase{"SkippedWithoutALetter",
                                u"cane"_s,
                                u"_ane"_s,
                                {skip(4)},
                                kept(u"cane"_s, 0, u"c"_s, u""_s, false, true, 4)},
                    JournalCase{"SkippedAfterALetter",
                                u"cane"_s,
                                u"_ane"_s,
                                {letter(U'K', false, false, 1), skip(2)},
                                kept(u"cane"_s, 0, u"c"_s, u"K"_s, false, true, 2)},
                    JournalCase{"LeftAfterALetter",
                                u"cane"_s,
                                u"ca_e"_s,
                                {letter(U'M', false, false, 1), leave(5)},
                                kept(u"cane"_s, 2, u"n"_s, u"M"_s, false, false, 5)},
                    JournalCase{
                        "LeftWithoutALetter", u"cane"_s, u"ca_e"_s, {leave(5)}, std::nullopt},
                    JournalCase{"AnAccentedLetter",
                                u"perché"_s,
                                u"perch_"_s,
                                {letter(U'É', true, true, 1)},
                                kept(u"perché"_s, 5, u"é"_s, u"É"_s, true, false, 1)},
                    JournalCase{"AnApostrophe",
                                u"dell'acqua"_s,
                                u"dell_acqua"_s,
                                {letter(U'\'', true, true, 1)},
                                kept(u"dell'acqua"_s, 4, u"'"_s, u"'"_s, true, false, 1)},
                    JournalCase{"AfterACharacterBeyondTheFirstPlane",
                                u"😀ape"_s,
                                u"😀a_e"_s,
                                {letter(U'P', true, true, 1)},
                                kept(u"😀ape"_s, 2, u"p"_s, u"P"_s, true, false, 1)},
                    JournalCase{"AWordWithAnUnderscore",
                                u"a_bc"_s,
                                u"a__c"_s,
                                {letter(U'B', true, true, 1)},
                                kept(u"a_bc"_s, 2, u"b"_s, u"B"_s, true, false, 1)}),
    [](const testing::TestParamInfo<JournalCase>& info) { return info.param.name; });

// The game kept says who played what, and has its words in the order asked.
TEST(GameJournalTest, KeepsTheGameAndItsWordsInOrder) {
  GameJournal journal;
  const QDateTime romeStart = kStart.toTimeZone(QTimeZone("Europe/Rome"));
  journal.start(u"Giulia"_s, romeStart, u"animali"_s, u"/liste/animali.txt"_s, u"doppie"_s);
  journal.wordShown(u"gatto"_s, u"ga_to"_s, after(0));
  journal.letterOffered(U'T', true, true, after(2));
  journal.wordShown(u"cane"_s, u"_ane"_s, after(3));
  journal.skipped(after(4));
  journal.wordShown(u"topo"_s, u"t_po"_s, after(5));
  const std::optional<PlayedGame> game = journal.finish(after(6));
  ASSERT_TRUE(game);
  EXPECT_EQ(game->pupil, u"Giulia"_s);
  EXPECT_EQ(game->startedAt, kStart);
  EXPECT_EQ(game->startedAt.timeSpec(), Qt::UTC);
  EXPECT_EQ(game->listName, u"animali"_s);
  EXPECT_EQ(game->listPath, u"/liste/animali.txt"_s);
  EXPECT_EQ(game->hideKey, u"doppie"_s);
  ASSERT_EQ(game->words.size(), 2u);  // the word left without a letter is not kept
  EXPECT_EQ(game->words[0].word, u"gatto"_s);
  EXPECT_EQ(game->words[1].word, u"cane"_s);
  EXPECT_EQ(game->words[1].askedAt, after(3));
  EXPECT_EQ(game->words[1].seconds, 1.0);
}

// Nothing is kept twice, nor noted outside a game.
TEST(GameJournalTest, KeepsAGameOnce) {
  GameJournal journal;
  journal.wordShown(u"cane"_s, u"_ane"_s, after(0));
  journal.skipped(after(1));
  EXPECT_EQ(journal.finish(after(2)), std::nullopt);

  journal.start(u"Giulia"_s, kStart, u"l"_s, u"/l.txt"_s, u"lettera"_s);
  journal.wordShown(u"cane"_s, u"_ane"_s, after(0));
  journal.skipped(after(1));
  EXPECT_TRUE(journal.finish(after(2)));
  EXPECT_FALSE(journal.isOpen());
  EXPECT_EQ(journal.finish(after(3)), std::nullopt);
  journal.letterOffered(U'C', true, true, after(4));
  EXPECT_EQ(journal.finish(after(5)), std::nullopt);
}

}  // namespace
}  // namespace tessivo
