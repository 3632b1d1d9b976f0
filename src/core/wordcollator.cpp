#include "core/wordcollator.h"

#include <unicode/ucol.h>

#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessivo {

namespace {

const UChar* utf16(QStringView text) {
  return reinterpret_cast<const UChar*>(text.utf16());
}

// A word's place in the sort: the first 8 bytes of its sort key as one number, where the rest
// of the key lies when it is longer, and the word. Sort keys compare as plain byte strings the
// way the collator compares the words; each ends at its only zero byte.
struct SortEntry {
  std::uint64_t start;
  std::uint32_t rest;
  std::uint32_t word;
};

// The longest word sorted by its key. A list may hold a "word" of millions of characters, whose
// key would take seconds to make and about as many bytes as it has letters: a longer word is
// compared by the collator itself, which stops where the words differ.
constexpr qsizetype kLongestKeyedWord = 1000;

// The `rest` of the entry of a word without a key (no key's rest starts there).
constexpr std::uint32_t kNoKey = UINT32_MAX;

}  // namespace

WordCollator::WordCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  m_collator = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no collator for " + locale);
  // Secondary strength: letters and accents count, case does not.
  ucol_setStrength(m_collator, UCOL_SECONDARY);
}

WordCollator::~WordCollator() {
  ucol_close(m_collator);
}

std::string WordCollator::localeNameFor(const QLocale& collation) {
  if (collation.language() == QLocale::C) return "it_IT";
  return collation.name().toStdString();
}

const WordCollator& WordCollator::user() {
  static const WordCollator collator(localeNameFor(QLocale::system().collation()));
  return collator;
}

int WordCollator::compare(QStringView a, QStringView b) const {
  return ucol_strcoll(m_collator, utf16(a), static_cast<int32_t>(a.size()), utf16(b),
                      static_cast<int32_t>(b.size()));
}

void WordCollator::sort(Words& words) const {
  if (words.size() < 2) return;
  if (words.size() > UINT32_MAX) throw std::bad_alloc();
  // Little fresh memory is touched, as a page touched for the first time costs as much as many
  // comparisons: of each key only the bytes after the first 8 are kept apart, and the words
  // are moved within their own list.
  std::size_t letters = 0;
  for (const Word& word : words) {
    if (word.size() <= kLongestKeyedWord) letters += static_cast<std::size_t>(word.size());
  }
  // The rest of every key longer than 8 bytes, with its zero byte, one after the other. A key
  // takes about a byte a letter and a few more for its levels, so this is room enough for
  // most lists.
  std::vector<char> rests;
  rests.reserve(letters);
  std::vector<SortEntry> entries;
  entries.reserve(words.size());
  // Most keys fit in `made`; a longer one is made again in room of its size.
  std::uint8_t made[256];
  std::vector<std::uint8_t> longKey;
  for (std::uint32_t i = 0; i < words.size(); ++i) {
    const Word& word = words[i];
    if (word.size() > kLongestKeyedWord) {
      entries.push_back({0, kNoKey, i});
      continue;
    }
    const UChar* text = utf16(word);
    const auto size = static_cast<int32_t>(word.size());
    const std::uint8_t* key = made;
    auto length = static_cast<std::size_t>(
        ucol_getSortKey(m_collator, text, size, made, static_cast<int32_t>(sizeof made)));
    if (length > sizeof made) {
      longKey.resize(length);
      ucol_getSortKey(m_collator, text, size, longKey.data(), static_cast<int32_t>(length));
      key = longKey.data();
    }
    if (length == 0) throw std::bad_alloc();
    std::uint64_t start = 0;
    for (std::size_t b = 0; b < 8; ++b) start = start << 8 | (b < length ? key[b] : 0);
    std::uint32_t rest = 0;
    if (length > 8) {
      if (rests.size() + length - 8 > UINT32_MAX) throw std::bad_alloc();
      rest = static_cast<std::uint32_t>(rests.size());
      rests.insert(rests.end(), key + 8, key + length);
    }
    entries.push_back({start, rest, i});
  }
  // A merge sort: words of equal keys keep the order they came in, and a list that is sorted
  // already, or nearly, costs no more than any other (a quicksort can fall back to a heap sort
  // on such a list).
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    // Keys order the words as the collator does: with a word without one, it decides.
    if (a.rest == kNoKey || b.rest == kNoKey) return compare(words[a.word], words[b.word]) < 0;
    if (a.start != b.start) return a.start < b.start;
    // The last of the 8 bytes is zero only where both keys have ended: they are the same.
    return (a.start & 0xFF) != 0 && std::strcmp(rests.data() + a.rest, rests.data() + b.rest) < 0;
  });
  // Each word goes to its place cycle by cycle of the permutation: entries[at].word is where
  // the word for place `at` comes from, and once it has come, `at` itself.
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    if (entries[i].word == i) continue;
    Word first = std::move(words[i]);
    for (std::uint32_t at = i;;) {
      const std::uint32_t from = std::exchange(entries[at].word, at);
      if (from == i) {
        words[at] = std::move(first);
        break;
      }
      words[at] = std::move(words[from]);
      at = from;
    }
  }
}

}  // namespace tessivo
