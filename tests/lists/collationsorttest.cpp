// The sort of big lists: collation order and list order between equal words, whatever the
// words share. Words that begin alike for more than the sort keys' first bytes are ordered
// apart from the rest: a few by the collator, more by the rest of their keys, in rounds.

#include "lists/collationsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "support/testsupport.h"

namespace tessivo {
namespace {

// The words in collation order, equal words in list order: the sort's promise, read off a
// plain stable sort by the collator.
Words reference(Words words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return test::italian().compare(a, b) < 0; });
  return words;
}

std::string number(std::size_t n, int width) {
  std::string digits = std::to_string(n);
  return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width),
                     '0') +
         digits;
}

Words shuffled(Words words, std::uint32_t seed) {
  std::shuffle(words.begin(), words.end(), std::mt19937(seed));
  return words;
}

struct SortCase {
  const char* name;
  Words words;  // in list order
};

void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<SortCase> sortCases() {
  const std::string a40(40, 'a');
  std::vector<SortCase> cases;

  // Fewer words alike beyond the first key bytes than make a long run: compared by the collator.
  cases.push_back({"FewWordsAlikeForLong",
                   {a40 + "zeta", a40 + "beta", "casa", a40 + "Beta", a40 + "alfa", a40 + "BETA",
                    a40 + "\xE0lfa", "ape"}});

  // Many words sharing a long beginning, told apart at their ends.
  Words numbered;
  for (std::size_t i = 0; i < 300; ++i) numbered.push_back(std::string(59, 'A') + number(i, 7));
  cases.push_back({"ManyWordsAlikeButTheirEnds", shuffled(numbered, 1)});

  // ... and told apart by accents and case only: their keys differ only after all the letters.
  Words accents;
  for (const char* end : {"e", "E", "\xE8", "\xC8", "\xE9", "\xC9", "\xEA", "\xEB"}) {
    for (const char* mid : {"a", "\xE0", "A"}) {
      accents.push_back(a40 + mid + "bc" + end);
      accents.push_back(a40 + mid + "bc" + end + "x");
    }
  }
  cases.push_back({"ManyWordsAlikeButAccentsAndCase", shuffled(accents, 2)});

  // A long common beginning, three ways on, a second long stretch alike, then the ends: a run
  // within a run.
  Words twoStretches;
  for (std::size_t i = 0; i < 240; ++i) {
    const char* way = i % 3 == 0 ? "mare" : i % 3 == 1 ? "MONTE" : "lago";
    twoStretches.push_back(a40 + way + std::string(30, 'z') + number(i * 7919 % 240, 3));
  }
  cases.push_back({"RunsWithinARun", shuffled(twoStretches, 3)});

  // One long word many times, with a few others alike with it for long.
  Words copies(100, a40 + "fine");
  for (std::size_t i = 0; i < 20; ++i) copies.push_back(a40 + "fine" + number(i, 2));
  copies.push_back(a40 + "FINE");
  cases.push_back({"OneWordManyTimesAmongOthersAlike", shuffled(copies, 4)});

  // The first words of the run share a longer beginning than the rest: the guess of how far
  // they are alike is too long, and every word is looked at again.
  Words guess;
  for (std::size_t i = 0; i < 40; ++i) guess.push_back(std::string(60, 'b') + number(i, 2));
  for (std::size_t i = 0; i < 40; ++i) guess.push_back(std::string(20, 'b') + number(i, 2));
  cases.push_back({"FirstWordsOfARunAlikeForLonger", guess});

  // Empty words, words of one letter, and the same word in every case.
  cases.push_back({"ShortAndEqualWords", {"", "A", "a", "", "casa", "CASA", "Casa", "a", "", "b"}});
  return cases;
}

class CollationSortTest : public testing::TestWithParam<SortCase> {};

TEST_P(CollationSortTest, CollationOrderAndListOrderBetweenEqualWords) {
  Words words = GetParam().words;
  sortByCollation(test::italian().handle(), words);
  EXPECT_EQ(words, reference(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(CollationSort, CollationSortTest, testing::ValuesIn(sortCases()),
                         [](const testing::TestParamInfo<SortCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CollationSort, BigRunOfAlikeWords) {
  // Many words, most of them alike but for their last letters, far past the bytes of the key
  // that the entries keep: the run is ordered whole; words that differ only in case stay in list
  // order.
  Words words;
  std::map<Word, std::size_t> place;
  std::mt19937 random(5);
  for (std::size_t i = 0; i < 150'000; ++i) {
    Word w = i % 5 == 0 ? number(random() % 1'000'000, 6)
                        : std::string(30, 'p') + number(random() % 100'000, 5);
    if (i % 7 == 0)
      std::transform(w.begin(), w.end(), w.begin(), [](char c) { return c == 'p' ? 'P' : c; });
    if (place.emplace(w, words.size()).second) words.push_back(std::move(w));
  }
  Words sorted = words;
  sortByCollation(test::italian().handle(), sorted);

  ASSERT_EQ(sorted.size(), words.size());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const int order = test::italian().compare(sorted[i - 1], sorted[i]);
    ASSERT_LE(order, 0) << "out of order at " << i;
    if (order == 0) {
      ASSERT_LT(place.at(sorted[i - 1]), place.at(sorted[i])) << "equal words swapped at " << i;
    }
  }
  std::sort(sorted.begin(), sorted.end());
  std::sort(words.begin(), words.end());
  EXPECT_EQ(sorted, words);
}

}  // namespace
}  // namespace tessivo
