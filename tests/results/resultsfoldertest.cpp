/*
 * Checks where results are kept: the file name made from a pupil's name, and the folder chosen
 * from the settings. The name tests cover what is replaced, what is cut, and the hash that keeps
 * changed names apart. The folder tests point the XDG variables into a temporary folder, write
 * settings files there and ask for the folder again after each change, so they rely on the
 * settings being read anew at each call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "results/resultsfolder.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

struct FileNameCase {
  const char* name;
  QString pupil;
  QString fileName;  // "#" stands for the hash, when the name was changed
};

class PupilFileNameTest : public testing::TestWithParam<FileNameCase> {};

// A pupil's name never leads out of the results folder nor to a hidden or unusable file.
TEST_P(PupilFileNameTest, MakesASafeFileName) {
  // The hash is copied from the result into the expected name, so its length and position are
  // checked but not its value.
  const QString fileName = pupilFileName(GetParam().pupil);
  QString expected = GetParam().fileName;
  if (expected.contains(u'#')) {
    // The last dash is the one before the hash, even if the pupil's name has dashes too.
    const qsizetype dash = fileName.lastIndexOf(u'-');
    // This must stop the test when there is no dash, since slicing at -1 is out of range; 0 would
    // mean that nothing is left of the name.
    ASSERT_GT(dash, 0) << fileName.toStdString();
    EXPECT_EQ(fileName.sliced(dash).size(), 1 + 8 + 7) << "-<hash>.sqlite";
    expected.replace(u'#', fileName.sliced(dash + 1, 8));
  }
  EXPECT_EQ(fileName, expected);
  EXPECT_FALSE(fileName.contains(u'/'));
  EXPECT_FALSE(fileName.startsWith(u'.'));
  // The limit is in bytes, not characters: 60 "à" take 120 bytes in UTF-8, twice their count.
  EXPECT_LE(fileName.toUtf8().size(), 255) << "a file name's limit";
}

// Dots are replaced at the start and the end but kept inside, so "../x" becomes "_._x" while ".."
// becomes "__". Any change, cutting included, adds the hash; accents and inner spaces alone do
// not.
INSTANTIATE_TEST_SUITE_P(
    Names, PupilFileNameTest,
    testing::Values(FileNameCase{"Plain", u"Marco Rossi"_s, u"Marco Rossi.sqlite"_s},
                    FileNameCase{"AccentsKept", u"Nicolò Zoë"_s, u"Nicolò Zoë.sqlite"_s},
                    FileNameCase{"ParentFolder", u"../x"_s, u"_._x-#.sqlite"_s},
                    FileNameCase{"Slash", u"a/b"_s, u"a_b-#.sqlite"_s},
                    FileNameCase{"Backslash", u"a\\b"_s, u"a_b-#.sqlite"_s},
                    FileNameCase{"Dot", u"."_s, u"_-#.sqlite"_s},
                    FileNameCase{"DotDot", u".."_s, u"__-#.sqlite"_s},
                    FileNameCase{"Hidden", u".anna"_s, u"_anna-#.sqlite"_s},
                    FileNameCase{"Empty", QString(), u"alunno-#.sqlite"_s},
                    FileNameCase{"Nul", u"a\0b"_s, u"a_b-#.sqlite"_s},
                    FileNameCase{"TrailingDot", u"Anna."_s, u"Anna_-#.sqlite"_s},
                    FileNameCase{"WindowsReserved", u"Anna: 3?"_s, u"Anna_ 3_-#.sqlite"_s},
                    FileNameCase{"VeryLong", QString(300, u'à'),
                                 QString(60, u'à') + u"-#.sqlite"_s}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that clean to the same text keep files of their own.
TEST(PupilFileNameCollisionTest, NamesCleanedAlikeStayApart) {
  // "a/b" and "a\b" both clean to "a_b", which is a name here too, and the empty name shares its
  // text with "alunno". The two long names differ just past the cut, so the hash has to come from
  // the whole name as given, not from the cleaned text.
  const QStringList pupils = {
      u"a/b"_s, u"a_b"_s,  u"a\\b"_s,   u"a:b"_s,           u"."_s,
      u"_"_s,   QString(), u"alunno"_s, QString(300, u'x'), QString(301, u'x')};
  QSet<QString> files;
  for (const QString& pupil : pupils) files.insert(pupilFileName(pupil));
  // A set drops duplicates, so equal sizes mean that no two pupils share a file.
  EXPECT_EQ(files.size(), pupils.size());
}

// The settings of a test: the user's and the system's folders of settings, and its data folder.
class ResultsFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"}) {
      // The old values must be saved before the variables are set below, or the restore would
      // bring back the test's own folders.
      m_saved.push_back({name, qgetenv(name)});
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(u"utente"_s)));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.filePath(u"sistema"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(u"dati"_s)));
  }
  void TearDown() override {
    // A variable that was unset comes back as empty, which the XDG rules treat the same way.
    for (const auto& [name, value] : m_saved) qputenv(name, value);
  }
  // Each call replaces the whole file of that folder, so earlier settings of the same owner are
  // gone. The file is closed on return, which puts the text on disk before the next read.
  void writeSettings(const char* who, const QByteArray& text) {
    const QString folder = m_root.filePath(QString::fromLatin1(who) + u"/tessivo"_s);
    QDir().mkpath(folder);
    QFile file(folder + u"/tessivo.conf"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir m_root;
  // Keeping bare pointers works because the names are string literals, which last as long as the
  // program.
  std::vector<std::pair<const char*, QByteArray>> m_saved;
};

// The user's own folder, unless a settings file names one for every user; the user's settings
// before the system's, and only an absolute folder.
TEST_F(ResultsFolderTest, TheSettingsFolderElseTheUsersOwn) {
  // The steps build on each other: the system's file written below stays in place while the user's
  // is added.
  ResultsFolder folder = resultsFolder();
  EXPECT_EQ(folder.path, m_root.filePath(u"dati/tessivo/risultati"_s));
  EXPECT_FALSE(folder.shared);

  // A relative folder counts as no setting, so the user's own folder is used.
  writeSettings("sistema", "[risultati]\ncartella=relativa/risultati\n");
  EXPECT_FALSE(resultsFolder().shared);

  writeSettings("sistema", "[risultati]\ncartella=/srv/classe/risultati\n");
  folder = resultsFolder();
  EXPECT_EQ(folder.path, u"/srv/classe/risultati"_s);
  EXPECT_TRUE(folder.shared);

  // A user's file that doesn't name a folder leaves the system's choice standing: the fallback
  // goes by setting, not by file.
  writeSettings("utente", "[lezione]\nnascondere=doppie\n");
  EXPECT_EQ(resultsFolder().path, u"/srv/classe/risultati"_s);
  // The user's folder now wins over the system's, and its trailing slash is dropped from the path.
  writeSettings("utente", "[risultati]\ncartella=/home/maestra/risultati/\n");
  EXPECT_EQ(resultsFolder().path, u"/home/maestra/risultati"_s);
}

}  // namespace
}  // namespace tessivo
