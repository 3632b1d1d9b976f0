// File names that are not valid UTF-8, as old archives and some USB sticks give them: kept
// byte for byte, shown with replacement characters, and their lists found, read and named.

#include "lists/filename.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "support/testsupport.h"
#include "ui/listerrortext.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// Takes file names with bytes that are not UTF-8 through QString and back, first alone and then as
// real list files. fromBytes makes the QString that stands for the raw bytes, and that form, never
// the shown one, is what goes into a path. The first test checks names from a table; the other two
// write files under such names in a temporary folder and pass their paths to the folder search,
// the check and the loading. What a person reads, list names and error sentences, is compared with
// the shown form instead.
QString fromBytes(const std::string& bytes) {
  return fileNameFromBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

TEST(FileName, BytesComeBackAsTheyWereAndAreShownAsBestTheyCanBe) {
  const struct {
    const char* name;
    std::string bytes;
    // One U+FFFD for each byte that cannot be decoded, not one for each broken sequence: ED A0 80
    // is shown as three. Valid sequences in the same name are still decoded, as in "\xE8
    // perch\xC3\xA9".
    QString shown;
  } cases[] = {
      {"Ascii", "animali.txt", u"animali.txt"_s},
      {"Utf8", "perch\xC3\xA9.txt", u"perché.txt"_s},
      {"Utf8BeyondTheFirst65536", "\xF0\x9F\x98\x80.txt", u"😀.txt"_s},
      {"Latin1", "citt\xE0.txt", u"citt\uFFFD.txt"_s},
      {"Latin1BeforeUtf8", "\xE8 perch\xC3\xA9", u"\uFFFD perché"_s},
      {"LoneContinuationByte", "a\x80z", u"a\uFFFDz"_s},
      {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"_s},
      {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"_s},
      {"BeyondTheLastCharacter", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"_s},
      {"CutAtTheEnd", "euro\xE2\x82", u"euro\uFFFD\uFFFD"_s},
      {"Path", "/scuola/vecchie liste/citt\xE0/citt\xE0.txt",
       u"/scuola/vecchie liste/citt\uFFFD/citt\uFFFD.txt"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = fromBytes(c.bytes);
    // The shown form cannot stand in for this check: E0 and E8 are both shown as U+FFFD, and only
    // the bytes tell such names apart.
    EXPECT_EQ(fileNameBytes(name).toStdString(), c.bytes);
    EXPECT_EQ(shownFileName(name), c.shown);
    // The expected answer comes from the shown text, so no row may hold a genuine U+FFFD (bytes EF
    // BF BD).
    EXPECT_EQ(hasEscapedBytes(name), c.shown.contains(QChar::ReplacementCharacter));
  }
}

TEST(FileName, AListSoNamedIsFoundReadAndNamed) {
  test::TempDir dir;
  const std::string latin1 = "citt\xE0.txt";
  dir.write(latin1, "mare\r\ncasa\r\n");
  dir.write("perch\xE9 no.txt", "casa\n");
  // A folder whose name ends in .txt is still found as a list; checkListFile refuses it further
  // down.
  fs::create_directory(dir.path() / "cartella\xE0.txt");
  const QString folder = dir.folder();

  std::variant<QStringList, ListError> found = findListFiles(folder);
  ASSERT_TRUE(std::holds_alternative<QStringList>(found));
  QStringList names = std::get<QStringList>(found);
  // Makes the comparison independent of the order of the search. The names already differ in their
  // ASCII letters, so the odd bytes do not affect the order.
  names.sort();
  EXPECT_EQ(names, (QStringList{fromBytes("cartella\xE0.txt"), fromBytes(latin1),
                                fromBytes("perch\xE9 no.txt")}));

  const QString path = folder + fromBytes(latin1);
  EXPECT_EQ(listName(path), u"citt\uFFFD"_s);
  EXPECT_FALSE(checkListFile(path));
  const std::variant<Words, ListError> read = loadListFile(path, test::italian());
  // The streamed std::get runs only when the assertion fails; on a successful read it would throw.
  ASSERT_TRUE(std::holds_alternative<Words>(read))
      << listErrorText(std::get<ListError>(read)).toStdString();
  EXPECT_EQ(std::get<Words>(read), (Words{u"casa"_s, u"mare"_s}));

  // Its errors name it as it is shown.
  const QString shownFolder = shownFileName(folder);
  const std::optional<ListError> asFolder = checkListFile(folder + fromBytes("cartella\xE0.txt"));
  ASSERT_TRUE(asFolder);
  EXPECT_EQ(asFolder->kind, ListError::Kind::Folder);
  EXPECT_EQ(listErrorText(*asFolder), u"La lista \"cartella\uFFFD\" (\""_s + shownFolder +
                                          u"cartella\uFFFD.txt\") è una cartella, non un file "
                                          u"di testo"_s);
  // Must follow the reading above, which needs the file; the same path now leads to nothing.
  fs::remove(dir.path() / latin1);
  const std::variant<Words, ListError> gone = loadListFile(path, test::italian());
  ASSERT_TRUE(std::holds_alternative<ListError>(gone));
  EXPECT_EQ(std::get<ListError>(gone).kind, ListError::Kind::Gone);
  EXPECT_EQ(
      listErrorText(std::get<ListError>(gone)),
      u"La lista \"citt\uFFFD\" (file \""_s + shownFolder + u"citt\uFFFD.txt\") non esiste più"_s);
}

// Run by as-ordinary-user.sh when the tests run as root: keep "Permission" in the name.
TEST(FileName, ASoNamedListWithoutReadPermissionIsSaidSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
  test::TempDir dir;
  dir.write("chius\xE0.txt", "casa\n");
  // Replaces all the permission bits, the owner's too.
  fs::permissions(dir.path() / "chius\xE0.txt", fs::perms::none);
  const QString path = dir.folder() + fromBytes("chius\xE0.txt");
  const std::optional<ListError> checked = checkListFile(path);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->kind, ListError::Kind::NoPermission);
  const std::variant<Words, ListError> read = loadListFile(path, test::italian());
  ASSERT_TRUE(std::holds_alternative<ListError>(read));
  EXPECT_EQ(std::get<ListError>(read).kind, ListError::Kind::NoPermission);
}

}  // namespace
}  // namespace tessivo
