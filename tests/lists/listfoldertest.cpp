// The list folders: where lists are looked for, the search for list files in a folder and in
// the folders in turn, and list names.

#include "lists/listfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "lists/listfile.h"
#include "support/testsupport.h"
#include "ui/listerrortext.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

TEST(ListFolder, IsTheFolderBesideTheProgram) {
  EXPECT_EQ(listFolderIn(u"/x/bin"_s), u"/x/bin/tutte_le_liste/"_s);
  EXPECT_EQ(listFolderIn(u"/x/bin/"_s), u"/x/bin/tutte_le_liste/"_s);
}

// ---------------------------------------------------------------------------------------------
// Where lists are looked for

struct FoldersCase {
  const char* name;
  const char* dataHome;  // XDG_DATA_HOME; null: unset
  const char* dataDirs;  // XDG_DATA_DIRS; null: unset
  const char* home;      // HOME; null: unset
  QStringList folders;   // before the folder beside the program
};

void PrintTo(const FoldersCase& c, std::ostream* os) {
  *os << c.name;
}

const QString kUserDefault = u"/home/m/.local/share/tessivo/tutte_le_liste/"_s;
const QString kLocalShare = u"/usr/local/share/tessivo/tutte_le_liste/"_s;
const QString kShare = u"/usr/share/tessivo/tutte_le_liste/"_s;

const FoldersCase kFoldersCases[] = {
    {"UnsetGivesTheDefaults", nullptr, nullptr, "/home/m", {kUserDefault, kLocalShare, kShare}},
    {"EmptyIsUnset", "", "", "/home/m/", {kUserDefault, kLocalShare, kShare}},
    {"UserFolderThenSchoolFoldersInOrder",
     "/dati/maria",
     "/scuola/b/:/scuola/a",
     "/home/m",
     {u"/dati/maria/tessivo/tutte_le_liste/"_s, u"/scuola/b/tessivo/tutte_le_liste/"_s,
      u"/scuola/a/tessivo/tutte_le_liste/"_s}},
    {"RelativeDataHomeGivesTheDefault",
     "dati",
     "/s",
     "/home/m",
     {kUserDefault, u"/s/tessivo/tutte_le_liste/"_s}},
    {"RelativeAndEmptyDataDirsAreIgnored",
     nullptr,
     "scuola::/s:./t:/",
     "/home/m",
     {kUserDefault, u"/s/tessivo/tutte_le_liste/"_s, u"/tessivo/tutte_le_liste/"_s}},
    {"OnlyRelativeDataDirsGiveNoSchoolFolder", nullptr, "scuola:altra", "/home/m", {kUserDefault}},
    {"NoUserFolderWithoutHome", nullptr, "/s", nullptr, {u"/s/tessivo/tutte_le_liste/"_s}},
    {"NoUserFolderWithRelativeHome", "", "/s", "m", {u"/s/tessivo/tutte_le_liste/"_s}},
    {"AbsoluteDataHomeNeedsNoHome",
     "/d",
     "/s",
     nullptr,
     {u"/d/tessivo/tutte_le_liste/"_s, u"/s/tessivo/tutte_le_liste/"_s}},
};

class ListFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(ListFoldersTest, FollowTheDataVariablesThenTheProgram) {
  const FoldersCase& c = GetParam();
  const test::ScopedEnvironment environment(
      {{"XDG_DATA_HOME", c.dataHome}, {"XDG_DATA_DIRS", c.dataDirs}, {"HOME", c.home}});
  EXPECT_EQ(listFolders(u"/opt/gioco"_s), c.folders + QStringList{u"/opt/gioco/tutte_le_liste/"_s});
}

INSTANTIATE_TEST_SUITE_P(ListFolders, ListFoldersTest, testing::ValuesIn(kFoldersCases),
                         [](const testing::TestParamInfo<FoldersCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The list files of a folder

// The names found in `folder`, sorted, or a failure with the error's sentence.
QStringList sortedListFiles(const QString& folder) {
  std::variant<QStringList, ListError> found = findListFiles(folder);
  if (const ListError* error = std::get_if<ListError>(&found)) {
    ADD_FAILURE() << listErrorText(*error).toStdString();
    return {};
  }
  QStringList names = std::get<QStringList>(std::move(found));
  names.sort();
  return names;
}

TEST(ListFolderSearch, FindsEveryEntryEndingInTxtWithoutRegardToCase) {
  test::TempDir dir;
  for (const char* name :
       {"animali.txt", "NOMI.TXT", "Misti.TxT", ".nascosta.txt", ".txt", "frutta.txt.txt",
        "perché.txt", "a.txt.bak", "txt", "notxt", "leggimi.md"}) {
    dir.write(name, "casa\n");
  }
  fs::create_directory(dir.path() / "cartella.txt");
  fs::create_directory(dir.path() / "sotto");
  dir.write("sotto/dentro.txt", "casa\n");

  QStringList expected = {u"animali.txt"_s,   u"NOMI.TXT"_s,    u"Misti.TxT"_s,
                          u".nascosta.txt"_s, u".txt"_s,        u"frutta.txt.txt"_s,
                          u"perché.txt"_s,    u"cartella.txt"_s};
  expected.sort();
  EXPECT_EQ(sortedListFiles(dir.folder()), expected);
}

TEST(ListFolderSearch, MissingFolderGivesNone) {
  test::TempDir dir;
  EXPECT_EQ(sortedListFiles(dir.folder() + u"manca/"_s), QStringList());
  EXPECT_EQ(sortedListFiles(dir.folder() + u"manca/tutte_le_liste/"_s), QStringList());
  fs::create_symlink(dir.path() / "manca", dir.path() / "collegamento");
  EXPECT_EQ(sortedListFiles(dir.folder() + u"collegamento/"_s), QStringList())
      << "a link to nothing";
}

struct UnreadableCase {
  const char* name;
  // Makes a list folder in `dir` that cannot be read and returns it (ending with '/').
  std::function<QString(const test::TempDir& dir)> make;
  const char* reason;
  bool rootReadsIt = false;  // root reads it all the same: the case needs another user
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

const UnreadableCase kUnreadableCases[] = {
    {"RegularFile",
     [](const test::TempDir& dir) { return dir.write("tutte_le_liste", "casa\n") + u'/'; },
     "un elemento del percorso non è una cartella"},
    {"FileOnTheWay",
     [](const test::TempDir& dir) { return dir.write("dati", "casa\n") + u"/tutte_le_liste/"_s; },
     "un elemento del percorso non è una cartella"},
    {"SymbolicLinkLoop",
     [](const test::TempDir& dir) {
       fs::create_symlink("tutte_le_liste", dir.path() / "tutte_le_liste");
       return dir.folder() + u"tutte_le_liste/"_s;
     },
     "troppi collegamenti simbolici nel percorso"},
    // Run by as-ordinary-user.sh when the tests run as root: keep "WithoutReadPermission" in
    // the name of these cases, and only in theirs.
    {"WithoutReadPermission",
     [](const test::TempDir& dir) {
       fs::create_directory(dir.path() / "tutte_le_liste");
       fs::permissions(dir.path() / "tutte_le_liste", fs::perms::none);
       return dir.folder() + u"tutte_le_liste/"_s;
     },
     "manca il permesso di lettura", true},
};

class UnreadableFolderTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFolderTest, IsAnErrorNamingTheFolderAndTheReason) {
  // Reported as such, never as a folder without lists. Root passes every permission check, so
  // the other cases make folders that nobody can read.
  const UnreadableCase& c = GetParam();
  if (c.rootReadsIt && ::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  test::TempDir dir;
  const QString folder = c.make(dir);
  const std::variant<QStringList, ListError> found = findListFiles(folder);
  const ListError* error = std::get_if<ListError>(&found);
  ASSERT_TRUE(error) << "no error";
  EXPECT_EQ(error->kind, ListError::Kind::FolderUnreadable);
  EXPECT_EQ(error->path, folder);
  EXPECT_EQ(listErrorText(*error), u"La cartella delle liste \""_s + folder +
                                       u"\" non si può leggere: "_s + QString::fromUtf8(c.reason));
  std::error_code ignored;  // a folder without permission gets it back, to be removed
  fs::permissions(dir.path() / "tutte_le_liste", fs::perms::owner_all, ignored);
}

INSTANTIATE_TEST_SUITE_P(ListFolderSearch, UnreadableFolderTest,
                         testing::ValuesIn(kUnreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The lists of several folders

TEST(FindLists, FolderByFolderAnEarlierNameHidesTheSameNameLater) {
  // Names are compared exactly: "Cibo.txt" does not hide "cibo.txt". A missing folder is
  // passed over, a folder named again is looked in once, and a folder named without its final
  // '/' gets one in the paths.
  test::TempDir root;
  fs::create_directories(root.path() / "a");
  fs::create_directories(root.path() / "c");
  for (const char* file :
       {"a/animali.txt", "a/Cibo.txt", "c/animali.txt", "c/cibo.txt", "c/colori.txt"}) {
    root.write(file, "casa\n");
  }
  const QString a = root.folder() + u"a/"_s;
  const QString b = root.folder() + u"b/"_s;
  const QString c = root.folder() + u"c"_s;

  std::variant<QStringList, ListError> found = findLists({a, b, c, a});
  ASSERT_TRUE(std::holds_alternative<QStringList>(found))
      << listErrorText(std::get<ListError>(found)).toStdString();
  const QStringList paths = std::get<QStringList>(found);
  ASSERT_EQ(paths.size(), 4) << paths.join(u", "_s).toStdString();
  // Folder by folder; inside a folder in any order.
  QStringList first = paths.mid(0, 2);
  QStringList second = paths.mid(2);
  first.sort();
  second.sort();
  EXPECT_EQ(first, (QStringList{a + u"Cibo.txt"_s, a + u"animali.txt"_s}));
  EXPECT_EQ(second, (QStringList{c + u"/cibo.txt"_s, c + u"/colori.txt"_s}));
}

TEST(FindLists, AnUnreadableFolderIsAnErrorWhateverTheOthersHold) {
  test::TempDir root;
  fs::create_directories(root.path() / "a");
  for (const char* file : {"a/uno.txt", "a/due.txt", "a/tre.txt"}) root.write(file, "casa\n");
  const QString spoilt = root.write("b", "casa\n") + u'/';

  std::variant<QStringList, ListError> found = findLists({root.folder() + u"a/"_s, spoilt});
  const ListError* error = std::get_if<ListError>(&found);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, ListError::Kind::FolderUnreadable);
  EXPECT_EQ(error->path, spoilt);
}

// ---------------------------------------------------------------------------------------------
// List names

TEST(ListName, IsTheFileNameBeforeTheFirstSuffix) {
  const struct {
    const char* fileName;
    const char* name;
  } cases[] = {
      {"animali.txt", "animali"},
      {"frutta.txt.txt", "frutta"},
      {".txt", ""},
      {"ANIMALI.TXT", "ANIMALI.TXT"},  // the search for the suffix is case-sensitive
      {"noext", "noext"},
      {"a.txtb.txt", "a"},
      {"perché.txt", "perché"},
      {"/scuola/liste.txt/colori.txt", "colori"},  // only the file name counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(listName(QString::fromUtf8(c.fileName)), QString::fromUtf8(c.name));
  }
}

}  // namespace
}  // namespace tessivo
