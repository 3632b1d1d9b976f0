#include "lists/SortedWordList.h"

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

// Words longer than this are decoded into a heap buffer instead of the stack one.
constexpr std::size_t kShortWord = 256;

// Sorting a big list: every word gets its ICU sort key once (sort keys compare as plain bytes
// the way the collator compares the words); the keys are written back to back into large
// blocks, and the list is sorted through 16-byte entries that carry the first key bytes, so
// that most comparisons never leave the entry array. Two threads (one per core) make the
// keys, each with its own clone of the collator, and sort half the entries each; the halves
// are then merged. At the end the words are moved to their places in the list itself,
// without a second list.

// Above this many words per thread a second thread is worth starting.
constexpr std::size_t kWordsPerThread = 50'000;
// The most threads a sort uses.
constexpr unsigned kMaxThreads = 2;

// Code page 1252 to UTF-16, for every byte.
const std::array<UChar, 256>& UnicodeOfByte() {
  static const std::array<UChar, 256> table = [] {
    std::array<UChar, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = Cp1252ToUnicode(static_cast<unsigned char>(b));
    return t;
  }();
  return table;
}

// Sort keys of many words, back to back in blocks of about a megabyte: one allocation per
// block instead of one per key, and no copying as the keys pile up.
class KeyArena {
 public:
  // Writes the NUL-terminated sort key of `text` and returns where it starts. The key stays
  // where it is as long as the arena lives.
  const unsigned char* Add(const UCollator* collator, const UChar* text, int32_t length) {
    int32_t needed = ucol_getSortKey(collator, text, length, FFree, Room());
    if (needed <= 0) throw std::bad_alloc();  // ICU could not make the key
    if (needed > Room()) {
      // The key did not fit: go on in a new block (the old block's tail stays unused).
      const std::size_t size = std::max(kBlockSize, static_cast<std::size_t>(needed));
      FBlocks.emplace_back(new unsigned char[size]);
      FFree = FBlocks.back().get();
      FEnd = FFree + size;
      needed = ucol_getSortKey(collator, text, length, FFree, Room());
    }
    const unsigned char* key = FFree;
    FFree += needed;
    return key;
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  int32_t Room() const {
    return static_cast<int32_t>(std::min<std::size_t>(FEnd - FFree, INT32_MAX));
  }

  std::vector<std::unique_ptr<unsigned char[]>> FBlocks;
  unsigned char* FFree = nullptr;
  unsigned char* FEnd = nullptr;
};

// One word in the sort.
struct SortEntry {
  const unsigned char* key;  // the word's whole sort key, NUL-terminated
  std::uint32_t head;        // the key's first 4 bytes, big-endian, zero after the key's end
  std::uint32_t index;       // where the word is in the list being sorted
};
static_assert(sizeof(SortEntry) == 16);

// Key order (strcmp order), mostly decided by the heads alone.
bool KeyLess(const SortEntry& a, const SortEntry& b) {
  if (a.head != b.head) return a.head < b.head;
  // A key holds no zero byte but its end: a zero last head byte means both keys ended within
  // equal heads, so they are equal.
  if ((a.head & 0xFF) == 0) return false;
  return std::strcmp(reinterpret_cast<const char*>(a.key) + 4,
                     reinterpret_cast<const char*>(b.key) + 4) < 0;
}

std::uint32_t HeadOf(const unsigned char* key) {
  std::uint32_t head = 0;
  int i = 0;
  for (; i < 4 && key[i] != 0; ++i) head = (head << 8) | key[i];
  return head << (8 * (4 - i));
}

// Makes the sort keys of words[begin, end) into `arena` and the entries for them (entries[i]
// for words[i]).
void MakeEntries(const UCollator* collator, const Words& words, std::size_t begin,
                 std::size_t end, KeyArena& arena, SortEntry* entries) {
  const std::array<UChar, 256>& unicode = UnicodeOfByte();
  std::vector<UChar> text(kShortWord);  // grows to the longest word
  for (std::size_t i = begin; i < end; ++i) {
    const Word& word = words[i];
    if (word.size() > static_cast<std::size_t>(INT32_MAX)) throw std::bad_alloc();
    if (word.size() > text.size()) text.resize(word.size());
    for (std::size_t c = 0; c < word.size(); ++c) {
      text[c] = unicode[static_cast<unsigned char>(word[c])];
    }
    const unsigned char* key =
        arena.Add(collator, text.data(), static_cast<int32_t>(word.size()));
    entries[i] = {key, HeadOf(key), static_cast<std::uint32_t>(i)};
  }
}

// Owns a clone of a collator, for a thread of its own.
struct CollatorClone {
  explicit CollatorClone(const UCollator* collator) {
    UErrorCode status = U_ZERO_ERROR;
    clone = ucol_clone(collator, &status);
    if (U_FAILURE(status)) {
      ucol_close(clone);
      throw std::bad_alloc();
    }
  }
  ~CollatorClone() { ucol_close(clone); }
  CollatorClone(const CollatorClone&) = delete;
  CollatorClone& operator=(const CollatorClone&) = delete;

  UCollator* clone = nullptr;
};

// Moves words[entries[i].index] to words[i] for every i, each word once, following the
// cycles of the permutation. Marks the entries it has done by setting their index to their
// own place. Does not throw.
void PutInOrder(Words& words, std::vector<SortEntry>& entries) {
  for (std::size_t start = 0; start < words.size(); ++start) {
    if (entries[start].index == start) continue;  // already in place
    Word held = std::move(words[start]);
    std::size_t to = start;
    for (;;) {
      const std::size_t from = entries[to].index;
      entries[to].index = static_cast<std::uint32_t>(to);
      if (from == start) {
        words[to] = std::move(held);
        break;
      }
      words[to] = std::move(words[from]);
      to = from;
    }
  }
}

}  // namespace

WordCollator::WordCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  FCollator = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) throw Error("No collation for the locale " + locale);
  // Secondary strength: letters and accents count, case does not.
  ucol_setStrength(FCollator, UCOL_SECONDARY);
}

WordCollator::~WordCollator() { ucol_close(FCollator); }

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

void WordCollator::AppendSortKey(std::string_view word, std::string& out) const {
  UChar stackText[kShortWord];
  std::unique_ptr<UChar[]> heapText;
  UChar* text = stackText;
  if (word.size() > kShortWord) {
    heapText.reset(new UChar[word.size()]);
    text = heapText.get();
  }
  const std::array<UChar, 256>& unicode = UnicodeOfByte();
  for (std::size_t i = 0; i < word.size(); ++i) text[i] = unicode[static_cast<unsigned char>(word[i])];
  const auto length = static_cast<int32_t>(word.size());
  const std::size_t start = out.size();
  // Most keys fit in a few bytes per character; grow and ask again when one does not.
  std::size_t room = word.size() * 2 + 16;
  for (;;) {
    out.resize(start + room);
    const int32_t needed =
        ucol_getSortKey(FCollator, text, length, reinterpret_cast<uint8_t*>(&out[start]),
                        static_cast<int32_t>(room));
    if (needed <= 0) throw Error("No sort key for a word");
    if (static_cast<std::size_t>(needed) <= room) {
      out.resize(start + static_cast<std::size_t>(needed));
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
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
    Sort();
  } catch (const std::bad_alloc&) {
    // Sort() moved no word: the words added are the tail, and dropping it leaves the list as
    // it was.
    FWords.erase(FWords.begin() + static_cast<std::ptrdiff_t>(before), FWords.end());
    throw Error("Unable to insert a line");
  }
}

void SortedWordList::Sort() {
  const std::size_t count = FWords.size();
  const UCollator* collator = FCollator->FCollator;
  const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), count / kWordsPerThread), 1,
      kMaxThreads));

  std::vector<SortEntry> entries(count);
  std::vector<KeyArena> arenas(threads);
  if (threads == 1) {
    MakeEntries(collator, FWords, 0, count, arenas[0], entries.data());
    std::sort(entries.begin(), entries.end(), KeyLess);
  } else {
    // Thread t takes the words [bounds[t], bounds[t + 1]): it makes their keys and sorts
    // their entries; the sorted parts are merged below.
    std::vector<std::size_t> bounds(threads + 1);
    for (unsigned t = 0; t <= threads; ++t) bounds[t] = count * t / threads;
    std::vector<std::unique_ptr<CollatorClone>> clones;
    for (unsigned t = 1; t < threads; ++t) clones.push_back(std::make_unique<CollatorClone>(collator));
    std::vector<std::exception_ptr> failures(threads);
    const auto work = [&](unsigned t) {
      try {
        const UCollator* own = t == 0 ? collator : clones[t - 1]->clone;
        MakeEntries(own, FWords, bounds[t], bounds[t + 1], arenas[t], entries.data());
        std::sort(entries.begin() + bounds[t], entries.begin() + bounds[t + 1], KeyLess);
      } catch (...) {
        failures[t] = std::current_exception();
      }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, t);
    work(0);
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    for (unsigned t = 1; t < threads; ++t) {
      std::inplace_merge(entries.begin(), entries.begin() + bounds[t],
                         entries.begin() + bounds[t + 1], KeyLess);
    }
  }
  PutInOrder(FWords, entries);
}

}  // namespace tessivo
