// Answer benchmark: how long an answer takes from the key to its result on screen, and how long
// the window's thread is ever kept from answering during a game. It builds the program as it
// starts (the game session, the main window, the list chooser, the desktop with the real voice
// and sounds, both started after the first paint) on the lists of the program folder given, and
// plays there: for each word a wrong letter first (easy mode: the word stays), then the right
// one, whose pause is ended at once through the window's input gate; a game's final message is
// answered "Nuova partita". The keys are real X key events (XTEST, from a connection of the
// benchmark's own), or with --keys qt key events handed to the native window as Qt's test
// library does.
//
// Printed:
//   - the answer's latency: from the key sent to the first paint of the result field with its
//     new text (median, 95th percentile, maximum), wrong and right answers apart and together;
//     with it, how long the key took to reach the window, how long the desktop's playSound (the
//     answer's sound, started on the window's thread) took, and the window thread's time on a
//     CPU, waiting for one, and asleep in calls that wait during the answer (from
//     /proc/thread-self/schedstat);
//   - the window's thread blocked: a 10 ms precise timer on it notes the gaps between its ticks;
//     a gap less 10 ms is a time the thread did not answer. The longest, how many were over 16
//     and over 50 ms, and the longest few with what was going on, for the game (from the first
//     key to the last answer painted) and apart for the start-up before it;
//   - the games the results writer kept during the run, and in the pupil's file at the end;
//   - a last line "figures key=value ..." for bench/answer.py.
// Figures only: it never passes or fails on them; it fails (status 1) when the game cannot be
// played through, and a watchdog ends it when a key or a paint never comes.
//
// Run: bench/answer.py <build>/bench/bench_answer (private Xvfb, openbox, speech-dispatcher,
// sound server and data folders), or by hand on a display:
//   bench_answer --program-folder DIR [--answers N] [--think MS] [--settle MS] [--keys x|qt]
//                [--timeout S]

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#ifdef TESSIVO_BENCH_QT_KEYS
#include <QTest>
#endif

#include "core/randomsource.h"
#include "platform/applicationstart.h"
#include "platform/inputgate.h"
#include "platform/qtdesktop.h"
#include "platform/qttexts.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"
#include "results/resultsstore.h"
#include "results/resultswriter.h"
#include "session/gamesession.h"
#include "ui/gametexts.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The calling thread's time on a CPU and time spent runnable, waiting for one, as the scheduler
// counts them. Read often, so the file stays open; a missing file gives zeros.
struct SchedStat {
  double cpuMs = 0;
  double waitMs = 0;
};

class SchedStatReader {
 public:
  // Opens the counters of the calling thread.
  SchedStatReader() : m_fd(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
  ~SchedStatReader() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SchedStatReader(const SchedStatReader&) = delete;
  SchedStatReader& operator=(const SchedStatReader&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  SchedStat read() const {
    std::array<char, 128> text{};
    if (m_fd < 0 || ::pread(m_fd, text.data(), text.size() - 1, 0) <= 0) return {};
    unsigned long long cpu = 0;
    unsigned long long wait = 0;
    if (std::sscanf(text.data(), "%llu %llu", &cpu, &wait) != 2) return {};
    return {static_cast<double>(cpu) / 1e6, static_cast<double>(wait) / 1e6};
  }

 private:
  int m_fd;
};

// XTEST, as xcb knows an extension (the global id is xcb's own).
xcb_extension_t xtestExtension = {"XTEST", 0};

// Real key events: XTEST's FakeInput on a connection of the benchmark's own, so that the keys
// come to the program as the X server delivers a keyboard's. (The request is made by hand:
// libxcb's XTEST library is not a dependency of the project.)
class XTestKeys {
 public:
  XTestKeys() = default;
  ~XTestKeys() {
    if (m_connection) xcb_disconnect(m_connection);
  }
  XTestKeys(const XTestKeys&) = delete;
  XTestKeys& operator=(const XTestKeys&) = delete;

  // Connects to the display and finds the key codes of "a" to "z"; returns why not, or nothing.
  std::optional<std::string> open() {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) return "no X display";
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(m_connection, &xtestExtension);
    if (!extension || !extension->present) return "the X server has no XTEST extension";
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    if (!mapping) return "the keyboard mapping could not be read";
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count && perCode > 0; ++code) {
      const xcb_keysym_t keysym = keysyms[code * perCode];
      if (keysym >= 'a' && keysym <= 'z' && m_codes[keysym - 'a'] == 0) {
        m_codes[keysym - 'a'] = static_cast<xcb_keycode_t>(setup->min_keycode + code);
      }
    }
    std::free(mapping);
    if (std::count(m_codes.begin(), m_codes.end(), 0) > 0) return "a letter has no key";
    return std::nullopt;
  }

  // Presses and lets go the key of `letter` ('a' to 'z').
  void type(char letter) {
    fakeKey(kKeyPress, m_codes[static_cast<std::size_t>(letter - 'a')]);
    fakeKey(kKeyRelease, m_codes[static_cast<std::size_t>(letter - 'a')]);
    xcb_flush(m_connection);
  }

 private:
  static constexpr uint8_t kFakeInput = 2;  // XTEST's FakeInput request
  static constexpr uint8_t kKeyPress = 2;
  static constexpr uint8_t kKeyRelease = 3;

  // XTEST's FakeInput request, as the protocol lays it out (36 bytes).
  struct FakeInputRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t type;
    uint8_t detail;
    uint8_t pad0[2];
    uint32_t time;
    xcb_window_t root;
    uint8_t pad1[8];
    int16_t rootX;
    int16_t rootY;
    uint8_t pad2[7];
    uint8_t deviceId;
  };
  static_assert(sizeof(FakeInputRequest) == 36);

  void fakeKey(uint8_t type, xcb_keycode_t code) {
    static const xcb_protocol_request_t kRequest = {
        .count = 2, .ext = &xtestExtension, .opcode = kFakeInput, .isvoid = 1};
    FakeInputRequest request{};
    request.type = type;
    request.detail = code;  // the time stays 0: now
    // xcb fills in the opcodes and the length, and uses the two entries before the request.
    std::array<iovec, 4> parts{};
    parts[2] = {&request, sizeof request};
    parts[3] = {nullptr, 0};
    xcb_send_request(m_connection, 0, &parts[2], &kRequest);
  }

  xcb_connection_t* m_connection = nullptr;
  std::array<xcb_keycode_t, 26> m_codes{};
};

// Nearest-rank percentile of `values`, `p` from 0 to 1.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Spread {
  double median = 0;
  double p95 = 0;
  double max = 0;
};

Spread spreadOf(const std::vector<double>& values) {
  return {percentile(values, 0.5), percentile(values, 0.95), percentile(values, 1)};
}

// What the benchmark did last, for telling where a long gap falls.
struct Activity {
  const char* what = "start-up";
  Clock::time_point at = Clock::now();
  int gamesHanded = 0;    // games ended and handed to the results writer
  int gamesRecorded = 0;  // games the writer has kept
};

// A time the window's thread did not answer its timer.
struct Block {
  double ms = 0;         // the gap between two ticks, less the timer's interval
  double atSeconds = 0;  // when the gap ended, from the watch's start
  SchedStat stat;        // the thread's time on a CPU and waiting for one during the gap
  const char* activity = "";
  double activityAgoMs = 0;  // how long before the gap's end the activity began
  bool writing = false;      // the results writer had a game to write
};

struct BlockFigures {
  double longestMs = 0;
  int over16 = 0;
  int over50 = 0;
  int ticks = 0;
  double seconds = 0;
  std::vector<Block> longest;  // the longest few, longest first
};

// A 10 ms precise timer on the window's thread, noting the gaps between its ticks.
class BlockWatch : public QObject {
 public:
  static constexpr int kIntervalMs = 10;
  static constexpr std::size_t kKept = 5;

  BlockWatch(const Activity& activity, const SchedStatReader& stat)
      : m_activity(activity), m_stat(stat) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BlockWatch::tick);
  }

  void start() {
    m_started = m_last = Clock::now();
    m_lastStat = m_stat.read();
    m_phase = &m_startUp;
    m_phaseStarted = m_started;
    m_timer.start();
  }
  // The ticks from now on count for the game.
  void startGame() {
    close();
    m_phase = &m_game;
    m_phaseStarted = Clock::now();
  }
  void stop() {
    close();
    m_timer.stop();
    m_phase = nullptr;
  }

  const BlockFigures& startUp() const { return m_startUp; }
  const BlockFigures& game() const { return m_game; }

 private:
  void tick() {
    const Clock::time_point now = Clock::now();
    const SchedStat stat = m_stat.read();
    if (!m_phase) return;
    const double blocked = msBetween(m_last, now) - kIntervalMs;
    BlockFigures& figures = *m_phase;
    ++figures.ticks;
    figures.longestMs = std::max(figures.longestMs, blocked);
    if (blocked > 16) ++figures.over16;
    if (blocked > 50) ++figures.over50;
    if (blocked > 1 && (figures.longest.size() < kKept || blocked > figures.longest.back().ms)) {
      figures.longest.push_back(
          {.ms = blocked,
           .atSeconds = msBetween(m_started, now) / 1000,
           .stat = {stat.cpuMs - m_lastStat.cpuMs, stat.waitMs - m_lastStat.waitMs},
           .activity = m_activity.what,
           .activityAgoMs = msBetween(m_activity.at, now),
           .writing = m_activity.gamesHanded > m_activity.gamesRecorded});
      std::sort(figures.longest.begin(), figures.longest.end(),
                [](const Block& a, const Block& b) { return a.ms > b.ms; });
      if (figures.longest.size() > kKept) figures.longest.pop_back();
    }
    m_last = now;
    m_lastStat = stat;
  }
  void close() {
    if (m_phase) m_phase->seconds = msBetween(m_phaseStarted, Clock::now()) / 1000;
  }

  const Activity& m_activity;
  const SchedStatReader& m_stat;
  QTimer m_timer;
  Clock::time_point m_started;
  Clock::time_point m_last;
  SchedStat m_lastStat;
  BlockFigures m_startUp;
  BlockFigures m_game;
  BlockFigures* m_phase = nullptr;
  Clock::time_point m_phaseStarted;
};

// One answer, timed.
struct Answered {
  bool right = false;
  double totalMs = 0;    // key sent to the result's paint
  double deliverMs = 0;  // key sent to the key at the window (0: not seen)
  SchedStat stat;        // the window thread's, from the key sent to the paint
};

struct Options {
  QString programFolder;
  int answers = 200;
  int thinkMs = 50;
  int settleMs = 1000;
  bool xKeys = true;
  int timeoutSeconds = 180;
};

// Plays the game as a child would, timing every answer.
class Player : public QObject {
 public:
  static constexpr int kStepTimeoutMs = 10000;

  Player(tessivo::MainWindow& window, tessivo::GameSession& session, const QStringList& words,
         const Options& options, XTestKeys* keys, Activity& activity, BlockWatch& watch,
         const SchedStatReader& stat)
      : m_window(window),
        m_session(session),
        m_options(options),
        m_keys(keys),
        m_activity(activity),
        m_watch(watch),
        m_stat(stat),
        m_gate(window.findChild<tessivo::InputGate*>(QStringLiteral("inputGate"))),
        m_result(window.findChild<QLabel*>(QStringLiteral("result"))),
        m_word(window.findChild<QLabel*>(QStringLiteral("wordPanel"))) {
    for (const QString& word : words) m_words.push_back(word.toUpper());
    if (m_result) m_result->installEventFilter(this);
    // Installed after the window's own key preview, this filter sees a key first.
    m_window.windowHandle()->installEventFilter(this);
    connect(&m_session.results(), &tessivo::ResultsWriter::recorded, this,
            [this] { ++m_activity.gamesRecorded; });
    m_poll.setSingleShot(true);
    m_poll.setInterval(1);
    connect(&m_poll, &QTimer::timeout, this, &Player::poll);
  }

  // Waits for the first word, lets the start-up settle, then plays.
  void begin() {
    if (!m_gate || !m_result || !m_word) {
      fail(QStringLiteral("the window has no input gate, result field or word panel"));
      return;
    }
    auto* easyMode = m_window.findChild<QAbstractButton*>(QStringLiteral("easyMode"));
    if (!easyMode || !easyMode->isChecked()) {
      fail(QStringLiteral("easy mode is not on"));
      return;
    }
    waitFor(
        "the first word", [this] { return gapOnScreen(); },
        [this] { QTimer::singleShot(m_options.settleMs, this, [this] { nextWord(); }); });
  }

  const std::vector<Answered>& answers() const { return m_answers; }
  int wordsPlayed() const { return m_wordsPlayed; }
  int gamesEnded() const { return m_activity.gamesHanded; }
  int surprises() const { return m_surprises; }
  const QString& failure() const { return m_failure; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_pending) return false;
    if (event->type() == QEvent::KeyPress && watched == m_window.windowHandle() &&
        !m_pending->keyArrived) {
      m_pending->keyArrived = Clock::now();
    } else if (event->type() == QEvent::Paint && watched == m_result &&
               m_result->text() != m_pending->resultBefore) {
      const Clock::time_point painted = Clock::now();
      const SchedStat stat = m_stat.read();
      const Pending pending = *std::exchange(m_pending, std::nullopt);
      Answered answered{
          .right = pending.right,
          .totalMs = msBetween(pending.sent, painted),
          .deliverMs = pending.keyArrived ? msBetween(pending.sent, *pending.keyArrived) : 0,
          .stat = {stat.cpuMs - pending.stat.cpuMs, stat.waitMs - pending.stat.waitMs}};
      m_answers.push_back(answered);
      // Judged as meant: the right letter right, the wrong one wrong.
      const bool shownRight = m_result->text().contains(QStringLiteral("CORRETTO"));
      if (shownRight != pending.right) ++m_surprises;
      QTimer::singleShot(0, this, [this, right = pending.right] { afterAnswer(right); });
    }
    return false;
  }

 private:
  struct Pending {
    bool right = false;
    Clock::time_point sent;
    std::optional<Clock::time_point> keyArrived;
    SchedStat stat;
    QString resultBefore;
  };

  bool gapOnScreen() const { return m_word->text().contains(QLatin1Char('_')); }

  // The letters that fill the gap on screen to make a word of the lists, as capitals.
  std::set<QChar> rightLetters() const {
    const QString shown = m_word->text().toUpper();
    const qsizetype gap = shown.indexOf(QLatin1Char('_'));
    std::set<QChar> letters;
    if (gap < 0) return letters;
    for (const QString& word : m_words) {
      if (word.size() != shown.size()) continue;
      if (QStringView(word).first(gap) == QStringView(shown).first(gap) &&
          QStringView(word).sliced(gap + 1) == QStringView(shown).sliced(gap + 1)) {
        letters.insert(word.at(gap));
      }
    }
    return letters;
  }

  // Runs `then` once `ready` holds, checking every millisecond; fails after kStepTimeoutMs.
  // One wait at a time.
  void waitFor(const char* what, std::function<bool()> ready, std::function<void()> then) {
    m_waitingFor = what;
    m_ready = std::move(ready);
    m_then = std::move(then);
    m_deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    poll();
  }

  void poll() {
    if (!m_failure.isEmpty() || !m_ready) return;
    if (m_ready()) {
      m_ready = nullptr;
      std::exchange(m_then, nullptr)();
      return;
    }
    if (Clock::now() > m_deadline) {
      fail(QStringLiteral("waited %1 s for %2 (%3)")
               .arg(kStepTimeoutMs / 1000)
               .arg(QLatin1String(m_waitingFor), windowState()));
      return;
    }
    m_poll.start();
  }

  // The window can take the next key: no box in front, no pause, the window focused.
  bool windowReady() {
    if (QApplication::activeModalWidget() || !m_gate->isIdle()) return false;
    if (!m_keys || QGuiApplication::focusWindow() == m_window.windowHandle()) return true;
    // The window manager gives the focus back after a box as it likes: asked for now and then.
    if (msBetween(m_lastActivation, Clock::now()) > 500) {
      m_lastActivation = Clock::now();
      m_window.activateWindow();
    }
    return false;
  }

  // What the window shows, for a failure.
  QString windowState() const {
    const QWidget* box = QApplication::activeModalWidget();
    const QWindow* focused = QGuiApplication::focusWindow();
    return QStringLiteral("word \"%1\", result \"%2\", %3, %4, the focus on %5")
        .arg(m_word->text(), m_result->text(),
             box ? QStringLiteral("a box in front") : QStringLiteral("no box"),
             m_gate->isIdle() ? QStringLiteral("idle") : QStringLiteral("pausing or behind a box"),
             focused == m_window.windowHandle() ? QStringLiteral("the window")
             : focused                          ? focused->title()
                                                : QStringLiteral("no window of the program"));
  }

  // A new word, or the final message.
  void nextWord() {
    if (QWidget* box = QApplication::activeModalWidget()) {
      answerFinalMessage(box);
      return;
    }
    waitFor(
        "a word to answer", [this] { return windowReady() && gapOnScreen(); },
        [this] {
          ++m_wordsPlayed;
          if (m_answers.empty()) m_watch.startGame();
          send(false);
        });
  }

  void answerFinalMessage(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    QAbstractButton* newGame = nullptr;
    if (message) {
      for (QAbstractButton* button : message->buttons()) {
        if (button->text() == tessivo::kNewGame) newGame = button;
      }
    }
    if (!newGame) {
      fail(QStringLiteral("a box other than the final message came up: ") +
           (message ? message->text() : QString::fromLatin1(box->metaObject()->className())));
      return;
    }
    ++m_activity.gamesHanded;
    QTimer::singleShot(m_options.thinkMs, this, [this, newGame] {
      note("\"Nuova partita\" on the final message");
      newGame->click();
      nextWord();
    });
  }

  // Types the gap's letter, or one that makes no word of the lists.
  void send(bool right) {
    const std::set<QChar> letters = rightLetters();
    QChar letter;
    if (right) {
      if (!letters.empty()) letter = *letters.begin();
    } else {
      for (int i = 0; i < 26 && letter.isNull(); ++i) {
        const QChar candidate(u'A' + (m_nextWrong + i) % 26);
        if (!letters.contains(candidate)) letter = candidate;
      }
      m_nextWrong = (m_nextWrong + 7) % 26;
    }
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z')) {
      fail(QStringLiteral("no letter from A to Z to type for \"%1\"").arg(m_word->text()));
      return;
    }
    note(right ? "right answer" : "wrong answer");
    const char typed = static_cast<char>(letter.toLower().unicode());
    const int number = static_cast<int>(m_answers.size());
    m_pending = Pending{.right = right,
                        .sent = {},
                        .keyArrived = std::nullopt,
                        .stat = m_stat.read(),
                        .resultBefore = m_result->text()};
    m_pending->sent = Clock::now();
    if (m_keys) {
      m_keys->type(typed);
    } else {
#ifdef TESSIVO_BENCH_QT_KEYS
      QTest::sendKeyEvent(QTest::Click, m_window.windowHandle(), Qt::Key(Qt::Key_A + (typed - 'a')),
                          QString(QLatin1Char(typed)), {});
#endif
    }
    QTimer::singleShot(kStepTimeoutMs, this, [this, number] {
      if (m_pending && static_cast<int>(m_answers.size()) == number) {
        fail(QStringLiteral("answer %1 was never painted (%2)").arg(number + 1).arg(windowState()));
      }
    });
  }

  void afterAnswer(bool right) {
    if (!m_failure.isEmpty()) return;
    if (static_cast<int>(m_answers.size()) >= m_options.answers) {
      m_watch.stop();
      // The pause ends as in play: a game that ends here is handed to the results writer.
      if (right) m_gate->endPause();
      QCoreApplication::exit(0);
      return;
    }
    QTimer::singleShot(m_options.thinkMs, this, [this, right] {
      if (!right) {
        waitFor(
            "the window after a wrong answer", [this] { return windowReady(); },
            [this] { send(true); });
        return;
      }
      // The whole word's pause is ended at once, as its timer would end it.
      note("end of the pause");
      m_gate->endPause();
      // What the pause's end brought, for the gaps it may have made (its time stays).
      m_activity.what = QApplication::activeModalWidget() ? "end of the pause: the final message"
                                                          : "end of the pause: the next word";
      nextWord();
    });
  }

  void note(const char* what) {
    m_activity.what = what;
    m_activity.at = Clock::now();
  }

  void fail(const QString& why) {
    if (!m_failure.isEmpty()) return;
    m_failure = why;
    m_watch.stop();
    QCoreApplication::exit(1);
  }

  tessivo::MainWindow& m_window;
  tessivo::GameSession& m_session;
  const Options& m_options;
  XTestKeys* m_keys;  // null: Qt's test key events
  Activity& m_activity;
  BlockWatch& m_watch;
  const SchedStatReader& m_stat;
  tessivo::InputGate* m_gate;
  QLabel* m_result;
  QLabel* m_word;
  QStringList m_words;  // every word of the lists, as capitals

  std::optional<Pending> m_pending;
  std::vector<Answered> m_answers;
  int m_wordsPlayed = 0;
  int m_nextWrong = 0;
  int m_surprises = 0;  // answers judged otherwise than meant
  Clock::time_point m_lastActivation;
  QString m_failure;

  // What is waited for.
  QTimer m_poll;
  const char* m_waitingFor = "";
  std::function<bool()> m_ready;
  std::function<void()> m_then;
  Clock::time_point m_deadline;
};

// The program's desktop, its sounds timed: they are started on the window's thread.
class TimedDesktop final : public tessivo::QtDesktop {
 public:
  void playSound(tessivo::GameSound sound) override {
    const Clock::time_point start = Clock::now();
    QtDesktop::playSound(sound);
    (sound == tessivo::GameSound::Right ? rightMs : wrongMs)
        .push_back(msBetween(start, Clock::now()));
  }

  std::vector<double> rightMs;
  std::vector<double> wrongMs;
};

// Every word of the list files in the program folder's list folder.
QStringList wordsOfLists(const QString& programFolder) {
  const QDir folder(programFolder + QStringLiteral("/tutte_le_liste"));
  QStringList words;
  for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QString word = QString::fromUtf8(line).trimmed();
      if (!word.isEmpty()) words << word;
    }
  }
  return words;
}

// Ends the program when the event loop never comes back, or the game never ends.
class Watchdog {
 public:
  explicit Watchdog(int seconds)
      : m_thread([this, seconds] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; })) {
            std::fprintf(stderr, "watchdog: the run took over %d s, and is ended\n", seconds);
            std::_Exit(3);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_mutex);
      m_over = true;
    }
    m_done.notify_one();
    m_thread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_over = false;
  std::thread m_thread;
};

void printSpread(const char* label, const std::vector<double>& values, const char* note = "") {
  const Spread s = spreadOf(values);
  std::printf("  %-38s %8.2f %8.2f %8.2f%s\n", label, s.median, s.p95, s.max, note);
}

void printBlocks(const char* label, const BlockFigures& figures) {
  std::printf("%s: %.1f s, %d ticks\n", label, figures.seconds, figures.ticks);
  std::printf("  longest %.1f ms; over 16 ms: %d; over 50 ms: %d\n", figures.longestMs,
              figures.over16, figures.over50);
  for (const Block& block : figures.longest) {
    // Of the whole gap, its 10 ms interval included: asleep is neither on a CPU nor waiting for
    // one, in the event loop's wait or in a call that waits (for a server, a lock, the disk).
    const double asleep = block.ms + BlockWatch::kIntervalMs - block.stat.cpuMs - block.stat.waitMs;
    std::printf(
        "    %6.1f ms at %6.2f s: on a CPU %5.1f, waiting for one %5.1f, asleep %5.1f ms; last: "
        "%s, "
        "%.1f ms before%s\n",
        block.ms, block.atSeconds, block.stat.cpuMs, block.stat.waitMs, asleep, block.activity,
        block.activityAgoMs, block.writing ? "; a game was being written" : "");
  }
}

std::optional<Options> parseOptions(int argc, char* argv[]) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return std::nullopt;
    if (option == "--program-folder") {
      options.programFolder = QString::fromLocal8Bit(value);
    } else if (option == "--answers") {
      options.answers = std::max(2, std::atoi(value));
    } else if (option == "--think") {
      options.thinkMs = std::max(0, std::atoi(value));
    } else if (option == "--settle") {
      options.settleMs = std::max(0, std::atoi(value));
    } else if (option == "--timeout") {
      options.timeoutSeconds = std::max(1, std::atoi(value));
    } else if (option == "--keys" &&
               (std::strcmp(value, "x") == 0 || std::strcmp(value, "qt") == 0)) {
      options.xKeys = std::strcmp(value, "x") == 0;
    } else {
      return std::nullopt;
    }
    ++i;
  }
  if (options.programFolder.isEmpty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::optional<Options> parsed = parseOptions(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: %s --program-folder DIR [--answers N] [--think MS] [--settle MS] "
                 "[--keys x|qt] [--timeout S]\n",
                 argv[0]);
    return 2;
  }
  Options options = *parsed;
  const Watchdog watchdog(options.timeoutSeconds);
  const SchedStatReader stat;  // the window's thread's

  // As the program starts (ui/main.cpp).
  int qtArgc = 1;
  const std::unique_ptr<QApplication> app = tessivo::startApplication(qtArgc, argv);
  if (!app) return 1;
  // Qt has set the user's locale; the figures are printed with a decimal point whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("tessivo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tessivo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessivo.png")));
  tessivo::applyLook();
  tessivo::useItalianQtTexts();

  std::unique_ptr<XTestKeys> keys;
  QString keysUsed = QStringLiteral("real X key events (XTEST)");
  if (options.xKeys) {
    keys = std::make_unique<XTestKeys>();
    if (const std::optional<std::string> why = keys->open()) {
      keys.reset();
#ifdef TESSIVO_BENCH_QT_KEYS
      keysUsed = QStringLiteral("Qt's test key events (no real X keys: %1)")
                     .arg(QString::fromStdString(*why));
#else
      std::fprintf(stderr, "no real X keys: %s\n", why->c_str());
      return 1;
#endif
    }
  } else {
#ifdef TESSIVO_BENCH_QT_KEYS
    keysUsed = QStringLiteral("Qt's test key events to the native window");
#else
    std::fprintf(stderr, "--keys qt: built without Qt Test\n");
    return 2;
#endif
  }

  const QStringList words = wordsOfLists(options.programFolder);
  if (words.isEmpty()) {
    std::fprintf(stderr, "no words in %s/tutte_le_liste\n", qPrintable(options.programFolder));
    return 1;
  }

  Activity activity;
  BlockWatch watch(activity, stat);
  TimedDesktop desktop;
  tessivo::ClockRandom random;
  tessivo::GameSession session(random, desktop.voice(), options.programFolder);
  tessivo::MainWindow mainWindow(session, desktop);
  tessivo::ListChooser chooser(desktop, &mainWindow);
  mainWindow.setListChooser(&chooser);
  tessivo::centreOnScreen(&mainWindow);
  double soundsOpenMs = 0;
  double voiceStartMs = 0;
  tessivo::runAfterFirstPaint(&mainWindow, [&] {
    Clock::time_point start = Clock::now();
    desktop.openGameSounds();
    soundsOpenMs = msBetween(start, Clock::now());
    start = Clock::now();
    desktop.startVoice();
    voiceStartMs = msBetween(start, Clock::now());
  });

  Player player(mainWindow, session, words, options, keys.get(), activity, watch, stat);
  watch.start();
  mainWindow.show();
  QTimer::singleShot(0, &player, [&player] { player.begin(); });
  const int status = QApplication::exec();
  watch.stop();

  if (status != 0) {
    std::fprintf(stderr, "the game could not be played through: %s (after %zu answers)\n",
                 qPrintable(player.failure()), player.answers().size());
  }

  // The games kept while playing; the one under way is kept as the session goes.
  const int recordedWhilePlaying = activity.gamesRecorded;
  session.results().waitUntilDone();
  QCoreApplication::processEvents();

  std::vector<double> wrong, right, all, deliver, cpu, waiting, asleep;
  for (const Answered& a : player.answers()) {
    (a.right ? right : wrong).push_back(a.totalMs);
    all.push_back(a.totalMs);
    deliver.push_back(a.deliverMs);
    cpu.push_back(a.stat.cpuMs);
    waiting.push_back(a.stat.waitMs);
    // From the key at the window to the paint: time the thread spent in calls that wait.
    asleep.push_back(std::max(0.0, a.totalMs - a.deliverMs - a.stat.cpuMs - a.stat.waitMs));
  }
  std::printf(
      "%zu answers (%zu wrong, %zu right) over %d words; final messages answered \"Nuova "
      "partita\": %d; keys: %s; %d ms between steps\n",
      all.size(), wrong.size(), right.size(), player.wordsPlayed(), player.gamesEnded(),
      qPrintable(keysUsed), options.thinkMs);
  std::printf(
      "start-up, on the window's thread after the first paint: sounds opened %.1f ms, "
      "voice started %.1f ms\n",
      soundsOpenMs, voiceStartMs);
  std::printf("answer, key sent -> result field painted, in ms:\n");
  std::printf("  %-38s %8s %8s %8s\n", "", "median", "95th", "max");
  printSpread("wrong answers", wrong);
  printSpread("right answers", right);
  printSpread("all", all, "   (target: 95th percentile <= 8 ms)");
  if (keys) printSpread("of which: key sent -> at the window", deliver);
  printSpread("in the sound of a wrong answer", desktop.wrongMs);
  printSpread("in the sound of a right answer", desktop.rightMs);
  if (stat.isOpen()) {
    printSpread("window's thread: on a CPU", cpu);
    printSpread("window's thread: waiting for a CPU", waiting);
    if (keys) printSpread("window's thread: asleep after the key", asleep);
  }
  if (player.surprises() > 0) {
    std::printf("  (%d answers were judged otherwise than the benchmark meant)\n",
                player.surprises());
  }
  printBlocks("window's thread blocked during the game (gap between 10 ms ticks, less 10 ms)",
              watch.game());
  std::printf("  (target: never over 50 ms)\n");
  printBlocks("window's thread blocked at start-up, before the first answer", watch.startUp());

  const tessivo::ResultsStore store(session.resultsFolder());
  const auto games = store.games(session.pupil());
  const auto* kept = std::get_if<std::vector<tessivo::PlayedGame>>(&games);
  std::printf(
      "results: %d games kept while playing; in %s's file now: %s (a game still under way is "
      "kept as the program ends)\n",
      recordedWhilePlaying, qPrintable(session.pupil()),
      kept ? qPrintable(QString::number(kept->size())) : "unreadable");

  const Spread w = spreadOf(wrong), r = spreadOf(right), a = spreadOf(all), d = spreadOf(deliver);
  const BlockFigures& g = watch.game();
  std::printf(
      "figures answers=%zu words=%d games_ended=%d games_recorded=%d wrong_p50=%.3f "
      "wrong_p95=%.3f wrong_max=%.3f right_p50=%.3f right_p95=%.3f right_max=%.3f all_p50=%.3f "
      "all_p95=%.3f all_max=%.3f deliver_p50=%.3f deliver_p95=%.3f asleep_p50=%.3f "
      "asleep_p95=%.3f sound_wrong_p50=%.3f sound_wrong_p95=%.3f sound_right_p50=%.3f "
      "sound_right_p95=%.3f blocked_max=%.3f "
      "blocked_over16=%d blocked_over50=%d startup_blocked_max=%.3f sounds_open_ms=%.3f\n",
      all.size(), player.wordsPlayed(), player.gamesEnded(), recordedWhilePlaying, w.median, w.p95,
      w.max, r.median, r.p95, r.max, a.median, a.p95, a.max, d.median, d.p95,
      percentile(asleep, 0.5), percentile(asleep, 0.95), percentile(desktop.wrongMs, 0.5),
      percentile(desktop.wrongMs, 0.95), percentile(desktop.rightMs, 0.5),
      percentile(desktop.rightMs, 0.95), g.longestMs, g.over16, g.over50, watch.startUp().longestMs,
      soundsOpenMs);
  std::fflush(stdout);
  return status;
}
