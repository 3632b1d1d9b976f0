// One run of the list-load benchmark: loads a list file into a sorted word list with the very
// code the game uses (LoadListFile into a SortedWordList with the user's collator) and prints
//   load_seconds=<wall time of the load> words=<count> maxrss_kb=<peak resident memory>
// bench/listload.py starts it many times and compares it with `sort -f`; run that script, not
// this program, for the figures:
//   cmake --build build-bench --target bench_listload_run
//
// Usage: bench_listload FILE [--verify]
//   --verify  after the timed load, checks that the list is in collator order (slow; not timed).
// Usage: bench_listload --idle
//   prints the peak resident memory of the program without loading anything.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "lists/ListFiles.h"
#include "lists/SortedWordList.h"

namespace {

long PeakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Counts neighbours out of collator order; 0 for a correctly sorted list.
std::size_t CountDisorder(const tessivo::SortedWordList& list) {
  const tessivo::Words& words = list.Items();
  std::size_t bad = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (tessivo::WordCollator::User().Compare(words[i - 1], words[i]) > 0) ++bad;
  }
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
    std::printf("maxrss_kb=%ld\n", PeakRssKb());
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
    tessivo::LoadListFile(path, list);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("load_seconds=%.4f words=%zu maxrss_kb=%ld\n", took.count(), list.Count(),
                PeakRssKb());
    if (argc == 3) {
      std::printf("locale=%s disorder=%zu\n", tessivo::WordCollator::UserLocaleName().c_str(),
                  CountDisorder(list));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "load failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
