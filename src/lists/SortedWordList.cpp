#include "lists/SortedWordList.h"

#include <sys/mman.h>
#include <unicode/ucol.h>

#include <QLocale>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "core/Error.h"
#include "lists/Cp1252.h"

namespace tessivo {

namespace {

// The room a key maker first keeps for a decoded word; it grows to the longest word.
constexpr std::size_t kShortWord = 256;

// Sorting a big list: every word gets its ICU sort key once (sort keys compare as plain bytes
// the way the collator compares the words). The keys go back to back into large blocks, and
// the words are sorted through 16-byte entries that carry the first 8 key bytes, so that most
// comparisons never leave the entry array. Two threads (one per core) make the keys, each
// with its own clone of the collator, and then sort one half of the entries each. At the end
// the words are moved to their places within the list itself, without a second list.

// Below this many words per thread a second thread is not worth starting.
constexpr std::size_t kWordsPerThread = 50'000;
// The most threads a sort uses.
constexpr unsigned kMaxThreads = 2;
static_assert(kMaxThreads <= 2, "SortedOrder splits the entries in two at most");

// Code page 1252 to UTF-16, for every byte.
const std::array<UChar, 256>& UnicodeOfByte() {
  static const std::array<UChar, 256> table = [] {
    std::array<UChar, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = Cp1252ToUnicode(static_cast<unsigned char>(b));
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
bool KeyLess(const SortEntry& a, const SortEntry& b) {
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
    for (const Block& block : FBlocks) ::munmap(block.start, block.size);
  }
  KeyArena(const KeyArena&) = delete;
  KeyArena& operator=(const KeyArena&) = delete;

  // Makes the sort key of `text`, the word at `index`, and returns its entry. The record stays
  // where it is as long as the arena lives.
  SortEntry Add(const UCollator* collator, const UChar* text, int32_t length, std::uint32_t index) {
    int32_t needed = ucol_getSortKey(collator, text, length, KeyPlace(), KeyRoom());
    if (needed <= 0) throw std::bad_alloc();  // ICU could not make the key
    if (needed > KeyRoom()) {
      // The key did not fit: go on in a new block (the old block's tail stays unused).
      NewBlock(kIndexBytes + static_cast<std::size_t>(needed));
      needed = ucol_getSortKey(collator, text, length, KeyPlace(), KeyRoom());
    }
    unsigned char* const record = FFree;
    unsigned char* const key = record + kIndexBytes;
    const auto length8 = std::min<std::size_t>(static_cast<std::size_t>(needed), kHeadBytes);
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < kHeadBytes; ++i) head = (head << 8) | (i < length8 ? key[i] : 0);
    std::memcpy(record, &index, kIndexBytes);
    // Keep only the key bytes that the head does not hold, right after the index.
    const std::size_t rest = static_cast<std::size_t>(needed) - length8;
    std::memmove(key, key + kHeadBytes, rest);
    FFree = key + rest;
    return {head, record};
  }

 private:
  struct Block {
    void* start;
    std::size_t size;
  };
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  void NewBlock(std::size_t atLeast) {
    FBlocks.reserve(FBlocks.size() + 1);  // so that the push_back below cannot fail
    const std::size_t size = std::max(kBlockSize, atLeast);
    void* const start =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    FBlocks.push_back({start, size});
    FFree = static_cast<unsigned char*>(start);
    FEnd = FFree + size;
  }
  unsigned char* KeyPlace() const { return FFree ? FFree + kIndexBytes : nullptr; }
  int32_t KeyRoom() const {
    const std::size_t free = FFree ? static_cast<std::size_t>(FEnd - FFree) : 0;
    return static_cast<int32_t>(
        std::min<std::size_t>(free > kIndexBytes ? free - kIndexBytes : 0, INT32_MAX));
  }

  std::vector<Block> FBlocks;
  unsigned char* FFree = nullptr;
  unsigned char* FEnd = nullptr;
};

// Makes the entries of words[begin, end) (entries[i] for words[i]) with their records in
// `arena`.
void MakeEntries(const UCollator* collator, const Words& words, std::size_t begin, std::size_t end,
                 KeyArena& arena, SortEntry* entries) {
  const std::array<UChar, 256>& unicode = UnicodeOfByte();
  std::vector<UChar> text(kShortWord);
  for (std::size_t i = begin; i < end; ++i) {
    const Word& word = words[i];
    if (word.size() > static_cast<std::size_t>(INT32_MAX)) throw std::bad_alloc();
    if (word.size() > text.size()) text.resize(word.size());
    for (std::size_t c = 0; c < word.size(); ++c) {
      text[c] = unicode[static_cast<unsigned char>(word[c])];
    }
    entries[i] = arena.Add(collator, text.data(), static_cast<int32_t>(word.size()),
                           static_cast<std::uint32_t>(i));
  }
}

// A clone of a collator, for a thread of its own.
class CollatorClone {
 public:
  explicit CollatorClone(const UCollator* collator) {
    UErrorCode status = U_ZERO_ERROR;
    FClone = ucol_clone(collator, &status);
    if (U_FAILURE(status)) {
      ucol_close(FClone);
      throw std::bad_alloc();
    }
  }
  ~CollatorClone() { ucol_close(FClone); }
  CollatorClone(const CollatorClone&) = delete;
  CollatorClone& operator=(const CollatorClone&) = delete;

  const UCollator* Get() const { return FClone; }

 private:
  UCollator* FClone = nullptr;
};

// Runs work(0) ... work(count - 1), each in a thread of its own but the first, which runs in
// the calling thread; rethrows the first exception any of them threw once all have ended.
template <typename Work>
void RunInThreads(unsigned count, const Work& work) {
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
void PutInOrder(Words& words, std::vector<std::uint32_t>& order) {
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
std::vector<std::uint32_t> SortedOrder(const UCollator* collator, const Words& words) {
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
  RunInThreads(threads, [&](unsigned t) {
    MakeEntries(t == 0 ? collator : clones[t - 1]->Get(), words, part[t], part[t + 1], arenas[t],
                entries.data());
  });

  const auto begin = entries.begin();
  if (threads == 1) {
    std::sort(begin, entries.end(), KeyLess);
  } else {
    // Split the entries into two parts by key, all of the first before all of the second, and
    // sort each in a thread.
    const auto middle = begin + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(begin, middle, entries.end(), KeyLess);
    RunInThreads(2, [&](unsigned t) {
      if (t == 0) {
        std::sort(begin, middle, KeyLess);
      } else {
        std::sort(middle, entries.end(), KeyLess);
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

WordCollator::WordCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  FCollator = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) throw Error("No collation for the locale " + locale);
  // Secondary strength: letters and accents count, case does not.
  ucol_setStrength(FCollator, UCOL_SECONDARY);
}

WordCollator::~WordCollator() {
  ucol_close(FCollator);
}

std::string WordCollator::UserLocaleName() {
  const QLocale locale = QLocale::system().collation();
  if (locale.language() == QLocale::C) return "it_IT";
  return locale.name().toStdString();
}

const WordCollator& WordCollator::User() {
  static const WordCollator collator(UserLocaleName());
  return collator;
}

int WordCollator::Compare(std::string_view a, std::string_view b) const {
  const QString ua = DecodeCp1252(a);
  const QString ub = DecodeCp1252(b);
  return ucol_strcoll(FCollator, reinterpret_cast<const UChar*>(ua.utf16()),
                      static_cast<int32_t>(ua.size()), reinterpret_cast<const UChar*>(ub.utf16()),
                      static_cast<int32_t>(ub.size()));
}

void SortedWordList::Add(Words words) {
  if (words.empty()) return;
  const std::size_t before = FWords.size();
  try {
    if (before + words.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    if (before == 0) {
      FWords = std::move(words);
    } else {
      FWords.reserve(before + words.size());
      std::move(words.begin(), words.end(), std::back_inserter(FWords));
    }
    std::vector<std::uint32_t> order = SortedOrder(FCollator->FCollator, FWords);
    PutInOrder(FWords, order);  // does not throw
  } catch (const std::bad_alloc&) {
    // No word was moved yet: the words added are the tail, and dropping it leaves the list as
    // it was.
    FWords.erase(FWords.begin() + static_cast<std::ptrdiff_t>(before), FWords.end());
    throw Error("Unable to insert a line");
  }
}

}  // namespace tessivo
