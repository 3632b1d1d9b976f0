// The order of words: Italian collation without regard to case, and the sort of a list in that
// order, equal words in list order. The sort orders by the collator's sort keys, the first bytes
// of each held apart from the rest: words alike for longer than those bytes, and keys longer than
// the room first given to them, are where it can go wrong.

#include "core/wordcollator.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;

// Groups of words that compare equal, in ascending order.
const std::vector<Words> kItalianOrder = {
    {u""_s},       {u" casa"_s},           {u"ancora"_s},
    {u"àncora"_s}, {u"ape"_s, u"Ape"_s},   {u"casa"_s, u"Casa"_s, u"CASA"_s},
    {u"cena"_s},   {u"čena"_s, u"Čena"_s}, {u"cibo"_s},
    {u"Zaino"_s},  {u"zebra"_s},
};

TEST(WordCollator, ItalianWithoutRegardToCase) {
  const WordCollator& it = test::italian();
  for (std::size_t i = 0; i < kItalianOrder.size(); ++i) {
    for (const Word& a : kItalianOrder[i]) {
      for (const Word& b : kItalianOrder[i]) {
        EXPECT_EQ(it.compare(a, b), 0) << a.toStdString() << " = " << b.toStdString();
      }
      for (std::size_t j = i + 1; j < kItalianOrder.size(); ++j) {
        for (const Word& b : kItalianOrder[j]) {
          EXPECT_LT(it.compare(a, b), 0) << a.toStdString() << " < " << b.toStdString();
          EXPECT_GT(it.compare(b, a), 0) << b.toStdString() << " > " << a.toStdString();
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
      {"POSIX", QLocale(u"POSIX"_s), "it_IT"},
      {"German", QLocale(QLocale::German, QLocale::Germany), "de_DE"},
      {"Italian", QLocale(QLocale::Italian, QLocale::Switzerland), "it_CH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = WordCollator::localeNameFor(c.locale);
    EXPECT_EQ(name, c.collation);
    const WordCollator collator(name);
    EXPECT_LT(collator.compare(u"àncora"_s, u"zebra"_s), 0);
    EXPECT_EQ(collator.compare(u"casa"_s, u"CASA"_s), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The sort

// The words in collation order, equal words in list order: the sort's promise, read off a
// plain stable sort by the collator.
Words reference(Words words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return test::italian().compare(a, b) < 0; });
  return words;
}

QString number(std::size_t n, int width) {
  return QString::number(n).rightJustified(width, u'0');
}

Words shuffled(Words words, std::uint32_t seed) {
  std::shuffle(words.begin(), words.end(), std::mt19937(seed));
  return words;
}

struct SortCase {
  std::string name;
  Words words;  // in list order
};

void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<SortCase> sortCases() {
  const QString a40(40, u'a');
  std::vector<SortCase> cases;

  // Every group of the Italian order, as listed, reversed and shuffled.
  Words italian;
  for (const Words& group : kItalianOrder)
    italian.insert(italian.end(), group.begin(), group.end());
  cases.push_back({"ItalianOrderAsListed", italian});
  cases.push_back({"ItalianOrderReversed", Words(italian.rbegin(), italian.rend())});
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    cases.push_back({"ItalianOrderShuffled" + std::to_string(seed), shuffled(italian, seed)});
  }

  // Equal words spread over the list stay in list order.
  cases.push_back({"EqualWordsInListOrder",
                   {u"casa"_s, u"mare"_s, u"Casa"_s, u"ape"_s, u"casa"_s, u"CASA"_s, u"APE"_s}});

  // Few words alike beyond the first key bytes.
  cases.push_back({"FewWordsAlikeForLong",
                   {a40 + u"zeta"_s, a40 + u"beta"_s, u"casa"_s, a40 + u"Beta"_s, a40 + u"alfa"_s,
                    a40 + u"BETA"_s, a40 + u"àlfa"_s, u"ape"_s}});

  // Many words sharing a long beginning, told apart at their ends.
  Words numbered;
  for (std::size_t i = 0; i < 300; ++i) numbered.push_back(QString(59, u'A') + number(i, 7));
  cases.push_back({"ManyWordsAlikeButTheirEnds", shuffled(numbered, 1)});

  // ... and told apart by accents and case only: their keys differ only after all the letters.
  Words accents;
  for (const QString& end :
       {u"e"_s, u"E"_s, u"è"_s, u"È"_s, u"é"_s, u"É"_s, u"ê"_s, u"ë"_s, u"ě"_s}) {
    for (const QString& mid : {u"a"_s, u"à"_s, u"A"_s}) {
      accents.push_back(a40 + mid + u"bc"_s + end);
      accents.push_back(a40 + mid + u"bc"_s + end + u"x"_s);
    }
  }
  cases.push_back({"ManyWordsAlikeButAccentsAndCase", shuffled(accents, 2)});

  // A long common beginning, three ways on, a second long stretch alike, then the ends.
  Words twoStretches;
  for (std::size_t i = 0; i < 240; ++i) {
    const QString way = i % 3 == 0 ? u"mare"_s : i % 3 == 1 ? u"MONTE"_s : u"lago"_s;
    twoStretches.push_back(a40 + way + QString(30, u'z') + number(i * 7919 % 240, 3));
  }
  cases.push_back({"RunsWithinARun", shuffled(twoStretches, 3)});

  // One long word many times, with a few others alike with it for long.
  Words copies(100, a40 + u"fine"_s);
  for (std::size_t i = 0; i < 20; ++i) copies.push_back(a40 + u"fine"_s + number(i, 2));
  copies.push_back(a40 + u"FINE"_s);
  cases.push_back({"OneWordManyTimesAmongOthersAlike", shuffled(copies, 4)});

  // Words of every length up to far past the room first given to a key, equal but for their
  // last letter, its accent or its case.
  Words lengths;
  for (qsizetype n = 1; n <= 400; n += n < 60 ? 1 : 7) {
    for (const QString& last : {u"b"_s, u"a"_s, u"à"_s, u"A"_s}) {
      lengths.push_back(QString(n - 1, u'a') + last);
    }
  }
  cases.push_back({"KeysOfEveryLength", shuffled(lengths, 5)});

  // Empty words, words of one letter, and the same word in every case.
  cases.push_back(
      {"ShortAndEqualWords",
       {u""_s, u"A"_s, u"a"_s, u""_s, u"casa"_s, u"CASA"_s, u"Casa"_s, u"a"_s, u""_s, u"b"_s}});

  // Words of every length with accents, capitals, spaces, punctuation, letters that code page
  // 1252 lacks, characters beyond the first 65536, a lone combining accent and a control.
  const std::u32string alphabet = U"aAbceEiIoOuUzZ '-.àèéÈìòùŠšČčŁłŐő中😀\u0301\u0081";
  std::mt19937 engine(7);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
  };
  Words random;
  for (std::size_t i = 0; i < 400; ++i) {
    const std::size_t kind = pick(10);
    const std::size_t length = kind < 7 ? pick(12) : kind < 9 ? 30 + pick(20) : 250 + pick(50);
    std::u32string word;
    for (std::size_t k = 0; k < length; ++k) word.push_back(alphabet[pick(alphabet.size())]);
    random.push_back(QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size()))
                         .normalized(QString::NormalizationForm_C));
  }
  cases.push_back({"RandomWordsOfEveryLength", random});

  // Words too long to be sorted by their keys among ordinary ones: alike for thousands of
  // letters, told apart at the end, by an accent at the start or by case only, and equal ones.
  const QString long3000(3000, u'a');
  cases.push_back({"LongWordsAmongShortOnes",
                   shuffled({long3000 + u"b"_s, u"casa"_s, long3000 + u"a"_s, u"à"_s + long3000,
                             long3000 + u"a"_s, u"A"_s + long3000, u"zebra"_s, long3000,
                             long3000.toUpper() + u"A"_s, u"a"_s, QString(999, u'a') + u"b"_s,
                             QString(1001, u'a') + u"b"_s, u""_s, long3000 + u"à"_s},
                            6)});
  return cases;
}

class WordSortTest : public testing::TestWithParam<SortCase> {};

TEST_P(WordSortTest, CollationOrderAndListOrderBetweenEqualWords) {
  Words words = GetParam().words;
  test::italian().sort(words);
  EXPECT_EQ(words, reference(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(WordCollator, WordSortTest, testing::ValuesIn(sortCases()),
                         [](const testing::TestParamInfo<SortCase>& info) {
                           return info.param.name;
                         });

TEST(WordCollator, BigListWithARunOfAlikeWords) {
  // Many words, most of them alike but for their last letters, far past the bytes of the key
  // held apart: the run is ordered whole, and words that differ only in case stay in list order.
  Words words;
  std::map<Word, std::size_t> place;
  std::mt19937 random(5);
  for (std::size_t i = 0; i < 150'000; ++i) {
    Word w = i % 5 == 0 ? number(random() % 1'000'000, 6)
                        : QString(30, i % 11 == 0 ? u'č' : u'p') + number(random() % 100'000, 5);
    if (i % 7 == 0) w = w.toUpper();
    if (place.emplace(w, words.size()).second) words.push_back(std::move(w));
  }
  Words sorted = words;
  test::italian().sort(sorted);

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
  EXPECT_EQ(sorted, words) << "words lost or changed";
}

}  // namespace
}  // namespace tessivo
