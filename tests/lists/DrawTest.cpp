// The draw of three different lists from the list folder.

#include "lists/Draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "lists/ListFiles.h"
#include "support/TestSupport.h"

namespace tessivo {
namespace {

// Passes numbers on from `source`, but gives up by throwing std::logic_error after `limit` of
// them, so that a draw that would never end fails instead of hanging.
class BoundedRandom final : public RandomSource {
 public:
  // `source` is held by reference and must outlive this object. The limit covers the object's
  // whole life, so several draws through one BoundedRandom share it.
  BoundedRandom(RandomSource& source, int limit = 10000) : FSource(source), FLeft(limit) {}
  // Reseeding is passed on without refilling FLeft. The wrapped source still sees the call, so a
  // test can count it there.
  void Randomize() override { FSource.Randomize(); }
  int Random(int n) override {
    // The test reads FLeft before lowering it: with a limit of 2, the calls see 2 and 1 and pass,
    // and the third sees 0 and throws.
    if (FLeft-- <= 0) throw std::logic_error("the draw never ends");
    return FSource.Random(n);
  }

 private:
  RandomSource& FSource;
  int FLeft;
};

// A list folder whose files each hold two words made from the file's stem, written out of
// order: "uno.txt" holds "uno_b" and "uno_a".
class FolderOfLists {
 public:
  // `prefix` goes into the words but not into the file names, so lists from two folders can be
  // told apart by their words: with "prima_", "uno.txt" holds "prima_uno_b" and "prima_uno_a".
  explicit FolderOfLists(std::initializer_list<std::string> files, std::string prefix = {}) {
    for (const std::string& name : files) {
      // Cutting at the first dot works for "CASA.TXT" too, where the default suffix, which is
      // case-sensitive, would leave the name whole.
      const std::string stem = prefix + ListName(name, ".");
      FDir.Write(name, stem + "_b\r\n" + stem + "_a\r\n");
      // Kept in sorted order, unlike the file, so comparing a loaded list with WordsOf also checks
      // that loading sorted it.
      FWords[name] = {stem + "_a", stem + "_b"};
    }
  }
  std::string Folder() const { return FDir.Folder(); }
  const test::TempDir& Dir() const { return FDir; }
  // The sorted words of the list file `name`.
  const Words& WordsOf(const std::string& name) const { return FWords.at(name); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& [name, words] : FWords) names.insert(name);
    return names;
  }

 private:
  test::TempDir FDir;
  std::map<std::string, Words> FWords;
};

// What one DrawLists call did, kept beside the draw.
struct DrawRun {
  // These members outlive a call of Run, so a second Run on the same DrawRun starts from the
  // lists, active words and recorded folders left by the first.
  ListDraw draw{test::Italian()};
  // Starts non-empty, so a draw that left the active list alone would be noticed.
  Words active = {"vecchia"};
  std::vector<std::string> foldersSet;

  std::string Run(const std::string& folder, RandomSource& random) {
    return DrawLists(draw, folder, active, random,
                     [this](const std::string& f) { foldersSet.push_back(f); });
  }
};

// Drops order and duplicates. Three names give a set of size 3 only if they all differ, and folder
// entries can be compared without relying on the order they are found in.
std::set<std::string> AsSet(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

TEST(DrawLists, LoadsThreeDifferentListsAndMakesTheFirstActive) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt", "quattro.txt", "cinque.txt"});
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::SeededRandom seeded(seed);
    BoundedRandom random(seeded);
    DrawRun run;
    const std::string name = run.Run(lists.Folder(), random);

    const ListDraw& d = run.draw;
    EXPECT_EQ(d.ListFolder, lists.Folder());
    EXPECT_EQ(AsSet(d.Memo1), lists.Names());
    EXPECT_EQ(AsSet({d.ListFile1, d.ListFile2, d.ListFile3}).size(), 3u)
        << d.ListFile1 << ", " << d.ListFile2 << ", " << d.ListFile3;
    // An ASSERT, because WordsOf looks names up with at(), which throws for a name that is not in
    // the folder.
    ASSERT_TRUE(lists.Names().count(d.ListFile1) && lists.Names().count(d.ListFile2) &&
                lists.Names().count(d.ListFile3));
    EXPECT_EQ(d.lbLista1.Items(), lists.WordsOf(d.ListFile1));
    EXPECT_EQ(d.lbLista2.Items(), lists.WordsOf(d.ListFile2));
    EXPECT_EQ(d.lbLista3.Items(), lists.WordsOf(d.ListFile3));
    EXPECT_EQ(run.active, d.lbLista1.Items());
    EXPECT_EQ(name, ListName(d.ListFile1));
    EXPECT_EQ(run.foldersSet, std::vector<std::string>{lists.Folder()});
    EXPECT_EQ(seeded.randomizeCalls, 1) << "the generator is reseeded once per draw";
  }
}

TEST(DrawLists, RepeatedNumbersAreDrawnAgainUntilTheNameIsNew) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt"});
  // The order of the folder's entries is not fixed, so the expected names are taken from the same
  // search by line number. This relies on the draw seeing the entries in the same order.
  const std::vector<std::string> memo = FindListFiles(lists.Folder());
  // List 1 takes line 0; list 2 draws line 0 twice before line 1; list 3 draws lines 1 and 0
  // before line 2.
  test::ScriptedRandom scripted({0, 0, 0, 1, 1, 0, 2});
  BoundedRandom random(scripted);
  DrawRun run;
  run.Run(lists.Folder(), random);
  EXPECT_EQ(run.draw.ListFile1, memo[0]);
  EXPECT_EQ(run.draw.ListFile2, memo[1]);
  EXPECT_EQ(run.draw.ListFile3, memo[2]);
}

TEST(DrawLists, NamesDifferingOnlyInCaseAreDifferentLists) {
  // Needs a file system that tells upper from lower case; otherwise the three names would be one
  // file. With exactly three files, a right draw must use each of them once.
  const FolderOfLists lists({"casa.txt", "Casa.txt", "CASA.TXT"});
  test::SeededRandom seeded(3);
  BoundedRandom random(seeded);
  DrawRun run;
  run.Run(lists.Folder(), random);
  EXPECT_EQ(AsSet({run.draw.ListFile1, run.draw.ListFile2, run.draw.ListFile3}), lists.Names());
}

TEST(DrawLists, EachOrderOfThreeFilesCanComeUp) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt"});
  std::set<std::vector<std::string>> orders;
  // Three files have 3 * 2 * 1 = 6 orders. The loop ends as soon as all six have been seen, and
  // 1000 seeds is the upper bound if one never turns up.
  for (std::uint32_t seed = 1; seed <= 1000 && orders.size() < 6; ++seed) {
    test::SeededRandom seeded(seed);
    BoundedRandom random(seeded);
    DrawRun run;
    run.Run(lists.Folder(), random);
    orders.insert({run.draw.ListFile1, run.draw.ListFile2, run.draw.ListFile3});
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST(DrawLists, NewDrawReplacesEverythingOfTheFormerOne) {
  const FolderOfLists before({"uno.txt", "due.txt", "tre.txt"}, "prima_");
  const FolderOfLists after({"quattro.txt", "cinque.txt", "sei.txt", "sette.txt"}, "dopo_");
  test::SeededRandom seeded(5);
  BoundedRandom random(seeded);
  DrawRun run;
  run.Run(before.Folder(), random);
  run.active = run.draw.lbLista2.Items();  // the chooser made list 2 active
  const std::string name = run.Run(after.Folder(), random);

  const ListDraw& d = run.draw;
  EXPECT_EQ(d.ListFolder, after.Folder());
  EXPECT_EQ(AsSet(d.Memo1), after.Names());
  for (const std::string* file : {&d.ListFile1, &d.ListFile2, &d.ListFile3}) {
    EXPECT_EQ(after.Names().count(*file), 1u) << *file;
  }
  // The braced list needs a single element type. `run.active` is not const, so its address is cast
  // to match the pointers taken through the const `d`.
  for (const Words* words : {&d.lbLista1.Items(), &d.lbLista2.Items(), &d.lbLista3.Items(),
                             static_cast<const Words*>(&run.active)}) {
    ASSERT_EQ(words->size(), 2u);
    // rfind with position 0 can match only at the start, so a result of 0 means the word begins
    // with "dopo_".
    for (const Word& w : *words) EXPECT_EQ(w.rfind("dopo_", 0), 0u) << w;
  }
  EXPECT_EQ(run.active, d.lbLista1.Items());
  EXPECT_EQ(name, ListName(d.ListFile1));
  EXPECT_EQ(run.foldersSet, (std::vector<std::string>{before.Folder(), after.Folder()}));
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
  // before it stay loaded, the ones after stay empty, and the active list stays empty.
  const int failing = GetParam().failingList;
  const FolderOfLists former({"uno.txt", "due.txt", "tre.txt"}, "prima_");
  FolderOfLists lists({"buona.txt", "bella.txt"});
  // Made directly in the folder, so `lists` holds no words for it and WordsOf must not be asked
  // about "cartella.txt".
  std::filesystem::create_directory(lists.Dir().Path() / "cartella.txt");

  DrawRun run;
  test::SeededRandom seeded(1);
  BoundedRandom random(seeded);
  run.Run(former.Folder(), random);  // lists and active list are full before the failing draw

  const std::vector<std::string> memo = FindListFiles(lists.Folder());
  // Turns a file name into its line number in `memo`, which is the number the scripted draw has to
  // return to pick that file.
  auto line = [&](const std::string& name) {
    return static_cast<int>(std::find(memo.begin(), memo.end(), name) - memo.begin());
  };
  std::vector<std::string> picks = {"buona.txt", "bella.txt"};
  // Puts the sub-folder at the failing place: for 2 the picks become buona.txt, cartella.txt,
  // bella.txt.
  picks.insert(picks.begin() + (failing - 1), "cartella.txt");
  // The three lines differ, so no pick is refused as a repeat and each number serves one list.
  test::ScriptedRandom scripted({line(picks[0]), line(picks[1]), line(picks[2])});
  BoundedRandom scriptedBounded(scripted);

  try {
    run.Run(lists.Folder(), scriptedBounded);
    ADD_FAILURE() << "DrawLists did not fail";
  } catch (const ListFileError& e) {
    // Code 5 is "File access denied", the error for a folder opened as a list file.
    EXPECT_EQ(e.Code(), 5);
  }

  const ListDraw& d = run.draw;
  EXPECT_EQ(d.ListFolder, lists.Folder());
  EXPECT_EQ(AsSet(d.Memo1), AsSet({"buona.txt", "bella.txt", "cartella.txt"}));
  const std::string* files[] = {&d.ListFile1, &d.ListFile2, &d.ListFile3};
  const SortedWordList* loaded[] = {&d.lbLista1, &d.lbLista2, &d.lbLista3};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("list " + std::to_string(k));
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // The failing list is included here: its file name is already set when the load fails. Names
    // after it are not checked.
    if (k <= failing) {
      EXPECT_EQ(*files[i], picks[i]);
    }
    if (k < failing) {
      EXPECT_EQ(loaded[i]->Items(), lists.WordsOf(picks[i]));
    } else {
      // The former draw filled all three lists, so being empty here shows that the failing draw
      // cleared them, the failing one included.
      EXPECT_TRUE(loaded[i]->Items().empty());
    }
  }
  EXPECT_TRUE(run.active.empty());
  // The folder is reported even though the draw then fails.
  EXPECT_EQ(run.foldersSet, (std::vector<std::string>{former.Folder(), lists.Folder()}));
}

INSTANTIATE_TEST_SUITE_P(DrawLists, FailingListTest,
                         testing::Values(FailingListCase{"FirstList", 1},
                                         FailingListCase{"SecondList", 2},
                                         FailingListCase{"ThirdList", 3}),
                         [](const testing::TestParamInfo<FailingListCase>& info) {
                           // The text becomes part of the test's name, so each case needs a unique
                           // name made of letters, digits or underscores.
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
    for (const std::string& f : c.files) dir.Write(f, "casa\n");
    // A fresh temporary folder has no "manca" in it, so this path does not exist.
    const std::string folder = c.folderExists ? dir.Folder() : dir.Folder() + "manca/";

    test::SeededRandom seeded(1);
    BoundedRandom random(seeded);
    DrawRun run;
    try {
      run.Run(folder, random);
      ADD_FAILURE() << "DrawLists did not fail";
    } catch (const ListFileError& e) {
      // Handlers are tried in order, so this one has to stand before the one for Error; otherwise
      // a ListFileError that is also an Error could pass for the expected failure.
      ADD_FAILURE() << "a file error instead of the folder's: " << e.what();
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(folder), std::string::npos) << message;
      // "tre" is Italian for three, the number of lists a draw needs.
      EXPECT_NE(message.find("tre"), std::string::npos) << message;
    }
    // The folder is reported exactly once even when it is missing or holds too few lists.
    EXPECT_EQ(run.foldersSet, std::vector<std::string>{folder});
  }
}

}  // namespace
}  // namespace tessivo
