// Memory that runs out while a list is read or sorted: the loader says so in one sentence that
// names the list, and the list is as it was. Every allocation of a load is made to fail in
// turn, once: this program's operator new fails the one whose number it is given.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

#include "lists/listfile.h"
#include "lists/sortedwordlist.h"
#include "support/testsupport.h"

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

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace tessivo {
namespace {

TEST(ListFileOutOfMemory, EachFailedAllocationGivesTheSentenceAndLeavesTheListAsItWas) {
  const struct {
    const char* name;
    std::string bytes;
    Words words;  // loaded into a list of "mare" and "casa"
  } cases[] = {
      {"Cp1252", "zebra\r\ncitt\xE0\r\nape\r\n", {"ape", "casa", "citt\xE0", "mare", "zebra"}},
      {"Utf8",
       "zebra\nE\xCC\x81poca lontana e lunga\nape\n",
       {"ape", "casa", "\xC9poca lontana e lunga", "mare", "zebra"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.write("animali.txt", c.bytes);
    const std::string sentence =
        "Non c'è abbastanza memoria per leggere la lista \"animali\" (file \"" + path + "\")";
    long number = 0;
    for (;; ++number) {
      SortedWordList list(test::italian());
      list.add({"mare", "casa"});
      const Words before = list.items();
      failAllocation(number);
      try {
        loadListFile(path, list);
      } catch (const ListFileError& e) {
        failNone();
        EXPECT_EQ(e.systemError(), ENOMEM) << "allocation " << number;
        EXPECT_EQ(e.what(), sentence) << "allocation " << number;
      }
      failNone();
      if (!g_failed) {
        // The load made fewer allocations: it went through.
        EXPECT_EQ(list.items(), c.words);
        break;
      }
      EXPECT_EQ(list.items(), before) << "allocation " << number;
    }
    EXPECT_GT(number, 5) << "a load makes more allocations than that";
  }
}

}  // namespace
}  // namespace tessivo
