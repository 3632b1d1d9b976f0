// The rules of one game, driven through a recording view and a pinned random source.

#include "game/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tessivo {
namespace {

using test::RecordingView;
using test::ScriptedRandom;
using test::SeededRandom;

// One game with its own list, view and seeded source.
struct Session {
  explicit Session(Words words, std::uint32_t seed = 1, bool easy = true)
      : list(std::move(words)), random(seed) {
    view.easyMode = easy;
  }

  Words list;
  RecordingView view;
  SeededRandom random;
  Game game{list, view, random};
};

std::string ScoreText(int score, int asked) {
  return std::to_string(score) + " / " + std::to_string(asked);
}

std::string FinalText(int score, int asked) {
  return "La partita \xE8 finita. Il tuo punteggio \xE8 di " + std::to_string(score) + "/" +
         std::to_string(asked);
}

// The entry of `list` that `shown` was made from: same length, equal except at one "_". The
// lists of these tests never give two different entries the same shown form.
Word EntryOf(const Words& list, const Word& shown) {
  std::set<Word> found;
  for (const Word& entry : list) {
    if (entry.size() != shown.size()) continue;
    int holes = 0;
    bool fits = true;
    for (std::size_t i = 0; i < entry.size() && fits; ++i) {
      if (entry[i] == shown[i]) continue;
      fits = shown[i] == '_' && ++holes == 1;
    }
    if (fits) found.insert(entry);
  }
  if (found.size() != 1) {
    ADD_FAILURE() << "\"" << shown << "\" fits " << found.size() << " entries";
    return {};
  }
  return *found.begin();
}

// The hidden character of the word on screen.
char HiddenOf(const Session& s) {
  const Word& shown = s.game.ShownWord();
  const Word entry = EntryOf(s.list, shown);
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (shown[i] == '_' && entry[i] != '_') return entry[i];
  }
  return '_';
}

// A character that is not the hidden one.
char WrongFor(char hidden) {
  return hidden == '#' ? '%' : '#';
}

std::vector<std::string> LogSince(const RecordingView& view, std::size_t from) {
  return {view.log.begin() + static_cast<std::ptrdiff_t>(from), view.log.end()};
}

bool ShowsWholeWord(const RecordingView& view, const Words& list) {
  return std::any_of(view.log.begin(), view.log.end(), [&](const std::string& line) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Word& entry) { return line == "word:" + entry; });
  });
}

// --- Whole games -------------------------------------------------------------------------------

struct WholeGameCase {
  const char* name;
  Words list;
  const char* final;  // after right and wrong answers in turn, easy mode off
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
    s.game.NewGame();
    Words seen;
    int right = 0;
    for (int asked = 1; !s.game.IsOver() && asked <= static_cast<int>(c.list.size()); ++asked) {
      ASSERT_EQ(s.game.Asked(), asked);
      seen.push_back(EntryOf(s.list, s.game.ShownWord()));
      const char hidden = HiddenOf(s);
      if (asked % 2 == 1) {
        ASSERT_EQ(s.game.CheckLetter(hidden), Verdict::Right);
        ++right;
        s.game.EndPause();
      } else {
        ASSERT_EQ(s.game.CheckLetter(WrongFor(hidden)), Verdict::Wrong);
      }
      EXPECT_EQ(s.view.score, ScoreText(right, asked));
    }
    EXPECT_TRUE(s.game.IsOver());
    std::sort(seen.begin(), seen.end());
    Words expected = c.list;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s.view.finals, std::vector<std::string>{c.final});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WholeGame,
    ::testing::Values(WholeGameCase{"Distinct",
                                    {"CASA", "MARE", "SOLE", "LUNA", "PANE"},
                                    "La partita \xE8 finita. Il tuo punteggio \xE8 di 3/5"},
                      WholeGameCase{"TwoEqualEntries",
                                    {"CASA", "MARE", "CASA", "SOLE"},
                                    "La partita \xE8 finita. Il tuo punteggio \xE8 di 2/4"}),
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
  s.game.NewGame();
  std::vector<bool> seen(kWords, false);
  for (int asked = 1; asked <= kWords; ++asked) {
    ASSERT_EQ(s.game.Asked(), asked);
    const Word& shown = s.game.ShownWord();
    const std::string half = shown.find('_') < 4 ? shown.substr(5) : shown.substr(0, 4);
    const int id = std::stoi(half);
    ASSERT_FALSE(seen[id]) << "shown twice: " << list[id];
    seen[id] = true;
    if (asked < kWords) s.game.Skip();
  }
  s.game.Skip();  // on the last word: nothing
  EXPECT_EQ(s.game.Asked(), kWords);
  const Word& last = s.game.ShownWord();
  const std::size_t hole = last.find('_');
  const char hidden = hole == 4 ? '|' : last[hole < 4 ? hole + 5 : hole - 5];
  ASSERT_EQ(s.game.CheckLetter(hidden), Verdict::Right);
  s.game.EndPause();
  EXPECT_EQ(s.view.finals, std::vector<std::string>{FinalText(1, kWords)});
}

// Blank lines are not words: never shown, never counted.
TEST(GameBlankLines, AreNeverShownNorCounted) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Session s({"", "UNO", "", "DUE", ""}, seed);
    s.game.NewGame();
    s.game.Skip();
    EXPECT_EQ(s.game.Asked(), 2);
    s.game.Skip();  // the last word
    EXPECT_EQ(s.game.Asked(), 2);
    ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
    s.game.EndPause();
    EXPECT_EQ(s.view.finals, std::vector<std::string>{FinalText(1, 2)});
    EXPECT_EQ(std::count(s.view.log.begin(), s.view.log.end(), "word:"), 0);
    EXPECT_NE(EntryOf(s.list, s.game.ShownWord()), "");
  }
}

// --- Easy mode and skip ------------------------------------------------------------------------

// Easy mode on: a wrong answer keeps the word with its hole and its result text; the box is
// read at every wrong answer.
TEST(GameEasyMode, WrongAnswerKeepsWordAndResultAndWarns) {
  Session s({"CASA", "MARE"});
  s.game.NewGame();
  const Word first = s.game.ShownWord();
  std::size_t mark = s.view.log.size();
  EXPECT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
  EXPECT_EQ(LogSince(s.view, mark),
            (std::vector<std::string>{"result:\"#\" SBAGLIATO", "warn:", "score:0 / 1"}));
  EXPECT_EQ(s.game.CheckLetter('z'), Verdict::Wrong);
  EXPECT_EQ(s.view.result, "\"Z\" SBAGLIATO");
  EXPECT_EQ(s.view.score, "0 / 1");
  EXPECT_EQ(s.view.warnings, 2);
  EXPECT_EQ(s.game.ShownWord(), first);
  EXPECT_EQ(s.view.word, first);
  EXPECT_EQ(s.game.Asked(), 1);

  ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);  // the same word, still open
  s.game.EndPause();
  EXPECT_EQ(s.view.score, "1 / 1");

  s.view.easyMode = false;  // switched during the game
  EXPECT_EQ(s.game.CheckLetter(WrongFor(HiddenOf(s))), Verdict::Wrong);
  EXPECT_EQ(s.view.finals, std::vector<std::string>{FinalText(1, 2)});
}

// Easy mode off: each wrong answer moves straight on; the whole word is never revealed.
TEST(GameEasyMode, OffWrongAnswerMovesOnWithoutRevealingTheWord) {
  Session s({"CASA", "MARE", "SOLE"}, 3, /*easy=*/false);
  s.game.NewGame();
  for (int asked = 1; asked <= 3; ++asked) {
    const std::size_t mark = s.view.log.size();
    const Word before = s.game.ShownWord();
    ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
    std::vector<std::string> expected{"result:\"#\" SBAGLIATO",
                                      "warn:", "score:" + ScoreText(0, asked)};
    expected.push_back(asked < 3 ? "word:" + s.game.ShownWord() : "final:" + FinalText(0, 3));
    EXPECT_EQ(LogSince(s.view, mark), expected);
    if (asked < 3) {
      EXPECT_NE(EntryOf(s.list, s.game.ShownWord()), EntryOf(s.list, before));
    }
  }
  EXPECT_FALSE(ShowsWholeWord(s.view, s.list));
  EXPECT_EQ(s.view.result, "\"#\" SBAGLIATO");  // the end leaves it on screen
}

// Skip shows the next word and counts it as asked; the score field waits for the next judged
// character; on the last word skip does nothing.
TEST(GameSkip, CountsWordAsAskedAndLeavesScoreFieldUntilNextAnswer) {
  Session s({"CASA", "MARE", "SOLE"}, 4);
  s.game.NewGame();
  std::set<Word> seen{EntryOf(s.list, s.game.ShownWord())};
  ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);

  for (int asked = 2; asked <= 3; ++asked) {
    const std::size_t mark = s.view.log.size();
    s.game.Skip();
    EXPECT_EQ(LogSince(s.view, mark), std::vector<std::string>{"word:" + s.game.ShownWord()});
    EXPECT_EQ(s.game.Asked(), asked);
    EXPECT_EQ(s.view.score, "0 / 1");
    EXPECT_EQ(s.view.result, "\"#\" SBAGLIATO");
    seen.insert(EntryOf(s.list, s.game.ShownWord()));
  }
  EXPECT_EQ(seen.size(), 3u);

  const std::size_t mark = s.view.log.size();
  s.game.Skip();
  EXPECT_EQ(s.view.log.size(), mark);
  EXPECT_EQ(s.game.Asked(), 3);
  EXPECT_FALSE(s.game.IsOver());

  ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
  EXPECT_EQ(s.view.score, "1 / 3");
  s.game.EndPause();
  EXPECT_EQ(s.view.finals, std::vector<std::string>{FinalText(1, 3)});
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
  s.game.NewGame();
  const Word shown = s.game.ShownWord();
  const char hidden = HiddenOf(s);
  switch (c.action) {
    case Action::Right:
      ASSERT_EQ(s.game.CheckLetter(hidden), Verdict::Right);
      EXPECT_TRUE(s.view.finals.empty());  // not before the pause ends
      s.game.EndPause();
      EXPECT_EQ(s.view.word, "PO");
      break;
    case Action::Wrong:
      ASSERT_EQ(s.game.CheckLetter(WrongFor(hidden)), Verdict::Wrong);
      EXPECT_EQ(s.view.word, shown);
      break;
    case Action::Skip:
      s.game.Skip();
      EXPECT_EQ(s.view.log, std::vector<std::string>{"word:" + shown});
      break;
  }
  EXPECT_EQ(s.view.finals, c.finals);
  EXPECT_EQ(s.game.IsOver(), !c.finals.empty());
  EXPECT_EQ(s.game.Asked(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneWordList,
    ::testing::Values(OneWordCase{"RightEnds1Of1",
                                  true,
                                  Action::Right,
                                  {"La partita \xE8 finita. Il tuo punteggio \xE8 di 1/1"}},
                      OneWordCase{"WrongEasyOffEnds0Of1",
                                  false,
                                  Action::Wrong,
                                  {"La partita \xE8 finita. Il tuo punteggio \xE8 di 0/1"}},
                      OneWordCase{"WrongEasyOnKeepsTheWord", true, Action::Wrong, {}},
                      OneWordCase{"SkipDoesNothing", true, Action::Skip, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameOneCharacterWord, IsShownAsTheHoleAlone) {
  Session s({"Q"});
  s.game.NewGame();
  EXPECT_EQ(s.game.ShownWord(), "_");
  EXPECT_EQ(s.view.word, "_");
  EXPECT_EQ(s.game.CheckLetter('q'), Verdict::Right);
  EXPECT_EQ(s.view.word, "Q");
}

// --- Judging one character ---------------------------------------------------------------------

struct JudgeCase {
  const char* name;
  Word word;
  int hidden;  // 0-based position of the hidden character
  char offered;
  Verdict verdict;
  std::string result;
};
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckLetterCase : public ::testing::TestWithParam<JudgeCase> {};

// Only "a" to "z" are folded, and only on the offered side; every other byte must match exactly.
TEST_P(CheckLetterCase, JudgesTheOfferedCharacter) {
  const JudgeCase& c = GetParam();
  const Words list{c.word};
  RecordingView view;
  ScriptedRandom random({0, c.hidden});
  Game game(list, view, random);
  game.NewGame();
  Word shown = c.word;
  shown[static_cast<std::size_t>(c.hidden)] = '_';
  ASSERT_EQ(game.ShownWord(), shown);

  EXPECT_EQ(game.CheckLetter(c.offered), c.verdict);
  EXPECT_EQ(view.result, c.result);
  EXPECT_EQ(view.warnings, c.verdict == Verdict::Wrong ? 1 : 0);
  EXPECT_EQ(view.word, c.verdict == Verdict::Right ? c.word : shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckLetterCase,
    ::testing::Values(
        JudgeCase{"SmallOfferedCountsAsCapital", "CASA", 0, 'c', Verdict::Right, "\"C\" CORRETTO"},
        JudgeCase{"CapitalOffered", "CASA", 0, 'C', Verdict::Right, "\"C\" CORRETTO"},
        JudgeCase{"HiddenSmallNotMatchedBySmall", "casa", 0, 'c', Verdict::Wrong,
                  "\"C\" SBAGLIATO"},
        JudgeCase{"HiddenSmallNotMatchedByCapital", "casa", 0, 'C', Verdict::Wrong,
                  "\"C\" SBAGLIATO"},
        JudgeCase{"HiddenDigit", "R2D2", 1, '2', Verdict::Right, "\"2\" CORRETTO"},
        JudgeCase{"HiddenApostrophe", "L'ORA", 1, '\'', Verdict::Right, "\"'\" CORRETTO"},
        JudgeCase{"HiddenBlank", "AL DENTE", 2, ' ', Verdict::Right, "\" \" CORRETTO"},
        JudgeCase{"HiddenSmallEGraveBySmall", "CAFF\xE8", 4, '\xE8', Verdict::Right,
                  "\"\xE8\" CORRETTO"},
        JudgeCase{"HiddenSmallEGraveNotByCapital", "CAFF\xE8", 4, '\xC8', Verdict::Wrong,
                  "\"\xC8\" SBAGLIATO"},
        JudgeCase{"HiddenSmallEGraveNotByPlainE", "CAFF\xE8", 4, 'e', Verdict::Wrong,
                  "\"E\" SBAGLIATO"},
        JudgeCase{"HiddenCapitalEGraveByCapital", "PERCH\xC8", 5, '\xC8', Verdict::Right,
                  "\"\xC8\" CORRETTO"},
        JudgeCase{"HiddenCapitalEGraveNotBySmall", "PERCH\xC8", 5, '\xE8', Verdict::Wrong,
                  "\"\xE8\" SBAGLIATO"},
        JudgeCase{"RepeatedLetterFirstHidden", "ALA", 0, 'a', Verdict::Right, "\"A\" CORRETTO"},
        JudgeCase{"RepeatedLetterLastHidden", "ALA", 2, 'a', Verdict::Right, "\"A\" CORRETTO"},
        JudgeCase{"ControlTab", "CASA", 0, '\t', Verdict::Wrong, "\"\t\" SBAGLIATO"},
        JudgeCase{"ControlEscape", "CASA", 0, '\x1B', Verdict::Wrong, "\"\x1B\" SBAGLIATO"},
        JudgeCase{"ControlNul", "CASA", 0, '\0', Verdict::Wrong,
                  std::string("\"\0\" SBAGLIATO", 13)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The order of what is shown ----------------------------------------------------------------

// A right answer shows the whole word, the result and the score before the pause; the end of
// the pause empties the result before the next word or the final message.
TEST(GameRightAnswer, ShowsInOrderAndGoesOnAfterThePause) {
  const Words list{"AB", "CD"};
  RecordingView view;
  ScriptedRandom random({0, 0, 0, 1});  // "AB" with "A" hidden, then "CD" with "D" hidden
  Game game(list, view, random);
  game.NewGame();
  EXPECT_EQ(view.log, std::vector<std::string>{"word:_B"});

  view.log.clear();
  ASSERT_EQ(game.CheckLetter('a'), Verdict::Right);
  EXPECT_EQ(view.log, (std::vector<std::string>{"word:AB", "result:\"A\" CORRETTO", "score:1 / 1",
                                                "pause:"}));
  view.log.clear();
  game.EndPause();
  EXPECT_EQ(view.log, (std::vector<std::string>{"result:", "word:C_"}));

  view.log.clear();
  ASSERT_EQ(game.CheckLetter('d'), Verdict::Right);
  game.EndPause();
  EXPECT_EQ(view.log, (std::vector<std::string>{"word:CD", "result:\"D\" CORRETTO", "score:2 / 2",
                                                "pause:", "result:", "final:" + FinalText(2, 2)}));
}

// --- New game ----------------------------------------------------------------------------------

// A new game reseeds, starts the count afresh and offers every word again, but leaves the result
// and score fields as they were until its first judged character.
TEST(GameNewGame, ReseedsRestartsAndKeepsFieldsUntilFirstAnswer) {
  Session s({"CASA", "MARE"}, 2);
  s.game.NewGame();
  EXPECT_EQ(s.random.randomizeCalls, 1);
  ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
  s.game.EndPause();
  ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
  ASSERT_EQ(s.view.score, "1 / 2");

  const std::size_t mark = s.view.log.size();
  s.game.NewGame();
  EXPECT_EQ(s.random.randomizeCalls, 2);
  EXPECT_EQ(LogSince(s.view, mark), std::vector<std::string>{"word:" + s.game.ShownWord()});
  EXPECT_EQ(s.view.result, "\"#\" SBAGLIATO");
  EXPECT_EQ(s.view.score, "1 / 2");
  EXPECT_EQ(s.game.Asked(), 1);
  EXPECT_EQ(s.game.Score(), 0);

  std::set<Word> seen{EntryOf(s.list, s.game.ShownWord())};
  ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
  EXPECT_EQ(s.view.score, "0 / 1");
  s.game.Skip();
  seen.insert(EntryOf(s.list, s.game.ShownWord()));
  EXPECT_EQ(seen.size(), 2u);
}

// --- Input that is not judged ------------------------------------------------------------------

// Once the final message is out, nothing is judged and nothing is shown until the next game.
TEST(GameOver, IgnoresInputUntilNewGame) {
  for (const bool endByRight : {true, false}) {
    SCOPED_TRACE(endByRight ? "ended by a right answer" : "ended by a wrong answer");
    Session s({"CASA", "MARE"}, 6, /*easy=*/false);
    s.game.NewGame();
    ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
    const char lastHidden = HiddenOf(s);
    if (endByRight) {
      ASSERT_EQ(s.game.CheckLetter(lastHidden), Verdict::Right);
      s.game.EndPause();
    } else {
      ASSERT_EQ(s.game.CheckLetter(WrongFor(lastHidden)), Verdict::Wrong);
    }
    ASSERT_TRUE(s.game.IsOver());
    const std::vector<std::string> log = s.view.log;

    EXPECT_EQ(s.game.CheckLetter(lastHidden), Verdict::Ignored);
    EXPECT_EQ(s.game.CheckLetter(WrongFor(lastHidden)), Verdict::Ignored);
    s.game.Skip();
    s.game.EndPause();
    EXPECT_EQ(s.view.log, log);
    EXPECT_EQ(s.game.Score(), endByRight ? 1 : 0);
    EXPECT_EQ(s.game.Asked(), 2);

    s.game.NewGame();
    EXPECT_FALSE(s.game.IsOver());
    EXPECT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
  }
}

// During the pause after a right answer the game judges nothing and skips nothing; the pause
// ends once.
TEST(GamePause, IgnoresInputUntilEndPause) {
  Session s({"CASA", "MARE", "SOLE"}, 8);
  s.game.NewGame();
  ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
  ASSERT_TRUE(s.game.IsPausing());
  const std::vector<std::string> log = s.view.log;
  for (char ch = 'A'; ch <= 'Z'; ++ch) EXPECT_EQ(s.game.CheckLetter(ch), Verdict::Ignored) << ch;
  EXPECT_EQ(s.game.CheckLetter('#'), Verdict::Ignored);
  s.game.Skip();
  EXPECT_EQ(s.view.log, log);
  EXPECT_EQ(s.game.Asked(), 1);

  s.game.EndPause();
  EXPECT_FALSE(s.game.IsPausing());
  EXPECT_EQ(s.game.Asked(), 2);
  s.game.EndPause();  // a second end of the same pause: nothing
  EXPECT_EQ(s.game.Asked(), 2);
  EXPECT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
}

// A list with no word: nothing shown, nothing judged, no final message, whether it is the first
// game or follows one.
TEST(GameNoWords, ShowsNothingAndIgnoresInput) {
  for (const Words& blank : {Words{}, Words{"", "", ""}}) {
    for (const bool afterGame : {false, true}) {
      SCOPED_TRACE(std::to_string(blank.size()) + " lines" + (afterGame ? ", after a game" : ""));
      Session s({"CASA"});
      if (afterGame) {
        s.game.NewGame();
        ASSERT_EQ(s.game.CheckLetter('#'), Verdict::Wrong);
      }
      s.list = blank;
      const std::vector<std::string> log = s.view.log;
      EXPECT_NO_THROW(s.game.NewGame());
      for (const char ch : {'C', 'A', 'S', '#', ' ', '\0'}) {
        EXPECT_EQ(s.game.CheckLetter(ch), Verdict::Ignored);
      }
      s.game.Skip();
      s.game.EndPause();
      EXPECT_EQ(s.view.log, log);
      EXPECT_TRUE(s.view.finals.empty());
      EXPECT_FALSE(s.game.IsOver());
    }
  }
}

struct ListChange {
  const char* name;
  std::function<void(Words&)> change;
};
void PrintTo(const ListChange& c, std::ostream* os) {
  *os << c.name;
}

class ListChangedUnderGame : public ::testing::TestWithParam<ListChange> {};

// A list that changes size under a running game (a failed draw empties it) stops that game's
// input until the next new game, also when it changes during the pause.
TEST_P(ListChangedUnderGame, IgnoresInputUntilNewGame) {
  for (const bool duringPause : {false, true}) {
    SCOPED_TRACE(duringPause ? "during the pause" : "while a word waits");
    Session s({"CASA", "MARE", "SOLE"}, 9);
    s.game.NewGame();
    if (duringPause) {
      ASSERT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
    }
    const char hidden = duringPause ? '\0' : HiddenOf(s);
    GetParam().change(s.list);

    const std::size_t mark = s.view.log.size();
    s.game.EndPause();
    // The end of the pause empties the result and shows nothing more.
    EXPECT_EQ(LogSince(s.view, mark),
              duringPause ? std::vector<std::string>{"result:"} : std::vector<std::string>{});
    const std::vector<std::string> log = s.view.log;
    for (const char ch : {hidden, 'C', 'A', 'M', 'S', '#'}) {
      EXPECT_EQ(s.game.CheckLetter(ch), Verdict::Ignored);
    }
    s.game.Skip();
    EXPECT_EQ(s.view.log, log);
    EXPECT_TRUE(s.view.finals.empty());

    s.game.NewGame();
    if (!s.list.empty()) {
      EXPECT_EQ(s.game.CheckLetter(HiddenOf(s)), Verdict::Right);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListChangedUnderGame,
    ::testing::Values(ListChange{"Emptied", [](Words& list) { list.clear(); }},
                      ListChange{"ShrunkToOne", [](Words& list) { list.resize(1); }},
                      ListChange{"Grown", [](Words& list) { list.push_back("PANE"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessivo
