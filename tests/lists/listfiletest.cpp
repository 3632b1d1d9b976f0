// Reading list files: the line rules and the errors of a file that cannot be read.

#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "lists/listtextdecoder.h"
#include "lists/listtextreader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "lists/sortedwordlist.h"
#include "support/testsupport.h"

namespace tessivo {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Words in a readable form for failure messages: control and high bytes as \xNN, long words
// shortened with their length.
std::string show(const Words& words) {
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
  EXPECT_TRUE((got) == (want)) << "got:  " << show(got) << "\nwant: " << show(want)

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
    {"HighBytesKept",
     "\xE0ncora\n\x81\x8D\x8F\x90\x9D\xFF\n",
     {"\xE0ncora", "\x81\x8D\x8F\x90\x9D\xFF"}},
};

class LineRulesTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, ReadFromFile) {
  // readListFile appends: words already in the vector stay in front, the file's words follow.
  const LineCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir.write("lista.txt", c.bytes);

  Words fresh;
  readListFile(path, fresh);
  EXPECT_WORDS(fresh, c.words);

  Words appended = {"prima"};
  readListFile(path, appended);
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
      reader.feed(bytes.substr(0, i));
      reader.feed(bytes.substr(i, j - i));
      reader.feed(bytes.substr(j));
      reader.finish();
      EXPECT_WORDS(words, c.words) << "\ncut at " << i << " and " << j;
    }
  }
  Words words;
  ListTextReader reader(words);
  for (std::size_t i = 0; i < bytes.size(); ++i) reader.feed(bytes.substr(i, 1));
  reader.finish();
  EXPECT_WORDS(words, c.words) << "\none byte at a time";
}

TEST_P(LineRulesTest, CountedWithoutReadingWhateverPiecesTheBytesArriveIn) {
  // The count that decides whether a file has too many lines is the reader's count of words.
  const LineCase& c = GetParam();
  const std::string_view bytes = c.bytes;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    for (std::size_t j = i; j <= bytes.size(); ++j) {
      ListLineCounter<char> counter('\n', '\x1a');
      for (const std::string_view piece :
           {bytes.substr(0, i), bytes.substr(i, j - i), bytes.substr(j)}) {
        counter.feed(piece.data(), piece.size());
      }
      EXPECT_EQ(counter.count(), c.words.size()) << "cut at " << i << " and " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ListFile, LineRulesTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Encodings: whatever an editor saved, the words come out in code page 1252

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16LeMark = "\xFF\xFE";
const std::string kUtf16BeMark = "\xFE\xFF";

// `text` as UTF-16 bytes, little-endian or big-endian.
std::string utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

const LineCase kEncodingCases[] = {
    // Read as code page 1252, as always.
    {"Ascii", "cane\ngatto\r\nape", {"cane", "gatto", "ape"}},
    {"Cp1252Accents",
     "perch\xE9\ncitt\xE0\n\x80 \x93virgolette\x94",
     {"perch\xE9", "citt\xE0", "\x80 \x93virgolette\x94"}},
    {"InvalidUtf8", "citt\xC3\xA0\n\xC3(\n", {"citt\xC3\xA0", "\xC3("}},
    {"OverlongUtf8", "citt\xC3\xA0\n\xC0\xAF", {"citt\xC3\xA0", "\xC0\xAF"}},
    {"Utf8CutAtTheEnd", "citt\xC3\xA0\n\xC3", {"citt\xC3\xA0", "\xC3"}},
    {"Utf8MarkThenInvalid", kUtf8Mark + "\xE9t\xE9\n", {kUtf8Mark + "\xE9t\xE9"}},
    // UTF-8: the mark dropped, converted.
    {"Utf8WithoutMark", "perch\xC3\xA9\ncitt\xC3\xA0\n", {"perch\xE9", "citt\xE0"}},
    {"Utf8WithMark", kUtf8Mark + "perch\xC3\xA9\ncitt\xC3\xA0", {"perch\xE9", "citt\xE0"}},
    {"Utf8MarkBeforeAscii", kUtf8Mark + "casa\nmare\n", {"casa", "mare"}},
    {"Utf8MarkAlone", kUtf8Mark, {""}},
    {"Utf8EuroQuotesAndOtherCp1252Characters",
     "\xE2\x82\xAC \xC5\xA0\xC5\x93 \xE2\x80\x9Cs\xC3\xAC\xE2\x80\x9D \xC2\x81",
     {"\x80 \x8A\x9C \x93s\xEC\x94 \x81"}},
    {"Utf8DecomposedAccentsComposed",
     "E\xCC\x80\nE\xCC\x81\ncitta\xCC\x80\nNO\xCC\x88",
     {"\xC8", "\xC9", "citt\xE0", "N\xD6"}},
    {"Utf8LineRules",
     "citt\xC3\xA0\r\nma\rre\n\xC3\xA8\0cut\n\n\x1a"
     "dopo\n"s,
     {"citt\xE0", "mare", "\xE8", ""}},
    {"Utf8CtrlZRightAfterTheMark", kUtf8Mark + "\x1a" + "casa\n", {""}},
    // UTF-8 with a character that code page 1252 lacks: the whole file as bytes.
    {"Utf8CharacterOutsideCp1252",
     "citt\xC3\xA0\n\xE4\xB8\xAD\n",
     {"citt\xC3\xA0", "\xE4\xB8\xAD"}},
    {"Utf8ComposedCharacterOutsideCp1252",
     "citt\xC3\xA0\nS\xCC\x81",
     {"citt\xC3\xA0", "S\xCC\x81"}},
    {"Utf8AccentNotComposedAcrossLineEnd",
     "citt\xC3\xA0\ne\n\xCC\x81",
     {"citt\xC3\xA0", "e", "\xCC\x81"}},
    {"Utf8CharacterOutsideCp1252AfterCtrlZ", "citt\xC3\xA0\n\x1a\xE4\xB8\xAD", {"citt\xC3\xA0"}},
    {"Utf8MarkInsideText", "citt\xC3\xA0" + kUtf8Mark + "\n", {"citt\xC3\xA0" + kUtf8Mark}},
    // UTF-16 after its mark.
    {"Utf16LittleEndian",
     kUtf16LeMark + utf16(u"citt\u00E0\r\nperch\u00E9\n\u20AC", true),
     {"citt\xE0", "perch\xE9", "\x80"}},
    {"Utf16BigEndian",
     kUtf16BeMark + utf16(u"citt\u00E0\r\nperch\u00E9\n\u20AC", false),
     {"citt\xE0", "perch\xE9", "\x80"}},
    {"Utf16DecomposedAccentsComposed", kUtf16LeMark + utf16(u"E\u0301\n", true), {"\xC9"}},
    {"Utf16MarkAlone", kUtf16LeMark, {""}},
    {"Utf16LineRules",
     kUtf16BeMark + utf16(u"a\r\nb\rc\n\x1a"
                          u"d",
                          false),
     {"a", "bc"}},
    // UTF-16 that does not convert: the whole file as bytes.
    {"Utf16OddByteCount", kUtf16LeMark + utf16(u"ab", true) + "c", {kUtf16LeMark + "a"}},
    {"Utf16UnpairedSurrogate",
     kUtf16LeMark + utf16(u"b", true) + "\x00\xD8"s + utf16(u"\nc", true),
     {kUtf16LeMark + "b", ""}},
    {"Utf16CharacterOutsideCp1252",
     kUtf16BeMark + utf16(u"\u4E2D\n", false),
     {kUtf16BeMark + "N-"}},
};

class EncodingTest : public testing::TestWithParam<LineCase> {};

TEST_P(EncodingTest, ReadFromFile) {
  const LineCase& c = GetParam();
  test::TempDir dir;
  Words words;
  readListFile(dir.write("lista.txt", c.bytes), words);
  EXPECT_WORDS(words, c.words);
}

TEST_P(EncodingTest, SameWordsWhateverPiecesTheBytesArriveIn) {
  // Every cut into two pieces, every cut into three around the middle, and one byte at a time:
  // characters, marks and normalisation never depend on where the data is cut.
  const LineCase& c = GetParam();
  const std::string_view bytes = c.bytes;
  std::vector<std::vector<std::size_t>> cuts;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    cuts.push_back({i});
    cuts.push_back({i, (i + bytes.size()) / 2});
  }
  std::vector<std::size_t> every;
  for (std::size_t i = 1; i < bytes.size(); ++i) every.push_back(i);
  cuts.push_back(every);
  for (const std::vector<std::size_t>& at : cuts) {
    const ListTextPass pass = [&](const std::function<bool(std::string_view)>& sink) {
      std::size_t from = 0;
      for (const std::size_t to : at) {
        if (!sink(bytes.substr(from, std::max(to, from) - from))) return;
        from = std::max(to, from);
      }
      sink(bytes.substr(from));
    };
    Words words;
    ASSERT_TRUE(readListText(pass, words, kMaxListLines));
    EXPECT_WORDS(words, c.words) << "\ncut at " << at.front() << " (" << at.size() << " cuts)";
  }
}

INSTANTIATE_TEST_SUITE_P(ListFile, EncodingTest, testing::ValuesIn(kEncodingCases),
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
    readListFile(dir.write("lunga.txt", c.bytes), words);
    EXPECT_WORDS(words, c.words);
  }
}

TEST(ListFileLoad, AddsTheWordsInSortedOrder) {
  test::TempDir dir;
  SortedWordList list(test::italian());
  loadListFile(dir.write("animali.txt", "cane\r\ngatto\r\nape\r\n"), list);
  EXPECT_WORDS(list.items(), (Words{"ape", "cane", "gatto"}));
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be read

// Stands at the other end of a FIFO so that no reader of it can wait for ever: a writer opens
// it from another thread (letting go a reader that waits in open() for one, and closing at once
// so that a read sees the end), and at the end a reader opens it (letting go that writer).
class FifoPartner {
 public:
  explicit FifoPartner(std::string path)
      : m_path(std::move(path)), m_writer([this] {
          const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoPartner() {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_writer.join();
    if (fd >= 0) ::close(fd);
  }
  FifoPartner(const FifoPartner&) = delete;
  FifoPartner& operator=(const FifoPartner&) = delete;

 private:
  std::string m_path;
  std::thread m_writer;
};

// A message with "%n" for the list's name and "%p" for the path of its file.
std::string messageWith(std::string message, const std::string& name, const std::string& path) {
  for (const auto& [mark, text] : {std::pair{"%n", name}, std::pair{"%p", path}}) {
    for (std::size_t at; (at = message.find(mark)) != std::string::npos;) {
      message.replace(at, 2, text);
    }
  }
  return message;
}

struct OpenFailureCase {
  const char* name;
  std::function<std::string(const test::TempDir&)> makePath;
  int err;              // the system's error number
  const char* message;  // "%n" the list's name, "%p" the file's path
  bool fifo = false;
  bool notForRoot = false;  // root reads every file whatever its permissions
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << c.name;
}

const char* const kGone = "La lista \"%n\" (file \"%p\") non esiste più";

const OpenFailureCase kOpenFailures[] = {
    {"MissingFile", [](const test::TempDir& d) { return d.folder() + "manca.txt"; }, ENOENT, kGone},
    {"MissingFileWithAccentedName",
     [](const test::TempDir& d) { return d.folder() + "perch\xC3\xA9.txt"; }, ENOENT, kGone},
    {"MissingFolderOnThePath",
     [](const test::TempDir& d) { return d.folder() + "manca/lista.txt"; }, ENOENT, kGone},
    {"FileUsedAsFolder",
     [](const test::TempDir& d) { return d.write("lista.txt", "casa") + "/altra.txt"; }, ENOTDIR,
     kGone},
    {"DanglingSymbolicLink",
     [](const test::TempDir& d) {
       fs::create_symlink(d.path() / "sparita.txt", d.path() / "lista.txt");
       return d.folder() + "lista.txt";
     },
     ENOENT, kGone},
    {"SymbolicLinkLoop",
     [](const test::TempDir& d) {
       fs::create_symlink(d.path() / "b.txt", d.path() / "a.txt");
       fs::create_symlink(d.path() / "a.txt", d.path() / "b.txt");
       return d.folder() + "a.txt";
     },
     ELOOP, kGone},
    {"SubFolderNamedLikeListFile",
     [](const test::TempDir& d) {
       fs::create_directory(d.path() / "cartella.txt");
       return d.folder() + "cartella.txt";
     },
     EISDIR, "La lista \"%n\" (\"%p\") è una cartella, non un file di testo"},
    {"FifoNamedLikeListFile",
     [](const test::TempDir& d) {
       const std::string path = d.folder() + "tubo.txt";
       if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
       return path;
     },
     ENODEV, "La lista \"%n\" (file \"%p\") non è un file di testo normale", true},
    {"NameTooLong",
     [](const test::TempDir& d) { return d.folder() + std::string(300, 'x') + ".txt"; },
     ENAMETOOLONG, "La lista \"%n\" (file \"%p\") non si può leggere: il percorso è troppo lungo"},
    {"NoReadPermission",
     [](const test::TempDir& d) {
       const std::string path = d.write("chiusa.txt", "casa\n");
       fs::permissions(path, fs::perms::none);
       return path;
     },
     EACCES, "La lista \"%n\" (file \"%p\") non si può leggere: manca il permesso di lettura",
     false, true},
};

class OpenFailureTest : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, RaisesTheErrorAndLeavesTheListAsItWas) {
  const OpenFailureCase& c = GetParam();
  if (c.notForRoot && ::geteuid() == 0) GTEST_SKIP() << "root may read any file";
  test::TempDir dir;
  const std::string path = c.makePath(dir);
  std::optional<FifoPartner> partner;
  if (c.fifo) partner.emplace(path);

  SortedWordList list(test::italian());
  list.add({"mare", "casa"});
  const Words before = list.items();
  const std::string bareName = path.substr(path.rfind('/') + 1);
  const std::string expected = messageWith(c.message, listName(bareName), path);
  try {
    loadListFile(path, list);
    ADD_FAILURE() << "loadListFile did not fail";
  } catch (const ListFileError& e) {
    EXPECT_EQ(e.systemError(), c.err);
    EXPECT_EQ(e.what(), expected);
  }
  EXPECT_WORDS(list.items(), before);
  try {
    checkListFile(path);
    ADD_FAILURE() << "checkListFile did not fail";
  } catch (const ListFileError& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(ListFile, OpenFailureTest, testing::ValuesIn(kOpenFailures),
                         [](const testing::TestParamInfo<OpenFailureCase>& info) {
                           return std::string(info.param.name);
                         });

// A list file larger than the limit is not read: the size is checked before reading, and a file
// whose size the system does not tell fails when the limit is passed. The message names the list,
// its file and the limit.
TEST(ListFileSizeLimit, LargerFilesAreNotRead) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  const struct {
    const char* name;
    std::function<std::string(const test::TempDir&)> makePath;
    std::size_t limit;
    const char* limitText;  // empty: the file is read
    std::size_t words;      // read, when it is read
  } cases[] = {
      {"AtTheLimit",
       [](const test::TempDir& d) { return d.write("piena.txt", std::string(kLimit, 'a')); },
       kLimit, "", 1},
      {"OneByteOver",
       [](const test::TempDir& d) { return d.write("troppo.txt", std::string(kLimit + 1, 'a')); },
       kLimit, "1 MiB", 0},
      {"HugeSparseFileWithTheProgramsLimit",
       [](const test::TempDir& d) {
         const std::string path = d.write("enorme.txt", "casa\n");
         fs::resize_file(path, std::uintmax_t{20} << 30);  // 20 GiB, no block written
         return path;
       },
       kMaxListFileBytes, "64 MiB", 0},
      {"SizeNotToldByTheSystem",
       [](const test::TempDir&) { return std::string("/proc/self/status"); }, 100, "100 byte", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = c.makePath(dir);
    Words words;
    if (std::string_view(c.limitText).empty()) {
      EXPECT_NO_THROW(readListFile(path, words, c.limit));
      EXPECT_EQ(words.size(), c.words);
      continue;
    }
    try {
      readListFile(path, words, c.limit);
      ADD_FAILURE() << "the file was read";
    } catch (const ListFileError& e) {
      EXPECT_EQ(e.systemError(), EFBIG);
      EXPECT_EQ(e.what(), messageWith("La lista \"%n\" (file \"%p\") è troppo grande: una lista di "
                                      "parole può occupare al massimo " +
                                          std::string(c.limitText),
                                      listName(path.substr(path.rfind('/') + 1)), path));
    }
    EXPECT_TRUE(words.empty());
  }
}

// A list file of more lines than a list may have is not read, whatever its encoding, and none of
// its words are kept; blank lines count, the lines after a Ctrl-Z that ends the text do not.
TEST(ListFileLineLimit, LongerFilesAreNotRead) {
  const std::string lineEnds(kMaxListLines, '\n');
  const struct {
    const char* name;
    std::string bytes;
    std::size_t words;  // 0: refused
  } cases[] = {
      {"BlankLinesAtTheLimit", lineEnds, kMaxListLines},
      {"BlankLinesOneOver", lineEnds + "\n", 0},
      {"LastLineWithoutLineEndAtTheLimit", lineEnds.substr(1) + "ultima", kMaxListLines},
      {"LastLineWithoutLineEndOneOver", lineEnds + "ultima", 0},
      {"LinesAfterCtrlZDoNotCount", "casa\n\x1a" + lineEnds + lineEnds, 1},
      {"CtrlZAsFirstByteEndsTheText", "\x1a" + lineEnds + lineEnds, 1},
      {"Utf8AtTheLimit", "citt\xC3\xA0" + lineEnds, kMaxListLines},
      {"Utf8OneOver", "citt\xC3\xA0\n" + lineEnds, 0},
      {"Utf16AtTheLimit", kUtf16LeMark + utf16(std::u16string(kMaxListLines, u'\n'), true),
       kMaxListLines},
      {"Utf16OneOver", kUtf16BeMark + utf16(std::u16string(kMaxListLines + 1, u'\n'), false), 0},
      // U+1A00 is not in code page 1252: the file is read as bytes, where 1A after 0A ends it.
      {"Utf16NotConvertingCountsAsBytes",
       kUtf16BeMark + utf16(u"\n\u1A00", false) +
           utf16(std::u16string(kMaxListLines + 1, u'\n'), false),
       1},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("righe.txt", c.bytes);
    Words words = {"prima"};
    if (c.words != 0) {
      readListFile(path, words);
      EXPECT_EQ(words.size(), 1 + c.words);
      continue;
    }
    try {
      readListFile(path, words);
      ADD_FAILURE() << "the file was read";
    } catch (const ListFileError& e) {
      EXPECT_EQ(e.systemError(), E2BIG);
      EXPECT_STREQ(e.what(),
                   ("La lista \"righe\" (file \"" + path +
                    "\") ha più di 1.000.000 di righe: una lista di parole può averne al massimo "
                    "1.000.000")
                       .c_str());
    }
    EXPECT_WORDS(words, Words{"prima"});
  }
}

TEST(ListFileError, EachKindOfFailureHasItsSentence) {
  // A failure without a sentence of its own says why the system refused; it must never borrow
  // one of the other sentences because of its value (ESRCH is 3, EINTR 4 and EIO 5 on Linux).
  const std::string path = "/p/animali.txt";
  const std::string gone = "La lista \"animali\" (file \"/p/animali.txt\") non esiste più";
  const std::string cannot = "La lista \"animali\" (file \"/p/animali.txt\") non si può leggere: ";
  const std::string notRegular =
      "La lista \"animali\" (file \"/p/animali.txt\") non è un file di testo normale";
  const std::string memory =
      "Non c'è abbastanza memoria per leggere la lista \"animali\" (file \"/p/animali.txt\")";
  const struct {
    const char* name;
    ListFileError error;
    int err;
    std::string message;
  } cases[] = {
      {"ENOENT", ListFileError(path, ENOENT), ENOENT, gone},
      {"ENOTDIR", ListFileError(path, ENOTDIR), ENOTDIR, gone},
      {"ELOOP", ListFileError(path, ELOOP), ELOOP, gone},
      {"EACCES", ListFileError(path, EACCES), EACCES, cannot + "manca il permesso di lettura"},
      {"EPERM", ListFileError(path, EPERM), EPERM, cannot + "manca il permesso di lettura"},
      {"EISDIR", ListFileError(path, EISDIR), EISDIR,
       "La lista \"animali\" (\"/p/animali.txt\") è una cartella, non un file di testo"},
      {"ENODEV", ListFileError(path, ENODEV), ENODEV, notRegular},
      {"ENXIO", ListFileError(path, ENXIO), ENXIO, notRegular},
      {"ENOMEM", ListFileError(path, ENOMEM), ENOMEM, memory},
      {"TooLarge", ListFileError::tooLarge(path, kMaxListFileBytes), EFBIG,
       "La lista \"animali\" (file \"/p/animali.txt\") è troppo grande: una lista di parole può "
       "occupare al massimo 64 MiB"},
      {"TooManyLines", ListFileError::tooManyLines(path, 2'500'000), E2BIG,
       "La lista \"animali\" (file \"/p/animali.txt\") ha più di 2.500.000 di righe: una lista di "
       "parole può averne al massimo 2.500.000"},
      {"ENAMETOOLONG", ListFileError(path, ENAMETOOLONG), ENAMETOOLONG,
       cannot + "il percorso è troppo lungo"},
      {"EMFILE", ListFileError(path, EMFILE), EMFILE, cannot + "ci sono troppi file aperti"},
      {"ENFILE", ListFileError(path, ENFILE), ENFILE, cannot + "ci sono troppi file aperti"},
      {"ESRCH", ListFileError(path, ESRCH), ESRCH, cannot + "errore di sistema 3"},
      {"EINTR", ListFileError(path, EINTR), EINTR, cannot + "errore di sistema 4"},
      {"EIO", ListFileError(path, EIO), EIO,
       cannot + "errore di lettura del disco (errore di sistema 5)"},
      {"ENOSPC", ListFileError(path, ENOSPC), ENOSPC, cannot + "errore di sistema 28"},
      {"NameFromTheFirstTxt", ListFileError("/p/frutta.txt.txt", ENOENT), ENOENT,
       "La lista \"frutta\" (file \"/p/frutta.txt.txt\") non esiste più"},
      {"BareFileName", ListFileError("animali.txt", ENOENT), ENOENT,
       "La lista \"animali\" (file \"animali.txt\") non esiste più"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error.systemError(), c.err);
    EXPECT_EQ(c.error.what(), c.message);
  }
}

}  // namespace
}  // namespace tessivo
