// Reading list files: the line rules, the errors of a file that cannot be read, the folder
// search and list names.

#include "lists/ListFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "lists/SortedWordList.h"
#include "support/TestSupport.h"

namespace tessivo {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Words in a readable form for failure messages: control and high bytes as \xNN, long words
// shortened with their length.
std::string Show(const Words& words) {
  std::string out = "{";
  for (const Word& w : words) {
    if (out.size() > 1) out += ", ";
    const bool cut = w.size() > 40;
    const std::string_view shown = cut ? std::string_view(w).substr(0, 20) : std::string_view(w);
    out += '"';
    for (const char c : shown) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b >= 0x7F) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      } else {
        out += c;
      }
    }
    out += cut ? "...\" (" + std::to_string(w.size()) + " bytes)" : "\"";
  }
  return out + "}";
}

#define EXPECT_WORDS(got, want) \
  EXPECT_TRUE((got) == (want)) << "got:  " << Show(got) << "\nwant: " << Show(want)

// ---------------------------------------------------------------------------------------------
// Line rules

struct LineCase {
  const char* name;
  std::string bytes;
  Words words;  // in file order
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kCtrlZ = "\x1a";
const std::string kBom = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

const LineCase kLineCases[] = {
    {"LfLineEnds", "cane\ngatto\nape\n", {"cane", "gatto", "ape"}},
    {"CrLfLineEnds", "cane\r\ngatto\r\nape\r\n", {"cane", "gatto", "ape"}},
    {"MixedLineEnds", "cane\r\ngatto\nape", {"cane", "gatto", "ape"}},
    {"LoneCrIsDropped", "cane\rgatto\rape", {"canegattoape"}},
    {"CrBeforeCrLfIsDropped", "cane\r\r\ngatto", {"cane", "gatto"}},
    {"CrAtEndOfTextIsDropped", "cane\ngatto\r", {"cane", "gatto"}},
    {"CtrlZAtLineStartEndsText", "casa\nmare\n" + kCtrlZ + "ape\nbue\n", {"casa", "mare"}},
    {"CtrlZAfterCrLfEndsText", "casa\r\n" + kCtrlZ + "\r\nmare", {"casa"}},
    {"CtrlZAfterBlankLineEndsText", "casa\n\n" + kCtrlZ + "mare", {"casa", ""}},
    {"CtrlZAsFirstByteGivesOneEmptyWord", kCtrlZ + "casa\nmare\n", {""}},
    {"CtrlZInsideLineIsOrdinary",
     "ca" + kCtrlZ + "sa\nmare" + kCtrlZ + "\n",
     {"ca" + kCtrlZ + "sa", "mare" + kCtrlZ}},
    {"NulCutsRestOfLine", "ca\0sa\nmare"s, {"ca", "mare"}},
    {"NulCutLineStillEndsAtCrLf", "ca\0sa"s + kCtrlZ + "\r\nmare\r\n", {"ca", "mare"}},
    {"NulAtLineStartGivesEmptyWord", "\0casa\nmare"s, {"", "mare"}},
    {"LastLineWithoutLineEnd", "casa\nmare", {"casa", "mare"}},
    {"OneLineWithoutLineEnd", "casa", {"casa"}},
    {"BlankLineIsEmptyWord", "casa\n\nmare\n", {"casa", "", "mare"}},
    {"EndingWithBlankLineGivesOneEmptyWordMore", "casa\nmare\n\n", {"casa", "mare", ""}},
    {"EndingWithBlankCrLfLine", "casa\r\n\r\n", {"casa", ""}},
    {"EmptyFileGivesOneEmptyWord", "", {""}},
    {"LoneLineEndGivesOneEmptyWord", "\n", {""}},
    {"SpacesTabsAndCapitalsKept", " casa \nCASA\n\tCasa\t\n", {" casa ", "CASA", "\tCasa\t"}},
    {"Utf8BomKeptAsThreeBytes", kBom + "casa\nmare", {kBom + "casa", "mare"}},
    {"HighBytesKept",
     "\xE0ncora\n\x81\x8D\x8F\x90\x9D\xFF\n",
     {"\xE0ncora", "\x81\x8D\x8F\x90\x9D\xFF"}},
};

class LineRulesTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, ReadFromFile) {
  // ReadListFile appends: words already in the vector stay in front, the file's words follow.
  const LineCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir.Write("lista.txt", c.bytes);

  Words fresh;
  ReadListFile(path, fresh);
  EXPECT_WORDS(fresh, c.words);

  Words appended = {"prima"};
  ReadListFile(path, appended);
  Words want = {"prima"};
  want.insert(want.end(), c.words.begin(), c.words.end());
  EXPECT_WORDS(appended, want);
}

TEST_P(LineRulesTest, SameWordsWhateverPiecesTheBytesArriveIn) {
  // The words never depend on where the data is cut: every cut into three pieces (empty pieces
  // included), and one byte at a time.
  const LineCase& c = GetParam();
  const std::string_view bytes = c.bytes;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    for (std::size_t j = i; j <= bytes.size(); ++j) {
      Words words;
      ListTextReader reader(words);
      reader.Feed(bytes.substr(0, i));
      reader.Feed(bytes.substr(i, j - i));
      reader.Feed(bytes.substr(j));
      reader.Finish();
      EXPECT_WORDS(words, c.words) << "\ncut at " << i << " and " << j;
    }
  }
  Words words;
  ListTextReader reader(words);
  for (std::size_t i = 0; i < bytes.size(); ++i) reader.Feed(bytes.substr(i, 1));
  reader.Finish();
  EXPECT_WORDS(words, c.words) << "\none byte at a time";
}

INSTANTIATE_TEST_SUITE_P(ListFile, LineRulesTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ListFileBigLines, LinesOfAnyLengthAndLineEndsAcrossBlocks) {
  // The file is read in blocks of 1 MiB: lines and line ends that straddle a block boundary
  // read as if the file came in one piece.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string a(kMiB - 1, 'a');
  const std::string x(3 * kMiB, 'x');
  const std::string y(2 * kMiB, 'y');
  const struct {
    const char* name;
    std::string bytes;
    Words words;
  } cases[] = {
      {"ThreeMegabyteLine", "ape\n" + x + "\nzebra", {"ape", x, "zebra"}},
      {"CrLfSplitAcrossBlocks", a + "\r\nbue", {a, "bue"}},
      {"LoneCrAtEndOfBlock", a + "\rbue", {a + "bue"}},
      {"CtrlZAtStartOfSecondBlock",
       a + "\n\x1a"
           "bue\n",
       {a}},
      {"NulCutLineAcrossBlocks", "c\0"s + y + "\nbue", {"c", "bue"}},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Words words;
    ReadListFile(dir.Write("lunga.txt", c.bytes), words);
    EXPECT_WORDS(words, c.words);
  }
}

TEST(ListFileLoad, AddsTheWordsInSortedOrder) {
  test::TempDir dir;
  SortedWordList list(test::Italian());
  LoadListFile(dir.Write("animali.txt", "cane\r\ngatto\r\nape\r\n"), list);
  EXPECT_WORDS(list.Items(), (Words{"ape", "cane", "gatto"}));
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be read

// Stands at the other end of a FIFO so that no reader of it can wait for ever: a writer opens
// it from another thread (letting go a reader that waits in open() for one, and closing at once
// so that a read sees the end), and at the end a reader opens it (letting go that writer).
class FifoPartner {
 public:
  explicit FifoPartner(std::string path)
      : FPath(std::move(path)), FWriter([this] {
          const int fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoPartner() {
    const int fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FWriter.join();
    if (fd >= 0) ::close(fd);
  }
  FifoPartner(const FifoPartner&) = delete;
  FifoPartner& operator=(const FifoPartner&) = delete;

 private:
  std::string FPath;
  std::thread FWriter;
};

struct OpenFailureCase {
  const char* name;
  std::function<std::string(const test::TempDir&)> makePath;
  int code;
  const char* message;
  bool fifo = false;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << c.name;
}

const OpenFailureCase kOpenFailures[] = {
    {"MissingFile", [](const test::TempDir& d) { return d.Folder() + "manca.txt"; }, 2,
     "File not found"},
    {"MissingFolderOnThePath",
     [](const test::TempDir& d) { return d.Folder() + "manca/lista.txt"; }, 2, "File not found"},
    {"FileUsedAsFolder",
     [](const test::TempDir& d) { return d.Write("lista.txt", "casa") + "/altra.txt"; }, 2,
     "File not found"},
    {"DanglingSymbolicLink",
     [](const test::TempDir& d) {
       fs::create_symlink(d.Path() / "sparita.txt", d.Path() / "lista.txt");
       return d.Folder() + "lista.txt";
     },
     2, "File not found"},
    {"SubFolderNamedLikeListFile",
     [](const test::TempDir& d) {
       fs::create_directory(d.Path() / "cartella.txt");
       return d.Folder() + "cartella.txt";
     },
     5, "File access denied"},
    {"FifoNamedLikeListFile",
     [](const test::TempDir& d) {
       const std::string path = d.Folder() + "tubo.txt";
       if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
       return path;
     },
     5, "File access denied", true},
    {"NameTooLong",
     [](const test::TempDir& d) { return d.Folder() + std::string(300, 'x') + ".txt"; }, 3,
     "Invalid filename"},
};

class OpenFailureTest : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, RaisesTheErrorAndLeavesTheListAsItWas) {
  const OpenFailureCase& c = GetParam();
  test::TempDir dir;
  const std::string path = c.makePath(dir);
  std::optional<FifoPartner> partner;
  if (c.fifo) partner.emplace(path);

  SortedWordList list(test::Italian());
  list.Add({"mare", "casa"});
  const Words before = list.Items();
  try {
    LoadListFile(path, list);
    ADD_FAILURE() << "LoadListFile did not fail";
  } catch (const ListFileError& e) {
    EXPECT_EQ(e.Code(), c.code);
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_WORDS(list.Items(), before);
}

INSTANTIATE_TEST_SUITE_P(ListFile, OpenFailureTest, testing::ValuesIn(kOpenFailures),
                         [](const testing::TestParamInfo<OpenFailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ListFileError, SystemErrorsGiveTheMessagesOfTheirKind) {
  // A failure without a message of its own reports its code; it must never borrow one of the
  // named messages only because the system numbers it 2 to 5 (EIO is 5 on Linux).
  const struct {
    const char* name;
    int err;
    int code;
    const char* message;
  } cases[] = {
      {"ENOENT", ENOENT, 2, "File not found"},
      {"ENOTDIR", ENOTDIR, 2, "File not found"},
      {"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
      {"EMFILE", EMFILE, 4, "Too many open files"},
      {"ENFILE", ENFILE, 4, "Too many open files"},
      {"EACCES", EACCES, 5, "File access denied"},
      {"EISDIR", EISDIR, 5, "File access denied"},
      {"EIO", EIO, 30, "I/O error 30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ListFileError e = ListFileError::FromErrno(c.err);
    EXPECT_EQ(e.Code(), c.code);
    EXPECT_STREQ(e.what(), c.message);
  }
}

// ---------------------------------------------------------------------------------------------
// The list folder and its list files

TEST(ListFolder, IsTheFolderBesideTheProgram) {
  EXPECT_EQ(ListFolderIn("/x/bin"), "/x/bin/tutte_le_liste/");
  EXPECT_EQ(ListFolderIn("/x/bin/"), "/x/bin/tutte_le_liste/");
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FindListFiles, FindsEveryEntryEndingInTxtWithoutRegardToCase) {
  test::TempDir dir;
  for (const char* name : {"animali.txt", "NOMI.TXT", "Misti.TxT", ".nascosta.txt", ".txt",
                           "frutta.txt.txt", "a.txt.bak", "txt", "notxt", "leggimi.md"}) {
    dir.Write(name, "casa\n");
  }
  fs::create_directory(dir.Path() / "cartella.txt");
  fs::create_directory(dir.Path() / "sotto");
  dir.Write("sotto/dentro.txt", "casa\n");

  EXPECT_EQ(Sorted(FindListFiles(dir.Folder())),
            Sorted({"animali.txt", "NOMI.TXT", "Misti.TxT", ".nascosta.txt", ".txt",
                    "frutta.txt.txt", "cartella.txt"}));
}

TEST(FindListFiles, MissingFolderGivesNone) {
  test::TempDir dir;
  EXPECT_TRUE(FindListFiles(dir.Folder() + "manca/").empty());
}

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
    EXPECT_EQ(ListName(c.fileName), c.name);
  }
}

}  // namespace
}  // namespace tessivo
