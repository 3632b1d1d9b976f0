/*
 * Checks how a missed letter is sorted into a kind of difficulty, and how a pupil's games add up
 * to the teacher's report. Words are written with the hidden letter in brackets, and a support
 * helper turns them into the asked words that the code under test takes. The first suite sends one
 * word and place at a time to the classifier; the report test then counts such misses over two
 * games, so a change in the classifier's precedence can break both. Percentages are checked on
 * their own.
 */
#include <gtest/gtest.h>

#include "results/misses.h"
#include "resultstestsupport.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

// The name ends up in the test's own name, so it must be unique in the suite and hold just
// letters, digits or underscores, as GoogleTest requires.
struct KindCase {
  const char* name;
  QString marked;  // the missed letter in brackets
  MissKind kind;
};

class MissKindTest : public testing::TestWithParam<KindCase> {};

// A missed letter is counted for the difficulty its place belongs to, by the precedence stated
// in misses.h where a place belongs to more than one.
TEST_P(MissKindTest, ClassifiesTheMissedPlace) {
  // The letters given stay empty because the kind depends on the word and the place alone.
  const AskedWord asked = test::askedWord(GetParam().marked, QString());
  EXPECT_EQ(missKindOf(asked.word, asked.hiddenAt), GetParam().kind);
}

// The precedence shows in places that fit two kinds: the h of "chiesa" is a digraph and not a
// letter h, and the c of "acqua" belongs with cu and qu. The last case hides nothing, its place
// being past the final letter, and must give Other without reading beyond the word.
INSTANTIATE_TEST_SUITE_P(
    Places, MissKindTest,
    testing::Values(KindCase{"DoubleFirst", u"pa[l]la"_s, MissKind::Doubles},
                    KindCase{"DoubleSecond", u"pal[l]a"_s, MissKind::Doubles},
                    KindCase{"DoubleInCapitals", u"PAL[L]A"_s, MissKind::Doubles},
                    KindCase{"AccentBeforeVowel", u"perch[é]"_s, MissKind::Accents},
                    KindCase{"H", u"[h]o"_s, MissKind::LetterH},
                    KindCase{"HOfChIsDigraph", u"c[h]iesa"_s, MissKind::Digraphs},
                    KindCase{"GOfGn", u"so[g]no"_s, MissKind::Digraphs},
                    KindCase{"COfSc", u"s[c]ienza"_s, MissKind::Digraphs},
                    KindCase{"QOfQu", u"[q]uaderno"_s, MissKind::CuQu},
                    KindCase{"COfCu", u"[c]uore"_s, MissKind::CuQu},
                    KindCase{"COfCqu", u"a[c]qua"_s, MissKind::CuQu},
                    KindCase{"Vowel", u"c[a]ne"_s, MissKind::Vowels},
                    KindCase{"OtherConsonant", u"[c]ane"_s, MissKind::Other},
                    KindCase{"PlaceAfterTheWord", u"cane[]"_s, MissKind::Other}),
    [](const auto& info) { return std::string(info.param.name); });

// The teacher's report of a pupil: counts, the most missed words (most first, then the one
// missed last), and the misses of each difficulty, skipped words counted as missed.
TEST(PupilReportTest, CountsTheMissesOfAFixture) {
  const QDateTime monday(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);
  // A word is right when the first letter given is the hidden one, so "al" for an l is a miss. The
  // first game misses "palla" and "chiesa", the second "palla" (skipped), "ho" and "cane": 7
  // asked, 2 right, 5 missed.
  const std::vector<PlayedGame> games = {
      test::gameOf(u"Anna"_s, monday,
                   {test::askedWord(u"pa[l]la"_s, u"l"_s), test::askedWord(u"pal[l]a"_s, u"al"_s),
                    test::askedWord(u"c[h]iesa"_s, u"ah"_s), test::askedWord(u"[c]ane"_s, u"c"_s)}),
      test::gameOf(u"Anna"_s, monday.addDays(1),
                   {test::askedWord(u"pal[l]a"_s, QString(), true),
                    test::askedWord(u"[h]o"_s, u"oh"_s), test::askedWord(u"c[a]ne"_s, u"ea"_s)}),
  };
  const PupilReport report = reportOf(games);
  EXPECT_EQ(report.games, 2);
  EXPECT_EQ(report.wordsAsked, 7);
  EXPECT_EQ(report.rightAtFirstTry, 2);
  // Three words tie at one miss, so the latest goes first: "cane" ends the second game, "ho" comes
  // just before it, and "chiesa" is from the day before.
  EXPECT_EQ(
      report.mostMissed,
      (std::vector<MissedWord>{{u"palla"_s, 2}, {u"cane"_s, 1}, {u"ho"_s, 1}, {u"chiesa"_s, 1}}));
  // Kinds without a miss are still listed, with 0, and the counts add up to the 5 misses.
  EXPECT_EQ(report.missKinds, (std::vector<MissKindCount>{{MissKind::Doubles, 2},
                                                          {MissKind::Accents, 0},
                                                          {MissKind::LetterH, 1},
                                                          {MissKind::Digraphs, 1},
                                                          {MissKind::CuQu, 0},
                                                          {MissKind::Vowels, 1},
                                                          {MissKind::Other, 0}}));
  EXPECT_EQ(replayWords(report), (Words{u"palla"_s, u"cane"_s, u"ho"_s, u"chiesa"_s}));
  // The limit cuts the list after sorting, so the one word left is the most missed.
  EXPECT_EQ(reportOf(games, 1).mostMissed, (std::vector<MissedWord>{{u"palla"_s, 2}}));
  EXPECT_EQ(reportOf({}).mostMissed, std::vector<MissedWord>{});
}

TEST(PercentTest, RoundsAndNeverDividesByZero) {
  EXPECT_EQ(percentOf(0, 0), 0);
  EXPECT_EQ(percentOf(2, 3), 67);
  // 12.5 goes up to 13; rounding halves to even would give 12.
  EXPECT_EQ(percentOf(1, 8), 13);
  EXPECT_EQ(percentOf(5, 5), 100);
}

}  // namespace
}  // namespace tessivo
