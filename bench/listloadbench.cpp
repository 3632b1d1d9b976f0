// One run of the list-load benchmark: loads a list file into a sorted word list with the very
// code the game uses (loadListFile into a SortedWordList with the user's collator) and prints
//   load_seconds=<wall time of the load> words=<count> maxrss_kb=<peak resident memory>
// bench/listload.py starts it many times and compares it with `sort -f`; run that script, not
// this program, for the figures:
//   cmake --build build-test --target bench_listload_run
//
// Usage: bench_listload FILE [--verify]
//   --verify  after the timed load, checks the result (slow; not timed): the list holds the
//             file's words and is in collator order, and prints a hash of the list (the same for
//             the same words in the same order, whatever the file's encoding); and the same
//             checks for lists of words made of any bytes, added to an empty and to a filled list.
// Usage: bench_listload --idle
//   prints the peak resident memory of the program without loading anything.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "lists/listfile.h"
#include "lists/sortedwordlist.h"

namespace {

long peakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Counts neighbours out of collator order; 0 for a correctly sorted list.
std::size_t countDisorder(const tessivo::SortedWordList& list) {
  const tessivo::Words& words = list.items();
  std::size_t bad = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (tessivo::WordCollator::user().compare(words[i - 1], words[i]) > 0) ++bad;
  }
  return bad;
}

// A hash of the list's words in their order (FNV-1a over each word and its length).
std::uint64_t listHash(const tessivo::SortedWordList& list) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&](unsigned char byte) { hash = (hash ^ byte) * 0x100000001b3; };
  for (const tessivo::Word& word : list.items()) {
    for (const char c : word) add(static_cast<unsigned char>(c));
    for (std::size_t size = word.size(), i = 0; i < sizeof size; ++i) add((size >> (8 * i)) & 0xFF);
  }
  return hash;
}

// Whether the list holds exactly `words`, in any order.
bool holdsExactly(const tessivo::SortedWordList& list, tessivo::Words words) {
  tessivo::Words held = list.items();
  std::sort(held.begin(), held.end());
  std::sort(words.begin(), words.end());
  return held == words;
}

// Words of any bytes but NUL (which never reaches a list), of any length up to a few hundred
// bytes, and a few that share long beginnings.
tessivo::Words anyBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  tessivo::Words words(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = random() % 16 == 0 ? random() % 400 : random() % 12;
    for (std::size_t c = 0; c < length; ++c) {
      words[i].push_back(static_cast<char>(1 + random() % 255));
    }
    if (i % 100 == 1) words[i] = words[i - 1] + words[i];
  }
  return words;
}

void verifyAnyBytes() {
  for (const std::size_t count : {1000u, 300'000u}) {
    tessivo::SortedWordList list;
    const tessivo::Words first = anyBytes(count, 1);
    const tessivo::Words second = anyBytes(count / 3, 2);
    list.add(first);
    const bool kept = holdsExactly(list, first);
    const std::size_t disorder = countDisorder(list);
    list.add(second);  // into the filled list
    tessivo::Words all = first;
    all.insert(all.end(), second.begin(), second.end());
    std::printf("any-bytes words=%zu disorder=%zu exact=%s; +%zu words disorder=%zu exact=%s\n",
                count, disorder, kept ? "yes" : "NO", second.size(), countDisorder(list),
                holdsExactly(list, all) ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
    std::printf("maxrss_kb=%ld\n", peakRssKb());
    return 0;
  }
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--verify") != 0)) {
    std::fprintf(stderr, "usage: %s FILE [--verify] | --idle\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];

  try {
    const auto start = std::chrono::steady_clock::now();
    tessivo::SortedWordList list;  // opens the user's collator, as the game's first load does
    tessivo::loadListFile(path, list);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("load_seconds=%.4f words=%zu maxrss_kb=%ld\n", took.count(), list.count(),
                peakRssKb());
    if (argc == 3) {
      tessivo::Words read;
      tessivo::readListFile(path, read);
      std::printf("locale=%s disorder=%zu exact=%s list_hash=%016llx\n",
                  tessivo::WordCollator::userLocaleName().c_str(), countDisorder(list),
                  holdsExactly(list, std::move(read)) ? "yes" : "NO",
                  static_cast<unsigned long long>(listHash(list)));
      verifyAnyBytes();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "load failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
