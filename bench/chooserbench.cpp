// Chooser benchmark: how long the list chooser takes to open on a big active list, against the
// time the same list takes to load.
//
// Run: cmake --build <build> --target bench_chooser_run
//  (or: QT_QPA_PLATFORM=offscreen <build>/bench/bench_chooser [--words N] [--runs N]
//                                                             [--one-word BYTES])
//
// In a temporary program folder it writes a list folder "tutte_le_liste" with one big list
// (N Italian-like words, 1,000,000 by default, code page 1252, CR LF) and two small ones, and
// makes the main window on it with a random source that draws the big list as list 1. Then it
// times, in this one process, taking turns (--runs of each, 5 by default, medians printed):
//   load   loadListFile of the big list with the user's collator, as the draw does;
//   open   a click on "Liste" until the chooser's word list has been painted once: the active
//          list copied into the chooser's model, the chooser shown (its list names checked, its
//          list laid out) and painted, measured from inside its modal loop. Also printed: the
//          very first opening, the time until the event loop is idle again (work the view may
//          still do after its first paint), and a jump to the last word. With
//          TESSIVO_BENCH_PICTURE=FILE.png the chooser is saved as it shows the last words.
// With --one-word BYTES the big list is a single word of that many characters instead (a list
// file holding one giant line). It prints the figures, the ratio open / load (target: at most
// 0.5) and the program's peak memory; it never passes or fails on them.

#include <sys/resource.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLocale>
#include <QTimer>
#include <variant>

#include "core/voice.h"
#include "core/wordcollator.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "platform/desktop.h"
#include "platform/theme.h"
#include "session/gamesession.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An Italian-like word in code page 1252: 1 to 5 syllables, some accented vowels, some capitals.
std::string makeWord(std::mt19937& rng) {
  static const std::vector<std::string> kOnsets = {
      "",   "",   "b",  "c",  "c",  "d",  "f",  "g",  "l",  "l",   "m",  "m",  "n",
      "n",  "p",  "p",  "r",  "r",  "s",  "s",  "t",  "t",  "v",   "z",  "ch", "gh",
      "gl", "gn", "sc", "br", "cr", "tr", "pr", "st", "sp", "str", "fr", "gr", "qu"};
  static const std::string kVowels = "aaeeiioou";
  static const std::array<const char*, 16> kCodas = {"", "", "", "", "",  "",  "",  "",
                                                     "", "", "", "", "n", "r", "l", "s"};
  // à, è, é, ì, ò, ù in code page 1252.
  auto accented = [&](char vowel) -> char {
    switch (vowel) {
      case 'a':
        return '\xE0';
      case 'e':
        return rng() % 2 ? '\xE8' : '\xE9';
      case 'i':
        return '\xEC';
      case 'o':
        return '\xF2';
      case 'u':
        return '\xF9';
      default:
        return vowel;
    }
  };
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  static const std::array<int, 9> kSyllables = {1, 2, 2, 3, 3, 3, 4, 4, 5};

  std::string word;
  for (int s = kSyllables[pick(kSyllables.size())]; s > 0; --s) {
    const std::string& onset = kOnsets[pick(kOnsets.size())];
    char vowel = kVowels[pick(kVowels.size())];
    if (onset == "qu" && vowel == 'u') vowel = 'a';
    word += onset;
    word += vowel;
    word += kCodas[pick(kCodas.size())];
  }
  const unsigned roll = rng() % 100;
  if (roll < 12) {  // a stressed final vowel, as in città or perché
    const std::size_t i = word.find_last_of("aeiou");
    if (i != std::string::npos) word[i] = accented(word[i]);
  } else if (roll < 16) {
    const std::size_t i = pick(word.size());
    if (std::string_view("aeiou").find(word[i]) != std::string_view::npos) {
      word[i] = accented(word[i]);
    }
  }
  const unsigned caps = rng() % 100;
  if (caps < 8) {
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  } else if (caps < 9) {
    for (char& c : word) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return word;
}

void writeList(const std::filesystem::path& path, std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(count * 11);
  for (std::size_t i = 0; i < count; ++i) {
    text += makeWord(rng);
    text += "\r\n";
  }
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Draws the big list as list 1 and the other two after it; then any numbers (the game's draws).
class BenchRandom final : public tessivo::RandomSource {
 public:
  explicit BenchRandom(std::vector<int> first) : m_first(std::move(first)) {}
  void reseed() override {}
  int below(int n) override {
    if (n <= 0) return 0;
    if (m_next < m_first.size()) return m_first[m_next++] % n;
    return static_cast<int>(m_engine() % static_cast<unsigned>(n));
  }

 private:
  std::vector<int> m_first;
  std::size_t m_next = 0;
  std::mt19937 m_engine{7};
};

// Says nothing.
class SilentVoice final : public tessivo::Voice {
 public:
  void say(const QString&, const QString&) override {}
  void stop() override {}
  bool isAvailable() const override { return false; }
  bool screenReaderRunning() const override { return false; }
};

// No boxes: an error is printed, and the run goes on.
class BenchDesktop final : public tessivo::Desktop {
 public:
  void showMessage(QWidget*, const QString& text, std::function<void()>) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  void ask(QWidget* parent, const tessivo::Question& question, std::function<void(int)>) override {
    showMessage(parent, question.text, {});
  }
  void showError(QWidget*, const QString& message, std::function<void()>) override {
    std::fprintf(stderr, "error: %s\n", qPrintable(message));
    ++errors;
  }
  void chooseListFile(QWidget*, const QString&, std::function<void(const QString&)>) override {}
  void chooseTableFile(QWidget*, const QString&, const QString&,
                       std::function<void(const QString&)>) override {}
  void playSound(tessivo::GameSound) override {}
  void openMailLink(const QString&, QObject*, std::function<void(bool)> done) override {
    done(false);
  }
  tessivo::Voice& voice() override { return m_voice; }
  int errors = 0;

 private:
  SilentVoice m_voice;
};

// Notes when a widget has been painted.
class PaintWatch final : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

struct Opening {
  double painted = 0;  // seconds until the word list's first paint is done
  double idle = 0;     // seconds until the event loop has nothing left to do
  double copied = 0;   // seconds until the chooser is shown with its words, before painting
};

QListView* wordList(const tessivo::ListChooser& chooser) {
  return chooser.findChild<QListView*>(QStringLiteral("words"));
}

// Clicks "Liste" and, inside the chooser's modal loop, waits until its word list is painted and
// the event loop is idle; then `inside` runs and the chooser is closed.
Opening openChooser(tessivo::MainWindow& game, tessivo::ListChooser& chooser,
                    const std::function<void()>& inside = {}) {
  PaintWatch watch(wordList(chooser)->viewport());
  Opening result;
  Clock::time_point start;
  QTimer::singleShot(0, &chooser, [&] {
    result.copied = secondsSince(start);
    const Clock::time_point deadline = start + std::chrono::seconds(120);
    while (!watch.painted && Clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    result.painted = secondsSince(start);
    if (!watch.painted) std::fprintf(stderr, "the word list was never painted\n");

    // Idle: a pass of the event loop finds nothing to do.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (dispatcher->processEvents(QEventLoop::AllEvents) && Clock::now() < deadline) {
    }
    result.idle = secondsSince(start);
    if (inside) inside();
    chooser.reject();
  });
  start = Clock::now();
  game.findChild<QAbstractButton*>(QStringLiteral("lists"))->click();
  QCoreApplication::processEvents();
  return result;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t words = 1'000'000;
  std::size_t oneWord = 0;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--words") {
      words = std::strtoul(argv[i + 1], nullptr, 10);
    } else if (option == "--one-word") {
      oneWord = std::strtoul(argv[i + 1], nullptr, 10);
    } else if (option == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else {
      std::fprintf(stderr, "usage: %s [--words N] [--runs N] [--one-word BYTES]\n", argv[0]);
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tessivo-chooser-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path programFolder = pattern;
  // Only the lists written here are drawn from: the user's and the system's data folders point
  // into the temporary folder too, where they hold no lists.
  qputenv("XDG_DATA_HOME", (programFolder / "data-home").string().c_str());
  qputenv("XDG_DATA_DIRS", (programFolder / "data-dirs").string().c_str());
  QApplication app(argc, argv);
  // Qt has set the user's locale; the figures are printed with a decimal point whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  tessivo::applyLook();

  const std::filesystem::path listFolder = programFolder / "tutte_le_liste";
  std::filesystem::create_directory(listFolder);
  const std::string bigName = "grande.txt";
  if (oneWord > 0) {
    words = 1;
    std::ofstream(listFolder / bigName, std::ios::binary) << std::string(oneWord, 'a') << "\r\n";
  } else {
    writeList(listFolder / bigName, words, 20240501);
  }
  writeList(listFolder / "piccola.txt", 50, 1);
  writeList(listFolder / "breve.txt", 80, 2);
  const std::string bigPath = (listFolder / bigName).string();
  std::printf("list file: %zu words, %ju bytes (code page 1252, CR LF); collation %s\n", words,
              static_cast<std::uintmax_t>(std::filesystem::file_size(bigPath)),
              tessivo::WordCollator::localeNameFor(QLocale::system().collation()).c_str());

  // The main window draws the big list as list 1, from the lists as the draw finds them.
  const QString programPath = QString::fromStdString(programFolder.string());
  const std::variant<QStringList, tessivo::ListError> found =
      tessivo::findLists(tessivo::listFolders(programPath));
  const QStringList* paths = std::get_if<QStringList>(&found);
  const int big = paths ? static_cast<int>(paths->indexOf(QString::fromStdString(bigPath))) : -1;
  if (big < 0 || paths->size() != 3) {
    std::fprintf(stderr, "the list folder does not hold the three lists written\n");
    std::filesystem::remove_all(programFolder);
    return 1;
  }
  BenchRandom random({big, big + 1, big + 2});
  BenchDesktop desktop;
  const Clock::time_point made = Clock::now();
  tessivo::GameSession session(random, desktop.voice(), programPath);
  tessivo::MainWindow game(session, desktop);
  const double drawSeconds = secondsSince(made);
  tessivo::ListChooser chooser(desktop, &game);
  game.setListChooser(&chooser);
  game.show();
  QCoreApplication::processEvents();
  const QString bigListLabel = QStringLiteral("grande :");
  if (game.findChild<QLabel*>(QStringLiteral("listLabel"))->text() != bigListLabel) {
    std::fprintf(stderr, "the big list is not the active list\n");
    return 1;
  }

  // The load of the big list, as the draw does it.
  const QString bigFile = QString::fromStdString(bigPath);
  auto timeLoad = [&] {
    const Clock::time_point start = Clock::now();
    const std::variant<tessivo::Words, tessivo::ListError> loaded =
        tessivo::loadListFile(bigFile, tessivo::WordCollator::user());
    const double took = secondsSince(start);
    if (!std::holds_alternative<tessivo::Words>(loaded)) {
      std::fprintf(stderr, "the big list did not load\n");
      ++desktop.errors;
    }
    return took;
  };

  // Loads and openings take turns, so that a busy moment of the machine does not fall on one
  // side only.
  const Opening first = openChooser(game, chooser);
  std::vector<double> loads, painted, idle, copied;
  for (int r = 0; r < runs; ++r) {
    loads.push_back(timeLoad());
    const Opening again = openChooser(game, chooser);
    painted.push_back(again.painted);
    idle.push_back(again.idle);
    copied.push_back(again.copied);
  }
  // A jump to the far end of the list: scrolled to its last word and painted. The words run down
  // the columns, so the list scrolls sideways. A list that fits the view has nothing to scroll,
  // and nothing is painted again.
  double scrollEnd = 0;
  bool scrolled = true;
  openChooser(game, chooser, [&] {
    QListView* view = wordList(chooser);
    PaintWatch endWatch(view->viewport());
    const Clock::time_point endStart = Clock::now();
    QAbstractItemModel* model = view->model();
    const int before = view->horizontalScrollBar()->value();
    view->scrollTo(model->index(model->rowCount() - 1, 0));
    scrolled = view->horizontalScrollBar()->value() != before;
    while (scrolled && !endWatch.painted && secondsSince(endStart) < 60) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    scrollEnd = secondsSince(endStart);
    if (const char* picture = std::getenv("TESSIVO_BENCH_PICTURE")) {
      chooser.grab().save(QString::fromLocal8Bit(picture));
    }
  });

  const double load = median(loads);
  const double open = median(painted);
  std::printf("main window made (three lists drawn and loaded): %.3f s\n", drawSeconds);
  std::printf("load of the big list (median of %d): %.3f s\n", runs, load);
  std::printf("chooser opening, first: shown %.3f s, painted %.3f s, idle %.3f s\n", first.copied,
              first.painted, first.idle);
  std::printf("chooser opening (median of %d): shown %.3f s, painted %.3f s, idle %.3f s\n", runs,
              median(copied), open, median(idle));
  if (scrolled) {
    std::printf("scroll to the last word and repaint: %.3f s\n", scrollEnd);
  } else {
    std::printf("scroll to the last word: nothing to scroll, the list fits the view\n");
  }
  std::printf("ratio opening / load: first %.2f, median %.2f (target <= 0.50)\n",
              first.painted / load, open / load);

  std::error_code ignored;
  std::filesystem::remove_all(programFolder, ignored);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the whole run: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return desktop.errors == 0 ? 0 : 1;
}
