#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "results/pupils.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

struct NamesCase {
  const char* name;
  QByteArray bytes;
  QStringList pupils;
};

class PupilNamesTest : public testing::TestWithParam<NamesCase> {};

// A pupils file is read as a list: any of its encodings, one name a line, each name once.
TEST_P(PupilNamesTest, ReadsTheNamesInFileOrder) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("alunni.txt"));
  writeBytes(path, GetParam().bytes);
  const auto names = readPupilNames(path);
  ASSERT_TRUE(std::holds_alternative<QStringList>(names));
  EXPECT_EQ(std::get<QStringList>(names), GetParam().pupils);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PupilNamesTest,
    testing::Values(NamesCase{"Utf8", "Anna\nMarco\n", {u"Anna"_s, u"Marco"_s}},
                    NamesCase{"Utf8WithMarkAndCrLf",
                              "\xEF\xBB\xBFNicol\xC3\xB2\r\nZo\xC3\xAB\r\n",
                              {u"Nicolò"_s, u"Zoë"_s}},
                    NamesCase{"CodePage1252", "Nicol\xF2\r\nJos\xE9", {u"Nicolò"_s, u"José"_s}},
                    NamesCase{"BlankLinesAndSpacesLeftOut",
                              "\n  Anna  \n\n\t\nMarco   Rossi\n \n",
                              {u"Anna"_s, u"Marco Rossi"_s}},
                    NamesCase{"DuplicatesOnceWhereFirstSeen",
                              "Marco\nAnna\nMarco\n  Anna\nLuca",
                              {u"Marco"_s, u"Anna"_s, u"Luca"_s}},
                    NamesCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pupils file that cannot be read says so: the window must not play as someone else silently.
TEST(PupilNamesErrorTest, AFileThatCannotBeReadIsAnError) {
  QTemporaryDir folder;
  const QString asFolder = folder.filePath(QStringLiteral("cartella/alunni.txt"));
  QDir().mkpath(asFolder);
  const QString document = folder.filePath(QStringLiteral("documento/alunni.txt"));
  writeBytes(document, "PK\x03\x04 a zipped document");
  const QString tooLarge = folder.filePath(QStringLiteral("grande/alunni.txt"));
  writeBytes(tooLarge, QByteArray(kMaxPupilsFileBytes + 1, 'a'));
  for (const QString& path : {asFolder, document, tooLarge}) {
    const auto names = readPupilNames(path);
    ASSERT_TRUE(std::holds_alternative<ResultsError>(names)) << path.toStdString();
    EXPECT_EQ(std::get<ResultsError>(names).kind, ResultsError::Kind::PupilsFileUnreadable);
    EXPECT_EQ(std::get<ResultsError>(names).path, path);
  }
}

// Run by as-ordinary-user.sh when the tests run as root: keep "Permission" in the name.
TEST(PupilNamesErrorTest, AFileWithoutReadPermissionIsAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("alunni.txt"));
  writeBytes(path, "Anna\n");
  QFile::setPermissions(path, QFile::WriteOwner);
  const auto names = readPupilNames(path);
  ASSERT_TRUE(std::holds_alternative<ResultsError>(names));
  EXPECT_EQ(std::get<ResultsError>(names).kind, ResultsError::Kind::PupilsFileUnreadable);
  EXPECT_EQ(std::get<ResultsError>(names).systemError, EACCES);
}

// The user's and the school's data folders of a test, set for its length.
class PupilsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    m_user = m_root.filePath(QStringLiteral("utente"));
    m_school = m_root.filePath(QStringLiteral("scuola"));
    m_otherSchool = m_root.filePath(QStringLiteral("altra"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_user));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_school + u':' + m_otherSchool));
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", m_savedHome);
    qputenv("XDG_DATA_DIRS", m_savedDirs);
  }

  QTemporaryDir m_root;
  QString m_user, m_school, m_otherSchool;
  QByteArray m_savedHome = qgetenv("XDG_DATA_HOME");
  QByteArray m_savedDirs = qgetenv("XDG_DATA_DIRS");
};

// The user's file comes first, then the schools' in XDG order; none means the desktop's user.
TEST_F(PupilsFileTest, TheUsersFileFirstThenTheSchools) {
  const auto names = [] { return std::get<QStringList>(pupilNames()); };
  EXPECT_EQ(pupilsFile(), QString());
  EXPECT_EQ(names(), QStringList());

  // Never inside the list folder, where it would be a list.
  writeBytes(m_user + u"/tessivo/tutte_le_liste/alunni.txt"_s, "Lista\n");
  EXPECT_EQ(pupilsFile(), QString());

  writeBytes(m_otherSchool + u"/tessivo/alunni.txt"_s, "Altra\n");
  EXPECT_EQ(names(), QStringList{u"Altra"_s});
  writeBytes(m_school + u"/tessivo/alunni.txt"_s, "Scuola\n");
  EXPECT_EQ(names(), QStringList{u"Scuola"_s});
  writeBytes(m_user + u"/tessivo/alunni.txt"_s, "Utente\n");
  EXPECT_EQ(pupilsFile(), m_user + u"/tessivo/alunni.txt"_s);
  EXPECT_EQ(names(), QStringList{u"Utente"_s});
}

// The user's file that cannot be read is the error, not a school's list in its place.
TEST_F(PupilsFileTest, AnUnreadableUsersFileHidesTheSchools) {
  writeBytes(m_school + u"/tessivo/alunni.txt"_s, "Scuola\n");
  QDir().mkpath(m_user + u"/tessivo/alunni.txt"_s);
  EXPECT_TRUE(std::holds_alternative<ResultsError>(pupilNames()));
}

struct AccountCase {
  const char* name;
  QByteArray gecos;
  QByteArray login;
  QString pupil;
};

class PupilOfAccountTest : public testing::TestWithParam<AccountCase> {};

// The desktop's user is called by the full name, else by the login name.
TEST_P(PupilOfAccountTest, NamesTheAccountsPupil) {
  EXPECT_EQ(pupilOfAccount(GetParam().gecos, GetParam().login), GetParam().pupil);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, PupilOfAccountTest,
    testing::Values(AccountCase{"FullNameUpToComma", "Maria Rossi,Aula 3,,", "mrossi",
                                u"Maria Rossi"_s},
                    AccountCase{"FullNameAlone", "Luca Bianchi", "lbianchi", u"Luca Bianchi"_s},
                    AccountCase{"NoFullName", "", "mrossi", u"mrossi"_s},
                    AccountCase{"OnlyOtherFields", ",Aula 3,,", "mrossi", u"mrossi"_s},
                    AccountCase{"FullNameUtf8", "Nicol\xC3\xB2 Verdi", "nv", u"Nicolò Verdi"_s},
                    AccountCase{"FullNameCodePage1252", "Nicol\xF2", "nv", u"Nicolò"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopPupilTest, TheRunningUserHasAName) {
  EXPECT_FALSE(desktopPupil().isEmpty());
}

TEST(GuestTest, TheGuestInAnyCase) {
  EXPECT_TRUE(isGuest(u"Ospite"_s));
  EXPECT_TRUE(isGuest(u" ospite "_s));
  EXPECT_FALSE(isGuest(u"Ospiti"_s));
  EXPECT_FALSE(isGuest(QString()));
}

}  // namespace
}  // namespace tessivo
