// A teacher's recordings found for the words of a list: names in small letters with accents,
// capitals in the list, several sound files for one word, words that could reach outside the
// folder, and the folder beside a list file, there or not.

#include "lists/recordings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace tessivo {
namespace {

struct Case {
  const char* name;
  QStringList files;  // in the folder "/scuola/animali"
  QString word;
  QString found;  // the file's name, or empty: none
};

class RecordingsFind : public testing::TestWithParam<Case> {};

TEST_P(RecordingsFind, findsTheWordsOwnFileOrNone) {
  const Case& c = GetParam();
  const Recordings recordings(QStringLiteral("/scuola/animali"), c.files);
  const QString expected =
      c.found.isEmpty() ? QString() : QStringLiteral("/scuola/animali/") + c.found;
  EXPECT_EQ(recordings.find(c.word), expected);
}

const QString kCitta = QStringLiteral("citt\u00e0");      // composed à
const QString kCittaNfd = QStringLiteral("citta\u0300");  // a and a combining grave

INSTANTIATE_TEST_SUITE_P(
    Table, RecordingsFind,
    testing::Values(
        Case{"smallLetters", {u"gatto.ogg"_s}, u"gatto"_s, u"gatto.ogg"_s},
        Case{"capitalsInTheList", {u"gatto.ogg"_s}, u"GATTO"_s, u"gatto.ogg"_s},
        Case{"capitalsInTheFileName", {u"Gatto.wav"_s}, u"gatto"_s, u"Gatto.wav"_s},
        Case{"extensionInCapitals", {u"gatto.WAV"_s}, u"gatto"_s, u"gatto.WAV"_s},
        Case{"accentAsWritten",
             {kCitta + u".ogg"_s},
             QStringLiteral("CITT\u00c0"),
             kCitta + u".ogg"_s},
        Case{"accentDecomposedInTheFileName",
             {kCittaNfd + u".oga"_s},
             kCitta,
             kCittaNfd + u".oga"_s},
        Case{"accentMissingIsAnotherWord", {u"citta.ogg"_s}, kCitta, u""_s},
        Case{"oggBeforeOgaBeforeWav",
             {u"gatto.wav"_s, u"gatto.oga"_s, u"gatto.ogg"_s},
             u"gatto"_s,
             u"gatto.ogg"_s},
        Case{"ogaBeforeWav", {u"gatto.wav"_s, u"gatto.oga"_s}, u"gatto"_s, u"gatto.oga"_s},
        Case{"sameExtensionByName",
             {u"gatto.ogg"_s, u"Gatto.ogg"_s, u"GATTO.ogg"_s},
             u"gatto"_s,
             u"GATTO.ogg"_s},
        Case{"otherSoundFormatsIgnored", {u"gatto.mp3"_s, u"gatto.flac"_s}, u"gatto"_s, u""_s},
        Case{"noExtension", {u"gatto"_s}, u"gatto"_s, u""_s},
        Case{"onlyAnExtension", {u".ogg"_s}, u""_s, u""_s},
        Case{"wordWithoutFile", {u"cane.ogg"_s}, u"gatto"_s, u""_s},
        Case{"wordWithSpace", {u"gatto nero.wav"_s}, u"GATTO NERO"_s, u"gatto nero.wav"_s},
        Case{"wordWithApostrophe", {u"l'ape.ogg"_s}, u"L'APE"_s, u"l'ape.ogg"_s},
        Case{"slashInWord", {u"x.ogg"_s}, u"../x"_s, u""_s},
        Case{"slashAlone", {u"x.ogg"_s}, u"/"_s, u""_s}, Case{"dot", {u"..ogg"_s}, u"."_s, u""_s},
        Case{"dotDot", {u"...ogg"_s}, u".."_s, u""_s},
        Case{"nulInWord", {u"gatto.ogg"_s}, u"gatto"_s + QChar(0) + u"x"_s, u""_s},
        Case{"emptyWord", {u"gatto.ogg"_s}, u""_s, u""_s}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RecordingsBesideList, listsTheFolderNamedAfterTheListFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("animali")));
  for (const char* name : {"animali/gatto.wav", "animali/cane.ogg", "animali/note.txt"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A folder where a recording would be: not a file.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("animali/topo.ogg")));

  const Recordings recordings = Recordings::besideList(dir.filePath(QStringLiteral("animali.txt")));
  EXPECT_EQ(recordings.find(QStringLiteral("GATTO")),
            dir.filePath(QStringLiteral("animali/gatto.wav")));
  EXPECT_EQ(recordings.find(QStringLiteral("cane")),
            dir.filePath(QStringLiteral("animali/cane.ogg")));
  EXPECT_EQ(recordings.find(QStringLiteral("topo")), QString());
  EXPECT_EQ(recordings.find(QStringLiteral("note")), QString());
  // Another list of the folder has recordings of its own, or none.
  EXPECT_TRUE(Recordings::besideList(dir.filePath(QStringLiteral("colori.txt"))).isEmpty());
}

TEST(RecordingsBesideList, missingFolderHasNone) {
  EXPECT_TRUE(Recordings::besideList(QStringLiteral("/nonexistent/animali.txt")).isEmpty());
}

}  // namespace
}  // namespace tessivo
