// The flow of games without a window: a game session over real list folders, settings and
// results files, told to a recording view and a recording voice. What the view is told, what is
// said aloud, and what is kept in the pupils' results files.

#include "session/gamesession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/pupils.h"
#include "results/resultsstore.h"
#include "results/resultswriter.h"
#include "support/fakevoice.h"
#include "support/testsupport.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
using test::FakeVoice;
using test::ScopedEnvironment;
using test::SeededRandom;
using test::TempDir;

std::string stateName(PlayState state) {
  switch (state) {
    case PlayState::Playing:
      return "Playing";
    case PlayState::Over:
      return "Over";
    case PlayState::NoLists:
      return "NoLists";
    case PlayState::TooFewLists:
      return "TooFewLists";
    case PlayState::NoFittingWord:
      return "NoFittingWord";
    case PlayState::NoWord:
      break;
  }
  return "NoWord";
}

std::string joined(const QStringList& texts) {
  return texts.join(u',').toStdString();
}

// Notes what the session tells its view, in order, as "<what>:<data>" lines: "word:_ANE 1/2",
// "solved:CANE", "noword:", "answer:C right 1/1", "clear:", "over:1/2 missed:CANE",
// "list:animali (errori, ripasso)", "state:Playing", "title:Giulia|/p/*.txt", "failure:Gone",
// "gone:/a.txt given", "who:Anna,Marco", "pupils:/d/alunni.txt", "notkept:Giulia",
// "voice:on"/"voice:off"/"voice:none". A test may answer the view's questions at once.
class RecordingSessionView final : public SessionView {
 public:
  void showNewWord(const Word& shown, Progress progress) override {
    word = shown;
    note("word", shown.toStdString() + " " + std::to_string(progress.number) + "/" +
                     std::to_string(progress.total));
  }
  void showSolvedWord(const Word& solved) override { note("solved", solved.toStdString()); }
  void showNoWord() override { note("noword", ""); }
  void showAnswer(const Answer& answer) override {
    note("answer", QString::fromUcs4(&answer.offered, 1).toStdString() +
                       (answer.right ? " right " : " wrong ") + std::to_string(answer.score) + "/" +
                       std::to_string(answer.asked));
  }
  void clearResult() override { note("clear", ""); }
  void showGameOver(const GameOver& end) override {
    std::string missed;
    for (const Word& w : end.missed) missed += (missed.empty() ? "" : ",") + w.toStdString();
    note("over", std::to_string(end.score) + "/" + std::to_string(end.asked) +
                     (missed.empty() ? "" : " missed:" + missed));
    if (onGameOver) onGameOver();
  }
  void showListPlayed(const PlayedList& list) override {
    QStringList notes;
    if (list.missedOnly) notes << u"errori"_s;
    if (list.review) notes << u"ripasso"_s;
    note("list", list.name.toStdString() +
                     (notes.isEmpty() ? "" : " (" + notes.join(u", ").toStdString() + ")"));
  }
  void showPlayState(PlayState state) override { note("state", stateName(state)); }
  void showTitle(const QString& pupil, const QString& pattern) override {
    title = pupil;
    note("title", pupil.toStdString() + "|" + pattern.toStdString());
  }
  void showDrawFailure(const ListError& error) override {
    note("failure", error.kind == ListError::Kind::TooFewLists ? "TooFewLists" : "other");
  }
  void showGoneLists(const QStringList& paths, bool given) override {
    note("gone", joined(paths) + (given ? " given" : " kept"));
  }
  void askWhoPlays(const QStringList& pupils) override { note("who", joined(pupils)); }
  void showPupilsFileError(const ResultsError& error) override {
    note("pupils", error.path.toStdString());
  }
  void showResultsNotKept(const ResultsError& error) override {
    note("notkept", error.pupil.toStdString());
  }
  void showVoice(bool available, bool on) override {
    note("voice", !available ? "none" : on ? "on" : "off");
  }

  // The lines noted since `from`, whose name is `what` (all when empty).
  std::vector<std::string> lines(const std::string& what = {}, std::size_t from = 0) const {
    std::vector<std::string> found;
    for (std::size_t i = from; i < log.size(); ++i) {
      if (what.empty() || log[i].rfind(what + ":", 0) == 0) found.push_back(log[i]);
    }
    return found;
  }

  std::vector<std::string> log;
  Word word;  // the word on screen, with its gap
  QString title;
  std::function<void()> onGameOver;

 private:
  void note(const char* what, const std::string& text) { log.push_back(what + (":" + text)); }
};

// A program folder with its list folder, the test's own settings and data folders, a voice that
// records, and the session, told to a recording view. The clock moves a second at each reading.
class SessionTest : public testing::Test {
 protected:
  // A list file of `words`, one a line, CR LF.
  void writeList(const std::string& name, const QStringList& words) {
    fs::create_directories(dir.path() / "tutte_le_liste");
    std::string text;
    for (const QString& word : words) text += word.toStdString() + "\r\n";
    dir.write("tutte_le_liste/" + name, text);
    written.insert(written.end(), words.begin(), words.end());
  }
  void writeSameLists(const QStringList& words) {
    for (const char* name : {"uno.txt", "due.txt", "tre.txt"}) writeList(name, words);
  }
  void writeSettings(const std::string& text) {
    fs::create_directories(dir.path() / "settings" / "tessivo");
    dir.write("settings/tessivo/tessivo.conf", text);
  }
  void writePupils(const std::string& text) {
    fs::create_directories(dir.path() / "data" / "tessivo");
    dir.write("data/tessivo/alunni.txt", text);
  }
  QString programFolder() const { return QString::fromStdString(dir.path().string()); }
  QString pattern() const { return programFolder() + u"/tutte_le_liste/*.txt"_s; }

  // Makes the session, which draws its lists, and starts it as a window shown does.
  GameSession& open() {
    session = std::make_unique<GameSession>(random, voice, programFolder(), QStringList{},
                                            [this] { return clock = clock.addSecs(1); });
    session->setView(&view);
    session->drawLists();
    session->start();
    session->windowPainted();
    return *session;
  }

  // The word on screen, whole, and its hidden letter.
  std::pair<QString, char32_t> shown() const {
    const auto entry = test::entryBehind(written, view.word);
    EXPECT_TRUE(entry) << view.word.toStdString();
    return entry ? std::pair(entry->entry, entry->hidden) : std::pair(QString(), U'\0');
  }
  char32_t wrongLetter() const { return shown().second == U'K' ? U'J' : U'K'; }
  // Answers the word on screen right; the word stays whole until the session goes on.
  void answerRight() {
    EXPECT_TRUE(session->answer(shown().second));
    session->goOn();
  }

  // Waits until the games handed over are written, and their failures told.
  void waitForResults() {
    session->results().waitUntilDone();
    QCoreApplication::processEvents();
  }
  std::vector<PlayedGame> gamesOf(const QString& pupil) const {
    const auto games =
        ResultsStore(
            {QString::fromStdString((dir.path() / "data/tessivo/risultati").string()), false})
            .games(pupil);
    return std::holds_alternative<std::vector<PlayedGame>>(games)
               ? std::get<std::vector<PlayedGame>>(games)
               : std::vector<PlayedGame>{};
  }

  TempDir dir;
  ScopedEnvironment folders{{"XDG_CONFIG_HOME", (dir.path() / "settings").c_str()},
                            {"XDG_DATA_HOME", (dir.path() / "data").c_str()},
                            {"XDG_CONFIG_DIRS", (dir.path() / "none").c_str()},
                            {"XDG_DATA_DIRS", (dir.path() / "none").c_str()}};
  SeededRandom random{3};
  FakeVoice voice;
  QDateTime clock = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);
  RecordingSessionView view;
  std::unique_ptr<GameSession> session;
  Words written;
};

// A whole game: each word shown, said and judged; a right answer keeps the word whole until the
// session goes on; the end is told once the game's call has returned, and the game is kept with
// every word as it ended, for the desktop's user.
TEST_F(SessionTest, AWholeGameIsPlayedAndKept) {
  const QString pupil = desktopPupil();
  if (pupil.isEmpty()) GTEST_SKIP() << "the system knows no name for this user";
  writeSameLists({u"CANE"_s, u"GATTO"_s});
  open();
  EXPECT_EQ(view.lines("state"), std::vector<std::string>{"state:Playing"});
  EXPECT_EQ(view.lines("title"), std::vector<std::string>{"title:|" + pattern().toStdString()});
  const auto [first, hidden] = shown();
  EXPECT_EQ(voice.said.size(), 1);
  EXPECT_EQ(voice.said.value(0).first, first);

  EXPECT_FALSE(session->answer(wrongLetter()));  // easy mode: a second try
  answerRight();
  const QString second = shown().first;
  EXPECT_NE(second, first);
  session->skip();
  const auto over = view.lines("over");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0], "over:1/2 missed:" + first.toStdString() + "," + second.toStdString());
  EXPECT_EQ(view.lines("state").back(), "state:Over");

  waitForResults();
  const std::vector<PlayedGame> games = gamesOf(pupil);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].pupil, pupil);
  EXPECT_EQ(games[0].listName, session->played().name);
  EXPECT_EQ(games[0].hideKey, u"lettera"_s);
  ASSERT_EQ(games[0].words.size(), 2u);
  const AskedWord& answered = games[0].words[0];
  EXPECT_EQ(answered.word, first);
  EXPECT_EQ(answered.hiddenLetter, QString::fromUcs4(&hidden, 1));
  EXPECT_EQ(answered.lettersGiven.size(), 2);
  EXPECT_FALSE(answered.rightAtFirstTry);
  EXPECT_GT(answered.seconds, 0);
  EXPECT_EQ(games[0].words[1].word, second);
  EXPECT_TRUE(games[0].words[1].skipped);
  EXPECT_TRUE(games[0].words[1].lettersGiven.isEmpty());
}

// A game left (for new lists, another list, a review, or the program's end) is kept with the
// words ended and the word on screen when a letter was given for it; the next game is kept on
// its own.
TEST_F(SessionTest, AGameLeftIsKeptWithTheWordOnScreen) {
  const QString pupil = desktopPupil();
  if (pupil.isEmpty()) GTEST_SKIP() << "the system knows no name for this user";
  writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  const std::vector<std::pair<const char*, std::function<void(GameSession&)>>> ways = {
      {"newLists", [](GameSession& s) { s.newLists(); }},
      {"playChosen", [](GameSession& s) { s.playChosen(s.draw().lists[1], 1, s.lesson()); }},
      {"review", [&](GameSession& s) { s.review(pupil, {u"MELA"_s}); }},
      {"leave", [](GameSession& s) { s.leave(); }},
  };
  open();
  std::size_t kept = 0;
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    const QString first = shown().first;
    answerRight();
    const QString second = shown().first;
    EXPECT_FALSE(session->answer(wrongLetter()));
    EXPECT_TRUE(session->isUnderWay());
    leave(*session);
    waitForResults();
    const std::vector<PlayedGame> games = gamesOf(pupil);
    ASSERT_EQ(games.size(), ++kept);
    const PlayedGame& game = games.back();
    ASSERT_EQ(game.words.size(), 2u);
    EXPECT_EQ(game.words[0].word, first);
    EXPECT_TRUE(game.words[0].rightAtFirstTry);
    EXPECT_EQ(game.words[1].word, second);
    EXPECT_EQ(game.words[1].lettersGiven.size(), 1);
    EXPECT_FALSE(game.words[1].rightAtFirstTry);
    if (std::string(name) != "leave") {
      session->newLists();  // back to the lists of the folder: nothing answered, nothing kept
    }
  }
  // Left again with nothing answered: nothing more is kept.
  session->leave();
  waitForResults();
  EXPECT_EQ(gamesOf(pupil).size(), kept);
}

// The end of a game is told after the game's own call: a view that starts the next game at once
// ("Ripeti gli errori", "Nuova partita") starts it on a game that has finished ending.
TEST_F(SessionTest, WhatFollowsTheEndStartsAfterIt) {
  writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  open();
  int ends = 0;
  view.onGameOver = [&] {
    if (++ends == 1) session->replayMissed();
  };
  const QString missed = shown().first;
  session->skip();
  answerRight();
  answerRight();
  ASSERT_EQ(ends, 1);
  EXPECT_EQ(view.lines("list").back(),
            "list:" + session->played().name.toStdString() + " (errori)");
  EXPECT_EQ(shown().first, missed);
  EXPECT_EQ(session->game().total(), 1);
  EXPECT_EQ(view.lines("state").back(), "state:Playing");

  // The replay's end; then the same list again.
  view.onGameOver = [&] { session->playAgain(); };
  answerRight();
  EXPECT_EQ(view.lines("over").size(), 2u);
  EXPECT_EQ(session->game().total(), 1);
  EXPECT_EQ(session->game().asked(), 1);
}

// A review plays a pupil's words under her name, as a review, and is kept for her as one.
TEST_F(SessionTest, AReviewIsPlayedAndKeptForItsPupil) {
  writeSameLists({u"CANE"_s, u"GATTO"_s});
  open();
  written.insert(written.end(), {u"PALLA"_s, u"CHIESA"_s});
  session->review(u"Giulia"_s, {u"PALLA"_s, u"CHIESA"_s});
  EXPECT_EQ(view.title, u"Giulia"_s);
  EXPECT_EQ(view.lines("list").back(), "list:Giulia (ripasso)");
  const QString first = shown().first;
  EXPECT_TRUE(first == u"PALLA"_s || first == u"CHIESA"_s) << first.toStdString();
  answerRight();
  answerRight();
  EXPECT_EQ(view.lines("over").size(), 1u);
  waitForResults();
  const std::vector<PlayedGame> games = gamesOf(u"Giulia"_s);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].listName, u"ripasso"_s);
  EXPECT_EQ(games[0].words.size(), 2u);
}

// A draw that fails is told, and no game can be played until a draw from a repaired folder.
TEST_F(SessionTest, AFailedDrawLeavesNoGameUntilTheNextDraw) {
  writeList("uno.txt", {u"CANE"_s});
  writeList("due.txt", {u"GATTO"_s});
  open();
  EXPECT_EQ(view.lines("failure"), std::vector<std::string>{"failure:TooFewLists"});
  EXPECT_EQ(view.lines("state").back(), "state:TooFewLists");
  ASSERT_TRUE(session->drawFailure());
  EXPECT_FALSE(session->game().hasWord());
  EXPECT_FALSE(session->answer(U'C'));
  EXPECT_TRUE(view.lines("answer").empty());

  writeList("tre.txt", {u"TOPO"_s});
  session->newLists();
  EXPECT_FALSE(session->drawFailure());
  EXPECT_EQ(view.lines("state").back(), "state:Playing");
  EXPECT_TRUE(session->game().hasWord());
}

// A list with words of which none has what the lesson hides says so; one with no word to ask
// says there is none.
TEST_F(SessionTest, AListWithNoWordToAskSaysWhy) {
  writeSettings("[lezione]\nnascondere=doppie\n");
  writeSameLists({u"CANE"_s, u"TOPO"_s});
  open();
  EXPECT_EQ(view.lines("state").back(), "state:NoFittingWord");
  writeSettings("");
  session->playChosen(session->draw().lists[0], 0, Lesson{});
  EXPECT_EQ(view.lines("state").back(), "state:Playing");
  session->playChosen({u"corta"_s, {}, makeSnapshot({u"È"_s, u"a"_s})}, -1, Lesson{});
  EXPECT_EQ(view.lines("state").back(), "state:NoWord");
}

// Results that cannot be kept are told once, when a game starts, however many games follow;
// the games go on.
TEST_F(SessionTest, ResultsThatCannotBeKeptAreToldOnce) {
  const QString pupil = desktopPupil();
  if (pupil.isEmpty()) GTEST_SKIP() << "the system knows no name for this user";
  dir.write("un file", "");
  writeSettings("[risultati]\ncartella=" + (dir.path() / "un file" / "risultati").string() + "\n");
  writeSameLists({u"CANE"_s, u"GATTO"_s});
  open();
  waitForResults();
  EXPECT_EQ(view.lines("notkept"), std::vector<std::string>{"notkept:" + pupil.toStdString()});
  // (The check waits for the window's first frame, which it would slow down.)
  session.reset();
  view.log.clear();
  session = std::make_unique<GameSession>(random, voice, programFolder());
  session->setView(&view);
  session->drawLists();
  session->start();
  waitForResults();
  EXPECT_TRUE(view.lines("notkept").empty());
  session->windowPainted();
  waitForResults();
  EXPECT_EQ(view.lines("notkept").size(), 1u);
  answerRight();
  answerRight();
  session->playAgain();
  answerRight();
  waitForResults();
  EXPECT_EQ(view.lines("notkept").size(), 1u);
  EXPECT_TRUE(session->game().hasWord());
}

// With a class's pupils file the pupil says who plays first; the name picked plays, and is in
// the caption. A pupils file that cannot be read is told, and the desktop's user plays once the
// player has read it.
TEST_F(SessionTest, WhoPlaysIsAskedFirst) {
  writeSameLists({u"CANE"_s, u"GATTO"_s});
  writePupils("Marco\nGiulia\n");
  open();
  EXPECT_EQ(view.lines("who"), std::vector<std::string>{"who:Marco,Giulia"});
  EXPECT_TRUE(view.lines("word").empty());
  session->playAs(u"Giulia"_s);
  EXPECT_EQ(view.title, u"Giulia"_s);
  EXPECT_EQ(session->pupil(), u"Giulia"_s);
  EXPECT_EQ(view.lines("word").size(), 1u);
  answerRight();
  answerRight();
  waitForResults();
  EXPECT_EQ(gamesOf(u"Giulia"_s).size(), 1u);

  // The guest's games are never kept.
  session.reset();
  view.log.clear();
  open();
  session->playAs(guestName());
  answerRight();
  answerRight();
  waitForResults();
  EXPECT_TRUE(gamesOf(guestName()).empty());

  session.reset();
  view.log.clear();
  fs::remove(dir.path() / "data/tessivo/alunni.txt");
  fs::create_directories(dir.path() / "data/tessivo/alunni.txt");
  open();
  EXPECT_EQ(view.lines("pupils").size(), 1u);
  EXPECT_TRUE(view.lines("word").empty());
  session->playAs({});
  EXPECT_EQ(view.title, QString());
  EXPECT_EQ(session->pupil(), desktopPupil());
  EXPECT_EQ(view.lines("word").size(), 1u);
}

// Each new word is said, with "Voce" on; beside a screen reader the voice starts off, until the
// player switches it on; "Ascolta" says the word on screen again whatever "Voce" says.
TEST_F(SessionTest, TheVoiceSaysEachNewWord) {
  writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  voice.screenReader = true;
  open();
  EXPECT_EQ(view.lines("voice"), std::vector<std::string>{"voice:off"});
  EXPECT_TRUE(voice.said.isEmpty());
  session->listen();
  ASSERT_EQ(voice.said.size(), 1);
  EXPECT_EQ(voice.said[0].first, shown().first);

  session->setVoiceOn(true);
  answerRight();
  ASSERT_EQ(voice.said.size(), 2);
  EXPECT_EQ(voice.said[1].first, shown().first);
  // Chosen by the player, it stays on when the screen reader is found again.
  voice.report(true, true);
  EXPECT_TRUE(session->voiceOn());

  const int stops = voice.stops;
  session->setVoiceOn(false);
  EXPECT_GT(voice.stops, stops);
  answerRight();
  EXPECT_EQ(voice.said.size(), 2);
}

// A list kept in play whose file has gone is let go: told, and no longer in the settings.
TEST_F(SessionTest, AListKeptInPlayThatHasGoneIsLetGo) {
  writeSameLists({u"CANE"_s, u"GATTO"_s});
  writeSettings("[liste]\nsempre=/non/ci/sono.txt\n");
  open();
  EXPECT_EQ(view.lines("gone"), std::vector<std::string>{"gone:/non/ci/sono.txt kept"});
  EXPECT_TRUE(session->lesson().listsInPlay.isEmpty());
  EXPECT_TRUE(Settings().lesson().listsInPlay.isEmpty());
  EXPECT_EQ(view.lines("state").back(), "state:Playing");
}

}  // namespace
}  // namespace tessivo

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return tessivo::test::runTestsThenEndWorkers();
}
