#include "lists/collationsort.h"

#include <sys/mman.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "core/cp1252.h"

namespace tessivo {

namespace {

// The room a key maker first keeps for a decoded word; it grows to the longest word.
constexpr std::size_t kShortWord = 256;

// Below this many words per thread a second thread is not worth starting.
constexpr std::size_t kWordsPerThread = 50'000;
// The most threads a sort uses.
constexpr unsigned kMaxThreads = 2;
static_assert(kMaxThreads <= 2, "sortedOrder splits the entries in two at most");

// Code page 1252 to UTF-16, for every byte.
const std::array<UChar, 256>& unicodeOfByte() {
  static const std::array<UChar, 256> table = [] {
    std::array<UChar, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = cp1252ToUnicode(static_cast<unsigned char>(b));
    return t;
  }();
  return table;
}

// One word in the sort.
struct SortEntry {
  // The first 8 bytes of the word's sort key, big-endian, zero after the key's end: integer
  // order is key order as far as these bytes go. (After the sort, the word's index.)
  std::uint64_t head;
  // The word's record in a KeyArena: its index in the list (4 bytes, native order), then the
  // key bytes after the first 8 with the terminating NUL, when the key is longer than 8 bytes.
  const unsigned char* record;
};
static_assert(sizeof(SortEntry) == 16);

constexpr std::size_t kIndexBytes = sizeof(std::uint32_t);
constexpr std::size_t kHeadBytes = sizeof(std::uint64_t);

// Key order, the order of strcmp on the whole keys.
bool keyLess(const SortEntry& a, const SortEntry& b) {
  if (a.head != b.head) return a.head < b.head;
  // A key holds no zero byte but its end, so a zero last head byte means that both keys end
  // within the same head: they are equal. Otherwise both go on after the head.
  if ((a.head & 0xFF) == 0) return false;
  return std::strcmp(reinterpret_cast<const char*>(a.record + kIndexBytes),
                     reinterpret_cast<const char*>(b.record + kIndexBytes)) < 0;
}

// Word records (see SortEntry::record) back to back in blocks of a megabyte: one allocation per
// block instead of one per word, and no copying as the records pile up. The blocks are mapped
// straight from the system, so that the memory goes back to it as soon as the arena goes
// (memory freed to the heap would stay resident and add to the next allocations).
class KeyArena {
 public:
  KeyArena() = default;
  ~KeyArena() {
    for (const Block& block : m_blocks) ::munmap(block.start, block.size);
  }
  KeyArena(const KeyArena&) = delete;
  KeyArena& operator=(const KeyArena&) = delete;

  // Makes the sort key of `text`, the word at `index`, and returns its entry. The record stays
  // where it is as long as the arena lives.
  SortEntry add(const UCollator* collator, const UChar* text, int32_t length, std::uint32_t index) {
    int32_t needed = ucol_getSortKey(collator, text, length, keyPlace(), keyRoom());
    if (needed <= 0) throw std::bad_alloc();  // ICU could not make the key
    if (needed > keyRoom()) {
      // The key did not fit: go on in a new block (the old block's tail stays unused).
      newBlock(kIndexBytes + static_cast<std::size_t>(needed));
      needed = ucol_getSortKey(collator, text, length, keyPlace(), keyRoom());
    }
    unsigned char* const record = m_free;
    unsigned char* const key = record + kIndexBytes;
    const auto length8 = std::min<std::size_t>(static_cast<std::size_t>(needed), kHeadBytes);
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < kHeadBytes; ++i) head = (head << 8) | (i < length8 ? key[i] : 0);
    std::memcpy(record, &index, kIndexBytes);
    // Keep only the key bytes that the head does not hold, right after the index.
    const std::size_t rest = static_cast<std::size_t>(needed) - length8;
    std::memmove(key, key + kHeadBytes, rest);
    m_free = key + rest;
    return {head, record};
  }

 private:
  struct Block {
    void* start;
    std::size_t size;
  };
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  void newBlock(std::size_t atLeast) {
    m_blocks.reserve(m_blocks.size() + 1);  // so that the push_back below cannot fail
    const std::size_t size = std::max(kBlockSize, atLeast);
    void* const start =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    m_blocks.push_back({start, size});
    m_free = static_cast<unsigned char*>(start);
    m_end = m_free + size;
  }
  unsigned char* keyPlace() const { return m_free ? m_free + kIndexBytes : nullptr; }
  int32_t keyRoom() const {
    const std::size_t free = m_free ? static_cast<std::size_t>(m_end - m_free) : 0;
    return static_cast<int32_t>(
        std::min<std::size_t>(free > kIndexBytes ? free - kIndexBytes : 0, INT32_MAX));
  }

  std::vector<Block> m_blocks;
  unsigned char* m_free = nullptr;
  unsigned char* m_end = nullptr;
};

// Makes the entries of words[begin, end) (entries[i] for words[i]) with their records in
// `arena`.
void makeEntries(const UCollator* collator, const Words& words, std::size_t begin, std::size_t end,
                 KeyArena& arena, SortEntry* entries) {
  const std::array<UChar, 256>& unicode = unicodeOfByte();
  std::vector<UChar> text(kShortWord);
  for (std::size_t i = begin; i < end; ++i) {
    const Word& word = words[i];
    if (word.size() > static_cast<std::size_t>(INT32_MAX)) throw std::bad_alloc();
    if (word.size() > text.size()) text.resize(word.size());
    for (std::size_t c = 0; c < word.size(); ++c) {
      text[c] = unicode[static_cast<unsigned char>(word[c])];
    }
    entries[i] = arena.add(collator, text.data(), static_cast<int32_t>(word.size()),
                           static_cast<std::uint32_t>(i));
  }
}

// A clone of a collator, for a thread of its own.
class CollatorClone {
 public:
  explicit CollatorClone(const UCollator* collator) {
    UErrorCode status = U_ZERO_ERROR;
    m_clone = ucol_clone(collator, &status);
    if (U_FAILURE(status)) {
      ucol_close(m_clone);
      throw std::bad_alloc();
    }
  }
  ~CollatorClone() { ucol_close(m_clone); }
  CollatorClone(const CollatorClone&) = delete;
  CollatorClone& operator=(const CollatorClone&) = delete;

  const UCollator* get() const { return m_clone; }

 private:
  UCollator* m_clone = nullptr;
};

// Runs work(0) ... work(count - 1), each in a thread of its own but the first, which runs in
// the calling thread; rethrows the first exception any of them threw once all have ended.
template <typename Work>
void runInThreads(unsigned count, const Work& work) {
  std::vector<std::exception_ptr> failures(count);
  const auto guarded = [&](unsigned t) {
    try {
      work(t);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(guarded, t);
  } catch (...) {
    for (std::thread& thread : threads) thread.join();
    throw std::bad_alloc();  // no thread to be had: the list cannot take the words
  }
  guarded(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// Moves each word to its place: the word at order[i] goes to words[i]. Each word is moved
// once, along the cycles of the permutation; a place that is done gets itself as its source.
// Does not throw.
void putInOrder(Words& words, std::vector<std::uint32_t>& order) {
  for (std::size_t start = 0; start < words.size(); ++start) {
    if (order[start] == start) continue;  // in place, or done
    Word held = std::move(words[start]);
    std::size_t to = start;
    for (;;) {
      const std::size_t from = order[to];
      order[to] = static_cast<std::uint32_t>(to);
      if (from == start) {
        words[to] = std::move(held);
        break;
      }
      words[to] = std::move(words[from]);
      to = from;
    }
  }
}

// The order of `words` by their sort keys: the index of the word for each place. Throws
// std::bad_alloc.
std::vector<std::uint32_t> sortedOrder(const UCollator* collator, const Words& words) {
  const std::size_t count = words.size();
  const auto threads = static_cast<unsigned>(std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), count / kWordsPerThread), 1,
      kMaxThreads));

  std::vector<SortEntry> entries(count);
  std::vector<KeyArena> arenas(threads);  // KeyArena cannot move: the vector never grows
  // The calling thread uses the collator itself; every other thread a clone of it.
  std::vector<std::unique_ptr<CollatorClone>> clones;
  for (unsigned t = 1; t < threads; ++t) {
    clones.push_back(std::make_unique<CollatorClone>(collator));
  }
  // Thread t makes the entries of the words [part[t], part[t + 1]).
  std::vector<std::size_t> part(threads + 1);
  for (unsigned t = 0; t <= threads; ++t) part[t] = count * t / threads;
  runInThreads(threads, [&](unsigned t) {
    makeEntries(t == 0 ? collator : clones[t - 1]->get(), words, part[t], part[t + 1], arenas[t],
                entries.data());
  });

  const auto begin = entries.begin();
  if (threads == 1) {
    std::sort(begin, entries.end(), keyLess);
  } else {
    // Split the entries into two parts by key, all of the first before all of the second, and
    // sort each in a thread.
    const auto middle = begin + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(begin, middle, entries.end(), keyLess);
    runInThreads(2, [&](unsigned t) {
      if (t == 0) {
        std::sort(begin, middle, keyLess);
      } else {
        std::sort(middle, entries.end(), keyLess);
      }
    });
  }

  // Where each place's word is, as a compact array (the entries and keys go): following the
  // permutation's cycles is a chain of dependent reads, and reads from a small array are
  // quicker.
  for (SortEntry& e : entries) {
    std::uint32_t index;
    std::memcpy(&index, e.record, kIndexBytes);
    e.head = index;
  }
  arenas.clear();
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(entries[i].head);
  return order;
}

}  // namespace

void sortByCollation(const UCollator* collator, Words& words) {
  std::vector<std::uint32_t> order = sortedOrder(collator, words);
  putInOrder(words, order);  // does not throw
}

}  // namespace tessivo
