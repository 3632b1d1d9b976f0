// Reading list files: the encodings, the line rules, the limits, and the errors of a file that
// cannot be read, each with the sentence a teacher reads.

#include "lists/listfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "core/textdecoder.h"
#include "core/wordcollator.h"
#include "support/testsupport.h"
#include "ui/listerrortext.h"

namespace tessivo {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// The words read, or a failure that gives the error's sentence and no words.
Words wordsOf(std::variant<Words, ListError> read) {
  if (const ListError* error = std::get_if<ListError>(&read)) {
    ADD_FAILURE() << "not read: " << listErrorText(*error).toStdString();
    return {};
  }
  return std::get<Words>(std::move(read));
}

// The error of a read, or a failure when it read.
std::optional<ListError> errorOf(const std::variant<Words, ListError>& read) {
  if (const ListError* error = std::get_if<ListError>(&read)) return *error;
  ADD_FAILURE() << "read " << std::get<Words>(read).size() << " words instead of failing";
  return std::nullopt;
}

// `sentence` with "%n" for the list's name and "%p" for the path of its file.
QString sentenceAbout(const char* sentence, const QString& name, const QString& path) {
  return QString::fromUtf8(sentence).replace(u"%n"_s, name).replace(u"%p"_s, path);
}

// ---------------------------------------------------------------------------------------------
// The text of a list: line rules and encodings

struct TextCase {
  const char* name;
  std::string bytes;
  Words words;  // in file order
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kCtrlZ = "\x1a";

const TextCase kLineCases[] = {
    {"LfLineEnds", "cane\ngatto\nape\n", {u"cane"_s, u"gatto"_s, u"ape"_s}},
    {"CrLfLineEnds", "cane\r\ngatto\r\nape\r\n", {u"cane"_s, u"gatto"_s, u"ape"_s}},
    {"MixedLineEnds", "cane\r\ngatto\nape", {u"cane"_s, u"gatto"_s, u"ape"_s}},
    {"LoneCrIsDropped", "cane\rgatto\rape", {u"canegattoape"_s}},
    {"CrBeforeCrLfIsDropped", "cane\r\r\ngatto", {u"cane"_s, u"gatto"_s}},
    {"CrAtEndOfTextIsDropped", "cane\ngatto\r", {u"cane"_s, u"gatto"_s}},
    {"CtrlZAtLineStartEndsText", "casa\nmare\n" + kCtrlZ + "ape\nbue\n", {u"casa"_s, u"mare"_s}},
    {"CtrlZAfterCrLfEndsText", "casa\r\n" + kCtrlZ + "\r\nmare", {u"casa"_s}},
    {"CtrlZAfterBlankLineEndsText", "casa\n\n" + kCtrlZ + "mare", {u"casa"_s, u""_s}},
    {"CtrlZAsFirstByteGivesOneEmptyWord", kCtrlZ + "casa\nmare\n", {u""_s}},
    {"CtrlZInsideLineIsOrdinary",
     "ca" + kCtrlZ + "sa\nmare" + kCtrlZ + "\n",
     {u"ca\x1a"
      u"sa"_s,
      u"mare\x1a"_s}},
    {"NulCutsRestOfLine", "ca\0sa\nmare"s, {u"ca"_s, u"mare"_s}},
    {"NulCutLineStillEndsAtCrLf", "ca\0sa"s + kCtrlZ + "\r\nmare\r\n", {u"ca"_s, u"mare"_s}},
    {"NulAtLineStartGivesEmptyWord", "\0casa\nmare"s, {u""_s, u"mare"_s}},
    {"LastLineWithoutLineEnd", "casa\nmare", {u"casa"_s, u"mare"_s}},
    {"OneLineWithoutLineEnd", "casa", {u"casa"_s}},
    {"BlankLineIsEmptyWord", "casa\n\nmare\n", {u"casa"_s, u""_s, u"mare"_s}},
    {"EndingWithBlankLineGivesOneEmptyWordMore", "casa\nmare\n\n", {u"casa"_s, u"mare"_s, u""_s}},
    {"EndingWithBlankCrLfLine", "casa\r\n\r\n", {u"casa"_s, u""_s}},
    {"EmptyFileGivesOneEmptyWord", "", {u""_s}},
    {"LoneLineEndGivesOneEmptyWord", "\n", {u""_s}},
    // White space at the ends of a line is no part of the word; inside it, it is.
    {"SpacesAtLineEndsDroppedCapitalsAndInnerSpacesKept",
     "Banana \n  casa\t\nCASA\n\tCasa\t\nal  dente\n",
     {u"Banana"_s, u"casa"_s, u"CASA"_s, u"Casa"_s, u"al  dente"_s}},
    {"LineOfOnlySpacesIsEmptyWord", "casa\n \t \nmare\n  ", {u"casa"_s, u""_s, u"mare"_s, u""_s}},
    {"SpacesBeforeCrLfDropped", "casa \r\n\tmare\t\r\n", {u"casa"_s, u"mare"_s}},
    {"SpacesAroundLoneCrsDropped", " \r casa \r mare\r ", {u"casa  mare"_s}},
    {"SpacesBeforeNulDropped", "ca \0sa\n\0 mare"s, {u"ca"_s, u""_s}},
    // Other white space than the blank and the tab: no-break, ideographic, vertical tab, form feed.
    {"UnicodeSpacesAtLineEndsDropped",
     "\xC2\xA0"
     "casa\xE3\x80\x80\n\x0B\x0C"
     "mare\x0C",
     {u"casa"_s, u"mare"_s}},
};

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16LeMark = "\xFF\xFE";
const std::string kUtf16BeMark = "\xFE\xFF";

// `text` as UTF-16 bytes, little-endian or big-endian, without a mark.
std::string utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Narrow literals below that hold letters other than ASCII are UTF-8 bytes.
const TextCase kEncodingCases[] = {
    // Code page 1252: text that is not valid UTF-8 and has no UTF-16 mark.
    {"Ascii", "cane\ngatto\r\nape", {u"cane"_s, u"gatto"_s, u"ape"_s}},
    {"Cp1252Accents",
     "perch\xE9\ncitt\xE0\n\x80 \x93virgolette\x94",
     {u"perché"_s, u"città"_s, u"€ “virgolette”"_s}},
    // The five bytes that code page 1252 leaves out are kept as the control characters of
    // the same number, not lost or turned into replacement characters.
    {"Cp1252BytesWithoutACharacter",
     "\xE0ncora\n\x81\x8D\x8F\x90\x9D\xFF\n",
     {u"àncora"_s, u"\u0081\u008D\u008F\u0090\u009Dÿ"_s}},
    // The no-break space that ends "Ã\u00A0", the bytes of "à" read as code page 1252, is white
    // space at the end of its line, and goes.
    {"InvalidUtf8", "citt\xC3\xA0\n\xC3(\n", {u"cittÃ"_s, u"Ã("_s}},
    {"OverlongUtf8", "citt\xC3\xA0\n\xC0\xAF", {u"cittÃ"_s, u"À¯"_s}},
    {"Utf8EncodedSurrogate", "citt\xC3\xA0\n\xED\xA0\x80", {u"cittÃ"_s, u"í\u00A0€"_s}},
    {"Utf8BeyondTheLastCharacter", "\xF4\x90\x80\x80", {u"ô\u0090€€"_s}},
    {"Utf8CutAtTheEnd", "citt\xC3\xA0\n\xC3", {u"cittÃ"_s, u"Ã"_s}},
    {"Utf8MarkThenInvalid", kUtf8Mark + "\xE9t\xE9\n", {u"ï»¿été"_s}},
    // UTF-8, with or without its mark: the mark dropped.
    {"Utf8WithoutMark", "perch\xC3\xA9\ncitt\xC3\xA0\n", {u"perché"_s, u"città"_s}},
    {"Utf8WithMark", kUtf8Mark + "perch\xC3\xA9\ncitt\xC3\xA0", {u"perché"_s, u"città"_s}},
    {"Utf8MarkBeforeAscii", kUtf8Mark + "casa\nmare\n", {u"casa"_s, u"mare"_s}},
    {"Utf8MarkAlone", kUtf8Mark, {u""_s}},
    {"Utf8MarkInsideTextIsKept", "citt\xC3\xA0" + kUtf8Mark + "\n", {u"città\uFEFF"_s}},
    {"Utf8SecondMarkIsKept", kUtf8Mark + kUtf8Mark + "casa", {u"\uFEFFcasa"_s}},
    {"Utf8EuroQuotesAndControls",
     "\xE2\x82\xAC \xC5\xA0\xC5\x93 \xE2\x80\x9Cs\xC3\xAC\xE2\x80\x9D \xC2\x81",
     {u"€ Šœ “sì” \u0081"_s}},
    {"Utf8CharactersOutsideCp1252KeptAsThemselves",
     "Čapek\nŁódź\nŐrös\n中\n😀",
     {u"Čapek"_s, u"Łódź"_s, u"Őrös"_s, u"中"_s, u"😀"_s}},
    {"Utf8DecomposedAccentsComposed",
     "E\xCC\x80\nE\xCC\x81\ncitta\xCC\x80\nNO\xCC\x88\nS\xCC\x81",
     {u"È"_s, u"É"_s, u"città"_s, u"NÖ"_s, u"Ś"_s}},
    {"Utf8AccentNotComposedAcrossLineEnd",
     "citt\xC3\xA0\ne\n\xCC\x81",
     {u"città"_s, u"e"_s, u"\u0301"_s}},
    // A lone CR between a letter and its accent is dropped: the word is composed all the same.
    {"Utf8AccentComposedAcrossDroppedCr", "e\r\xCC\x81\nE\r\r\xCC\x80", {u"é"_s, u"È"_s}},
    {"Utf8LineRules",
     "citt\xC3\xA0\r\nma\rre\n\xC3\xA8\0cut\n\n\x1a"
     "dopo\n"s,
     {u"città"_s, u"mare"_s, u"è"_s, u""_s}},
    {"Utf8CtrlZRightAfterTheMark", kUtf8Mark + "\x1a" + "casa\n", {u""_s}},
    // Not valid UTF-8 after the mark: the text starts with the mark's bytes, and the Ctrl-Z is
    // not at a line's start.
    {"Utf8MarkThenCtrlZThenInvalid",
     kUtf8Mark + "\x1a\xE9\nmare",
     {u"ï»¿\x1a"
      u"é"_s,
      u"mare"_s}},
    // UTF-16 after its mark.
    {"Utf16LittleEndian",
     kUtf16LeMark + utf16(u"citt\u00E0\r\nperch\u00E9\n\u20AC", true),
     {u"città"_s, u"perché"_s, u"€"_s}},
    {"Utf16BigEndian",
     kUtf16BeMark + utf16(u"citt\u00E0\r\nperch\u00E9\n\u20AC", false),
     {u"città"_s, u"perché"_s, u"€"_s}},
    {"Utf16CharactersOutsideCp1252KeptAsThemselves",
     kUtf16BeMark + utf16(u"\u010Capek\n\u0141\u00F3d\u017A\n\u0150r\n\u4E2D\n\U0001F600", false),
     {u"Čapek"_s, u"Łódź"_s, u"Őr"_s, u"中"_s, u"😀"_s}},
    // Units whose bytes are a line end and a Ctrl-Z are neither.
    {"Utf16UnitsOfLineEndAndCtrlZBytes",
     kUtf16BeMark + utf16(u"\u0A1A\nx\n\u1A0A", false),
     {u"\u0A1A"_s, u"x"_s, u"\u1A0A"_s}},
    {"Utf16DecomposedAccentsComposed", kUtf16LeMark + utf16(u"E\u0301\n", true), {u"É"_s}},
    {"Utf16MarkAlone", kUtf16LeMark, {u""_s}},
    {"Utf16SecondMarkIsKept", kUtf16LeMark + utf16(u"\uFEFFcasa", true), {u"\uFEFFcasa"_s}},
    {"Utf16LineRules",
     kUtf16BeMark + utf16(u"a\r\nb\rc\0d\n\x1a"
                          u"e"sv,
                          false),
     {u"a"_s, u"bc"_s}},
    // UTF-16 that is not valid UTF-16: code page 1252, mark and all.
    {"Utf16OddByteCount", kUtf16LeMark + utf16(u"ab", true) + "c", {u"ÿþa"_s}},
    {"Utf16UnpairedHighSurrogate",
     kUtf16LeMark + utf16(u"b", true) + "\x00\xD8"s + utf16(u"\nc", true),
     {u"ÿþb"_s, u""_s}},
    {"Utf16UnpairedLowSurrogateAtTheEnd", kUtf16BeMark + "\0b\xDC\0"s, {u"þÿ"_s}},
};

class ListTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ListTextTest, ReadFromFile) {
  const TextCase& c = GetParam();
  test::TempDir dir;
  EXPECT_EQ(wordsOf(readListFile(dir.write("lista.txt", c.bytes))), c.words);
}

TEST_P(ListTextTest, CountedAsMany) {
  // The count that decides whether a list has too many lines is the number of its words, on the
  // bytes before they are decoded as on the text.
  const std::string& bytes = GetParam().bytes;
  const auto words = static_cast<qsizetype>(GetParam().words.size());
  EXPECT_EQ(countListWords(decodeText(bytes)), words);
  EXPECT_EQ(countListLines(bytes, textFormOf(bytes)), words);
}

const auto kCaseName = [](const testing::TestParamInfo<TextCase>& info) {
  return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(LineRules, ListTextTest, testing::ValuesIn(kLineCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Encodings, ListTextTest, testing::ValuesIn(kEncodingCases), kCaseName);

TEST(ListFile, LineOfMegabytesIsOneWord) {
  const std::string x(3 << 20, 'x');
  test::TempDir dir;
  EXPECT_EQ(wordsOf(readListFile(dir.write("lunga.txt", "ape\n" + x + "\r\nzebra"))),
            (Words{u"ape"_s, QString::fromStdString(x), u"zebra"_s}));
}

TEST(ListFile, LoadSortsTheWordsAndKeepsTheFileOrderOfEqualOnes) {
  test::TempDir dir;
  const QString path =
      dir.write("animali.txt", "zebra\r\ncasa\r\n\xE0ncora\r\nCASA\r\nape\r\nCasa");
  EXPECT_EQ(wordsOf(loadListFile(path, test::italian())),
            (Words{u"àncora"_s, u"ape"_s, u"casa"_s, u"CASA"_s, u"Casa"_s, u"zebra"_s}));
}

TEST(ListFile, WordProcessorDocumentsAreKnownByTheirFirstBytes) {
  const struct {
    const char* name;
    std::string bytes;
    bool document;
  } cases[] = {
      {"Zip", "PK\x03\x04\x14\0\x06\0"s, true},
      {"ZipSignatureAlone", "PK\x03\x04", true},
      {"Rtf", "{\\rtf1\\ansi\\deff0 casa}", true},
      {"Ole", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, true},
      {"ZipSignatureCut", "PK\x03", false},
      {"ListStartingWithPk", "PKW\ncasa\n", false},
      {"OleSignatureCut", "\xD0\xCF\x11\xE0\xA1\xB1\x1A", false},
      {"Utf16List", kUtf16LeMark + utf16(u"casa", true), false},
      {"Empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isWordProcessorFile(c.bytes), c.document);
  }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be read

// Stands at the other end of a FIFO so that no reader of it can wait for ever: a writer opens
// it from another thread (letting go a reader that waits in open() for one, and closing at once
// so that a read sees the end), and at the end a reader opens it (letting go that writer).
class FifoPartner {
 public:
  explicit FifoPartner(const QString& path)
      : m_path(path.toStdString()), m_writer([this] {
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

struct OpenFailureCase {
  const char* name;
  std::function<QString(const test::TempDir&)> makePath;
  ListError::Kind kind;
  int err;                        // the system's error number that comes with it; 0: none
  const char* sentence;           // "%n" the list's name, "%p" the file's path
  bool seenBeforeReading = true;  // checkListFile finds it too
  bool fifo = false;
  bool notForRoot = false;  // root reads every file whatever its permissions
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << c.name;
}

const char* const kGone = "La lista \"%n\" (file \"%p\") non esiste più";
const char* const kWordProcessor =
    "La lista \"%n\" (file \"%p\") è un documento di un programma di videoscrittura, non un file "
    "di testo: aprilo nel suo programma e salvalo come testo semplice (in LibreOffice: \"Salva "
    "con nome…\", tipo \"Testo (.txt)\")";

const OpenFailureCase kOpenFailures[] = {
    {"MissingFile", [](const test::TempDir& d) { return d.folder() + u"manca.txt"_s; },
     ListError::Kind::Gone, ENOENT, kGone},
    {"MissingFileWithAccentedName",
     [](const test::TempDir& d) { return d.folder() + u"perché.txt"_s; }, ListError::Kind::Gone,
     ENOENT, kGone},
    {"MissingFolderOnThePath",
     [](const test::TempDir& d) { return d.folder() + u"manca/lista.txt"_s; },
     ListError::Kind::Gone, ENOENT, kGone},
    {"FileUsedAsFolder",
     [](const test::TempDir& d) { return d.write("lista.txt", "casa") + u"/altra.txt"_s; },
     ListError::Kind::Gone, ENOTDIR, kGone},
    {"DanglingSymbolicLink",
     [](const test::TempDir& d) {
       fs::create_symlink(d.path() / "sparita.txt", d.path() / "lista.txt");
       return d.folder() + u"lista.txt"_s;
     },
     ListError::Kind::Gone, ENOENT, kGone},
    {"SymbolicLinkLoop",
     [](const test::TempDir& d) {
       fs::create_symlink(d.path() / "b.txt", d.path() / "a.txt");
       fs::create_symlink(d.path() / "a.txt", d.path() / "b.txt");
       return d.folder() + u"a.txt"_s;
     },
     ListError::Kind::Gone, ELOOP, kGone},
    {"SubFolderNamedLikeListFile",
     [](const test::TempDir& d) {
       fs::create_directory(d.path() / "cartella.txt");
       return d.folder() + u"cartella.txt"_s;
     },
     ListError::Kind::Folder, 0, "La lista \"%n\" (\"%p\") è una cartella, non un file di testo"},
    {"FifoNamedLikeListFile",
     [](const test::TempDir& d) {
       const QString path = d.folder() + u"tubo.txt"_s;
       if (::mkfifo(path.toStdString().c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
       return path;
     },
     ListError::Kind::NotRegularFile, 0,
     "La lista \"%n\" (file \"%p\") non è un file di testo normale", true, true},
    {"NameTooLong",
     [](const test::TempDir& d) { return d.folder() + QString(300, u'x') + u".txt"_s; },
     ListError::Kind::ReadFailed, ENAMETOOLONG,
     "La lista \"%n\" (file \"%p\") non si può leggere: il percorso è troppo lungo"},
    {"WordProcessorZip",
     [](const test::TempDir& d) { return d.write("compito.txt", "PK\x03\x04\x14\0\x06\0casa"s); },
     ListError::Kind::WordProcessorFile, 0, kWordProcessor, false},
    {"WordProcessorRtf",
     [](const test::TempDir& d) { return d.write("compito.txt", "{\\rtf1\\ansi casa\\par}"); },
     ListError::Kind::WordProcessorFile, 0, kWordProcessor, false},
    {"WordProcessorOle",
     [](const test::TempDir& d) {
       return d.write("compito.txt", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0'));
     },
     ListError::Kind::WordProcessorFile, 0, kWordProcessor, false},
    // Run by as-ordinary-user.sh when the tests run as root: keep "WithoutReadPermission" in
    // the name of these cases, and only in theirs.
    {"WithoutReadPermission",
     [](const test::TempDir& d) {
       const QString path = d.write("chiusa.txt", "casa\n");
       fs::permissions(path.toStdString(), fs::perms::none);
       return path;
     },
     ListError::Kind::NoPermission, EACCES,
     "La lista \"%n\" (file \"%p\") non si può leggere: manca il permesso di lettura", true, false,
     true},
};

class OpenFailureTest : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, IsTheErrorOfItsKindWithItsSentence) {
  const OpenFailureCase& c = GetParam();
  if (c.notForRoot && ::geteuid() == 0) GTEST_SKIP() << "root may read any file";
  test::TempDir dir;
  const QString path = c.makePath(dir);
  std::optional<FifoPartner> partner;
  if (c.fifo) partner.emplace(path);

  const QString name = listName(path);
  const QString sentence = sentenceAbout(c.sentence, name, path);
  const std::optional<ListError> error = errorOf(loadListFile(path, test::italian()));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, c.kind);
  EXPECT_EQ(error->name, name);
  EXPECT_EQ(error->path, path);
  if (c.err != 0) {
    EXPECT_EQ(error->systemError, c.err);
  }
  EXPECT_EQ(listErrorText(*error), sentence);

  const std::optional<ListError> checked = checkListFile(path);
  if (!c.seenBeforeReading) {
    EXPECT_FALSE(checked) << "the file looks like a list until it is read";
    return;
  }
  ASSERT_TRUE(checked) << "checkListFile found nothing wrong";
  EXPECT_EQ(checked->kind, c.kind);
  EXPECT_EQ(listErrorText(*checked), sentence);
}

INSTANTIATE_TEST_SUITE_P(ListFile, OpenFailureTest, testing::ValuesIn(kOpenFailures),
                         [](const testing::TestParamInfo<OpenFailureCase>& info) {
                           return std::string(info.param.name);
                         });

// A list file larger than the limit is not read: the size is checked before reading, and a file
// whose size the system does not tell stops being read past the limit.
TEST(ListFile, LargerFilesThanTheLimitAreNotRead) {
  constexpr qint64 kLimit = qint64{1} << 20;
  const struct {
    const char* name;
    std::function<QString(const test::TempDir&)> makePath;
    qint64 limit;
    const char* firstWordStart;  // null: not read
  } cases[] = {
      {"AtTheLimit",
       [](const test::TempDir& d) {
         return d.write("piena.txt", "a" + std::string(kLimit - 1, 'b'));
       },
       kLimit, "ab"},
      {"OneByteOver",
       [](const test::TempDir& d) { return d.write("troppo.txt", std::string(kLimit + 1, 'a')); },
       kLimit, nullptr},
      {"HugeSparseFileWithTheProgramsLimit",
       [](const test::TempDir& d) {
         const QString path = d.write("enorme.txt", "casa\n");
         fs::resize_file(path.toStdString(), std::uintmax_t{20} << 30);  // 20 GiB, no block
         return path;
       },
       kMaxListFileBytes, nullptr},
      {"SizeNotToldByTheSystem", [](const test::TempDir&) { return u"/proc/self/status"_s; }, 100,
       nullptr},
      {"SizeNotToldByTheSystemWithinTheLimit",
       [](const test::TempDir&) { return u"/proc/self/status"_s; }, kMaxListFileBytes, "Name:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const QString path = c.makePath(dir);
    const std::variant<Words, ListError> read = readListFile(path, c.limit);
    if (c.firstWordStart) {
      const Words words = wordsOf(read);
      if (words.empty()) continue;  // not read: wordsOf said why
      EXPECT_TRUE(words.front().startsWith(QString::fromUtf8(c.firstWordStart)))
          << "the first word is not the file's";
      continue;
    }
    const std::optional<ListError> error = errorOf(read);
    if (!error) continue;  // read: errorOf said so
    EXPECT_EQ(error->kind, ListError::Kind::TooLarge);
    EXPECT_EQ(listErrorText(*error),
              sentenceAbout("La lista \"%n\" (file \"%p\") è troppo grande: una lista di parole "
                            "può occupare al massimo 64 MiB",
                            listName(path), path));
  }
}

// A list file of more lines than a list may have is not read, whatever its encoding; blank lines
// count, the lines after a Ctrl-Z that ends the text do not, and a lone CR ends no line.
TEST(ListFile, LongerFilesThanTheLineLimitAreNotRead) {
  const std::string lineEnds(kMaxListLines, '\n');
  const struct {
    const char* name;
    std::string bytes;
    qsizetype words;  // 0: refused
  } cases[] = {
      {"BlankLinesAtTheLimit", lineEnds, kMaxListLines},
      {"BlankLinesOneOver", lineEnds + "\n", 0},
      {"LastLineWithoutLineEndAtTheLimit", lineEnds.substr(1) + "ultima", kMaxListLines},
      {"LastLineWithoutLineEndOneOver", lineEnds + "ultima", 0},
      {"LinesAfterCtrlZDoNotCount", "casa\n\x1a" + lineEnds + lineEnds, 1},
      {"CtrlZAsFirstByteEndsTheText", "\x1a" + lineEnds + lineEnds, 1},
      {"LoneCrsEndNoLine", std::string(2 * kMaxListLines, '\r'), 1},
      {"Utf8AtTheLimit", "citt\xC3\xA0" + lineEnds, kMaxListLines},
      {"Utf8OneOver", "citt\xC3\xA0\n" + lineEnds, 0},
      {"Utf16AtTheLimit", kUtf16LeMark + utf16(std::u16string(kMaxListLines, u'\n'), true),
       kMaxListLines},
      {"Utf16OneOver", kUtf16BeMark + utf16(std::u16string(kMaxListLines + 1, u'\n'), false), 0},
      // An unpaired surrogate makes it code page 1252, where the 1A after the 0A ends the text;
      // as UTF-16 it would be more lines than the limit.
      {"InvalidUtf16CountsAsCp1252",
       kUtf16BeMark + "\xD8\x00\x0A\x1A"s + utf16(std::u16string(kMaxListLines + 1, u'\n'), false),
       1},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.write("righe.txt", c.bytes);
    const std::variant<Words, ListError> read = readListFile(path);
    if (c.words != 0) {
      EXPECT_EQ(static_cast<qsizetype>(wordsOf(read).size()), c.words);
      continue;
    }
    const std::optional<ListError> error = errorOf(read);
    if (!error) continue;  // read: errorOf said so
    EXPECT_EQ(error->kind, ListError::Kind::TooManyLines);
    EXPECT_EQ(listErrorText(*error),
              u"La lista \"righe\" (file \""_s + path +
                  u"\") ha più di 1.000.000 di righe: una lista di parole può averne al massimo "
                  u"1.000.000"_s);
  }
}

// The sentences of errors whose cause the system tells: each says why in its own words, and an
// error without its own words gives its number instead of borrowing another's (ESRCH is 3, EINTR
// 4 and EIO 5 on Linux).
TEST(ListErrorText, SaysWhyTheSystemRefused) {
  const auto about = [](ListError::Kind kind, int err, const char* path = "/p/animali.txt") {
    ListError error;
    error.kind = kind;
    error.path = QString::fromUtf8(path);
    error.name = listName(error.path);
    error.systemError = err;
    return error;
  };
  const QString cannot = u"La lista \"animali\" (file \"/p/animali.txt\") non si può leggere: "_s;
  const QString folder = u"La cartella delle liste \"/p/animali.txt\" non si può leggere: "_s;
  using Kind = ListError::Kind;
  const struct {
    const char* name;
    ListError error;
    QString sentence;
  } cases[] = {
      {"NoPermissionByEperm", about(Kind::NoPermission, EPERM),
       cannot + u"manca il permesso di lettura"_s},
      {"ReadFailedEIO", about(Kind::ReadFailed, EIO),
       cannot + u"errore di lettura del disco (errore di sistema 5)"_s},
      {"ReadFailedWithoutNumber", about(Kind::ReadFailed, 0),
       cannot + u"errore di lettura del disco (errore di sistema 5)"_s},
      {"ReadFailedESRCH", about(Kind::ReadFailed, ESRCH), cannot + u"errore di sistema 3"_s},
      {"ReadFailedEINTR", about(Kind::ReadFailed, EINTR), cannot + u"errore di sistema 4"_s},
      {"ReadFailedENOSPC", about(Kind::ReadFailed, ENOSPC), cannot + u"errore di sistema 28"_s},
      {"ReadFailedEMFILE", about(Kind::ReadFailed, EMFILE),
       cannot + u"ci sono troppi file aperti"_s},
      {"ReadFailedENFILE", about(Kind::ReadFailed, ENFILE),
       cannot + u"ci sono troppi file aperti"_s},
      {"ReadFailedENOMEM", about(Kind::ReadFailed, ENOMEM),
       cannot + u"non c'è abbastanza memoria"_s},
      {"ReadFailedELOOP", about(Kind::ReadFailed, ELOOP),
       cannot + u"troppi collegamenti simbolici nel percorso"_s},
      {"OutOfMemory", about(Kind::OutOfMemory, ENOMEM),
       u"Non c'è abbastanza memoria per leggere la lista \"animali\" (file \"/p/animali.txt\")"_s},
      {"NameFromTheFirstTxt", about(Kind::Gone, ENOENT, "/p/frutta.txt.txt"),
       u"La lista \"frutta\" (file \"/p/frutta.txt.txt\") non esiste più"_s},
      {"FolderNotAFolder", about(Kind::FolderUnreadable, ENOTDIR),
       folder + u"un elemento del percorso non è una cartella"_s},
      {"FolderWithoutPermission", about(Kind::FolderUnreadable, EACCES),
       folder + u"manca il permesso di lettura"_s},
      {"FolderLoop", about(Kind::FolderUnreadable, ELOOP),
       folder + u"troppi collegamenti simbolici nel percorso"_s},
      {"FolderEIO", about(Kind::FolderUnreadable, EIO),
       folder + u"errore di lettura del disco (errore di sistema 5)"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listErrorText(c.error), c.sentence);
  }
}

}  // namespace
}  // namespace tessivo
