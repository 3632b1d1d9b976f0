// The draw of three different lists from the list folder.

#include "lists/listdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "support/testsupport.h"

namespace tessivo {
namespace {

// Passes numbers on from `source`, but gives up by throwing std::logic_error after `limit` of
// them, so that a draw that would never end fails instead of hanging.
class BoundedRandom final : public RandomSource {
 public:
  BoundedRandom(RandomSource& source, int limit = 10000) : m_source(source), m_left(limit) {}
  void reseed() override { m_source.reseed(); }
  int below(int n) override {
    if (m_left-- <= 0) throw std::logic_error("the draw never ends");
    return m_source.below(n);
  }

 private:
  RandomSource& m_source;
  int m_left;
};

// A list folder whose files each hold two words made from the file's stem, written out of
// order: "uno.txt" holds "uno_b" and "uno_a".
class FolderOfLists {
 public:
  explicit FolderOfLists(std::initializer_list<std::string> files, std::string prefix = {}) {
    for (const std::string& name : files) {
      const std::string stem = prefix + listName(name, ".");
      m_dir.write(name, stem + "_b\r\n" + stem + "_a\r\n");
      m_words[name] = {stem + "_a", stem + "_b"};
    }
  }
  std::string folder() const { return m_dir.folder(); }
  const test::TempDir& dir() const { return m_dir; }
  // The sorted words of the list file `name`.
  const Words& wordsOf(const std::string& name) const { return m_words.at(name); }
  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& [name, words] : m_words) names.insert(name);
    return names;
  }

 private:
  test::TempDir m_dir;
  std::map<std::string, Words> m_words;
};

// What one DrawLists call did, kept beside the draw.
struct DrawRun {
  ListDraw draw{test::italian()};
  std::vector<std::string> foldersSet;

  std::string perform(const std::string& folder, RandomSource& random) {
    return drawLists(draw, folder, random,
                     [this](const std::string& f) { foldersSet.push_back(f); });
  }
};

std::set<std::string> asSet(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

TEST(DrawLists, LoadsThreeDifferentLists) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt", "quattro.txt", "cinque.txt"});
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::SeededRandom seeded(seed);
    BoundedRandom random(seeded);
    DrawRun run;
    const std::string name = run.perform(lists.folder(), random);

    const ListDraw& d = run.draw;
    EXPECT_EQ(d.folder, lists.folder());
    EXPECT_EQ(asSet(d.candidates), lists.names());
    EXPECT_EQ(asSet({d.files[0], d.files[1], d.files[2]}).size(), 3u)
        << d.files[0] << ", " << d.files[1] << ", " << d.files[2];
    ASSERT_TRUE(lists.names().count(d.files[0]) && lists.names().count(d.files[1]) &&
                lists.names().count(d.files[2]));
    EXPECT_EQ((*d.lists[0]), lists.wordsOf(d.files[0]));
    EXPECT_EQ((*d.lists[1]), lists.wordsOf(d.files[1]));
    EXPECT_EQ((*d.lists[2]), lists.wordsOf(d.files[2]));
    EXPECT_EQ(name, listName(d.files[0]));
    EXPECT_EQ(run.foldersSet, std::vector<std::string>{lists.folder()});
    EXPECT_EQ(seeded.reseedCalls, 1) << "the generator is reseeded once per draw";
  }
}

TEST(DrawLists, RepeatedNumbersAreDrawnAgainUntilTheNameIsNew) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt"});
  const std::vector<std::string> memo = findListFiles(lists.folder());
  // List 1 takes line 0; list 2 draws line 0 twice before line 1; list 3 draws lines 1 and 0
  // before line 2.
  test::ScriptedRandom scripted({0, 0, 0, 1, 1, 0, 2});
  BoundedRandom random(scripted);
  DrawRun run;
  run.perform(lists.folder(), random);
  EXPECT_EQ(run.draw.files[0], memo[0]);
  EXPECT_EQ(run.draw.files[1], memo[1]);
  EXPECT_EQ(run.draw.files[2], memo[2]);
}

TEST(DrawLists, NamesDifferingOnlyInCaseAreDifferentLists) {
  const FolderOfLists lists({"casa.txt", "Casa.txt", "CASA.TXT"});
  test::SeededRandom seeded(3);
  BoundedRandom random(seeded);
  DrawRun run;
  run.perform(lists.folder(), random);
  EXPECT_EQ(asSet({run.draw.files[0], run.draw.files[1], run.draw.files[2]}), lists.names());
}

TEST(DrawLists, EachOrderOfThreeFilesCanComeUp) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt"});
  std::set<std::vector<std::string>> orders;
  for (std::uint32_t seed = 1; seed <= 1000 && orders.size() < 6; ++seed) {
    test::SeededRandom seeded(seed);
    BoundedRandom random(seeded);
    DrawRun run;
    run.perform(lists.folder(), random);
    orders.insert({run.draw.files[0], run.draw.files[1], run.draw.files[2]});
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST(DrawLists, NewDrawReplacesEverythingOfTheFormerOne) {
  const FolderOfLists before({"uno.txt", "due.txt", "tre.txt"}, "prima_");
  const FolderOfLists after({"quattro.txt", "cinque.txt", "sei.txt", "sette.txt"}, "dopo_");
  test::SeededRandom seeded(5);
  BoundedRandom random(seeded);
  DrawRun run;
  run.perform(before.folder(), random);
  const std::string name = run.perform(after.folder(), random);

  const ListDraw& d = run.draw;
  EXPECT_EQ(d.folder, after.folder());
  EXPECT_EQ(asSet(d.candidates), after.names());
  for (const std::string& file : d.files) {
    EXPECT_EQ(after.names().count(file), 1u) << file;
  }
  for (const WordsSnapshot& list : d.lists) {
    ASSERT_EQ(list->size(), 2u);
    for (const Word& w : *list) EXPECT_EQ(w.rfind("dopo_", 0), 0u) << w;
  }
  EXPECT_EQ(name, listName(d.files[0]));
  EXPECT_EQ(run.foldersSet, (std::vector<std::string>{before.folder(), after.folder()}));
}

struct FailingListCase {
  const char* name;
  int failingList;  // 1, 2 or 3: which list is the sub-folder
};

void PrintTo(const FailingListCase& c, std::ostream* os) {
  *os << c.name;
}

class FailingListTest : public testing::TestWithParam<FailingListCase> {};

TEST_P(FailingListTest, StopsAtTheFailingListAndKeepsWhatWasDone) {
  // A sub-folder named like a list file is drawn as list 1, 2 or 3: its load fails, the lists
  // before it stay loaded, and the ones after stay empty.
  const int failing = GetParam().failingList;
  const FolderOfLists former({"uno.txt", "due.txt", "tre.txt"}, "prima_");
  FolderOfLists lists({"buona.txt", "bella.txt"});
  std::filesystem::create_directory(lists.dir().path() / "cartella.txt");

  DrawRun run;
  test::SeededRandom seeded(1);
  BoundedRandom random(seeded);
  run.perform(former.folder(), random);  // the lists are full before the failing draw

  const std::vector<std::string> memo = findListFiles(lists.folder());
  auto line = [&](const std::string& name) {
    return static_cast<int>(std::find(memo.begin(), memo.end(), name) - memo.begin());
  };
  std::vector<std::string> picks = {"buona.txt", "bella.txt"};
  picks.insert(picks.begin() + (failing - 1), "cartella.txt");
  test::ScriptedRandom scripted({line(picks[0]), line(picks[1]), line(picks[2])});
  BoundedRandom scriptedBounded(scripted);

  try {
    run.perform(lists.folder(), scriptedBounded);
    ADD_FAILURE() << "DrawLists did not fail";
  } catch (const ListFileError& e) {
    EXPECT_EQ(e.what(), "La lista \"cartella\" (\"" + lists.folder() +
                            "cartella.txt\") è una cartella, non un file di testo");
  }

  const ListDraw& d = run.draw;
  EXPECT_EQ(d.folder, lists.folder());
  EXPECT_EQ(asSet(d.candidates), asSet({"buona.txt", "bella.txt", "cartella.txt"}));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("list " + std::to_string(k));
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (k <= failing) {
      EXPECT_EQ(d.files[i], picks[i]);
    }
    if (k < failing) {
      EXPECT_EQ((*d.lists[i]), lists.wordsOf(picks[i]));
    } else {
      EXPECT_TRUE((*d.lists[i]).empty());
    }
  }
  EXPECT_EQ(run.foldersSet, (std::vector<std::string>{former.folder(), lists.folder()}));
}

INSTANTIATE_TEST_SUITE_P(DrawLists, FailingListTest,
                         testing::Values(FailingListCase{"FirstList", 1},
                                         FailingListCase{"SecondList", 2},
                                         FailingListCase{"ThirdList", 3}),
                         [](const testing::TestParamInfo<FailingListCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DrawLists, FewerThanThreeListFilesIsAnErrorNamingTheFolder) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    bool folderExists = true;
  } cases[] = {
      {"NoListFile", {}},
      {"OneListFile", {"uno.txt"}},
      {"TwoListFiles", {"uno.txt", "due.txt"}},
      {"TwoListFilesAndOtherFiles", {"uno.txt", "due.txt", "leggimi.md", "tre.txt.bak"}},
      {"MissingFolder", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    for (const std::string& f : c.files) dir.write(f, "casa\n");
    const std::string folder = c.folderExists ? dir.folder() : dir.folder() + "manca/";

    test::SeededRandom seeded(1);
    BoundedRandom random(seeded);
    DrawRun run;
    try {
      run.perform(folder, random);
      ADD_FAILURE() << "DrawLists did not fail";
    } catch (const ListFileError& e) {
      ADD_FAILURE() << "a file error instead of the folder's: " << e.what();
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(folder), std::string::npos) << message;
      EXPECT_NE(message.find("tre"), std::string::npos) << message;
    }
    EXPECT_EQ(run.foldersSet, std::vector<std::string>{folder});
  }
}

}  // namespace
}  // namespace tessivo
