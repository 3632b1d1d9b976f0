#include "lists/SortedWordList.h"

#include <unicode/ucol.h>

#include <QLocale>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/Error.h"
#include "lists/Cp1252.h"

namespace tessivo {

namespace {

// Words longer than this are decoded into a heap buffer instead of the stack one.
constexpr std::size_t kShortWord = 256;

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
  for (std::size_t i = 0; i < word.size(); ++i) {
    text[i] = Cp1252ToUnicode(static_cast<unsigned char>(word[i]));
  }
  const auto length = static_cast<int32_t>(word.size());
  const std::size_t start = out.size();
  // Most keys fit in a few bytes per character; grow and ask again when one does not.
  std::size_t room = word.size() * 2 + 16;
  for (;;) {
    out.resize(start + room);
    const int32_t needed =
        ucol_getSortKey(FCollator, text, length, reinterpret_cast<uint8_t*>(&out[start]),
                        static_cast<int32_t>(room));
    if (needed > 0 && static_cast<std::size_t>(needed) <= room) {
      out.resize(start + static_cast<std::size_t>(needed));
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
}

void SortedWordList::Add(Words words) {
  if (words.empty()) return;
  try {
    if (FWords.size() + words.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    Words all;
    if (FWords.empty()) {
      all = std::move(words);
    } else {
      all.reserve(FWords.size() + words.size());
      all.insert(all.end(), FWords.begin(), FWords.end());
      std::move(words.begin(), words.end(), std::back_inserter(all));
    }

    // Sort keys once per word, then order the words by comparing keys as plain bytes.
    std::string keys;
    std::vector<std::size_t> keyStart(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      keyStart[i] = keys.size();
      FCollator->AppendSortKey(all[i], keys);
    }
    struct Entry {
      const char* key;
      std::size_t index;
    };
    std::vector<Entry> order(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) order[i] = {keys.data() + keyStart[i], i};
    keyStart = {};
    std::sort(order.begin(), order.end(),
              [](const Entry& a, const Entry& b) { return std::strcmp(a.key, b.key) < 0; });

    Words sorted;
    sorted.reserve(all.size());
    for (const Entry& e : order) sorted.push_back(std::move(all[e.index]));
    FWords = std::move(sorted);
  } catch (const std::bad_alloc&) {
    throw Error("Unable to insert a line");
  }
}

}  // namespace tessivo
