// One run of the list-load benchmark: loads a list file with the very code the game uses
// (loadListFile with the user's collator) and prints
//   load_seconds=<wall time of the load> words=<count> maxrss_kb=<peak resident memory>
// or, when the file gives no words,
//   load_seconds=<...> error=<what went wrong> maxrss_kb=<...>
// bench/listload.py starts it many times and compares it with `sort -f`; run that script, not
// this program, for the figures:
//   cmake --build build-release --target bench_listload_run
//
// Usage: bench_listload FILE [--verify [WORDS]]
//   --verify  after the timed load, checks the list (slow; not timed) against WORDS, a UTF-8
//             file with LF line ends holding the same words in file order (FILE itself when
//             left out, which must then be such a file): the list holds exactly those words,
//             neighbours are in collator order, and words that compare equal keep their file
//             order. Prints a hash of the list (the same for the same words in the same order,
//             whatever the file's encoding).
// Usage: bench_listload FILE --phases
//   times the steps of a load one by one (the file's bytes read, their lines counted, the
//   bytes decoded, split into words, sorted, and the words freed), to see where the time goes: CPU
//   time (user and system, page faults included), which other work on the machine disturbs less
//   than wall time.
// Usage: bench_listload --idle
//   prints the peak resident memory of the program without loading anything.

#include <sys/resource.h>
#include <time.h>

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "core/textdecoder.h"
#include "core/wordcollator.h"
#include "lists/listfile.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long peakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

const char* kindName(tessivo::ListError::Kind kind) {
  using Kind = tessivo::ListError::Kind;
  switch (kind) {
    case Kind::Gone:
      return "Gone";
    case Kind::NoPermission:
      return "NoPermission";
    case Kind::Folder:
      return "Folder";
    case Kind::NotRegularFile:
      return "NotRegularFile";
    case Kind::TooLarge:
      return "TooLarge";
    case Kind::TooManyLines:
      return "TooManyLines";
    case Kind::ReadFailed:
      return "ReadFailed";
    case Kind::OutOfMemory:
      return "OutOfMemory";
    case Kind::WordProcessorFile:
      return "WordProcessorFile";
    case Kind::FolderUnreadable:
      return "FolderUnreadable";
    case Kind::TooFewLists:
      return "TooFewLists";
  }
  return "?";
}

// A hash of the list's words in their order (FNV-1a over each word's UTF-16 code units and its
// length).
std::uint64_t listHash(const tessivo::Words& words) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&](unsigned byte) { hash = (hash ^ (byte & 0xFF)) * 0x100000001b3; };
  for (const tessivo::Word& word : words) {
    for (const QChar c : word) {
      add(c.unicode());
      add(c.unicode() >> 8);
    }
    const auto size = static_cast<std::uint64_t>(word.size());
    for (std::size_t i = 0; i < sizeof size; ++i) add(static_cast<unsigned>(size >> (8 * i)));
  }
  return hash;
}

// The words of a UTF-8 file with LF line ends, in file order, read by plain means (not the
// game's reader), so that the check does not take the reader's word for what the file holds.
std::optional<tessivo::Words> plainWords(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QString text = QString::fromUtf8(file.readAll()).normalized(QString::NormalizationForm_C);
  if (text.endsWith(u'\n')) text.chop(1);
  tessivo::Words words;
  for (const QStringView line : QStringView(text).split(u'\n')) words.push_back(line.toString());
  return words;
}

struct Check {
  bool exact = false;        // the list holds exactly the expected words
  std::size_t disorder = 0;  // neighbours out of collator order
  std::size_t unstable = 0;  // neighbours that compare equal, out of file order
};

// Checks `list` (sorted) against `expected` (file order).
Check check(const tessivo::Words& list, const tessivo::Words& expected,
            const tessivo::WordCollator& collator) {
  Check result;
  // Each word of the list takes the next file position of its text; with the same text twice
  // the earlier position goes first, which is right for a stable sort.
  QHash<QString, std::vector<std::size_t>> positions;
  for (std::size_t i = expected.size(); i-- > 0;) positions[expected[i]].push_back(i);
  std::vector<std::size_t> filePosition(list.size());
  result.exact = list.size() == expected.size();
  for (std::size_t i = 0; i < list.size() && result.exact; ++i) {
    const auto found = positions.find(list[i]);
    if (found == positions.end() || found->empty()) {
      result.exact = false;
      break;
    }
    filePosition[i] = found->back();
    found->pop_back();
  }
  for (std::size_t i = 1; i < list.size(); ++i) {
    const int order = collator.compare(list[i - 1], list[i]);
    if (order > 0) ++result.disorder;
    if (order == 0 && result.exact && filePosition[i - 1] > filePosition[i]) ++result.unstable;
  }
  return result;
}

// The steps of a load, each timed alone.
int phases(const QString& path) {
  double start = cpuSeconds();
  const auto lap = [&start] {
    const double now = cpuSeconds();
    return now - std::exchange(start, now);
  };
  const tessivo::WordCollator& collator = tessivo::WordCollator::user();
  const double open = lap();

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    return 1;
  }
  QByteArray bytes = file.readAll();
  const double read = lap();
  const tessivo::TextForm form = tessivo::textFormOf(bytes);
  const qsizetype count = tessivo::countListLines(bytes, form);
  const double countSeconds = lap();
  const QString text = tessivo::decodeText(std::exchange(bytes, {}), form);
  const double decode = lap();
  tessivo::Words words = tessivo::splitListText(text);
  const double split = lap();
  collator.sort(words);
  const double sort = lap();
  words = {};
  const double freeSeconds = lap();

  std::printf(
      "collator_open=%.4f read=%.4f decode=%.4f count=%.4f split=%.4f sort=%.4f "
      "free=%.4f words=%lld maxrss_kb=%ld\n",
      open, read, decode, countSeconds, split, sort, freeSeconds, static_cast<long long>(count),
      peakRssKb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
    std::printf("maxrss_kb=%ld\n", peakRssKb());
    return 0;
  }
  const bool verify = argc >= 3 && std::strcmp(argv[2], "--verify") == 0;
  const bool timeSteps = argc == 3 && std::strcmp(argv[2], "--phases") == 0;
  if (argc < 2 || argc > 4 || (argc >= 3 && !verify && !timeSteps) || (argc == 4 && !verify)) {
    std::fprintf(stderr, "usage: %s FILE [--verify [WORDS] | --phases] | --idle\n", argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (timeSteps) return phases(path);

  const Clock::time_point start = Clock::now();
  // The user's collator is opened here, as the game's first load opens it.
  const tessivo::WordCollator& collator = tessivo::WordCollator::user();
  const std::variant<tessivo::Words, tessivo::ListError> loaded =
      tessivo::loadListFile(path, collator);
  const double took = secondsSince(start);
  if (const auto* error = std::get_if<tessivo::ListError>(&loaded)) {
    std::printf("load_seconds=%.4f error=%s maxrss_kb=%ld\n", took, kindName(error->kind),
                peakRssKb());
    return verify ? 1 : 0;
  }
  const tessivo::Words& list = std::get<tessivo::Words>(loaded);
  std::printf("load_seconds=%.4f words=%zu maxrss_kb=%ld\n", took, list.size(), peakRssKb());
  if (!verify) {
    // Ends without freeing the words one by one: what is measured is the load, and the memory
    // goes back whole with the process (as it does for sort -f, which is measured beside it).
    std::fflush(stdout);
    std::_Exit(0);
  }

  const QString wordsPath = argc == 4 ? QString::fromLocal8Bit(argv[3]) : path;
  const std::optional<tessivo::Words> expected = plainWords(wordsPath);
  if (!expected) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(wordsPath));
    return 1;
  }
  const Check result = check(list, *expected, collator);
  std::printf("locale=%s disorder=%zu unstable=%zu exact=%s list_hash=%016llx\n",
              tessivo::WordCollator::localeNameFor(QLocale::system().collation()).c_str(),
              result.disorder, result.unstable, result.exact ? "yes" : "NO",
              static_cast<unsigned long long>(listHash(list)));
  return result.exact && result.disorder == 0 && result.unstable == 0 ? 0 : 1;
}
