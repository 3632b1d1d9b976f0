// The rules of one game, driven through a recording view and a pinned random source.

#include "game/game.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/testsupport.h"

using namespace Qt::StringLiterals;

namespace tessivo {
namespace {

using test::RecordingView;
using test::ScriptedRandom;
using test::SeededRandom;

// One game with its own list, view and seeded source.
struct Session {
  explicit Session(Words words, std::uint32_t seed = 1, bool easy = true)
      : list(std::move(words)), random(seed) {
    game.setEasyMode(easy);
  }
  // Starts a game on the session's list.
  void start() { game.newGame(makeSnapshot(list)); }

  Words list;
  RecordingView view;
  SeededRandom random;
  Game game{view, random};
};

// Score and words asked as the recording view notes them: "1/2".
std::string scoreText(int score, int asked) {
  return std::to_string(score) + "/" + std::to_string(asked);
}

// A line of the recording view's log: "word:_ANE".
std::string logLine(const char* what, const Word& word) {
  return std::string(what) + ":" + word.toStdString();
}

// The final score of each game that ended, as "score/asked".
std::vector<std::string> endScores(const RecordingView& view) {
  std::vector<std::string> scores;
  for (const GameOver& end : view.ends) scores.push_back(scoreText(end.score, end.asked));
  return scores;
}

// The entry of `list` that `shown` was made from. The lists of these tests never give two
// different entries the same shown form.
Word entryOf(const Words& list, const Word& shown) {
  const std::optional<test::ShownEntry> found = test::entryBehind(list, shown);
  if (!found) ADD_FAILURE() << "\"" << shown.toStdString() << "\" fits no entry, or more than one";
  return found ? found->entry : Word{};
}

// The hidden character of the word on screen.
char32_t hiddenOf(const Session& s) {
  const std::optional<test::ShownEntry> found = test::entryBehind(s.list, s.game.shownWord());
  if (!found) ADD_FAILURE() << "\"" << s.game.shownWord().toStdString() << "\" fits no entry";
  return found ? found->hidden : U'_';
}

// A character that is not the hidden one.
char32_t wrongFor(char32_t hidden) {
  return hidden == U'#' ? U'%' : U'#';
}

// `word` with its character at `index` (counted in characters, not UTF-16 units) as "_".
Word withHole(const Word& word, int index) {
  QList<uint> characters = word.toUcs4();
  characters[index] = U'_';
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                           characters.size());
}

std::vector<std::string> logSince(const RecordingView& view, std::size_t from) {
  return {view.log.begin() + static_cast<std::ptrdiff_t>(from), view.log.end()};
}

// --- Whole games -------------------------------------------------------------------------------

struct WholeGameCase {
  const char* name;
  Words list;
  const char* final;  // score/asked after right and wrong answers in turn, easy mode off
};
void PrintTo(const WholeGameCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeGame : public ::testing::TestWithParam<WholeGameCase> {};

// Easy mode off: one answer per word, every entry (duplicates too) exactly once and reported as
// the list has it, the score counts the words shown.
TEST_P(WholeGame, ShowsEveryEntryOnceAndScoresRightAnswersOverWordsShown) {
  const WholeGameCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Session s(c.list, seed, /*easy=*/false);
    s.start();
    Words seen;
    Words wrong;
    int right = 0;
    for (int asked = 1; !s.game.isOver() && asked <= static_cast<int>(c.list.size()); ++asked) {
      ASSERT_EQ(s.game.asked(), asked);
      seen.push_back(entryOf(s.list, s.game.shownWord()));
      // The view is told the entry too, as the list has it (to be said aloud).
      ASSERT_EQ(s.view.entries.size(), static_cast<std::size_t>(asked));
      EXPECT_EQ(s.view.entries.back(), seen.back());
      const char32_t hidden = hiddenOf(s);
      if (asked % 2 == 1) {
        ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
        ++right;
        s.game.goOn();
      } else {
        ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
        if (std::find(wrong.begin(), wrong.end(), seen.back()) == wrong.end()) {
          wrong.push_back(seen.back());
        }
        s.game.goOn();
      }
      EXPECT_EQ(s.view.score, scoreText(right, asked));
    }
    EXPECT_TRUE(s.game.isOver());
    std::sort(seen.begin(), seen.end());
    Words expected = c.list;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(endScores(s.view), std::vector<std::string>{c.final});
    // The words answered wrong, in the order asked; a word listed twice is named once.
    ASSERT_EQ(s.view.ends.size(), 1u);
    EXPECT_EQ(s.view.ends[0].missed, wrong);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WholeGame,
    ::testing::Values(
        WholeGameCase{"Distinct", {u"CASA"_s, u"MARE"_s, u"SOLE"_s, u"LUNA"_s, u"PANE"_s}, "3/5"},
        WholeGameCase{"TwoEqualEntries", {u"CASA"_s, u"MARE"_s, u"CASA"_s, u"SOLE"_s}, "2/4"},
        // Letters beyond code page 1252, and characters written with two UTF-16 units.
        WholeGameCase{"BeyondCodePage1252", {u"ČEVAPČIČI"_s, u"łódź"_s, u"A😀B"_s, u"𐐨𐐀"_s}, "2/4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number `id` (0 to 9999) as four letters, "A" for 0 to "J" for 9.
QString lettersOf(int id) {
  QString letters;
  for (int unit = 1000; unit > 0; unit /= 10) letters += QChar(u'A' + id / unit % 10);
  return letters;
}

// A list far longer than 101 words: each word comes up once, none twice, and the game ends.
TEST(GameLongList, ShowsEachOf5000WordsOnce) {
  constexpr int kWords = 5000;
  Words list;
  std::map<QString, int> ids;
  for (int i = 0; i < kWords; ++i) {
    // Either half names the word; two words differ in both, so every letter is fair to hide.
    list.push_back(lettersOf(i) + u'|' + lettersOf(i));
    ids[lettersOf(i)] = i;
  }
  Session s(list, 5);
  s.start();
  std::vector<bool> seen(kWords, false);
  for (int asked = 1; asked <= kWords; ++asked) {
    ASSERT_EQ(s.game.asked(), asked);
    const Word& shown = s.game.shownWord();
    ASSERT_NE(shown.indexOf(u'_'), 4) << "the bar is no letter";
    const QString half = shown.indexOf(u'_') < 4 ? shown.mid(5) : shown.left(4);
    ASSERT_TRUE(ids.contains(half)) << shown.toStdString();
    const int id = ids[half];
    ASSERT_FALSE(seen[id]) << "shown twice: " << list[id].toStdString();
    seen[id] = true;
    if (asked < kWords) s.game.skip();
  }
  EXPECT_EQ(s.game.asked(), kWords);
  const Word& last = s.game.shownWord();
  const qsizetype hole = last.indexOf(u'_');
  const char32_t hidden = last[hole < 4 ? hole + 5 : hole - 5].unicode();
  ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
  s.game.goOn();
  EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, kWords)});
}

// Words with fewer than two letters leave nothing to guess from: never shown, never counted.
// Each list holds UNO and DUE among them.
TEST(GameWordsWithFewerThanTwoLetters, AreNeverShownNorCounted) {
  const Words lists[] = {
      {u""_s, u"UNO"_s, u""_s, u"DUE"_s, u""_s},
      {u"123"_s, u"UNO"_s, u"--"_s, u"DUE"_s, u"😀"_s, u"÷"_s},
      // Blanks and apostrophes, the typographic ones too; "ʼ" is a letter to Unicode.
      {u" "_s, u"UNO"_s, u"'"_s, u"’ ‘"_s, u"DUE"_s, u"ʼ"_s},
      // One letter, alone or with what is never hidden.
      {u"E"_s, u"UNO"_s, u"è"_s, u"L'"_s, u"DUE"_s, u"𐐨"_s, u"A 1"_s, u"dʼ"_s},
  };
  for (std::size_t l = 0; l < std::size(lists); ++l) {
    const Words& list = lists[l];
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("list " + std::to_string(l) + ", seed " + std::to_string(seed));
      Session s(list, seed);
      s.start();
      EXPECT_EQ(s.game.total(), 2);
      std::set<Word> seen{entryOf(s.list, s.game.shownWord())};
      s.game.skip();
      EXPECT_EQ(s.game.asked(), 2);
      seen.insert(entryOf(s.list, s.game.shownWord()));
      ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
      s.game.goOn();
      EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, 2)});
      EXPECT_EQ(seen, (std::set<Word>{u"UNO"_s, u"DUE"_s}));
    }
  }
}

// --- Easy mode and skip ------------------------------------------------------------------------

// Easy mode on: a wrong answer keeps the word with its hole and its result text; the box is
// read at every wrong answer.
TEST(GameEasyMode, WrongAnswerKeepsWordAndResultAndWarns) {
  Session s({u"CASA"_s, u"MARE"_s});
  s.start();
  const Word first = s.game.shownWord();
  std::size_t mark = s.view.log.size();
  EXPECT_EQ(s.game.judge(U'#'), Verdict::Wrong);
  EXPECT_EQ(logSince(s.view, mark), std::vector<std::string>{"answer:# wrong 0/1"});
  EXPECT_EQ(s.game.judge(U'z'), Verdict::Wrong);
  EXPECT_EQ(s.view.result, "Z wrong");
  EXPECT_EQ(s.view.score, "0/1");
  EXPECT_EQ(s.view.warnings, 2);
  EXPECT_EQ(s.game.shownWord(), first);
  EXPECT_EQ(s.view.word, first);
  EXPECT_EQ(s.game.asked(), 1);

  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);  // the same word, still open
  s.game.goOn();
  EXPECT_EQ(s.view.score, "1/1");

  s.game.setEasyMode(false);  // switched during the game
  EXPECT_EQ(s.game.judge(wrongFor(hiddenOf(s))), Verdict::Wrong);
  EXPECT_TRUE(s.game.isWaiting());
  s.game.goOn();
  EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, 2)});
}

// Easy mode off: a wrong answer shows the word whole, its hidden character marked, and takes
// nothing more until the game goes on: then the result goes and the next word or the end comes.
TEST(GameEasyMode, OffWrongAnswerShowsTheWordWholeThenMovesOn) {
  Session s({u"CASA"_s, u"MARE"_s, u"PIÙ"_s, u"A𐐨B"_s}, 3, /*easy=*/false);
  s.start();
  std::string missed;
  for (int asked = 1; asked <= 4; ++asked) {
    const Word before = s.game.shownWord();
    const Word entry = entryOf(s.list, before);
    const qsizetype hole = before.indexOf(u'_');
    const qsizetype length = entry.size() - before.size() + 1;
    missed += (missed.empty() ? "" : ",") + entry.toStdString();
    std::size_t mark = s.view.log.size();
    ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
    const Word marked =
        entry.first(hole) + u'[' + entry.sliced(hole, length) + u']' + entry.sliced(hole + length);
    EXPECT_EQ(logSince(s.view, mark),
              (std::vector<std::string>{"answer:# wrong " + scoreText(0, asked),
                                        logLine("whole", marked)}));
    EXPECT_EQ(s.view.word, entry);
    EXPECT_TRUE(s.game.isWaiting());
    EXPECT_EQ(s.game.judge(hiddenOf(s)), Verdict::Ignored);
    s.game.skip();
    EXPECT_EQ(s.game.asked(), asked);

    mark = s.view.log.size();
    s.game.goOn();
    EXPECT_EQ(logSince(s.view, mark),
              (std::vector<std::string>{"clear:", asked < 4 ? logLine("word", s.game.shownWord())
                                                            : "over:0/4 missed:" + missed}));
  }
}

// Skip shows the next word and counts it as asked; the score field waits for the next judged
// character; on the last word skip ends the game, the word counted as missed.
TEST(GameSkip, CountsWordAsAskedAndLeavesScoreFieldUntilNextAnswer) {
  Session s({u"CASA"_s, u"MARE"_s, u"SOLE"_s}, 4);
  s.start();
  std::set<Word> seen{entryOf(s.list, s.game.shownWord())};
  ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);

  for (int asked = 2; asked <= 3; ++asked) {
    const std::size_t mark = s.view.log.size();
    s.game.skip();
    EXPECT_EQ(logSince(s.view, mark),
              std::vector<std::string>{logLine("word", s.game.shownWord())});
    EXPECT_EQ(s.game.asked(), asked);
    EXPECT_EQ(s.view.score, "0/1");
    EXPECT_EQ(s.view.result, "# wrong");
    seen.insert(entryOf(s.list, s.game.shownWord()));
  }
  EXPECT_EQ(seen.size(), 3u);

  const Word last = entryOf(s.list, s.game.shownWord());
  s.game.skip();
  EXPECT_EQ(s.game.asked(), 3);
  EXPECT_TRUE(s.game.isOver());
  ASSERT_EQ(s.view.ends.size(), 1u);
  EXPECT_EQ(s.view.ends[0].score, 0);
  EXPECT_EQ(s.view.ends[0].asked, 3);
  EXPECT_EQ(s.view.ends[0].missed.size(), 3u);
  EXPECT_EQ(s.view.ends[0].missed.back(), last);
}

// --- A one-word list ---------------------------------------------------------------------------

enum class Action { Right, Wrong, Skip };

struct OneWordCase {
  const char* name;
  bool easy;
  Action action;
  std::vector<std::string> finals;
};
void PrintTo(const OneWordCase& c, std::ostream* os) {
  *os << c.name;
}

class OneWordList : public ::testing::TestWithParam<OneWordCase> {};

TEST_P(OneWordList, EndsOnTheFirstAnswerThatMovesOn) {
  const OneWordCase& c = GetParam();
  Session s({u"PO"_s}, 1, c.easy);
  s.start();
  const Word shown = s.game.shownWord();
  const char32_t hidden = hiddenOf(s);
  switch (c.action) {
    case Action::Right:
      ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
      EXPECT_TRUE(s.view.finals.empty());  // not before the game goes on
      s.game.goOn();
      EXPECT_EQ(s.view.word, u"PO"_s);
      break;
    case Action::Wrong:
      ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
      EXPECT_EQ(s.view.word, c.easy ? shown : u"PO"_s);
      EXPECT_TRUE(s.view.finals.empty());  // not before the game goes on
      s.game.goOn();
      break;
    case Action::Skip:
      s.game.skip();
      break;
  }
  EXPECT_EQ(s.view.finals, c.finals);
  EXPECT_EQ(s.game.isOver(), !c.finals.empty());
  EXPECT_EQ(s.game.asked(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneWordList,
    ::testing::Values(OneWordCase{"RightEnds1Of1", true, Action::Right, {"1/1"}},
                      OneWordCase{"WrongEasyOffEnds0Of1", false, Action::Wrong, {"0/1 missed:PO"}},
                      OneWordCase{"WrongEasyOnKeepsTheWord", true, Action::Wrong, {}},
                      OneWordCase{"SkipEnds0Of1", true, Action::Skip, {"0/1 missed:PO"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Judging one character ---------------------------------------------------------------------

struct JudgeCase {
  const char* name;
  Word word;
  int hidden;  // 0-based position of the hidden letter, counted in characters
  char32_t offered;
  Verdict verdict;
  std::string result;  // as the recording view notes it (UTF-8)
};
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckLetterCase : public ::testing::TestWithParam<JudgeCase> {};

// The draw that hides the letter at `index` of a word alone in its list: the letters before it,
// as only letters are hidden.
int drawHiding(const Word& word, int index) {
  const QList<uint> characters = word.toUcs4();
  EXPECT_TRUE(QChar::isLetter(characters[index])) << "no letter at " << index;
  return static_cast<int>(std::count_if(characters.begin(), characters.begin() + index,
                                        [](uint ch) { return QChar::isLetter(ch); }));
}

// The offered and the hidden letter are compared as capitals; every other character must
// match. A letter written with two UTF-16 units is one character: hidden whole, counted once.
TEST_P(CheckLetterCase, JudgesTheOfferedCharacter) {
  const JudgeCase& c = GetParam();
  const Words list{c.word};
  RecordingView view;
  ScriptedRandom random({0, drawHiding(c.word, c.hidden)});
  Game game(view, random);
  game.newGame(makeSnapshot(list));
  const Word shown = withHole(c.word, c.hidden);
  ASSERT_EQ(game.shownWord(), shown);
  ASSERT_EQ(view.log, std::vector<std::string>{logLine("word", shown)});

  EXPECT_EQ(game.judge(c.offered), c.verdict);
  EXPECT_EQ(view.result, c.result);
  EXPECT_EQ(view.warnings, c.verdict == Verdict::Wrong ? 1 : 0);
  EXPECT_EQ(view.word, c.verdict == Verdict::Right ? c.word : shown);
  EXPECT_EQ(game.isWaiting(), c.verdict == Verdict::Right);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckLetterCase,
    ::testing::Values(
        JudgeCase{"SmallOfferedCountsAsCapital", u"CASA"_s, 0, U'c', Verdict::Right, "C right"},
        JudgeCase{"CapitalOffered", u"CASA"_s, 0, U'C', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallMatchedBySmall", u"casa"_s, 0, U'c', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallMatchedByCapital", u"casa"_s, 0, U'C', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallNotByAnother", u"casa"_s, 0, U'k', Verdict::Wrong, "K wrong"},
        // Letters after characters that are never hidden, and those characters offered.
        JudgeCase{"LetterAfterADigit", u"R2D2"_s, 2, U'd', Verdict::Right, "D right"},
        JudgeCase{"DigitOffered", u"R2D2"_s, 2, U'2', Verdict::Wrong, "2 wrong"},
        JudgeCase{"LetterAfterAnApostrophe", u"L'ORA"_s, 2, U'o', Verdict::Right, "O right"},
        JudgeCase{"ApostropheOffered", u"L'ORA"_s, 0, U'\'', Verdict::Wrong, "' wrong"},
        JudgeCase{"LetterAfterABlank", u"AL DENTE"_s, 3, U'D', Verdict::Right, "D right"},
        JudgeCase{"BlankOffered", u"AL DENTE"_s, 3, U' ', Verdict::Wrong, "  wrong"},
        JudgeCase{"HiddenSmallEGraveBySmall", u"CAFFè"_s, 4, U'è', Verdict::Right, "È right"},
        JudgeCase{"HiddenSmallEGraveByCapital", u"CAFFè"_s, 4, U'È', Verdict::Right, "È right"},
        JudgeCase{"HiddenSmallEGraveNotByPlainE", u"CAFFè"_s, 4, U'e', Verdict::Wrong, "E wrong"},
        JudgeCase{"HiddenSmallEGraveNotByEAcute", u"CAFFè"_s, 4, U'é', Verdict::Wrong, "É wrong"},
        JudgeCase{"HiddenCapitalEGraveByCapital", u"PERCHÈ"_s, 5, U'È', Verdict::Right, "È right"},
        JudgeCase{"HiddenCapitalEGraveBySmall", u"PERCHÈ"_s, 5, U'è', Verdict::Right, "È right"},
        JudgeCase{"HiddenCapitalUGraveBySmall", u"PIÙ"_s, 2, U'ù', Verdict::Right, "Ù right"},
        JudgeCase{"HiddenSmallOEByCapital", u"Cœur"_s, 1, U'Œ', Verdict::Right, "Œ right"},
        JudgeCase{"HiddenSmallYDiaeresisByCapital", u"yÿ"_s, 1, U'Ÿ', Verdict::Right, "Ÿ right"},
        JudgeCase{"HiddenSharpSByItself", u"STRAßE"_s, 4, U'ß', Verdict::Right, "ß right"},
        // Letters that code page 1252 does not have.
        JudgeCase{"HiddenCapitalCCaronBySmall", u"ČEVAPČIČI"_s, 0, U'č', Verdict::Right, "Č right"},
        JudgeCase{"HiddenCapitalCCaronNotByPlainC", u"ČEVAPČIČI"_s, 5, U'c', Verdict::Wrong,
                  "C wrong"},
        JudgeCase{"HiddenCapitalCCaronNotByCAcute", u"ČEVAPČIČI"_s, 7, U'ć', Verdict::Wrong,
                  "Ć wrong"},
        JudgeCase{"HiddenSmallLStrokeByCapital", u"łódź"_s, 0, U'Ł', Verdict::Right, "Ł right"},
        JudgeCase{"HiddenSmallZAcuteBySmall", u"łódź"_s, 3, U'ź', Verdict::Right, "Ź right"},
        // Characters beyond the first 65536, each written with two UTF-16 units.
        JudgeCase{"HiddenSmallDeseretLetterByCapital", u"A𐐨B"_s, 1, U'𐐀', Verdict::Right,
                  "𐐀 right"},
        JudgeCase{"HiddenCapitalDeseretLetterBySmall", u"𐐀A"_s, 0, U'𐐨', Verdict::Right, "𐐀 right"},
        JudgeCase{"HiddenLetterAfterAnEmoji", u"😀AB"_s, 2, U'b', Verdict::Right, "B right"},
        JudgeCase{"EmojiOffered", u"CIAO😀"_s, 3, U'😀', Verdict::Wrong, "😀 wrong"},
        JudgeCase{"RepeatedLetterFirstHidden", u"ALA"_s, 0, U'a', Verdict::Right, "A right"},
        JudgeCase{"RepeatedLetterLastHidden", u"ALA"_s, 2, U'a', Verdict::Right, "A right"},
        JudgeCase{"ControlTab", u"CASA"_s, 0, U'\t', Verdict::Wrong, "\t wrong"},
        JudgeCase{"ControlEscape", u"CASA"_s, 0, U'\x1B', Verdict::Wrong, "\x1B wrong"},
        JudgeCase{"ControlNul", u"CASA"_s, 0, U'\0', Verdict::Wrong, std::string("\0 wrong", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Only fair gaps ----------------------------------------------------------------------------

struct FairGapCase {
  const char* name;
  Words list;
  std::set<Word> shown;  // every form in which the words of the list may be shown
};
void PrintTo(const FairGapCase& c, std::ostream* os) {
  *os << c.name;
}

class FairGap : public ::testing::TestWithParam<FairGapCase> {};

// Only a letter is hidden, and where the word has one, a letter that no other letter replaces to
// make another word of the list (compared as capitals). Over many games each such letter is
// hidden at some time, and nothing else ever is.
TEST_P(FairGap, HidesOnlyLettersThatMakeNoOtherWordOfTheList) {
  const FairGapCase& c = GetParam();
  std::set<Word> shown;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    Session s(c.list, seed);
    s.start();
    for (std::size_t asked = 1; asked <= c.list.size(); ++asked) {
      shown.insert(s.game.shownWord());
      s.game.skip();
    }
  }
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FairGap,
    ::testing::Values(
        FairGapCase{"NotADigit", {u"R2D2"_s}, {u"_2D2"_s, u"R2_2"_s}},
        FairGapCase{"NotAnApostropheNorABlank",
                    {u"L'ORA"_s, u"UN PO"_s},
                    {u"_'ORA"_s, u"L'_RA"_s, u"L'O_A"_s, u"L'OR_"_s, u"_N PO"_s, u"U_ PO"_s,
                     u"UN _O"_s, u"UN P_"_s}},
        // "ʼ" is a letter to Unicode, but an apostrophe to the child.
        FairGapCase{"NotATypographicApostrophe",
                    {u"L’A"_s, u"LʼE"_s, u"L‘I"_s},
                    {u"_’A"_s, u"L’_"_s, u"_ʼE"_s, u"Lʼ_"_s, u"_‘I"_s, u"L‘_"_s}},
        FairGapCase{"NotAHyphenASignNorAnEmoji",
                    {u"A-B"_s, u"C÷D"_s, u"EF😀"_s},
                    {u"_-B"_s, u"A-_"_s, u"_÷D"_s, u"C÷_"_s, u"_F😀"_s, u"E_😀"_s}},
        FairGapCase{"GiaAndGiu", {u"GIÀ"_s, u"GIÙ"_s}, {u"_IÀ"_s, u"G_À"_s, u"_IÙ"_s, u"G_Ù"_s}},
        FairGapCase{"GiaAndGiuComparedAsCapitals",
                    {u"già"_s, u"GIÙ"_s},
                    {u"_ià"_s, u"g_à"_s, u"_IÙ"_s, u"G_Ù"_s}},
        FairGapCase{"AnAccentMakesAnotherWord",
                    {u"PERO"_s, u"PERÒ"_s},
                    {u"_ERO"_s, u"P_RO"_s, u"PE_O"_s, u"_ERÒ"_s, u"P_RÒ"_s, u"PE_Ò"_s}},
        // CASA is COSA with an O and CASE with an E; COSA is CASA with an A; CASE is CASA.
        FairGapCase{"EachWordKeepsItsOwnFairLetters",
                    {u"CASA"_s, u"COSA"_s, u"CASE"_s},
                    {u"_ASA"_s, u"CA_A"_s, u"_OSA"_s, u"CO_A"_s, u"COS_"_s, u"_ASE"_s, u"C_SE"_s,
                     u"CA_E"_s}},
        FairGapCase{"OneFairLetterIsAlwaysTheOneHidden", {u"LA"_s, u"LE"_s}, {u"_A"_s, u"_E"_s}},
        // A digit in the place of a letter makes no word the child could mean.
        FairGapCase{"ADigitMakesNoOtherWord",
                    {u"ANNO"_s, u"ANN0"_s},
                    {u"_NNO"_s, u"A_NO"_s, u"AN_O"_s, u"ANN_"_s, u"_NN0"_s, u"A_N0"_s, u"AN_0"_s}},
        // A letter more or less is no gap: only words of as many characters count.
        FairGapCase{"WordsOfOtherLengthsDoNotCount",
                    {u"RE"_s, u"ORE"_s, u"AZ😀"_s, u"ABCD"_s},
                    {u"_E"_s, u"R_"_s, u"_RE"_s, u"O_E"_s, u"OR_"_s, u"_Z😀"_s, u"A_😀"_s, u"_BCD"_s,
                     u"A_CD"_s, u"AB_D"_s, u"ABC_"_s}},
        // Letters written with two UTF-16 units: 𐐨 is the small 𐐀.
        FairGapCase{"LettersBeyondTheFirst65536", {u"A𐐨"_s, u"B𐐀"_s}, {u"A_"_s, u"B_"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoFairGapCase {
  const char* name;
  Words list;
  std::vector<int> draws;  // the word, then the letter, among the letters of the word
  Word shown;
  char32_t offered;
  Verdict verdict;
  Word solved;  // the word on screen after the answer
};
void PrintTo(const NoFairGapCase& c, std::ostream* os) {
  *os << c.name;
}

class NoFairGap : public ::testing::TestWithParam<NoFairGapCase> {};

// Where another letter in any place makes another word of the list, a letter is hidden all the
// same, and each letter that makes a word of the list is right; the word it makes is shown.
TEST_P(NoFairGap, TakesEachLetterThatMakesAWordOfTheList) {
  const NoFairGapCase& c = GetParam();
  RecordingView view;
  ScriptedRandom random(c.draws);
  Game game(view, random);
  game.newGame(makeSnapshot(c.list));
  ASSERT_EQ(game.shownWord(), c.shown);

  EXPECT_EQ(game.judge(c.offered), c.verdict);
  EXPECT_EQ(view.word, c.solved);
  const std::string offered = QString::fromUcs4(&c.offered, 1).toUpper().toStdString();
  EXPECT_EQ(view.result, offered + (c.verdict == Verdict::Right ? " right" : " wrong"));
  EXPECT_EQ(view.score, c.verdict == Verdict::Right ? "1/1" : "0/1");
}

const Words kRetera{u"RE"_s, u"TE"_s, u"RA"_s, u"TA"_s};
const Words kReteraSmall{u"re"_s, u"te"_s, u"ra"_s, u"ta"_s};

INSTANTIATE_TEST_SUITE_P(
    Lists, NoFairGap,
    ::testing::Values(
        NoFairGapCase{
            "FirstLetterByItself", kRetera, {0, 0}, u"_E"_s, U'R', Verdict::Right, u"RE"_s},
        NoFairGapCase{
            "FirstLetterByTheLetterOfTE", kRetera, {0, 0}, u"_E"_s, U't', Verdict::Right, u"TE"_s},
        // A makes RA in the second place, not in the first.
        NoFairGapCase{"FirstLetterNotByTheLetterOfRA",
                      kRetera,
                      {0, 0},
                      u"_E"_s,
                      U'A',
                      Verdict::Wrong,
                      u"_E"_s},
        NoFairGapCase{
            "SecondLetterByTheLetterOfRA", kRetera, {0, 1}, u"R_"_s, U'a', Verdict::Right, u"RA"_s},
        NoFairGapCase{"SecondLetterNotByTheLetterOfTE",
                      kRetera,
                      {0, 1},
                      u"R_"_s,
                      U'T',
                      Verdict::Wrong,
                      u"R_"_s},
        // The word made is written as the word's own letter was: small here.
        NoFairGapCase{
            "SmallWordByACapital", kReteraSmall, {0, 0}, u"_e"_s, U'T', Verdict::Right, u"te"_s},
        // The dotless ı counts as I, and the word made has the I of the list's word.
        NoFairGapCase{"SmallWordByALetterWhoseCapitalIsOfTheWord",
                      {u"ra"_s, u"ia"_s, u"re"_s},
                      {0, 0},
                      u"_a"_s,
                      U'ı',
                      Verdict::Right,
                      u"ia"_s},
        NoFairGapCase{"AccentedLetterOfTheOtherWord",
                      {u"PERÒ"_s, u"PERO"_s, u"PARÒ"_s, u"PEDÒ"_s, u"MERÒ"_s},
                      {0, 3},
                      u"PER_"_s,
                      U'o',
                      Verdict::Right,
                      u"PERO"_s}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The form an answer is compared in ---------------------------------------------------------

// The capital, by Unicode's simple case mapping; the typographic apostrophes are the keyboard's.
TEST(AnswerForm, IsTheCapitalAndTheKeyboardsApostrophe) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'}, {U'A', U'A'},   {U'è', U'È'},  {U'č', U'Č'},  {U'𐐨', U'𐐀'},  {U'ß', U'ß'},
      {U'ı', U'I'}, {U'\'', U'\''}, {U'’', U'\''}, {U'‘', U'\''}, {U'ʼ', U'\''}, {U'`', U'`'},
      {U'´', U'´'}, {U'"', U'"'},   {U'÷', U'÷'},  {U'2', U'2'},  {U' ', U' '},
  };
  for (const auto& [ch, form] : cases) {
    EXPECT_EQ(answerForm(ch), form) << "U+" << std::hex << static_cast<std::uint32_t>(ch);
  }
}

// --- The characters beyond A to Z --------------------------------------------------------------

TEST(CharactersBeyondAToZ, AreTheListsOtherCapitalsOnceInCodePointOrder) {
  EXPECT_EQ(charactersBeyondAToZ({u"CASA"_s, u"mare"_s, u""_s}), U"");
  EXPECT_EQ(charactersBeyondAToZ({u"CITTÀ"_s, u"caffè"_s, u"perché"_s, u"PIÙ"_s, u"L'ORA"_s}),
            U"'ÀÈÉÙ");
  EXPECT_EQ(charactersBeyondAToZ({u"AL DENTE"_s, u"R2D2"_s, u"œuf"_s, u"Straße"_s}), U" 2ßŒ");
  // Small letters of the first 256 code points whose capitals lie beyond them.
  EXPECT_EQ(charactersBeyondAToZ({u"yÿ"_s, u"Ÿ"_s}), U"Ÿ");
  EXPECT_EQ(charactersBeyondAToZ({u"ČEVAPČIČI"_s, u"łódź"_s, u"CITTÀ"_s}), U"ÀÓČŁŹ");
  // A character written with two UTF-16 units is one character, its small and capital forms one.
  EXPECT_EQ(charactersBeyondAToZ({u"😀A"_s, u"a𐐨"_s, u"𐐀"_s}), U"𐐀😀");
  // Of a long word only the characters shown, where a letter may be hidden.
  EXPECT_EQ(charactersBeyondAToZ({u"ÈCASA"_s.repeated(kShownCharacters / 5) + u"ÀÙ"_s}), U"È");
}

// --- Long words --------------------------------------------------------------------------------

// A word of a million characters is played, judged and reported whole, but shown cut
// (shownText), its hidden letter among the characters shown, so that the child sees the gap.
TEST(GameLongWord, HidesALetterOnScreenAndPlaysTheWordWhole) {
  const Word word = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s.repeated(40'000);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Session s({word}, seed, /*easy=*/seed % 2 == 0);
    s.start();
    const qsizetype hole = s.game.shownWord().indexOf(u'_');
    ASSERT_GE(hole, 0);
    ASSERT_LT(hole, kShownCharacters);
    Word shown = shownText(word);
    shown[hole] = u'_';
    EXPECT_EQ(s.game.shownWord(), shown);
    EXPECT_EQ(s.view.entries, Words{word});
    if (seed % 2 == 0) {
      ASSERT_EQ(s.game.judge(word[hole].unicode()), Verdict::Right);
      EXPECT_EQ(s.view.word, word);
    } else {
      const std::size_t mark = s.view.log.size();
      ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
      ASSERT_EQ(s.view.log.size(), mark + 2);
      EXPECT_EQ(s.view.log.back(), logLine("whole", word.first(hole) + u'[' + word[hole] + u']' +
                                                        word.sliced(hole + 1)));
    }
    s.game.goOn();
    EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(seed % 2 == 0 ? 1 : 0, 1)});
  }
}

// Whether a word is asked hangs on what is shown of it: its letters there, and what a game aims
// at there, told by the characters around it (an N after a G on the last place shown).
TEST(GameLongWord, IsAskedForWhatIsShownOfIt) {
  const QString blanks(kShownCharacters - 2, u' ');
  const struct {
    const char* name;
    Word word;
    HideTarget hide;
    bool askable;
  } cases[] = {
      {"LettersOnlyBeyondTheShownPart", blanks + u"  CASA"_s, HideTarget::AnyLetter, false},
      {"OneLetterShown", blanks + u" A B"_s, HideTarget::AnyLetter, false},
      {"TwoLettersShownLast", blanks + u"CA"_s + QString(1'000'000, u' '), HideTarget::AnyLetter,
       true},
      {"LetterWithTwoUnitsCutOff", blanks + u"A𐐨B"_s, HideTarget::AnyLetter, false},
      {"DoubleOnlyBeyond", u"CASA"_s + blanks + u"PALLA"_s, HideTarget::Doubles, false},
      {"DigraphWhoseGIsShownLast", blanks + u"AGNELLO"_s, HideTarget::Digraphs, true},
      {"DigraphWhoseGIsNotShown", blanks + u"AB GNOMO"_s, HideTarget::Digraphs, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isAskable(c.word, c.hide), c.askable);
  }
}

// Of two long words that differ in one letter, that letter is not hidden: the list tells them
// apart there, as it does short ones.
TEST(GameLongWord, TwoWordsOneLetterApartAreToldApart) {
  const Word word = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s.repeated(40'000);
  Word other = word;
  other[5] = u'X';
  RecordingView view;
  // The first word, then the sixth of its fair places: the places but the sixth, F, are fair.
  ScriptedRandom random({0, 5});
  Game game(view, random);
  game.newGame(makeSnapshot({word, other}));
  EXPECT_EQ(game.shownWord().indexOf(u'_'), 6);
}

// --- The order of what is shown ----------------------------------------------------------------

// A right answer shows the whole word, the result and the score, and the word is solved; going
// on empties the result before the next word or the final message.
TEST(GameRightAnswer, ShowsInOrderAndGoesOnWhenTold) {
  const Words list{u"AB"_s, u"CD"_s};
  RecordingView view;
  ScriptedRandom random({0, 0, 0, 1});  // "AB" with "A" hidden, then "CD" with "D" hidden
  Game game(view, random);
  game.newGame(makeSnapshot(list));
  EXPECT_EQ(view.log, std::vector<std::string>{"word:_B"});

  view.log.clear();
  ASSERT_EQ(game.judge(U'a'), Verdict::Right);
  EXPECT_EQ(view.log, (std::vector<std::string>{"solved:AB", "answer:A right 1/1"}));
  view.log.clear();
  game.goOn();
  EXPECT_EQ(view.log, (std::vector<std::string>{"clear:", "word:C_"}));

  view.log.clear();
  ASSERT_EQ(game.judge(U'd'), Verdict::Right);
  game.goOn();
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"solved:CD", "answer:D right 2/2", "clear:", "over:2/2"}));
}

// --- Each word as it ends ----------------------------------------------------------------------

struct EndedCase {
  const char* name;
  QString word;
  int place;  // which letter is hidden: the index among the word's letters the game may hide
  bool easy;
  // What the player does, in order: a character offered, or "skip", or "leave" (the game is
  // left: the word on screen is asked for as it stands).
  std::vector<std::u32string> steps;
  std::optional<EndedWord> ended;  // the one word as reported, or none
};
void PrintTo(const EndedCase& c, std::ostream* os) {
  *os << c.name;
}

class EndedWords : public ::testing::TestWithParam<EndedCase> {};

// Every way a word ends is reported once, as data: where the gap was (in code points), what was
// hidden, every character offered as a capital, whether it was right at the first try and
// whether it was skipped. A word left with no character offered is nothing to report.
TEST_P(EndedWords, AreReportedAsTheyEnd) {
  const EndedCase& c = GetParam();
  RecordingView view;
  ScriptedRandom random({0, c.place});
  Game game(view, random);
  game.setEasyMode(c.easy);
  game.newGame(makeSnapshot({c.word}));
  std::optional<EndedWord> left;
  for (const std::u32string& step : c.steps) {
    if (step == U"skip") {
      game.skip();
    } else if (step == U"leave") {
      left = game.unfinishedWord();
    } else {
      game.judge(step.front());
    }
  }
  std::vector<EndedWord> reported = view.endedWords;
  if (left) reported.push_back(*left);
  EXPECT_EQ(reported.size(), c.ended ? 1u : 0u);
  if (c.ended && !reported.empty()) {
    EXPECT_EQ(reported.front(), *c.ended);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Words, EndedWords,
    testing::Values(EndedCase{"RightAtFirstTry",
                              u"palla"_s,
                              2,
                              true,
                              {U"l"},
                              test::endedWord(u"palla"_s, 2, U'l', U"L", true, false)},
                    EndedCase{"WrongThenRight",
                              u"palla"_s,
                              2,
                              true,
                              {U"r", U"L"},
                              test::endedWord(u"palla"_s, 2, U'l', U"RL", false, false)},
                    EndedCase{"WrongWithoutASecondTry",
                              u"palla"_s,
                              2,
                              false,
                              {U"r", U"l"},
                              test::endedWord(u"palla"_s, 2, U'l', U"R", false, false)},
                    EndedCase{"SkippedWithoutALetter",
                              u"cane"_s,
                              0,
                              true,
                              {U"skip"},
                              test::endedWord(u"cane"_s, 0, U'c', U"", false, true)},
                    EndedCase{"SkippedAfterALetter",
                              u"cane"_s,
                              0,
                              true,
                              {U"k", U"skip"},
                              test::endedWord(u"cane"_s, 0, U'c', U"K", false, true)},
                    EndedCase{"LeftAfterALetter",
                              u"cane"_s,
                              2,
                              true,
                              {U"m", U"leave"},
                              test::endedWord(u"cane"_s, 2, U'n', U"M", false, false)},
                    EndedCase{"LeftWithoutALetter", u"cane"_s, 2, true, {U"leave"}, std::nullopt},
                    EndedCase{"LeftAfterItEnded",
                              u"cane"_s,
                              2,
                              true,
                              {U"n", U"leave"},
                              test::endedWord(u"cane"_s, 2, U'n', U"N", true, false)},
                    EndedCase{"AnAccentedLetter",
                              u"perché"_s,
                              5,
                              true,
                              {U"é"},
                              test::endedWord(u"perché"_s, 5, U'é', U"É", true, false)},
                    EndedCase{"AfterAnApostrophe",
                              u"l'acqua"_s,
                              1,
                              true,
                              {U"a"},
                              test::endedWord(u"l'acqua"_s, 2, U'a', U"A", true, false)},
                    EndedCase{"AfterACharacterBeyondTheFirstPlane",
                              u"😀ape"_s,
                              1,
                              true,
                              {U"p"},
                              test::endedWord(u"😀ape"_s, 2, U'p', U"P", true, false)},
                    EndedCase{"AWordWithAnUnderscore",
                              u"a_bc"_s,
                              1,
                              true,
                              {U"B"},
                              test::endedWord(u"a_bc"_s, 2, U'b', U"B", true, false)}),
    [](const testing::TestParamInfo<EndedCase>& info) { return info.param.name; });

// --- Words to practise -------------------------------------------------------------------------

struct MissedCase {
  const char* name;
  bool easy;
  // What happens to each word in the order asked, steps joined by "+": "right", "wrong", "skip".
  std::vector<std::string> answers;
  std::vector<bool> missed;  // for each word asked
};
void PrintTo(const MissedCase& c, std::ostream* os) {
  *os << c.name;
}

class MissedWords : public ::testing::TestWithParam<MissedCase> {};

// A word is missed when it was answered wrong at least once or skipped; the end names the missed
// words whole, in the order they were asked.
TEST_P(MissedWords, AreTheWordsAnsweredWrongOrSkipped) {
  const MissedCase& c = GetParam();
  Session s({u"CANE"_s, u"GATTO"_s, u"TOPO"_s}, 5, c.easy);
  s.start();
  Words expected;
  for (std::size_t i = 0; i < c.answers.size(); ++i) {
    const Word entry = entryOf(s.list, s.game.shownWord());
    if (c.missed[i]) expected.push_back(entry);
    const std::string& answer = c.answers[i];
    std::size_t from = 0;
    for (std::size_t plus; from <= answer.size(); from = plus + 1) {
      plus = answer.find('+', from);
      if (plus == std::string::npos) plus = answer.size();
      const std::string step = answer.substr(from, plus - from);
      const char32_t hidden = hiddenOf(s);
      if (step == "skip") {
        s.game.skip();
      } else if (step == "right") {
        ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
        s.game.goOn();
      } else {
        ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
        s.game.goOn();  // without easy mode, after the word shown whole
      }
    }
  }
  ASSERT_EQ(s.view.ends.size(), 1u);
  EXPECT_EQ(s.view.ends[0].missed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissedWords,
    ::testing::Values(
        MissedCase{"AllRightAtOnce", true, {"right", "right", "right"}, {false, false, false}},
        MissedCase{"WrongThenRightInEasyMode",
                   true,
                   {"right", "wrong+right", "wrong+wrong+right"},
                   {false, true, true}},
        MissedCase{"WrongWithEasyModeOff", false, {"wrong", "right", "wrong"}, {true, false, true}},
        MissedCase{"Skipped", true, {"skip", "right", "right"}, {true, false, false}},
        MissedCase{"SkippedAfterAWrongAnswerIsNamedOnce",
                   true,
                   {"wrong+skip", "skip", "wrong+right"},
                   {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A word written twice in the list and missed both times is named once.
TEST(MissedWords, AWordListedTwiceIsNamedOnce) {
  Session s({u"CASA"_s, u"CASA"_s, u"MARE"_s}, 2, /*easy=*/false);
  s.start();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
    s.game.goOn();
  }
  ASSERT_EQ(s.view.ends.size(), 1u);
  Words missed = s.view.ends[0].missed;
  std::sort(missed.begin(), missed.end());
  EXPECT_EQ(missed, (Words{u"CASA"_s, u"MARE"_s}));
}

// --- New game ----------------------------------------------------------------------------------

// A new game reseeds, starts the count afresh and offers every word again, but leaves the result
// and score fields as they were until its first judged character.
TEST(GameNewGame, ReseedsRestartsAndKeepsFieldsUntilFirstAnswer) {
  Session s({u"CASA"_s, u"MARE"_s}, 2);
  s.start();
  EXPECT_EQ(s.random.reseedCalls, 1);
  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  s.game.goOn();
  ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
  ASSERT_EQ(s.view.score, "1/2");

  const std::size_t mark = s.view.log.size();
  s.start();
  EXPECT_EQ(s.random.reseedCalls, 2);
  EXPECT_EQ(logSince(s.view, mark), std::vector<std::string>{logLine("word", s.game.shownWord())});
  EXPECT_EQ(s.view.result, "# wrong");
  EXPECT_EQ(s.view.score, "1/2");
  EXPECT_EQ(s.game.asked(), 1);
  EXPECT_EQ(s.game.score(), 0);

  std::set<Word> seen{entryOf(s.list, s.game.shownWord())};
  ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
  EXPECT_EQ(s.view.score, "0/1");
  s.game.skip();
  seen.insert(entryOf(s.list, s.game.shownWord()));
  EXPECT_EQ(seen.size(), 2u);
}

// --- Input that is not judged ------------------------------------------------------------------

// Once the final message is out, nothing is judged and nothing is shown until the next game.
TEST(GameOver, IgnoresInputUntilNewGame) {
  for (const bool endByRight : {true, false}) {
    SCOPED_TRACE(endByRight ? "ended by a right answer" : "ended by a wrong answer");
    Session s({u"CASA"_s, u"MARE"_s}, 6, /*easy=*/false);
    s.start();
    ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
    s.game.goOn();
    const char32_t lastHidden = hiddenOf(s);
    if (endByRight) {
      ASSERT_EQ(s.game.judge(lastHidden), Verdict::Right);
    } else {
      ASSERT_EQ(s.game.judge(wrongFor(lastHidden)), Verdict::Wrong);
    }
    s.game.goOn();
    ASSERT_TRUE(s.game.isOver());
    const std::vector<std::string> log = s.view.log;

    EXPECT_EQ(s.game.judge(lastHidden), Verdict::Ignored);
    EXPECT_EQ(s.game.judge(wrongFor(lastHidden)), Verdict::Ignored);
    s.game.skip();
    s.game.goOn();
    EXPECT_EQ(s.view.log, log);
    EXPECT_EQ(s.game.score(), endByRight ? 1 : 0);
    EXPECT_EQ(s.game.asked(), 2);

    s.start();
    EXPECT_FALSE(s.game.isOver());
    EXPECT_EQ(s.game.judge(U'#'), Verdict::Wrong);
  }
}

// Once a word is solved the game judges nothing and skips nothing until it is told to go on;
// it goes on once.
TEST(GameSolvedWord, IgnoresInputUntilGoOn) {
  Session s({u"CASA"_s, u"MARE"_s, u"SOLE"_s}, 8);
  s.start();
  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  ASSERT_TRUE(s.game.isWaiting());
  const std::vector<std::string> log = s.view.log;
  for (char32_t ch = U'A'; ch <= U'Z'; ++ch) {
    EXPECT_EQ(s.game.judge(ch), Verdict::Ignored) << static_cast<char>(ch);
  }
  EXPECT_EQ(s.game.judge(U'#'), Verdict::Ignored);
  s.game.skip();
  EXPECT_EQ(s.view.log, log);
  EXPECT_EQ(s.game.asked(), 1);

  s.game.goOn();
  EXPECT_FALSE(s.game.isWaiting());
  EXPECT_EQ(s.game.asked(), 2);
  s.game.goOn();  // told twice for the same word: nothing
  EXPECT_EQ(s.game.asked(), 2);
  EXPECT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
}

// A list with no word: the view shows that no word waits; nothing is judged, no final message,
// whether it is the first game or follows one.
TEST(GameNoWords, ShowsThatNoWordWaitsAndIgnoresInput) {
  for (const Words& blank :
       {Words{}, Words{u""_s, u""_s, u""_s}, Words{u"123"_s, u" "_s, u"'’"_s, u"😀"_s}}) {
    for (const bool afterGame : {false, true}) {
      SCOPED_TRACE(std::to_string(blank.size()) + " lines" + (afterGame ? ", after a game" : ""));
      Session s({u"CASA"_s});
      if (afterGame) {
        s.start();
        ASSERT_EQ(s.game.judge(U'#'), Verdict::Wrong);
      }
      s.list = blank;
      std::vector<std::string> log = s.view.log;
      EXPECT_NO_THROW(s.start());
      // The previous word, result and score go: the view shows that no word is waiting.
      log.push_back("noword:");
      EXPECT_EQ(s.view.log, log);
      for (const char32_t ch : {U'C', U'A', U'S', U'#', U' ', U'\0'}) {
        EXPECT_EQ(s.game.judge(ch), Verdict::Ignored);
      }
      s.game.skip();
      s.game.goOn();
      EXPECT_EQ(s.view.log, log);
      EXPECT_TRUE(s.view.finals.empty());
      EXPECT_FALSE(s.game.isOver());
    }
  }
}

// A game that is stopped (its list emptied by a new draw) judges and skips nothing until the
// next new game, whether a word was waiting or had just been solved.
TEST(GameStop, IgnoresInputUntilNewGame) {
  for (const bool solved : {false, true}) {
    SCOPED_TRACE(solved ? "a word solved" : "while a word waits");
    Session s({u"CASA"_s, u"MARE"_s, u"SOLE"_s}, 9);
    s.start();
    if (solved) {
      ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
    }
    const char32_t hidden = solved ? U'\0' : hiddenOf(s);
    s.game.stop();
    EXPECT_EQ(s.view.log.back(), "noword:");

    const std::vector<std::string> log = s.view.log;
    s.game.goOn();
    for (const char32_t ch : {hidden, U'C', U'A', U'M', U'S', U'#'}) {
      EXPECT_EQ(s.game.judge(ch), Verdict::Ignored);
    }
    s.game.skip();
    EXPECT_EQ(s.view.log, log);
    EXPECT_FALSE(s.game.isWaiting());

    s.start();
    EXPECT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  }
}

// --- Progress, first tries and words per game ---------------------------------------------------

// A game of `wordsPerGame` words shows that many (all when the list is shorter, or with 0) and
// numbers them; the end counts the words right at the first try apart from the score.
TEST(GameProgress, NumbersTheWordsOfAGameOfTheWordsPerGame) {
  const Words list{u"CASA"_s, u"MARE"_s, u"SOLE"_s, u"LUNA"_s, u"PANE"_s};
  for (const auto& [wordsPerGame, total] : {std::pair{3, 3}, {0, 5}, {5, 5}, {10, 5}, {1, 1}}) {
    SCOPED_TRACE("words per game " + std::to_string(wordsPerGame));
    Session s(list, 4);
    s.game.newGame(makeSnapshot(list), {.wordsPerGame = wordsPerGame});
    std::set<Word> seen;
    for (int number = 1; number <= total; ++number) {
      EXPECT_EQ(s.view.progress.number, number);
      EXPECT_EQ(s.view.progress.total, total);
      seen.insert(entryOf(s.list, s.game.shownWord()));
      // The first word right at once, the second at a second try, the others skipped.
      if (number == 2) {
        ASSERT_EQ(s.game.judge(wrongFor(hiddenOf(s))), Verdict::Wrong);
      }
      if (number <= 2) {
        ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
        s.game.goOn();
      } else {
        s.game.skip();
      }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(total));
    ASSERT_EQ(s.view.ends.size(), 1u);
    const GameOver& end = s.view.ends[0];
    EXPECT_EQ(end.asked, total);
    EXPECT_EQ(end.score, std::min(total, 2));
    EXPECT_EQ(end.firstTry, 1);
    EXPECT_EQ(end.missed.size(), static_cast<std::size_t>(total - 1));
  }
}

// A game is under way, and leaving it loses something, from its first answer or skip until its
// end; a new game has lost nothing yet.
TEST(GameUnderWay, FromTheFirstAnswerUntilTheEnd) {
  for (const bool easy : {true, false}) {
    SCOPED_TRACE(easy ? "easy" : "not easy");
    Session s({u"CASA"_s, u"MARE"_s}, 2, easy);
    s.start();
    EXPECT_FALSE(s.game.isUnderWay());
    ASSERT_EQ(s.game.judge(wrongFor(hiddenOf(s))), Verdict::Wrong);
    EXPECT_TRUE(s.game.isUnderWay());
    s.game.goOn();
    s.start();
    EXPECT_FALSE(s.game.isUnderWay());
    s.game.skip();
    EXPECT_TRUE(s.game.isUnderWay());
    ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
    EXPECT_TRUE(s.game.isUnderWay());  // the last word, shown whole
    s.game.goOn();
    EXPECT_TRUE(s.game.isOver());
    EXPECT_FALSE(s.game.isUnderWay());
    s.game.stop();
    EXPECT_FALSE(s.game.isUnderWay());
  }
}

// A game aimed at one difficulty hides only its letters, leaves out the words without one, and
// still hides no letter that would make another word of the list (PALMA: PAL_A could be either).
TEST(GameHideTarget, HidesOnlyTheAimedLettersOfTheWordsThatHaveThem) {
  const Words list{u"PALLA"_s, u"CASA"_s, u"GATTO"_s, u"PALMA"_s, u"TT"_s};
  const std::set<Word> allowed{u"PA_LA"_s, u"GA_TO"_s, u"GAT_O"_s, u"_T"_s, u"T_"_s};
  EXPECT_EQ(countAskable(list, HideTarget::Doubles), 3u);
  EXPECT_EQ(countAskable(list, HideTarget::AnyLetter), 5u);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Session s(list, seed);
    s.game.newGame(makeSnapshot(list), {.wordsPerGame = 0, .hide = HideTarget::Doubles});
    EXPECT_EQ(s.game.total(), 3);
    for (int asked = 1; asked <= 3; ++asked) {
      EXPECT_TRUE(allowed.contains(s.game.shownWord())) << s.game.shownWord().toStdString();
      s.game.skip();
    }
    EXPECT_TRUE(s.game.isOver());
  }
}

}  // namespace
}  // namespace tessivo
