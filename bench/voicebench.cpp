// Voice benchmark: how long a new word takes to reach speech-dispatcher, and how long the calls
// that the window makes for the voice keep the window's thread. The real main window (offscreen)
// plays a list with the real voice, which talks to the speech-dispatcher named by
// SPEECHD_ADDRESS; that server's output module appends "<seconds since the epoch> <text>" to the
// file given as the first argument. Seguente is pressed for each new word. Printed: the time from
// the press (before the word is on screen) to the module being handed the word, the first word's
// (the connection included) apart; the longest call on the window's thread for speech (say, stop,
// the state asked, and the listing of a recording folder). Figures only, never pass or fail.
// Run: bench/voice.py <build> (it starts the server).

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/randomsource.h"
#include "lists/recordings.h"
#include "platform/desktop.h"
#include "platform/speechvoice.h"
#include "session/gamesession.h"
#include "ui/mainwindow.h"

namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The real voice, each call timed.
class TimedVoice final : public tessivo::Voice {
 public:
  TimedVoice() {
    connect(&m_voice, &tessivo::Voice::stateChanged, this, &tessivo::Voice::stateChanged);
  }
  void start() {
    time([&] { m_voice.start(); });
  }
  void say(const QString& word, const QString& recording) override {
    time([&] { m_voice.say(word, recording); });
  }
  void stop() override {
    time([&] { m_voice.stop(); });
  }
  bool isAvailable() const override {
    bool available = false;
    time([&] { available = m_voice.isAvailable(); });
    return available;
  }
  bool screenReaderRunning() const override {
    bool running = false;
    time([&] { running = m_voice.screenReaderRunning(); });
    return running;
  }
  template <typename F>
  void time(F call) const {
    QElapsedTimer timer;
    timer.start();
    call();
    longest = std::max(longest, timer.nsecsElapsed() / 1e6);
    ++calls;
  }
  mutable double longest = 0;  // ms
  mutable int calls = 0;

 private:
  tessivo::SpeechVoice m_voice;
};

class BenchDesktop final : public tessivo::Desktop {
 public:
  void showMessage(QWidget*, const QString&, std::function<void()>) override {}
  void ask(QWidget*, const tessivo::Question&, std::function<void(int)>) override {}
  void showError(QWidget*, const QString& message, std::function<void()>) override {
    std::fprintf(stderr, "error: %s\n", qPrintable(message));
  }
  void chooseListFile(QWidget*, const QString&, std::function<void(const QString&)>) override {}
  void chooseTableFile(QWidget*, const QString&, const QString&,
                       std::function<void(const QString&)>) override {}
  void playSound(tessivo::GameSound) override {}
  void openMailLink(const QString&, QObject*, std::function<void(bool)> done) override {
    done(false);
  }
  tessivo::Voice& voice() override { return m_voice; }
  TimedVoice m_voice;
};

int lineCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return static_cast<int>(file.readAll().count('\n'));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_voice <spoken file>\n");
    return 2;
  }
  const QString spoken = QString::fromLocal8Bit(argv[1]);
  constexpr int kWords = 40;

  QTemporaryDir folder;
  QDir(folder.path()).mkdir(QStringLiteral("tutte_le_liste"));
  QByteArray words;
  for (int i = 0; i < kWords; ++i) {
    words +=
        "PAROLA" + QByteArray(1, char('A' + i % 26)) + QByteArray(1, char('A' + i / 26)) + "\n";
  }
  for (const char* name : {"uno", "due", "tre"}) {
    QFile list(folder.filePath(QStringLiteral("tutte_le_liste/") + QLatin1String(name) +
                               QStringLiteral(".txt")));
    if (!list.open(QIODevice::WriteOnly)) return 1;
    list.write(words);
  }
  // A recording folder beside a list, as a teacher leaves it: listed on the window's thread.
  QDir(folder.path()).mkpath(QStringLiteral("tutte_le_liste/uno"));
  for (int i = 0; i < kWords; ++i) {
    QFile(folder.filePath(QStringLiteral("tutte_le_liste/uno/nota%1.txt").arg(i)))
        .open(QIODevice::WriteOnly);
  }
  QElapsedTimer listing;
  listing.start();
  const tessivo::Recordings recordings =
      tessivo::Recordings::besideList(folder.filePath(QStringLiteral("tutte_le_liste/uno.txt")));
  const double listingMs = listing.nsecsElapsed() / 1e6;

  BenchDesktop desktop;
  tessivo::ClockRandom random;
  const int before = lineCount(spoken);
  const double started = nowSeconds();
  desktop.m_voice.start();
  tessivo::GameSession session(random, desktop.voice(), folder.path());
  tessivo::MainWindow window(session, desktop);
  window.show();
  // The first word, said once the voice has connected.
  const QString firstWord = [&] {
    QFile file(spoken);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && lineCount(spoken) <= before) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(500);
    }
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    return before < lines.size() ? QString::fromUtf8(lines[before]) : QString();
  }();
  if (firstWord.isEmpty()) {
    std::fprintf(stderr, "the first word never reached speech-dispatcher\n");
    return 1;
  }
  const double firstMs = (firstWord.section(QLatin1Char(' '), 0, 0).toDouble() - started) * 1000;

  auto* skip = window.findChild<QAbstractButton*>(QStringLiteral("skip"));
  std::vector<double> latencies;
  for (int i = 1; i < kWords - 1; ++i) {
    const int after = lineCount(spoken);
    const double pressed = nowSeconds();
    skip->click();
    // The word said next, after `after` lines.
    double at = -1;
    QElapsedTimer waited;
    waited.start();
    while (at < 0 && waited.elapsed() < 10000) {
      QFile file(spoken);
      if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (after < lines.size() && !lines[after].isEmpty()) {
          at = lines[after].first(lines[after].indexOf(' ')).toDouble();
        }
      }
      if (at < 0) QThread::usleep(200);
    }
    if (at < 0) {
      std::fprintf(stderr, "word %d never reached speech-dispatcher\n", i);
      return 1;
    }
    latencies.push_back((at - pressed) * 1000);
    // The next word comes a little later, as no child answers faster.
    QThread::msleep(200);
    QCoreApplication::processEvents();
  }

  std::printf("voice: %zu new words, speech-dispatcher with a text output module\n",
              latencies.size());
  std::printf("  first word after start (connecting included): %8.1f ms\n", firstMs);
  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "  new word -> speech-dispatcher's module: median %6.1f ms, 90th percentile %6.1f "
      "ms, max %6.1f ms (target under 50)\n",
      median(latencies), sorted[sorted.size() * 9 / 10], sorted.back());
  std::printf(
      "  window's thread, longest call for speech: %6.3f ms over %d calls "
      "(target at most 5)\n",
      desktop.m_voice.longest, desktop.m_voice.calls);
  std::printf("  window's thread, listing a recording folder of %d files: %6.3f ms%s\n", kWords,
              listingMs, recordings.isEmpty() ? "" : " (recordings found)");
  return 0;
}
