// Memory that runs out while a list is read or sorted: the loader gives the error that says so,
// in one sentence that names the list, or all the words; it never crashes. The list's text is
// taken apart with every allocation made to fail in turn, once (this program's operator new
// fails the one whose number it is given); a whole list file is loaded under limits on the
// program's memory.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <variant>

#include "core/textdecoder.h"
#include "core/wordcollator.h"
#include "lists/listfile.h"
#include "support/testsupport.h"
#include "ui/listerrortext.h"

namespace {

std::atomic<long> g_failing{-1};  // the number of the allocation that fails; -1: none
std::atomic<long> g_made{0};      // allocations made since the failing one was set
std::atomic<bool> g_failed{false};

void failAllocation(long number) {
  g_made = 0;
  g_failed = false;
  g_failing = number;
}

void failNone() {
  g_failing = -1;
}

}  // namespace

void* operator new(std::size_t size) {
  if (g_failing >= 0 && g_made++ == g_failing) {
    g_failing = -1;
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

// The forms that do not throw (a stable sort asks for its buffer so) count and fail alike, and
// every block is given back to the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size) {
  return operator new(size);
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}

void operator delete[](void* block) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;

TEST(ListTextOutOfMemory, EachFailedAllocationThrowsAndLeavesNothingBehind) {
  // Decoding, splitting and sorting a list text pass memory running out on as std::bad_alloc,
  // which loadListFile turns into its error; nothing leaks (AddressSanitizer's leak check).
  const struct {
    const char* name;
    std::string bytes;
    Words words;  // sorted
  } cases[] = {
      {"Cp1252", "zebra\r\ncitt\xE0\r\nape\r\n", {u"ape"_s, u"città"_s, u"zebra"_s}},
      {"Utf8DecomposedAccent",
       "zebra\nE\xCC\x81poca lontana e lunga\nape\n",
       {u"ape"_s, u"Época lontana e lunga"_s, u"zebra"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    long number = 0;
    for (;; ++number) {
      SCOPED_TRACE("allocation " + std::to_string(number));
      failAllocation(number);
      try {
        Words words = splitListText(decodeText(QByteArrayView(c.bytes)));
        test::italian().sort(words);
        failNone();
        EXPECT_EQ(words, c.words);
      } catch (const std::bad_alloc&) {
        failNone();
        EXPECT_TRUE(g_failed);
      }
      if (!g_failed) break;  // fewer allocations than `number`: it went through
    }
    // The words, their sort keys and their places in the sort at least.
    EXPECT_GE(number, 3) << "the allocations were not made to fail";
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define TESSIVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSIVO_ADDRESS_SANITIZER 1
#endif
#endif

TEST(ListFileOutOfMemory, AnyLimitOnMemoryGivesTheWordsOrTheSentence) {
#ifdef TESSIVO_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#else
  // A list of some megabytes loaded under ever larger limits on the program's memory, each in a
  // child process of its own: whichever allocation fails (the file's bytes, its text, the words,
  // their sort keys), the load ends with every word or with the sentence, never a crash.
  test::TempDir dir;
  std::string bytes;
  constexpr int kWords = 100'000;
  for (int i = 0; i < kWords; ++i) bytes += "parola" + std::to_string(i * 7919 % kWords) + "\n";
  const QString path = dir.write("grande.txt", bytes);
  // What one load needs once (the collator's data, Qt's codecs) is there before the limits.
  ASSERT_TRUE(std::holds_alternative<Words>(loadListFile(path, test::italian())));
  const std::string sentence =
      "Non c'è abbastanza memoria per leggere la lista \"grande\" (file \"" + path.toStdString() +
      "\")";
  rlimit current{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &current), 0);
  // What the program takes before the load, from /proc/self/statm (pages of address space).
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  ASSERT_GT(pages, 0);
  const rlim_t before = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  int sentences = 0;
  int loads = 0;
  for (const rlim_t mib : {1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 48, 64}) {
    const rlim_t extra = mib << 20;
    SCOPED_TRACE("limit " + std::to_string(extra >> 20) + " MiB above the start");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{before + extra, current.rlim_max};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(10);
      const std::variant<Words, ListError> loaded = loadListFile(path, test::italian());
      if (const Words* words = std::get_if<Words>(&loaded)) {
        std::_Exit(words->size() == kWords ? 0 : 11);
      }
      const ListError& error = std::get<ListError>(loaded);
      std::_Exit(error.kind == ListError::Kind::OutOfMemory &&
                         listErrorText(error).toStdString() == sentence
                     ? 1
                     : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load crashed (signal " << WTERMSIG(status) << ")";
    ASSERT_LE(WEXITSTATUS(status), 1) << "exit status " << WEXITSTATUS(status)
                                      << " (11: words lost, 12: another error or sentence)";
    (WEXITSTATUS(status) == 0 ? loads : sentences) += 1;
  }
  // The limits run from too little for anything to enough for the whole load.
  EXPECT_GT(sentences, 0);
  EXPECT_GT(loads, 0);
#endif
}

TEST(ListFileOutOfMemory, TooManyLinesAreRefusedBeforeTheTextIsMade) {
#ifdef TESSIVO_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#else
  // 64 MiB of short lines, read under a limit on memory that holds the file's bytes but not its
  // text (two bytes a character): the list is refused for its lines, not for the memory that
  // decoding it would take.
  const struct {
    const char* name;
    std::string line;
  } cases[] = {{"BlankLines", "\n"}, {"OneLetterLines", "a\n"}, {"OneLetterCrLfLines", "a\r\n"}};
  rlimit current{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &current), 0);
  // Made before the limits: its data is the program's, not the load's.
  const WordCollator& collator = test::italian();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string bytes = c.line;
    while (2 * bytes.size() <= std::size_t{kMaxListFileBytes}) bytes += bytes;
    const QString path = dir.write("righe.txt", bytes);
    bytes = {};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      long pages = 0;
      if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
      }
      const rlim_t before =
          static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
      const rlimit limit{before + rlim_t{kMaxListFileBytes} + (rlim_t{48} << 20), current.rlim_max};
      if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(10);
      const std::variant<Words, ListError> read = loadListFile(path, collator);
      const ListError* error = std::get_if<ListError>(&read);
      std::_Exit(!error ? 11 : error->kind == ListError::Kind::TooManyLines ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read crashed (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "exit status " << WEXITSTATUS(status)
        << " (11: read, 12: another error, such as memory running out)";
  }
#endif
}

TEST(WordCollatorOutOfMemory, SortLeavesTheWordsAsTheyWereWhenItThrows) {
  Words words;
  for (int i = 0; i < 40; ++i) {
    words.push_back(QString(i % 7 * 10, u'a') + QString::number(i * 7919 % 40) +
                    (i % 3 == 0 ? u"È"_s : u"e"_s));
  }
  Words sorted = words;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Word& a, const Word& b) { return test::italian().compare(a, b) < 0; });
  long number = 0;
  for (;; ++number) {
    SCOPED_TRACE("allocation " + std::to_string(number));
    Words copy = words;
    failAllocation(number);
    try {
      test::italian().sort(copy);
      failNone();
    } catch (const std::bad_alloc&) {
      failNone();
      EXPECT_EQ(copy, words);
      continue;
    }
    EXPECT_EQ(copy, sorted);
    if (!g_failed) break;
  }
  EXPECT_GE(number, 2) << "the sort's allocations were not made to fail";
}

}  // namespace
}  // namespace tessivo
