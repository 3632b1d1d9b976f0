// The draw of three different lists from the list folders.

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
  // The full paths of the list files.
  std::set<std::string> paths() const {
    std::set<std::string> paths;
    for (const auto& [name, words] : m_words) paths.insert(folder() + name);
    return paths;
  }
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

  std::string perform(const std::vector<std::string>& folders, RandomSource& random) {
    return drawLists(draw, folders, random,
                     [this](const std::string& f) { foldersSet.push_back(f); });
  }
  std::string perform(const std::string& folder, RandomSource& random) {
    return perform(std::vector<std::string>{folder}, random);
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
    EXPECT_EQ(d.folders, std::vector<std::string>{lists.folder()});
    EXPECT_EQ(asSet(d.candidates), lists.paths());
    EXPECT_EQ(asSet({d.files[0], d.files[1], d.files[2]}).size(), 3u)
        << d.files[0] << ", " << d.files[1] << ", " << d.files[2];
    ASSERT_TRUE(lists.names().count(d.files[0]) && lists.names().count(d.files[1]) &&
                lists.names().count(d.files[2]));
    for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
      EXPECT_EQ(d.paths[i], lists.folder() + d.files[i]);
    }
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
  EXPECT_EQ(d.folders, std::vector<std::string>{after.folder()});
  EXPECT_EQ(asSet(d.candidates), after.paths());
  for (const std::string& file : d.files) {
    EXPECT_EQ(after.names().count(file), 1u) << file;
  }
  for (const std::string& path : d.paths) {
    EXPECT_EQ(after.paths().count(path), 1u) << path;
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
  EXPECT_EQ(d.folders, std::vector<std::string>{lists.folder()});
  EXPECT_EQ(asSet(d.candidates), asSet({lists.folder() + "buona.txt", lists.folder() + "bella.txt",
                                        lists.folder() + "cartella.txt"}));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("list " + std::to_string(k));
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (k <= failing) {
      EXPECT_EQ(d.files[i], picks[i]);
      EXPECT_EQ(d.paths[i], lists.folder() + picks[i]);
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

// ---------------------------------------------------------------------------------------------
// Lists from the user's folder, the school folders and the folder beside the program

// In a temporary folder: the user's data folder "utente", the school data folders "scuola1"
// and "scuola2", and the program folder "programma". While it lives, XDG_DATA_HOME names the
// first, and XDG_DATA_DIRS the schools' with a relative entry and a missing folder among them.
class PlacesOfLists {
 public:
  PlacesOfLists()
      : m_dataHome((m_root.path() / "utente").string()),
        m_dataDirs(m_root.folder() + "scuola1:relativa:" + m_root.folder() +
                   "manca:" + m_root.folder() + "scuola2"),
        m_environment(
            {{"XDG_DATA_HOME", m_dataHome.c_str()}, {"XDG_DATA_DIRS", m_dataDirs.c_str()}}) {}

  // The list folder of "utente", "scuola1", "manca", "scuola2" or "programma".
  std::string folder(const std::string& place) const {
    return m_root.folder() + place +
           (place == "programma" ? "/tutte_le_liste/" : "/tessivo/tutte_le_liste/");
  }
  // The folders in the order they are looked in.
  std::vector<std::string> folders() const {
    return {folder("utente"), folder("scuola1"), folder("manca"), folder("scuola2"),
            folder("programma")};
  }
  std::string programFolder() const { return m_root.folder() + "programma"; }

  // Writes the list file `file` in the list folder of `place`: its one word says where it is,
  // "scuola1/animali".
  void add(const std::string& place, const std::string& file) const {
    std::filesystem::create_directories(folder(place));
    m_root.write(relative(place) + file, wordOf(folder(place) + file) + "\r\n");
  }
  // Makes the list folder of `place` a regular file, which no one can open as a folder.
  void spoil(const std::string& place) const {
    std::string file = relative(place);
    file.pop_back();  // the final '/'
    std::filesystem::create_directories((m_root.path() / file).parent_path());
    m_root.write(file, "casa\r\n");
  }
  // The word of the list file at `path`.
  std::string wordOf(const std::string& path) const {
    const std::string inside = path.substr(m_root.folder().size());
    return inside.substr(0, inside.find('/')) + "/" + listName(path.substr(path.rfind('/') + 1));
  }

 private:
  std::string relative(const std::string& place) const {
    return folder(place).substr(m_root.folder().size());
  }

  test::TempDir m_root;
  std::string m_dataHome;
  std::string m_dataDirs;
  test::ScopedEnvironment m_environment;
};

TEST(DrawLists, ListsOfEveryFolderAreDrawnTogetherAndAnEarlierNameHidesALaterOne) {
  const PlacesOfLists places;
  places.add("utente", "animali.txt");
  places.add("scuola1", "animali.txt");
  places.add("scuola1", "cibo.txt");
  places.add("scuola2", "cibo.txt");
  places.add("scuola2", "colori.txt");
  places.add("programma", "animali.txt");
  places.add("programma", "colori.txt");
  places.add("programma", "numeri.txt");
  const std::vector<std::string> candidates = {
      places.folder("utente") + "animali.txt", places.folder("scuola1") + "cibo.txt",
      places.folder("scuola2") + "colori.txt", places.folder("programma") + "numeri.txt"};

  std::set<std::string> drawn;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::SeededRandom seeded(seed);
    BoundedRandom random(seeded);
    DrawRun run;
    const std::string name = run.perform(listFolders(places.programFolder()), random);

    const ListDraw& d = run.draw;
    EXPECT_EQ(d.folders, places.folders());
    EXPECT_EQ(d.candidates, candidates);
    EXPECT_EQ(run.foldersSet, std::vector<std::string>{places.folder("programma")})
        << "the caption shows the folder beside the program";
    for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
      EXPECT_EQ(d.paths[i].substr(d.paths[i].rfind('/') + 1), d.files[i]);
      EXPECT_EQ(*d.lists[i], Words{places.wordOf(d.paths[i])});
      drawn.insert(d.paths[i]);
    }
    EXPECT_EQ(name, listName(d.files[0]));
  }
  EXPECT_EQ(drawn, asSet(candidates));
}

TEST(DrawLists, TooFewListsInAllTheFoldersIsAnErrorNamingEachFolder) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lists;  // place, file
    const char* found;
  } cases[] = {
      {"NoList", {}, "non c'è nessuna lista di parole"},
      {"OneList", {{"scuola2", "a.txt"}}, "c'è una sola lista di parole"},
      {"TwoListsOneOfThemHidden",
       {{"utente", "a.txt"}, {"scuola1", "a.txt"}, {"programma", "b.txt"}},
       "ci sono solo 2 liste di parole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacesOfLists places;
    for (const auto& [place, file] : c.lists) places.add(place, file);
    test::SeededRandom random(1);
    DrawRun run;
    try {
      run.perform(listFolders(places.programFolder()), random);
      ADD_FAILURE() << "DrawLists did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Nelle cartelle delle liste (\"" + places.folder("utente") + "\", \"" +
                    places.folder("scuola1") + "\", \"" + places.folder("manca") + "\", \"" +
                    places.folder("scuola2") + "\" e \"" + places.folder("programma") + "\") " +
                    c.found + ": per giocare servono almeno tre liste di parole (file .txt)");
    }
  }
}

TEST(DrawLists, AFolderNamedAgainIsLookedInOnce) {
  const FolderOfLists first({"uno.txt", "due.txt"});
  const FolderOfLists second({});
  test::SeededRandom random(1);
  DrawRun run;
  try {
    run.perform({first.folder(), second.folder(), first.folder()}, random);
    ADD_FAILURE() << "DrawLists did not fail";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Nelle cartelle delle liste (\"" + first.folder() + "\" e \"" + second.folder() +
                  "\") ci sono solo 2 liste di parole: per giocare servono almeno tre liste di "
                  "parole (file .txt)");
  }
  EXPECT_EQ(asSet(run.draw.candidates), first.paths());
}

TEST(DrawLists, OneFolderKeepsItsOwnWording) {
  const FolderOfLists lists({"uno.txt"});
  test::SeededRandom random(1);
  DrawRun run;
  try {
    run.perform(lists.folder(), random);
    ADD_FAILURE() << "DrawLists did not fail";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Nella cartella \"" + lists.folder() +
                  "\" c'è una sola lista di parole: per giocare servono almeno tre liste di "
                  "parole (file .txt)");
  }
}

TEST(DrawLists, AnUnreadableFolderStopsTheDrawEvenWithListsEnoughElsewhere) {
  // The list folder of one place is a regular file, which root (who runs the tests in CI)
  // cannot open as a folder either, and the other places hold three lists each. The draw
  // names that folder and why; the lists are emptied, and the candidates of the folders looked
  // in before it stay.
  const std::vector<std::string> order = {"utente", "scuola1", "scuola2", "programma"};
  for (const std::string spoilt : {"utente", "scuola2", "programma"}) {
    SCOPED_TRACE(spoilt);
    const PlacesOfLists places;
    std::set<std::string> before;
    for (const std::string& place : order) {
      if (place == spoilt) continue;
      for (const std::string stem : {"_a.txt", "_b.txt", "_c.txt"}) {
        places.add(place, place + stem);
        if (std::find(order.begin(), order.end(), place) <
            std::find(order.begin(), order.end(), spoilt)) {
          before.insert(places.folder(place) + place + stem);
        }
      }
    }
    test::SeededRandom random(1);
    DrawRun run;
    run.perform(places.folders(), random);  // while the folder is missing, the draw succeeds
    places.spoil(spoilt);

    try {
      run.perform(places.folders(), random);
      ADD_FAILURE() << "DrawLists did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "La cartella delle liste \"" + places.folder(spoilt) +
                    "\" non si può leggere: un elemento del percorso non è una cartella");
    }
    EXPECT_EQ(asSet(run.draw.candidates), before);
    for (const WordsSnapshot& list : run.draw.lists) EXPECT_TRUE(list->empty());
    EXPECT_EQ(run.foldersSet, std::vector<std::string>(2, places.folder("programma")));
  }
}

}  // namespace
}  // namespace tessivo
