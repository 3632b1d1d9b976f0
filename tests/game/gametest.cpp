// The rules of one game, driven through a recording view and a pinned random source.

#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/cp1252.h"
#include "support/testsupport.h"

#include <QChar>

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
  if (!found) ADD_FAILURE() << "\"" << shown << "\" fits no entry, or more than one";
  return found ? found->entry : Word{};
}

// The hidden character of the word on screen.
char hiddenOf(const Session& s) {
  const std::optional<test::ShownEntry> found = test::entryBehind(s.list, s.game.shownWord());
  if (!found) ADD_FAILURE() << "\"" << s.game.shownWord() << "\" fits no entry";
  return found ? found->hidden : '_';
}

// A character that is not the hidden one.
char wrongFor(char hidden) {
  return hidden == '#' ? '%' : '#';
}

std::vector<std::string> logSince(const RecordingView& view, std::size_t from) {
  return {view.log.begin() + static_cast<std::ptrdiff_t>(from), view.log.end()};
}

bool showsWholeWord(const RecordingView& view, const Words& list) {
  return std::any_of(view.log.begin(), view.log.end(), [&](const std::string& line) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Word& entry) { return line == "word:" + entry; });
  });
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

// Easy mode off: one answer per word, every entry (duplicates too) exactly once, the score
// counts the words shown.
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
      const char hidden = hiddenOf(s);
      if (asked % 2 == 1) {
        ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
        ++right;
        s.game.endPause();
      } else {
        ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
        if (std::find(wrong.begin(), wrong.end(), seen.back()) == wrong.end()) {
          wrong.push_back(seen.back());
        }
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
    ::testing::Values(WholeGameCase{"Distinct", {"CASA", "MARE", "SOLE", "LUNA", "PANE"}, "3/5"},
                      WholeGameCase{"TwoEqualEntries", {"CASA", "MARE", "CASA", "SOLE"}, "2/4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list far longer than 101 words: each word comes up once, none twice, and the game ends.
TEST(GameLongList, ShowsEachOf5000WordsOnce) {
  constexpr int kWords = 5000;
  Words list;
  for (int i = 0; i < kWords; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "%04d", i);
    list.push_back(std::string(id) + "|" + id);  // either half names the word
  }
  Session s(list, 5);
  s.start();
  std::vector<bool> seen(kWords, false);
  for (int asked = 1; asked <= kWords; ++asked) {
    ASSERT_EQ(s.game.asked(), asked);
    const Word& shown = s.game.shownWord();
    const std::string half = shown.find('_') < 4 ? shown.substr(5) : shown.substr(0, 4);
    const int id = std::stoi(half);
    ASSERT_FALSE(seen[id]) << "shown twice: " << list[id];
    seen[id] = true;
    if (asked < kWords) s.game.skip();
  }
  s.game.skip();  // on the last word: nothing
  EXPECT_EQ(s.game.asked(), kWords);
  const Word& last = s.game.shownWord();
  const std::size_t hole = last.find('_');
  const char hidden = hole == 4 ? '|' : last[hole < 4 ? hole + 5 : hole - 5];
  ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
  s.game.endPause();
  EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, kWords)});
}

// Blank lines are not words: never shown, never counted.
TEST(GameBlankLines, AreNeverShownNorCounted) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Session s({"", "UNO", "", "DUE", ""}, seed);
    s.start();
    s.game.skip();
    EXPECT_EQ(s.game.asked(), 2);
    s.game.skip();  // the last word
    EXPECT_EQ(s.game.asked(), 2);
    ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
    s.game.endPause();
    EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, 2)});
    EXPECT_EQ(std::count(s.view.log.begin(), s.view.log.end(), "word:"), 0);
    EXPECT_NE(entryOf(s.list, s.game.shownWord()), "");
  }
}

// --- Easy mode and skip ------------------------------------------------------------------------

// Easy mode on: a wrong answer keeps the word with its hole and its result text; the box is
// read at every wrong answer.
TEST(GameEasyMode, WrongAnswerKeepsWordAndResultAndWarns) {
  Session s({"CASA", "MARE"});
  s.start();
  const Word first = s.game.shownWord();
  std::size_t mark = s.view.log.size();
  EXPECT_EQ(s.game.judge('#'), Verdict::Wrong);
  EXPECT_EQ(logSince(s.view, mark), std::vector<std::string>{"answer:# wrong 0/1"});
  EXPECT_EQ(s.game.judge('z'), Verdict::Wrong);
  EXPECT_EQ(s.view.result, "Z wrong");
  EXPECT_EQ(s.view.score, "0/1");
  EXPECT_EQ(s.view.warnings, 2);
  EXPECT_EQ(s.game.shownWord(), first);
  EXPECT_EQ(s.view.word, first);
  EXPECT_EQ(s.game.asked(), 1);

  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);  // the same word, still open
  s.game.endPause();
  EXPECT_EQ(s.view.score, "1/1");

  s.game.setEasyMode(false);  // switched during the game
  EXPECT_EQ(s.game.judge(wrongFor(hiddenOf(s))), Verdict::Wrong);
  EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, 2)});
}

// Easy mode off: each wrong answer moves straight on; the whole word is never revealed.
TEST(GameEasyMode, OffWrongAnswerMovesOnWithoutRevealingTheWord) {
  Session s({"CASA", "MARE", "SOLE"}, 3, /*easy=*/false);
  s.start();
  std::string missed;
  for (int asked = 1; asked <= 3; ++asked) {
    const std::size_t mark = s.view.log.size();
    const Word before = s.game.shownWord();
    missed += (missed.empty() ? "" : ",") + entryOf(s.list, before);
    ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
    std::vector<std::string> expected{"answer:# wrong " + scoreText(0, asked)};
    expected.push_back(asked < 3 ? "word:" + s.game.shownWord() : "over:0/3 missed:" + missed);
    EXPECT_EQ(logSince(s.view, mark), expected);
    if (asked < 3) {
      EXPECT_NE(entryOf(s.list, s.game.shownWord()), entryOf(s.list, before));
    }
  }
  EXPECT_FALSE(showsWholeWord(s.view, s.list));
  EXPECT_EQ(s.view.result, "# wrong");  // the end leaves it on screen
}

// Skip shows the next word and counts it as asked; the score field waits for the next judged
// character; on the last word skip does nothing.
TEST(GameSkip, CountsWordAsAskedAndLeavesScoreFieldUntilNextAnswer) {
  Session s({"CASA", "MARE", "SOLE"}, 4);
  s.start();
  std::set<Word> seen{entryOf(s.list, s.game.shownWord())};
  ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);

  for (int asked = 2; asked <= 3; ++asked) {
    const std::size_t mark = s.view.log.size();
    s.game.skip();
    EXPECT_EQ(logSince(s.view, mark), std::vector<std::string>{"word:" + s.game.shownWord()});
    EXPECT_EQ(s.game.asked(), asked);
    EXPECT_EQ(s.view.score, "0/1");
    EXPECT_EQ(s.view.result, "# wrong");
    seen.insert(entryOf(s.list, s.game.shownWord()));
  }
  EXPECT_EQ(seen.size(), 3u);

  const std::size_t mark = s.view.log.size();
  s.game.skip();
  EXPECT_EQ(s.view.log.size(), mark);
  EXPECT_EQ(s.game.asked(), 3);
  EXPECT_FALSE(s.game.isOver());

  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  EXPECT_EQ(s.view.score, "1/3");
  s.game.endPause();
  EXPECT_EQ(endScores(s.view), std::vector<std::string>{scoreText(1, 3)});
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
  Session s({"PO"}, 1, c.easy);
  s.start();
  const Word shown = s.game.shownWord();
  const char hidden = hiddenOf(s);
  switch (c.action) {
    case Action::Right:
      ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
      EXPECT_TRUE(s.view.finals.empty());  // not before the pause ends
      s.game.endPause();
      EXPECT_EQ(s.view.word, "PO");
      break;
    case Action::Wrong:
      ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
      EXPECT_EQ(s.view.word, shown);
      break;
    case Action::Skip:
      s.game.skip();
      EXPECT_EQ(s.view.log, std::vector<std::string>{"word:" + shown});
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
                      OneWordCase{"SkipDoesNothing", true, Action::Skip, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameOneCharacterWord, IsShownAsTheHoleAlone) {
  Session s({"Q"});
  s.start();
  EXPECT_EQ(s.game.shownWord(), "_");
  EXPECT_EQ(s.view.word, "_");
  EXPECT_EQ(s.game.judge('q'), Verdict::Right);
  EXPECT_EQ(s.view.word, "Q");
}

// --- Judging one character ---------------------------------------------------------------------

struct JudgeCase {
  const char* name;
  Word word;
  int hidden;  // 0-based position of the hidden character
  char offered;
  Verdict verdict;
  std::string result;  // as the recording view notes it
};
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckLetterCase : public ::testing::TestWithParam<JudgeCase> {};

// The offered and the hidden character are compared as capitals; every other byte must match.
TEST_P(CheckLetterCase, JudgesTheOfferedCharacter) {
  const JudgeCase& c = GetParam();
  const Words list{c.word};
  RecordingView view;
  ScriptedRandom random({0, c.hidden});
  Game game(view, random);
  game.newGame(makeSnapshot(list));
  Word shown = c.word;
  shown[static_cast<std::size_t>(c.hidden)] = '_';
  ASSERT_EQ(game.shownWord(), shown);

  EXPECT_EQ(game.judge(c.offered), c.verdict);
  EXPECT_EQ(view.result, c.result);
  EXPECT_EQ(view.warnings, c.verdict == Verdict::Wrong ? 1 : 0);
  EXPECT_EQ(view.word, c.verdict == Verdict::Right ? c.word : shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckLetterCase,
    ::testing::Values(
        JudgeCase{"SmallOfferedCountsAsCapital", "CASA", 0, 'c', Verdict::Right, "C right"},
        JudgeCase{"CapitalOffered", "CASA", 0, 'C', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallMatchedBySmall", "casa", 0, 'c', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallMatchedByCapital", "casa", 0, 'C', Verdict::Right, "C right"},
        JudgeCase{"HiddenSmallNotByAnother", "casa", 0, 'k', Verdict::Wrong, "K wrong"},
        JudgeCase{"HiddenDigit", "R2D2", 1, '2', Verdict::Right, "2 right"},
        JudgeCase{"HiddenApostrophe", "L'ORA", 1, '\'', Verdict::Right, "' right"},
        JudgeCase{"HiddenBlank", "AL DENTE", 2, ' ', Verdict::Right, "  right"},
        JudgeCase{"HiddenSmallEGraveBySmall", "CAFF\xE8", 4, '\xE8', Verdict::Right, "\xC8 right"},
        JudgeCase{"HiddenSmallEGraveByCapital", "CAFF\xE8", 4, '\xC8', Verdict::Right,
                  "\xC8 right"},
        JudgeCase{"HiddenSmallEGraveNotByPlainE", "CAFF\xE8", 4, 'e', Verdict::Wrong, "E wrong"},
        JudgeCase{"HiddenSmallEGraveNotByEAcute", "CAFF\xE8", 4, '\xE9', Verdict::Wrong,
                  "\xC9 wrong"},
        JudgeCase{"HiddenCapitalEGraveByCapital", "PERCH\xC8", 5, '\xC8', Verdict::Right,
                  "\xC8 right"},
        JudgeCase{"HiddenCapitalEGraveBySmall", "PERCH\xC8", 5, '\xE8', Verdict::Right,
                  "\xC8 right"},
        JudgeCase{"HiddenCapitalUGraveBySmall", "PI\xD9", 2, '\xF9', Verdict::Right, "\xD9 right"},
        JudgeCase{"HiddenSmallOEByCapital", "C\x9Cur", 1, '\x8C', Verdict::Right, "\x8C right"},
        JudgeCase{"HiddenSmallYDiaeresisByCapital", "y\xFF", 1, '\x9F', Verdict::Right,
                  "\x9F right"},
        JudgeCase{"HiddenSharpSByItself",
                  "STRA\xDF"
                  "E",
                  4, '\xDF', Verdict::Right, "\xDF right"},
        JudgeCase{"DivisionSignIsNoLetter",
                  "A\xF7"
                  "B",
                  1, '\xD7', Verdict::Wrong, "\xD7 wrong"},
        JudgeCase{"RepeatedLetterFirstHidden", "ALA", 0, 'a', Verdict::Right, "A right"},
        JudgeCase{"RepeatedLetterLastHidden", "ALA", 2, 'a', Verdict::Right, "A right"},
        JudgeCase{"ControlTab", "CASA", 0, '\t', Verdict::Wrong, "\t wrong"},
        JudgeCase{"ControlEscape", "CASA", 0, '\x1B', Verdict::Wrong, "\x1B wrong"},
        JudgeCase{"ControlNul", "CASA", 0, '\0', Verdict::Wrong, std::string("\0 wrong", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Capitals ----------------------------------------------------------------------------------

// Every character becomes the capital Unicode gives it, where code page 1252 has that capital;
// the others stay as they are.
TEST(UpCase, AgreesWithUnicodeWhereTheCodePageHasTheCapital) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const char32_t capital =
        QChar(cp1252ToUnicode(static_cast<unsigned char>(b))).toUpper().unicode();
    const char expected = unicodeToCp1252(capital, byte);
    EXPECT_EQ(static_cast<unsigned char>(upCase(byte)), static_cast<unsigned char>(expected))
        << "byte 0x" << std::hex << b;
  }
}

TEST(CharactersBeyondAToZ, AreTheListsOtherCapitalsOnceInCodePageOrder) {
  EXPECT_EQ(charactersBeyondAToZ({"CASA", "mare", ""}), "");
  EXPECT_EQ(charactersBeyondAToZ({"CITT\xC0", "caff\xE8", "perch\xE9", "PI\xD9", "L'ORA"}),
            "'\xC0\xC8\xC9\xD9");
  EXPECT_EQ(charactersBeyondAToZ({"AL DENTE", "R2D2", "\x9Cuf",
                                  "Stra\xDF"
                                  "e"}),
            " 2\x8C\xDF");
}

// --- The order of what is shown ----------------------------------------------------------------

// A right answer shows the whole word, the result and the score before the pause; the end of
// the pause empties the result before the next word or the final message.
TEST(GameRightAnswer, ShowsInOrderAndGoesOnAfterThePause) {
  const Words list{"AB", "CD"};
  RecordingView view;
  ScriptedRandom random({0, 0, 0, 1});  // "AB" with "A" hidden, then "CD" with "D" hidden
  Game game(view, random);
  game.newGame(makeSnapshot(list));
  EXPECT_EQ(view.log, std::vector<std::string>{"word:_B"});

  view.log.clear();
  ASSERT_EQ(game.judge('a'), Verdict::Right);
  EXPECT_EQ(view.log, (std::vector<std::string>{"word:AB", "answer:A right 1/1"}));
  view.log.clear();
  game.endPause();
  EXPECT_EQ(view.log, (std::vector<std::string>{"clear:", "word:C_"}));

  view.log.clear();
  ASSERT_EQ(game.judge('d'), Verdict::Right);
  game.endPause();
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"word:CD", "answer:D right 2/2", "clear:", "over:2/2"}));
}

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
  Session s({"CANE", "GATTO", "TOPO"}, 5, c.easy);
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
      const char hidden = hiddenOf(s);
      if (step == "skip") {
        s.game.skip();
      } else if (step == "right") {
        ASSERT_EQ(s.game.judge(hidden), Verdict::Right);
        s.game.endPause();
      } else {
        ASSERT_EQ(s.game.judge(wrongFor(hidden)), Verdict::Wrong);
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
  Session s({"CASA", "CASA", "MARE"}, 2, /*easy=*/false);
  s.start();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
  ASSERT_EQ(s.view.ends.size(), 1u);
  Words missed = s.view.ends[0].missed;
  std::sort(missed.begin(), missed.end());
  EXPECT_EQ(missed, (Words{"CASA", "MARE"}));
}

// --- New game ----------------------------------------------------------------------------------

// A new game reseeds, starts the count afresh and offers every word again, but leaves the result
// and score fields as they were until its first judged character.
TEST(GameNewGame, ReseedsRestartsAndKeepsFieldsUntilFirstAnswer) {
  Session s({"CASA", "MARE"}, 2);
  s.start();
  EXPECT_EQ(s.random.reseedCalls, 1);
  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  s.game.endPause();
  ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
  ASSERT_EQ(s.view.score, "1/2");

  const std::size_t mark = s.view.log.size();
  s.start();
  EXPECT_EQ(s.random.reseedCalls, 2);
  EXPECT_EQ(logSince(s.view, mark), std::vector<std::string>{"word:" + s.game.shownWord()});
  EXPECT_EQ(s.view.result, "# wrong");
  EXPECT_EQ(s.view.score, "1/2");
  EXPECT_EQ(s.game.asked(), 1);
  EXPECT_EQ(s.game.score(), 0);

  std::set<Word> seen{entryOf(s.list, s.game.shownWord())};
  ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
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
    Session s({"CASA", "MARE"}, 6, /*easy=*/false);
    s.start();
    ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
    const char lastHidden = hiddenOf(s);
    if (endByRight) {
      ASSERT_EQ(s.game.judge(lastHidden), Verdict::Right);
      s.game.endPause();
    } else {
      ASSERT_EQ(s.game.judge(wrongFor(lastHidden)), Verdict::Wrong);
    }
    ASSERT_TRUE(s.game.isOver());
    const std::vector<std::string> log = s.view.log;

    EXPECT_EQ(s.game.judge(lastHidden), Verdict::Ignored);
    EXPECT_EQ(s.game.judge(wrongFor(lastHidden)), Verdict::Ignored);
    s.game.skip();
    s.game.endPause();
    EXPECT_EQ(s.view.log, log);
    EXPECT_EQ(s.game.score(), endByRight ? 1 : 0);
    EXPECT_EQ(s.game.asked(), 2);

    s.start();
    EXPECT_FALSE(s.game.isOver());
    EXPECT_EQ(s.game.judge('#'), Verdict::Wrong);
  }
}

// During the pause after a right answer the game judges nothing and skips nothing; the pause
// ends once.
TEST(GamePause, IgnoresInputUntilEndPause) {
  Session s({"CASA", "MARE", "SOLE"}, 8);
  s.start();
  ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  ASSERT_TRUE(s.game.isPausing());
  const std::vector<std::string> log = s.view.log;
  for (char ch = 'A'; ch <= 'Z'; ++ch) EXPECT_EQ(s.game.judge(ch), Verdict::Ignored) << ch;
  EXPECT_EQ(s.game.judge('#'), Verdict::Ignored);
  s.game.skip();
  EXPECT_EQ(s.view.log, log);
  EXPECT_EQ(s.game.asked(), 1);

  s.game.endPause();
  EXPECT_FALSE(s.game.isPausing());
  EXPECT_EQ(s.game.asked(), 2);
  s.game.endPause();  // a second end of the same pause: nothing
  EXPECT_EQ(s.game.asked(), 2);
  EXPECT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
}

// A list with no word: the view shows that no word waits; nothing is judged, no final message,
// whether it is the first game or follows one.
TEST(GameNoWords, ShowsThatNoWordWaitsAndIgnoresInput) {
  for (const Words& blank : {Words{}, Words{"", "", ""}}) {
    for (const bool afterGame : {false, true}) {
      SCOPED_TRACE(std::to_string(blank.size()) + " lines" + (afterGame ? ", after a game" : ""));
      Session s({"CASA"});
      if (afterGame) {
        s.start();
        ASSERT_EQ(s.game.judge('#'), Verdict::Wrong);
      }
      s.list = blank;
      std::vector<std::string> log = s.view.log;
      EXPECT_NO_THROW(s.start());
      // The previous word, result and score go: the view shows that no word is waiting.
      log.push_back("noword:");
      EXPECT_EQ(s.view.log, log);
      for (const char ch : {'C', 'A', 'S', '#', ' ', '\0'}) {
        EXPECT_EQ(s.game.judge(ch), Verdict::Ignored);
      }
      s.game.skip();
      s.game.endPause();
      EXPECT_EQ(s.view.log, log);
      EXPECT_TRUE(s.view.finals.empty());
      EXPECT_FALSE(s.game.isOver());
    }
  }
}

// A game that is stopped (its list emptied by a new draw) judges and skips nothing until the
// next new game, whether a word was waiting or the game was pausing after a right answer.
TEST(GameStop, IgnoresInputUntilNewGame) {
  for (const bool duringPause : {false, true}) {
    SCOPED_TRACE(duringPause ? "during the pause" : "while a word waits");
    Session s({"CASA", "MARE", "SOLE"}, 9);
    s.start();
    if (duringPause) {
      ASSERT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
    }
    const char hidden = duringPause ? '\0' : hiddenOf(s);
    s.game.stop();
    EXPECT_EQ(s.view.log.back(), "noword:");

    const std::vector<std::string> log = s.view.log;
    s.game.endPause();
    for (const char ch : {hidden, 'C', 'A', 'M', 'S', '#'}) {
      EXPECT_EQ(s.game.judge(ch), Verdict::Ignored);
    }
    s.game.skip();
    EXPECT_EQ(s.view.log, log);
    EXPECT_FALSE(s.game.isPausing());

    s.start();
    EXPECT_EQ(s.game.judge(hiddenOf(s)), Verdict::Right);
  }
}

}  // namespace
}  // namespace tessivo
