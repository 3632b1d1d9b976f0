#include "session/gamesession.h"

#include <chrono>
#include <utility>
#include <variant>

#include "core/voice.h"
#include "core/wordcollator.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "results/pupils.h"
#include "results/resultswriter.h"

namespace tessivo {

namespace {

// Whether the games of `pupil` are kept: never the guest's, nor those of a nameless player.
bool keepsResultsOf(const QString& pupil) {
  return !pupil.isEmpty() && !isGuest(pupil);
}

}  // namespace

GameSession::GameSession(RandomSource& random, Voice& voice, QString programFolder,
                         QStringList listsToPlay, Clock clock, QObject* parent)
    : QObject(parent),
      m_random(random),
      m_voice(voice),
      m_programFolder(std::move(programFolder)),
      m_listsToPlay(std::move(listsToPlay)),
      m_now(std::move(clock)),
      m_lesson(m_settings.lesson()),
      m_game(*this, random),
      m_pupil(desktopPupil()),
      m_resultsFolder(tessivo::resultsFolder(m_settings)),
      m_results(std::make_unique<ResultsWriter>(m_resultsFolder, std::chrono::seconds(5))) {
  connect(m_results.get(), &ResultsWriter::failed, this, &GameSession::onResultsFailed);
  connect(m_results.get(), &ResultsWriter::recorded, this,
          [this] { m_resultsFailureTold = false; });
  connect(&m_voice, &Voice::stateChanged, this, &GameSession::onVoiceStateChanged);
}

GameSession::~GameSession() {
  leave();
  m_results.reset();
}

void GameSession::setView(SessionView* view) {
  m_view = view;
  onVoiceStateChanged();
}

// ---------------------------------------------------------------------------------------------
// Lists and games

void GameSession::drawLists() {
  // The list played is emptied before the draw: a game under way has no words left to play.
  keepGame();
  m_game.stop();
  m_played = {};
  m_playedIndex = -1;
  m_missedOnly = false;
  m_review = false;
  const QStringList folders = listFolders(m_programFolder);
  m_listsPattern = folders.back() + kListPattern;
  showTitle();
  // The lists given for this run, else those kept in play, come first.
  const bool given = !m_listsToPlay.isEmpty();
  std::variant<ListDraw, ListError> drawn = tessivo::drawLists(
      folders, m_random, WordCollator::user(), given ? m_listsToPlay : m_lesson.listsInPlay);
  if (const ListDraw* draw = std::get_if<ListDraw>(&drawn); draw && !draw->goneKept.isEmpty()) {
    tellGoneLists(draw->goneKept, given);
  }
  if (const ListError* error = std::get_if<ListError>(&drawn)) {
    m_draw = {};
    m_drawFailure = *error;
    if (m_view) m_view->showDrawFailure(*error);
    return;
  }
  m_drawFailure.reset();
  m_draw = std::move(std::get<ListDraw>(drawn));
  m_played = m_draw.lists[0];
  m_playedIndex = 0;
  if (m_view) m_view->showListPlayed(playedList());
}

void GameSession::tellGoneLists(const QStringList& gone, bool given) {
  if (!given) {
    // A list kept in play that has gone is let go.
    for (const QString& path : gone) m_lesson.listsInPlay.removeAll(path);
    m_settings.setLesson(m_lesson);
  }
  if (m_view) m_view->showGoneLists(gone, given);
}

void GameSession::start() {
  // With a class's pupils file the pupil says who plays first.
  const QString file = pupilsFile();
  if (file.isEmpty()) {
    newGame();
    return;
  }
  const std::variant<QStringList, ResultsError> names = readPupilNames(file);
  if (const ResultsError* error = std::get_if<ResultsError>(&names)) {
    if (m_view) m_view->showPupilsFileError(*error);
    return;
  }
  const QStringList& pupils = std::get<QStringList>(names);
  if (pupils.isEmpty() || !m_view) {
    newGame();
    return;
  }
  m_view->askWhoPlays(pupils);
}

void GameSession::playAs(const QString& pupil) {
  if (!pupil.isEmpty()) setPupil(pupil, true);
  newGame();
}

void GameSession::newLists() {
  drawLists();
  newGame();
}

void GameSession::playChosen(const WordList& list, int drawIndex, const Lesson& lesson) {
  m_lesson = lesson;
  // Kept for the next start; a settings file that cannot be written changes nothing in this
  // game.
  m_settings.setLesson(lesson);
  play(list, drawIndex);
}

void GameSession::replayMissed() {
  play({m_played.name, m_played.path, makeSnapshot(m_missed)}, -1, true, m_review);
}

void GameSession::playAgain() {
  play(m_played, m_playedIndex, m_missedOnly, m_review);
}

void GameSession::review(const QString& pupil, const Words& words) {
  setPupil(pupil, true);
  play({pupil, {}, makeSnapshot(words)}, -1, false, true);
}

void GameSession::play(const WordList& list, int drawIndex, bool missedOnly, bool review) {
  // The game under way is kept, and its result and score go.
  keepGame();
  m_game.stop();
  m_played = list;
  m_playedIndex = drawIndex;
  m_missedOnly = missedOnly;
  m_review = review;
  newGame();
}

void GameSession::newGame() {
  keepGame();
  if (m_view) {
    m_view->showPlayState(PlayState::Playing);
    m_view->showListPlayed(playedList());
  }
  // Recordings added or changed since the last game are found in this one.
  m_recordings = m_played.path.isEmpty() ? Recordings() : Recordings::besideList(m_played.path);
  // A review's words come from many lists: it is kept as a review.
  m_journal.start(m_pupil, m_now(), m_review ? QStringLiteral("ripasso") : m_played.name,
                  m_played.path, hideKey(m_lesson.hide));
  m_game.newGame(m_played.words, {.wordsPerGame = m_lesson.wordsPerGame, .hide = m_lesson.hide});
  if (!m_game.hasWord()) {
    if (m_view) m_view->showPlayState(noGameState());
    return;
  }
  // A pupil whose games cannot be kept hears so now, not after the game.
  checkResults();
}

PlayedList GameSession::playedList() const {
  return {.name = m_played.name,
          .hide = m_lesson.hide,
          .missedOnly = m_missedOnly,
          .review = m_review,
          .letterCase = m_lesson.letterCase,
          .extraCharacters = charactersBeyondAToZ(*m_played.words)};
}

PlayState GameSession::noGameState() const {
  if (m_drawFailure) {
    return m_drawFailure->kind == ListError::Kind::TooFewLists ? PlayState::TooFewLists
                                                               : PlayState::NoLists;
  }
  // A list with words, none of which has what is to be hidden, says so.
  if (m_lesson.hide != HideTarget::AnyLetter &&
      countAskable(*m_played.words, HideTarget::AnyLetter) > 0) {
    return PlayState::NoFittingWord;
  }
  return PlayState::NoWord;
}

// ---------------------------------------------------------------------------------------------
// The player's moves

bool GameSession::answer(char32_t ch) {
  m_game.judge(ch);
  return m_game.isWaiting();
}

void GameSession::goOn() {
  m_game.goOn();
  tellGameOver();
}

void GameSession::skip() {
  // "Seguente" is there only in easy mode: one asked for while easy mode was being switched
  // off does nothing.
  if (!m_game.easyMode()) return;
  m_game.skip();
  tellGameOver();
}

void GameSession::listen() {
  // Any word on screen, "Voce" on or off: the player asked.
  if (m_game.hasWord() && !m_currentWord.isEmpty() && m_voice.isAvailable()) {
    m_voice.say(m_currentWord, m_recordings.find(m_currentWord));
  }
}

void GameSession::setEasyMode(bool on) {
  m_game.setEasyMode(on);
}

void GameSession::setVoiceOn(bool on) {
  // It holds from now on, whatever a screen reader found later.
  m_voiceChosen = true;
  m_voiceOn = on;
  if (!on) m_voice.stop();
}

void GameSession::onVoiceStateChanged() {
  // Two voices would talk over each other: beside a screen reader, the game's starts off.
  if (m_voice.screenReaderRunning() && !m_voiceChosen && m_voiceOn) {
    m_voiceOn = false;
    m_voice.stop();
  }
  if (m_view) m_view->showVoice(m_voice.isAvailable(), m_voiceOn);
}

void GameSession::leave() {
  keepGame();
}

// ---------------------------------------------------------------------------------------------
// Who plays, and what is kept

void GameSession::setPupil(const QString& pupil, bool named) {
  if (pupil != m_pupil) m_resultsFailureTold = false;
  m_pupil = pupil;
  m_pupilNamed = named;
  showTitle();
}

void GameSession::showTitle() {
  if (m_view) m_view->showTitle(m_pupilNamed ? m_pupil : QString(), m_listsPattern);
}

void GameSession::checkResults() {
  if (!keepsResultsOf(m_pupil)) return;
  if (!m_painted) {
    m_checkWaiting = true;
    return;
  }
  m_results->check(m_pupil);
}

void GameSession::windowPainted() {
  m_painted = true;
  if (std::exchange(m_checkWaiting, false)) checkResults();
}

void GameSession::keepGame() {
  if (!m_journal.isOpen()) return;
  if (const std::optional<EndedWord> word = m_game.unfinishedWord()) {
    m_journal.wordEnded(*word, m_now());
  }
  // The game is kept for the pupil who played it, whoever plays next.
  const std::optional<PlayedGame> game = m_journal.finish();
  if (game && keepsResultsOf(game->pupil)) m_results->record(*game);
}

void GameSession::onResultsFailed(const ResultsError& error) {
  if (m_resultsFailureTold) return;
  m_resultsFailureTold = true;
  if (m_view) m_view->showResultsNotKept(error);
}

// ---------------------------------------------------------------------------------------------
// What the game reports

void GameSession::showNewWord(const Word& word, const Word& shown, Progress progress) {
  m_journal.wordShown(m_now());
  m_currentWord = word;
  if (m_voiceOn && m_voice.isAvailable()) m_voice.say(word, m_recordings.find(word));
  if (m_view) m_view->showNewWord(inCase(shown, m_lesson.letterCase), progress);
}

void GameSession::showSolvedWord(const Word& word) {
  if (m_view) m_view->showSolvedWord(inCase(shownText(word), m_lesson.letterCase));
}

void GameSession::showNoWord() {
  m_currentWord.clear();
  m_voice.stop();
  if (m_view) m_view->showNoWord();
}

void GameSession::showAnswer(const Answer& given) {
  // The answer as the words are written.
  Answer answer = given;
  if (m_lesson.letterCase == LetterCase::Small) answer.offered = QChar::toLower(answer.offered);
  // (A word is cut for the screen before it is written so: a list's "word" may be megabytes.)
  answer.rightWord = inCase(shownText(answer.rightWord), m_lesson.letterCase);
  if (m_view) m_view->showAnswer(answer);
}

void GameSession::clearResult() {
  if (m_view) m_view->clearResult();
}

void GameSession::wordEnded(const EndedWord& word) {
  m_journal.wordEnded(word, m_now());
}

void GameSession::showGameOver(const GameOver& end) {
  // Told once the game's call has returned, so that what the view does next (a new game, say)
  // never runs inside it.
  m_over = end;
}

void GameSession::tellGameOver() {
  if (!m_over) return;
  GameOver end = *std::exchange(m_over, std::nullopt);
  keepGame();
  m_missed = end.missed;
  for (Word& word : end.missed) word = inCase(shownText(word), m_lesson.letterCase);
  if (m_view) {
    m_view->showPlayState(PlayState::Over);
    m_view->showGameOver(end);
  }
}

}  // namespace tessivo
