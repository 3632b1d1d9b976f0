// The draw of three different lists from the list folders.

#include "lists/listdraw.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "lists/filename.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "support/testsupport.h"
#include "ui/listerrortext.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;

// Passes numbers on from `source`, but gives up by throwing std::logic_error after `limit` of
// them, so that a draw that would never end fails instead of hanging.
class BoundedRandom final : public RandomSource {
 public:
  explicit BoundedRandom(RandomSource& source, int limit = 10000)
      : m_source(source), m_left(limit) {}
  void reseed() override { m_source.reseed(); }
  int below(int n) override {
    if (m_left-- <= 0) throw std::logic_error("the draw never ends");
    return m_source.below(n);
  }

 private:
  RandomSource& m_source;
  int m_left;
};

// A list folder whose files each hold two words made from the file's name, written out of
// order: "uno.txt" holds "uno.txt_b" and "uno.txt_a".
class FolderOfLists {
 public:
  explicit FolderOfLists(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      const QString path = m_dir.write(file, std::string(file) + "_b\r\n" + file + "_a\r\n");
      const QString stem = QString::fromUtf8(file);
      m_words[path] = {stem + u"_a"_s, stem + u"_b"_s};
    }
  }
  QString folder() const { return m_dir.folder(); }
  const test::TempDir& dir() const { return m_dir; }
  std::set<QString> paths() const {
    std::set<QString> paths;
    for (const auto& [path, words] : m_words) paths.insert(path);
    return paths;
  }
  // The sorted words of the list file at `path`.
  const Words& wordsOf(const QString& path) const { return m_words.at(path); }

 private:
  test::TempDir m_dir;
  std::map<QString, Words> m_words;
};

// The draw, or a failure with the error's sentence.
std::optional<ListDraw> drawn(std::variant<ListDraw, ListError> draw) {
  if (const ListError* error = std::get_if<ListError>(&draw)) {
    ADD_FAILURE() << "no draw: " << listErrorText(*error).toStdString();
    return std::nullopt;
  }
  return std::get<ListDraw>(std::move(draw));
}

// The error of a draw, or a failure when it drew.
std::optional<ListError> failed(std::variant<ListDraw, ListError> draw) {
  if (const ListError* error = std::get_if<ListError>(&draw)) return *error;
  ADD_FAILURE() << "the draw did not fail";
  return std::nullopt;
}

std::optional<ListDraw> drawFrom(const QStringList& folders, RandomSource& random) {
  BoundedRandom bounded(random);
  return drawn(drawLists(folders, bounded, test::italian()));
}

TEST(DrawLists, LoadsThreeDifferentListsWithTheirNamesAndSortedWords) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt", "quattro.txt", "cinque.txt"});
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::SeededRandom seeded(seed);
    const std::optional<ListDraw> draw = drawFrom({lists.folder()}, seeded);
    ASSERT_TRUE(draw);
    std::set<QString> paths;
    for (const WordList& list : draw->lists) {
      ASSERT_TRUE(lists.paths().count(list.path)) << list.path.toStdString();
      EXPECT_EQ(list.name, listName(list.path));
      EXPECT_EQ(*list.words, lists.wordsOf(list.path));
      paths.insert(list.path);
    }
    EXPECT_EQ(paths.size(), 3u) << "the same list drawn twice";
    EXPECT_EQ(seeded.reseedCalls, 1) << "the generator is reseeded once per draw";
  }
}

TEST(DrawLists, AListWhoseFileNameIsNotUtf8IsDrawnAndReadLikeTheOthers) {
  // A Latin-1 "città.txt" beside two lists: the three of them are the draw.
  const FolderOfLists lists({"uno.txt", "due.txt"});
  lists.dir().write("citt\xE0.txt", "mare\r\ncasa\r\n");
  test::SeededRandom seeded(1);
  const std::optional<ListDraw> draw = drawFrom({lists.folder()}, seeded);
  ASSERT_TRUE(draw);
  const auto latin1 = std::find_if(draw->lists.begin(), draw->lists.end(),
                                   [](const WordList& l) { return l.name == u"citt\uFFFD"_s; });
  ASSERT_NE(latin1, draw->lists.end()) << "not drawn";
  EXPECT_EQ(*latin1->words, (Words{u"casa"_s, u"mare"_s}));
  EXPECT_EQ(fileNameBytes(latin1->path).toStdString(),
            (lists.dir().path() / "citt\xE0.txt").string());
}

TEST(DrawLists, RepeatedNumbersAreDrawnAgainUntilTheListIsNew) {
  const FolderOfLists lists({"uno.txt", "due.txt", "tre.txt"});
  const QStringList candidates = std::get<QStringList>(findLists({lists.folder()}));
  // List 1 takes candidate 0; list 2 draws candidate 0 twice before candidate 1; list 3 draws
  // candidates 1 and 0 before candidate 2.
  test::ScriptedRandom scripted({0, 0, 0, 1, 1, 0, 2});
  const std::optional<ListDraw> draw = drawFrom({lists.folder()}, scripted);
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->lists[0].path, candidates[0]);
  EXPECT_EQ(draw->lists[1].path, candidates[1]);
  EXPECT_EQ(draw->lists[2].path, candidates[2]);
}

TEST(DrawLists, EveryOrderedChoiceOfThreeIsEquallyLikely) {
  // Four lists, three of them named alike but for case (different lists all the same), give
  // 24 ordered choices of three; in 2400 draws each comes up about 100 times. A draw that
  // takes the next list when it hits a drawn one makes some choices twice as likely as others.
  const FolderOfLists lists({"casa.txt", "Casa.txt", "CASA.TXT", "mare.txt"});
  test::SeededRandom seeded(1);
  std::map<std::vector<QString>, int> counts;
  for (int i = 0; i < 2400; ++i) {
    const std::optional<ListDraw> draw = drawFrom({lists.folder()}, seeded);
    ASSERT_TRUE(draw);
    ++counts[{draw->lists[0].path, draw->lists[1].path, draw->lists[2].path}];
  }
  EXPECT_EQ(counts.size(), 24u);
  for (const auto& [choice, count] : counts) {
    EXPECT_TRUE(count >= 60 && count <= 140)
        << count << " times: " << choice[0].toStdString() << ", " << choice[1].toStdString() << ", "
        << choice[2].toStdString();
  }
}

TEST(DrawLists, AListThatCannotBeReadStopsTheDraw) {
  // A sub-folder named like a list file is drawn as list 1, 2 or 3.
  const FolderOfLists lists({"buona.txt", "bella.txt"});
  std::filesystem::create_directory(lists.dir().path() / "cartella.txt");
  const QString folderPath = lists.folder() + u"cartella.txt"_s;
  const QStringList candidates = std::get<QStringList>(findLists({lists.folder()}));
  const int others[] = {static_cast<int>(candidates.indexOf(lists.folder() + u"buona.txt"_s)),
                        static_cast<int>(candidates.indexOf(lists.folder() + u"bella.txt"_s))};
  const int folder = static_cast<int>(candidates.indexOf(folderPath));
  for (int failing = 0; failing < ListDraw::kLists; ++failing) {
    SCOPED_TRACE("list " + std::to_string(failing + 1));
    std::vector<int> picks(std::begin(others), std::end(others));
    picks.insert(picks.begin() + failing, folder);
    test::ScriptedRandom scripted(picks);
    BoundedRandom random(scripted);
    const std::optional<ListError> error =
        failed(drawLists({lists.folder()}, random, test::italian()));
    if (!error) continue;  // drawn: failed() said so
    EXPECT_EQ(error->kind, ListError::Kind::Folder);
    EXPECT_EQ(listErrorText(*error), u"La lista \"cartella\" (\""_s + folderPath +
                                         u"\") è una cartella, non un file di testo"_s);
  }
}

TEST(DrawLists, FewerThanThreeListsInTheFolderIsAnErrorNamingIt) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    const char* found;
    bool folderExists = true;
  } cases[] = {
      {"NoListFile", {}, "non c'è nessuna lista di parole"},
      {"OneListFile", {"uno.txt"}, "c'è una sola lista di parole"},
      {"TwoListFiles", {"uno.txt", "due.txt"}, "ci sono solo 2 liste di parole"},
      {"TwoListFilesAndOtherFiles",
       {"uno.txt", "due.txt", "leggimi.md", "tre.txt.bak"},
       "ci sono solo 2 liste di parole"},
      {"MissingFolder", {}, "non c'è nessuna lista di parole", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    for (const std::string& f : c.files) dir.write(f, "casa\n");
    const QString folder = c.folderExists ? dir.folder() : dir.folder() + u"manca/"_s;
    test::SeededRandom random(1);
    const std::optional<ListError> error = failed(drawLists({folder}, random, test::italian()));
    if (!error) continue;  // drawn: failed() said so
    EXPECT_EQ(error->kind, ListError::Kind::TooFewLists);
    EXPECT_EQ(error->folders, QStringList{folder});
    EXPECT_EQ(listErrorText(*error), u"Nella cartella \""_s + folder + u"\" "_s +
                                         QString::fromUtf8(c.found) +
                                         u": per giocare servono almeno tre liste di parole "
                                         u"(file .txt)"_s);
  }
}

TEST(DrawLists, AFolderNamedAgainIsLookedInOnce) {
  const FolderOfLists first({"uno.txt", "due.txt"});
  const FolderOfLists second({});
  test::SeededRandom random(1);
  const std::optional<ListError> error =
      failed(drawLists({first.folder(), second.folder(), first.folder()}, random, test::italian()));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->found, 2);
  EXPECT_EQ(listErrorText(*error),
            u"Nelle cartelle delle liste (\""_s + first.folder() + u"\" e \""_s + second.folder() +
                u"\") ci sono solo 2 liste di parole: per giocare servono almeno tre liste di "
                u"parole (file .txt)"_s);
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
        m_dataDirs((m_root.path() / "scuola1").string() + ":relativa:" +
                   (m_root.path() / "manca").string() + ":" + (m_root.path() / "scuola2").string()),
        m_environment(
            {{"XDG_DATA_HOME", m_dataHome.c_str()}, {"XDG_DATA_DIRS", m_dataDirs.c_str()}}) {}

  // The list folder of "utente", "scuola1", "manca", "scuola2" or "programma".
  QString folder(const QString& place) const {
    return m_root.folder() + place +
           (place == u"programma"_s ? u"/tutte_le_liste/"_s : u"/tessivo/tutte_le_liste/"_s);
  }
  // The folders in the order they are looked in.
  QStringList folders() const {
    return {folder(u"utente"_s), folder(u"scuola1"_s), folder(u"manca"_s), folder(u"scuola2"_s),
            folder(u"programma"_s)};
  }
  QString programFolder() const { return m_root.folder() + u"programma"_s; }

  // Writes the list file `file` in the list folder of `place`: its one word says where it is,
  // "scuola1/animali".
  void add(const QString& place, const QString& file) const {
    std::filesystem::create_directories(folder(place).toStdString());
    m_root.write(relative(place) + file.toStdString(),
                 (place + u'/' + listName(file)).toStdString() + "\r\n");
  }
  // Makes the list folder of `place` a regular file, which no one can open as a folder.
  void spoil(const QString& place) const {
    std::string file = relative(place);
    file.pop_back();  // the final '/'
    std::filesystem::create_directories((m_root.path() / file).parent_path());
    m_root.write(file, "casa\r\n");
  }

 private:
  std::string relative(const QString& place) const {
    return folder(place).sliced(m_root.folder().size()).toStdString();
  }

  test::TempDir m_root;
  std::string m_dataHome;
  std::string m_dataDirs;
  test::ScopedEnvironment m_environment;
};

TEST(DrawLists, ListsOfEveryFolderAreDrawnTogetherAndAnEarlierNameHidesALaterOne) {
  const PlacesOfLists places;
  for (const auto& [place, file] : {std::pair{u"utente"_s, u"animali.txt"_s},
                                    {u"scuola1"_s, u"animali.txt"_s},
                                    {u"scuola1"_s, u"cibo.txt"_s},
                                    {u"scuola2"_s, u"cibo.txt"_s},
                                    {u"scuola2"_s, u"colori.txt"_s},
                                    {u"programma"_s, u"animali.txt"_s},
                                    {u"programma"_s, u"colori.txt"_s},
                                    {u"programma"_s, u"numeri.txt"_s}}) {
    places.add(place, file);
  }
  const std::map<QString, QString> candidates = {
      {places.folder(u"utente"_s) + u"animali.txt"_s, u"utente/animali"_s},
      {places.folder(u"scuola1"_s) + u"cibo.txt"_s, u"scuola1/cibo"_s},
      {places.folder(u"scuola2"_s) + u"colori.txt"_s, u"scuola2/colori"_s},
      {places.folder(u"programma"_s) + u"numeri.txt"_s, u"programma/numeri"_s}};

  std::set<QString> drawnPaths;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::SeededRandom seeded(seed);
    const std::optional<ListDraw> draw = drawFrom(listFolders(places.programFolder()), seeded);
    ASSERT_TRUE(draw);
    for (const WordList& list : draw->lists) {
      ASSERT_TRUE(candidates.count(list.path)) << list.path.toStdString();
      EXPECT_EQ(*list.words, Words{candidates.at(list.path)});
      drawnPaths.insert(list.path);
    }
  }
  EXPECT_EQ(drawnPaths.size(), candidates.size());
}

TEST(DrawLists, TooFewListsInAllTheFoldersIsAnErrorNamingEachFolder) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, QString>> lists;  // place, file
    qsizetype found;
    const char* foundText;
  } cases[] = {
      {"NoList", {}, 0, "non c'è nessuna lista di parole"},
      {"OneList", {{u"scuola2"_s, u"a.txt"_s}}, 1, "c'è una sola lista di parole"},
      {"TwoListsOneOfThemHidden",
       {{u"utente"_s, u"a.txt"_s}, {u"scuola1"_s, u"a.txt"_s}, {u"programma"_s, u"b.txt"_s}},
       2,
       "ci sono solo 2 liste di parole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacesOfLists places;
    for (const auto& [place, file] : c.lists) places.add(place, file);
    test::SeededRandom random(1);
    const std::optional<ListError> error =
        failed(drawLists(listFolders(places.programFolder()), random, test::italian()));
    if (!error) continue;  // drawn: failed() said so
    EXPECT_EQ(error->kind, ListError::Kind::TooFewLists);
    EXPECT_EQ(error->folders, places.folders());
    EXPECT_EQ(error->found, c.found);
    const QStringList f = places.folders();
    EXPECT_EQ(listErrorText(*error),
              u"Nelle cartelle delle liste (\""_s + f[0] + u"\", \""_s + f[1] + u"\", \""_s + f[2] +
                  u"\", \""_s + f[3] + u"\" e \""_s + f[4] + u"\") "_s +
                  QString::fromUtf8(c.foundText) +
                  u": per giocare servono almeno tre liste di parole (file .txt)"_s);
  }
}

TEST(DrawLists, AnUnreadableFolderStopsTheDrawEvenWithListsEnoughElsewhere) {
  // The list folder of one place is a regular file, which root (who runs the tests in CI)
  // cannot open as a folder either, and the other places hold three lists each.
  const QStringList order = {u"utente"_s, u"scuola1"_s, u"scuola2"_s, u"programma"_s};
  for (const QString& spoilt : {u"utente"_s, u"scuola2"_s, u"programma"_s}) {
    SCOPED_TRACE(spoilt.toStdString());
    const PlacesOfLists places;
    for (const QString& place : order) {
      if (place == spoilt) continue;
      for (const QString& end : {u"_a.txt"_s, u"_b.txt"_s, u"_c.txt"_s}) {
        places.add(place, place + end);
      }
    }
    test::SeededRandom random(1);
    ASSERT_TRUE(drawFrom(places.folders(), random)) << "while the folder is missing";
    places.spoil(spoilt);

    const std::optional<ListError> error =
        failed(drawLists(places.folders(), random, test::italian()));
    if (!error) continue;  // drawn: failed() said so
    EXPECT_EQ(listErrorText(*error),
              u"La cartella delle liste \""_s + places.folder(spoilt) +
                  u"\" non si può leggere: un elemento del percorso non è una cartella"_s);
  }
}

// Lists kept in play come first, in their order, wherever their files are; the other places
// are drawn at random among the folder's lists of other names; a kept list that is gone is left
// out and named.
TEST(DrawLists, KeptListsComeFirstAndTheRestAtRandom) {
  const FolderOfLists folder({"uno.txt", "due.txt", "tre.txt", "quattro.txt"});
  const FolderOfLists elsewhere({"mia.txt", "tre.txt"});
  const QString mine = elsewhere.folder() + u"mia.txt"_s;
  const QString myTre = elsewhere.folder() + u"tre.txt"_s;
  const QString gone = elsewhere.folder() + u"sparita.txt"_s;
  struct Case {
    const char* name;
    QStringList kept;
    QStringList first;  // the names of the first lists, in order
    QStringList goneKept;
  };
  const Case cases[] = {
      {"one", {mine}, {u"mia"_s}, {}},
      {"a name of the folder's hides the folder's list", {myTre, mine}, {u"tre"_s, u"mia"_s}, {}},
      {"gone: left out", {gone, mine}, {u"mia"_s}, {gone}},
      {"the same twice: once", {mine, mine}, {u"mia"_s}, {}},
      {"four: the first three",
       {mine, myTre, folder.folder() + u"uno.txt"_s, folder.folder() + u"due.txt"_s},
       {u"mia"_s, u"tre"_s, u"uno"_s},
       {}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      test::SeededRandom random(seed);
      const std::optional<ListDraw> draw =
          drawn(drawLists({folder.folder()}, random, test::italian(), c.kept));
      ASSERT_TRUE(draw);
      std::set<QString> names;
      for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
        const WordList& list = draw->lists[i];
        names.insert(list.name);
        if (i < static_cast<std::size_t>(c.first.size())) {
          EXPECT_EQ(list.name, c.first[static_cast<qsizetype>(i)]);
        } else {
          EXPECT_TRUE(folder.paths().contains(list.path)) << list.path.toStdString();
        }
        EXPECT_EQ(list.words->size(), 2u);
      }
      EXPECT_EQ(names.size(), 3u);
      EXPECT_EQ(draw->goneKept, c.goneKept);
    }
  }
}

// Kept lists count towards the three; without enough of both, the draw says how many there are.
TEST(DrawLists, KeptListsCountTowardsTheThree) {
  const FolderOfLists folder({"uno.txt"});
  const FolderOfLists elsewhere({"mia.txt", "uno.txt"});
  test::SeededRandom random(1);
  const std::optional<ListError> error =
      failed(drawLists({folder.folder()}, random, test::italian(),
                       {elsewhere.folder() + u"mia.txt"_s, elsewhere.folder() + u"uno.txt"_s}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, ListError::Kind::TooFewLists);
  EXPECT_EQ(error->found, 2);
}

}  // namespace
}  // namespace tessivo
