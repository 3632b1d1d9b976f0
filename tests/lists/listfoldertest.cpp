// The list folders: where lists are looked for, the search for list files in a folder, and list
// names.

#include "lists/listfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>

#include "core/error.h"
#include "support/testsupport.h"

namespace tessivo {
namespace {

namespace fs = std::filesystem;

TEST(ListFolder, IsTheFolderBesideTheProgram) {
  EXPECT_EQ(listFolderIn("/x/bin"), "/x/bin/tutte_le_liste/");
  EXPECT_EQ(listFolderIn("/x/bin/"), "/x/bin/tutte_le_liste/");
}

// ---------------------------------------------------------------------------------------------
// Where lists are looked for

struct FoldersCase {
  const char* name;
  const char* dataHome;              // XDG_DATA_HOME; null: unset
  const char* dataDirs;              // XDG_DATA_DIRS; null: unset
  const char* home;                  // HOME; null: unset
  std::vector<std::string> folders;  // before the folder beside the program
};

void PrintTo(const FoldersCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kUserDefault = "/home/m/.local/share/tessivo/tutte_le_liste/";
const std::string kLocalShare = "/usr/local/share/tessivo/tutte_le_liste/";
const std::string kShare = "/usr/share/tessivo/tutte_le_liste/";

const FoldersCase kFoldersCases[] = {
    {"UnsetGivesTheDefaults", nullptr, nullptr, "/home/m", {kUserDefault, kLocalShare, kShare}},
    {"EmptyIsUnset", "", "", "/home/m/", {kUserDefault, kLocalShare, kShare}},
    {"UserFolderThenSchoolFoldersInOrder",
     "/dati/maria",
     "/scuola/b/:/scuola/a",
     "/home/m",
     {"/dati/maria/tessivo/tutte_le_liste/", "/scuola/b/tessivo/tutte_le_liste/",
      "/scuola/a/tessivo/tutte_le_liste/"}},
    {"RelativeDataHomeGivesTheDefault",
     "dati",
     "/s",
     "/home/m",
     {kUserDefault, "/s/tessivo/tutte_le_liste/"}},
    {"RelativeAndEmptyDataDirsAreIgnored",
     nullptr,
     "scuola::/s:./t:/",
     "/home/m",
     {kUserDefault, "/s/tessivo/tutte_le_liste/", "/tessivo/tutte_le_liste/"}},
    {"OnlyRelativeDataDirsGiveNoSchoolFolder", nullptr, "scuola:altra", "/home/m", {kUserDefault}},
    {"NoUserFolderWithoutHome", nullptr, "/s", nullptr, {"/s/tessivo/tutte_le_liste/"}},
    {"NoUserFolderWithRelativeHome", "", "/s", "m", {"/s/tessivo/tutte_le_liste/"}},
    {"AbsoluteDataHomeNeedsNoHome",
     "/d",
     "/s",
     nullptr,
     {"/d/tessivo/tutte_le_liste/", "/s/tessivo/tutte_le_liste/"}},
};

class ListFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(ListFoldersTest, FollowTheDataVariablesThenTheProgram) {
  const FoldersCase& c = GetParam();
  const test::ScopedEnvironment environment(
      {{"XDG_DATA_HOME", c.dataHome}, {"XDG_DATA_DIRS", c.dataDirs}, {"HOME", c.home}});
  std::vector<std::string> want = c.folders;
  want.push_back("/opt/gioco/tutte_le_liste/");
  EXPECT_EQ(listFolders("/opt/gioco"), want);
}

INSTANTIATE_TEST_SUITE_P(ListFolders, ListFoldersTest, testing::ValuesIn(kFoldersCases),
                         [](const testing::TestParamInfo<FoldersCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The list files of a folder

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ListFolderSearch, FindsEveryEntryEndingInTxtWithoutRegardToCase) {
  test::TempDir dir;
  for (const char* name : {"animali.txt", "NOMI.TXT", "Misti.TxT", ".nascosta.txt", ".txt",
                           "frutta.txt.txt", "a.txt.bak", "txt", "notxt", "leggimi.md"}) {
    dir.write(name, "casa\n");
  }
  fs::create_directory(dir.path() / "cartella.txt");
  fs::create_directory(dir.path() / "sotto");
  dir.write("sotto/dentro.txt", "casa\n");

  EXPECT_EQ(sorted(findListFiles(dir.folder())),
            sorted({"animali.txt", "NOMI.TXT", "Misti.TxT", ".nascosta.txt", ".txt",
                    "frutta.txt.txt", "cartella.txt"}));
}

TEST(ListFolderSearch, MissingFolderGivesNone) {
  test::TempDir dir;
  EXPECT_TRUE(findListFiles(dir.folder() + "manca/").empty());
  EXPECT_TRUE(findListFiles(dir.folder() + "manca/tutte_le_liste/").empty());
  fs::create_symlink(dir.path() / "manca", dir.path() / "collegamento");
  EXPECT_TRUE(findListFiles(dir.folder() + "collegamento/").empty()) << "a link to nothing";
}

struct UnreadableCase {
  const char* name;
  // Makes a list folder in `dir` that cannot be read and returns it (ending with '/').
  std::function<std::string(const test::TempDir& dir)> make;
  const char* reason;
  bool rootReadsIt = false;  // root reads it all the same: the case needs another user
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

const UnreadableCase kUnreadableCases[] = {
    {"RegularFile",
     [](const test::TempDir& dir) { return dir.write("tutte_le_liste", "casa\n") + "/"; },
     "un elemento del percorso non è una cartella"},
    {"FileOnTheWay",
     [](const test::TempDir& dir) { return dir.write("dati", "casa\n") + "/tutte_le_liste/"; },
     "un elemento del percorso non è una cartella"},
    {"SymbolicLinkLoop",
     [](const test::TempDir& dir) {
       fs::create_symlink("tutte_le_liste", dir.path() / "tutte_le_liste");
       return dir.folder() + "tutte_le_liste/";
     },
     "troppi collegamenti simbolici nel percorso"},
    {"NoPermission",
     [](const test::TempDir& dir) {
       fs::create_directory(dir.path() / "tutte_le_liste");
       fs::permissions(dir.path() / "tutte_le_liste", fs::perms::none);
       return dir.folder() + "tutte_le_liste/";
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
  const std::string folder = c.make(dir);
  try {
    findListFiles(folder);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "La cartella delle liste \"" + folder + "\" non si può leggere: " + c.reason);
  }
  std::error_code ignored;  // a folder without permission gets it back, to be removed
  fs::permissions(dir.path() / "tutte_le_liste", fs::perms::owner_all, ignored);
}

INSTANTIATE_TEST_SUITE_P(ListFolderSearch, UnreadableFolderTest,
                         testing::ValuesIn(kUnreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                           return std::string(info.param.name);
                         });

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(listName(c.fileName), c.name);
  }
}

}  // namespace
}  // namespace tessivo
