// The order of a word list: Italian collation without regard to case, equal words kept.

#include "lists/sortedwordlist.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <random>

#include "lists/listfile.h"
#include "support/testsupport.h"

namespace tessivo {
namespace {

// Groups of words that compare equal, in ascending order. 0xE0 is "à" in code page 1252.
const std::vector<Words> kItalianOrder = {
    {""},      {" casa"}, {"ancora"}, {"\xE0ncora"}, {"ape", "Ape"}, {"casa", "Casa", "CASA"},
    {"Zaino"}, {"zebra"},
};

Words flatten(const std::vector<Words>& groups) {
  Words all;
  for (const Words& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

Words sortedBytes(Words words) {
  std::sort(words.begin(), words.end());
  return words;
}

// Checks that `items` is `groups` in order, each group's words together in any order.
void expectGroups(const Words& items, const std::vector<Words>& groups) {
  ASSERT_EQ(items.size(), flatten(groups).size());
  auto at = items.begin();
  for (const Words& g : groups) {
    const Words got(at, at + static_cast<std::ptrdiff_t>(g.size()));
    EXPECT_EQ(sortedBytes(got), sortedBytes(g)) << "at position " << (at - items.begin());
    at += static_cast<std::ptrdiff_t>(g.size());
  }
}

TEST(WordCollator, ItalianWithoutRegardToCase) {
  const WordCollator& it = test::italian();
  for (std::size_t i = 0; i < kItalianOrder.size(); ++i) {
    for (const Word& a : kItalianOrder[i]) {
      for (const Word& b : kItalianOrder[i]) EXPECT_EQ(it.compare(a, b), 0) << a << " = " << b;
      for (std::size_t j = i + 1; j < kItalianOrder.size(); ++j) {
        for (const Word& b : kItalianOrder[j]) {
          EXPECT_LT(it.compare(a, b), 0) << a << " < " << b;
          EXPECT_GT(it.compare(b, a), 0) << b << " > " << a;
        }
      }
    }
  }
}

// A user whose collation locale is C or POSIX gets Italian order, not the order of the code
// points; any other locale is collated as itself.
TEST(WordCollator, CAndPosixLocalesCollateAsItalian) {
  const struct {
    const char* name;
    QLocale locale;
    std::string collation;
  } cases[] = {
      {"C", QLocale::c(), "it_IT"},
      {"POSIX", QLocale(QStringLiteral("POSIX")), "it_IT"},
      {"German", QLocale(QLocale::German, QLocale::Germany), "de_DE"},
      {"Italian", QLocale(QLocale::Italian, QLocale::Switzerland), "it_CH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = WordCollator::localeNameFor(c.locale);
    EXPECT_EQ(name, c.collation);
    const WordCollator collator(name);
    EXPECT_LT(collator.compare("\xE0ncora", "zebra"), 0);
    EXPECT_EQ(collator.compare("casa", "CASA"), 0);
  }
}

TEST(SortedWordList, SortsInItalianOrderWhateverTheInputOrder) {
  const Words words = flatten(kItalianOrder);
  std::vector<std::pair<std::string, Words>> inputs = {{"as listed", words}};
  Words reversed(words.rbegin(), words.rend());
  inputs.emplace_back("reversed", reversed);
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    Words shuffled = words;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
    inputs.emplace_back("shuffled with seed " + std::to_string(seed), shuffled);
  }

  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    SortedWordList all(test::italian());
    all.add(input);
    expectGroups(all.items(), kItalianOrder);

    SortedWordList oneByOne(test::italian());
    for (const Word& w : input) oneByOne.add({w});
    expectGroups(oneByOne.items(), kItalianOrder);
  }
}

TEST(SortedWordList, KeepsEqualWordsSideBySide) {
  SortedWordList list(test::italian());
  list.add({"casa", "mare", "Casa", "ape", "casa"});
  list.add({"CASA", "ape"});
  expectGroups(list.items(), {{"ape", "ape"}, {"casa", "Casa", "casa", "CASA"}, {"mare"}});
}

TEST(SortedWordList, SecondFileMergesIntoTheList) {
  test::TempDir dir;
  SortedWordList list(test::italian());
  loadListFile(dir.write("a.txt", "cane\r\ngatto\r\nape\r\n"), list);
  loadListFile(dir.write("b.txt", "zebra\nbue\n\xE0ncora\nape\n\n"), list);
  expectGroups(list.items(),
               {{""}, {"\xE0ncora"}, {"ape", "ape"}, {"bue"}, {"cane"}, {"gatto"}, {"zebra"}});
}

TEST(SortedWordList, OrderAgreesWithCompareForManyWords) {
  // Words of every length (short ones and ones of hundreds of bytes), with accents, capitals,
  // spaces, punctuation and bytes without a letter, added in batches to a list already holding
  // words: the list is in Compare order and holds exactly the words added.
  const std::string alphabet = "aAbceEiIoOuUzZ '-.\xE0\xE8\xE9\xC8\xEC\xF2\xF9\x8A\x9A\x81\xFF";
  std::mt19937 engine(7);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
  };
  auto makeWord = [&] {
    const std::size_t kind = pick(10);
    const std::size_t length = kind < 7 ? pick(12) : kind < 9 ? 250 + pick(20) : 1000 + pick(50);
    Word w;
    for (std::size_t i = 0; i < length; ++i) w.push_back(alphabet[pick(alphabet.size())]);
    return w;
  };

  SortedWordList list(test::italian());
  Words added;
  for (const std::size_t batch : {200, 1, 150}) {
    Words words;
    for (std::size_t i = 0; i < batch; ++i) words.push_back(makeWord());
    // Words equal but for their last byte, around the length where a word is too long for a
    // short buffer.
    if (batch > 1) {
      for (const std::size_t length : {255, 256, 257, 300}) {
        words.push_back(std::string(length - 1, 'a') + "b");
        words.push_back(std::string(length - 1, 'a') + "a");
      }
    }
    added.insert(added.end(), words.begin(), words.end());
    list.add(words);

    const Words& items = list.items();
    EXPECT_EQ(sortedBytes(items), sortedBytes(added));
    for (std::size_t i = 1; i < items.size(); ++i) {
      ASSERT_LE(test::italian().compare(items[i - 1], items[i]), 0)
          << "out of order at " << i << ": " << items[i - 1].size() << " and " << items[i].size()
          << " bytes";
    }
  }
}

TEST(SortedWordList, BigListIsInOrder) {
  // A list of a few hundred thousand words, as big lists are sorted in parts that are then
  // merged: added to a list already holding words, it comes out whole and in Compare order.
  const std::string alphabet = "aAbBcemMoOzZ \xE0\xE8\xE9\xC8\xF2";
  std::mt19937 engine(11);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 9);
  Words words;
  for (std::size_t i = 0; i < 250'000; ++i) {
    // A third share a long start, so that their order is decided deep inside their sort keys.
    Word w = i % 3 == 0 ? "Precipit" : "";
    for (std::size_t n = length(engine); n > 0; --n) w.push_back(alphabet[letter(engine)]);
    words.push_back(std::move(w));
  }
  SortedWordList list(test::italian());
  list.add({"mare", "CASA", "\xE0ncora"});
  Words added = {"mare", "CASA", "\xE0ncora"};
  added.insert(added.end(), words.begin(), words.end());
  list.add(std::move(words));

  const Words& items = list.items();
  ASSERT_EQ(sortedBytes(items), sortedBytes(added));
  for (std::size_t i = 1; i < items.size(); ++i) {
    ASSERT_LE(test::italian().compare(items[i - 1], items[i]), 0) << "out of order at " << i;
  }
}

}  // namespace
}  // namespace tessivo
