#include "lists/collationsort.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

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

// The room first kept for a decoded word or a whole key; it grows to the longest one.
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

// The sort-key bytes an entry carries. Most words differ within their first 12 key bytes, so
// that most comparisons are two integer compares. A whole key would cost as many bytes again as
// the word (about 70 for a word of 66 letters), and the words alone are already most of what a
// list of a million long words takes.
constexpr std::size_t kKeyBytes = 12;

// Runs of entries with equal key bytes up to this long are put in order by comparing their
// words with the collator; longer ones by more of their keys.
constexpr std::size_t kShortRun = 16;

// One word in the sort.
struct SortEntry {
  // 8 bytes of the word's sort key, big-endian, zero after the key's end: integer order is
  // key order as far as these bytes go. First the key's first 8 bytes; among words whose keys
  // begin alike, the 8 bytes after their common beginning.
  std::uint64_t head;
  // The next 4 key bytes, the same way. A key holds no zero byte but its end, so a zero last
  // byte here means that the rest of the key is in `head` and `more`.
  std::uint32_t more;
  // The word's place in the list.
  std::uint32_t index;
};
static_assert(sizeof(SortEntry) == 16);

// Key order as far as the entries' key bytes go, then list order.
bool entryLess(const SortEntry& a, const SortEntry& b) {
  if (a.head != b.head) return a.head < b.head;
  if (a.more != b.more) return a.more < b.more;
  return a.index < b.index;
}

bool sameKeyBytes(const SortEntry& a, const SortEntry& b) {
  return a.head == b.head && a.more == b.more;
}

// The entry's key bytes hold the rest of the key: the words of a run of such entries are equal.
bool keyEnds(const SortEntry& e) {
  return (e.more & 0xFF) == 0;
}

// Sets the key bytes of `e` from `bytes` (zero after `length`).
void setKeyBytes(SortEntry& e, const std::uint8_t* bytes, std::size_t length) {
  e.head = 0;
  e.more = 0;
  for (std::size_t i = 0; i < 8; ++i) e.head = (e.head << 8) | (i < length ? bytes[i] : 0);
  for (std::size_t i = 8; i < kKeyBytes; ++i) e.more = (e.more << 8) | (i < length ? bytes[i] : 0);
}

// The means to make the entries and to order the words whose first key bytes are alike: the
// collator and buffers.
class EntryMaker {
 public:
  EntryMaker(const UCollator* collator, const Words& words)
      : m_collator(collator), m_words(words) {}

  // The entry of the word at `index`, with its first key bytes. Throws std::bad_alloc when
  // ICU cannot make the key.
  SortEntry entryOf(std::uint32_t index) {
    toUnicode(m_words[index], m_textA);
    UCharIterator text;
    uiter_setString(&text, m_textA.data(), static_cast<int32_t>(m_textA.size()));
    std::uint32_t state[2] = {0, 0};
    std::array<std::uint8_t, kKeyBytes> key{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucol_nextSortKeyPart(m_collator, &text, state, key.data(), kKeyBytes, &status);
    if (U_FAILURE(status)) throw std::bad_alloc();
    SortEntry e{0, 0, index};
    setKeyBytes(e, key.data(), static_cast<std::size_t>(length));
    return e;
  }

  // Puts every run of entries in [first, last) with equal key bytes in collation order (and
  // list order between equal words). The entries are sorted by entryLess.
  void orderRuns(SortEntry* first, SortEntry* last) {
    while (first != last) {
      SortEntry* end = first + 1;
      while (end != last && sameKeyBytes(*first, *end)) ++end;
      if (end - first > 1 && !keyEnds(*first)) orderRun(first, end);
      first = end;
    }
  }

 private:
  // Orders a run of entries whose keys begin alike and go on past the entries' key bytes.
  void orderRun(SortEntry* first, SortEntry* last) {
    const Word& firstWord = m_words[first->index];
    if (std::all_of(first + 1, last,
                    [&](const SortEntry& e) { return m_words[e.index] == firstWord; })) {
      return;  // one word written many times: already in list order
    }
    if (static_cast<std::size_t>(last - first) <= kShortRun) {
      std::sort(first, last, [this](const SortEntry& a, const SortEntry& b) {
        const int order = compare(a.index, b.index);
        return order != 0 ? order < 0 : a.index < b.index;
      });
      return;
    }
    // The run's words get the key bytes that follow the beginning all their whole keys share,
    // and are sorted by them (and so on for the runs among them that are alike in those too).
    // How far the keys begin alike is first guessed from a few words, which is right when they
    // all share a long beginning; when a word proves it wrong, it is found from every word. Each
    // round either splits the run, or leaves keys that all end within their bytes (equal words).
    makeKey(first->index, m_firstKey);
    std::size_t common = m_firstKey.size();
    for (SortEntry* e = first + 1; e != first + kShortRun; ++e) {
      makeKey(e->index, m_key);
      common = alike(m_firstKey, m_key, common);
    }
    if (!setKeyBytesAfter(common, first, last)) {
      for (SortEntry* e = first + 1; e != last; ++e) {
        makeKey(e->index, m_key);
        common = alike(m_firstKey, m_key, common);
      }
      setKeyBytesAfter(common, first, last);
    }
    std::sort(first, last, entryLess);
    orderRuns(first, last);
  }

  // Gives each entry of [first, last) the bytes of its word's key after the first `common`,
  // which must be those of the first word's key. Returns false, with the entries half done,
  // when a key does not begin so.
  bool setKeyBytesAfter(std::size_t common, SortEntry* first, SortEntry* last) {
    for (SortEntry* e = first; e != last; ++e) {
      makeKey(e->index, m_key);
      if (alike(m_firstKey, m_key, common) < common) return false;
      setKeyBytes(*e, m_key.data() + common, m_key.size() - common);
    }
    return true;
  }

  // How many of the first `upTo` bytes of `a` and `b` are alike.
  static std::size_t alike(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                           std::size_t upTo) {
    const std::size_t length = std::min({upTo, a.size(), b.size()});
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(length), b.begin()).first -
        a.begin());
  }

  // Compares the words at `a` and `b` as the collator does.
  int compare(std::uint32_t a, std::uint32_t b) {
    if (m_words[a] == m_words[b]) return 0;
    toUnicode(m_words[a], m_textA);
    toUnicode(m_words[b], m_textB);
    return ucol_strcoll(m_collator, m_textA.data(), static_cast<int32_t>(m_textA.size()),
                        m_textB.data(), static_cast<int32_t>(m_textB.size()));
  }

  // The whole sort key of the word at `index`, without its terminating zero.
  void makeKey(std::uint32_t index, std::vector<std::uint8_t>& key) {
    toUnicode(m_words[index], m_textA);
    const auto length = static_cast<int32_t>(m_textA.size());
    key.resize(std::max(key.capacity(), kShortWord));
    int32_t needed =
        ucol_getSortKey(m_collator, m_textA.data(), length, key.data(),
                        static_cast<int32_t>(std::min<std::size_t>(key.size(), INT32_MAX)));
    if (needed <= 0) throw std::bad_alloc();  // ICU could not make the key
    if (static_cast<std::size_t>(needed) > key.size()) {
      key.resize(static_cast<std::size_t>(needed));
      needed = ucol_getSortKey(m_collator, m_textA.data(), length, key.data(), needed);
    }
    key.resize(static_cast<std::size_t>(needed) - 1);
  }

  void toUnicode(const Word& word, std::vector<UChar>& text) {
    if (word.size() > static_cast<std::size_t>(INT32_MAX)) throw std::bad_alloc();
    const std::array<UChar, 256>& unicode = unicodeOfByte();
    text.resize(word.size());
    for (std::size_t c = 0; c < word.size(); ++c) {
      text[c] = unicode[static_cast<unsigned char>(word[c])];
    }
  }

  const UCollator* m_collator;
  const Words& m_words;
  std::vector<UChar> m_textA = std::vector<UChar>(kShortWord);
  std::vector<UChar> m_textB = std::vector<UChar>(kShortWord);
  std::vector<std::uint8_t> m_firstKey;
  std::vector<std::uint8_t> m_key;
};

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
  EntryMaker maker(collator, words);
  for (std::size_t i = 0; i < count; ++i) entries[i] = maker.entryOf(static_cast<std::uint32_t>(i));

  SortEntry* const begin = entries.data();
  SortEntry* const end = begin + count;
  std::sort(begin, end, entryLess);
  maker.orderRuns(begin, end);

  // Where each place's word is, as a compact array (the entries go): following the
  // permutation's cycles is a chain of dependent reads, and reads from a small array are
  // quicker.
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
  return order;
}

}  // namespace

void sortByCollation(const UCollator* collator, Words& words) {
  std::vector<std::uint32_t> order = sortedOrder(collator, words);
  putInOrder(words, order);  // does not throw
}

}  // namespace tessivo
