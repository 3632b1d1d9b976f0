#include "lists/collationsort.h"

#include <sys/mman.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/cp1252.h"

namespace tessivo {

namespace {

// The room a key maker first keeps for a decoded word; it grows to the longest word.
constexpr std::size_t kShortWord = 256;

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

// Makes the entries of `words` (entries[i] for words[i]) with their records in `arena`.
void makeEntries(const UCollator* collator, const Words& words, KeyArena& arena,
                 std::vector<SortEntry>& entries) {
  const std::array<UChar, 256>& unicode = unicodeOfByte();
  std::vector<UChar> text(kShortWord);
  for (std::size_t i = 0; i < words.size(); ++i) {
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
  std::vector<SortEntry> entries(count);
  {
    KeyArena arena;
    makeEntries(collator, words, arena, entries);
    std::sort(entries.begin(), entries.end(), keyLess);
    // Where each place's word is, kept in the entries so that the keys can go before the order
    // is made.
    for (SortEntry& e : entries) {
      std::uint32_t index;
      std::memcpy(&index, e.record, kIndexBytes);
      e.head = index;
    }
  }
  // The same as a compact array (the entries go): following the permutation's cycles is a chain
  // of dependent reads, and reads from a small array are quicker.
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
