// The settings: the user's file over the school's, each value checked, and the lesson kept so
// that a school's later default still reaches every choice the teacher has not made.

#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/testsupport.h"

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;

struct LessonCase {
  const char* name;
  const char* school;  // the school's file; none when null
  const char* user;    // the user's file; none when null
  HideTarget hide;
  LetterCase letterCase;
  int words;
};
void PrintTo(const LessonCase& c, std::ostream* os) {
  *os << c.name;
}

class LessonSettingsTest : public testing::TestWithParam<LessonCase> {
 protected:
  Settings settings(const LessonCase& c) {
    if (c.school) dir.write("school.conf", c.school);
    if (c.user) dir.write("user.conf", c.user);
    return Settings(dir.folder() + u"user.conf"_s, {dir.folder() + u"school.conf"_s});
  }
  test::TempDir dir;
};

// Each choice comes from the first file with a sensible value for it; a value that makes no
// sense, or a file that is no settings file, is skipped.
TEST_P(LessonSettingsTest, ReadsTheUsersChoiceOverTheSchools) {
  const LessonCase& c = GetParam();
  const Lesson read = settings(c).lesson();
  EXPECT_EQ(read.hide, c.hide);
  EXPECT_EQ(read.letterCase, c.letterCase);
  EXPECT_EQ(read.wordsPerGame, c.words);
}

// A choice written is read back; one equal to the school's default leaves the user's file
// without it, so that the school's next default reaches it.
TEST_P(LessonSettingsTest, KeepsWhatIsWritten) {
  const Settings files = settings(GetParam());
  const Lesson chosen{.hide = HideTarget::CuQu,
                      .letterCase = LetterCase::AsInList,
                      .wordsPerGame = 10,
                      .listsInPlay = {u"/srv/liste/frutta.txt"_s}};
  ASSERT_TRUE(files.setLesson(chosen));
  EXPECT_EQ(files.lesson(), chosen);
  ASSERT_TRUE(files.setLesson(files.lesson()));
  EXPECT_EQ(files.lesson(), chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LessonSettingsTest,
    testing::Values(
        LessonCase{"NoneTheProgramsDefaults", nullptr, nullptr, HideTarget::AnyLetter,
                   LetterCase::AsInList, 0},
        LessonCase{"TheSchoolsDefaults",
                   "[lezione]\nnascondere=doppie\nscrivi=maiuscolo\nparole_per_partita=20\n",
                   nullptr, HideTarget::Doubles, LetterCase::Capitals, 20},
        LessonCase{"TheTeachersChoiceOverTheSchools",
                   "[lezione]\nnascondere=doppie\nscrivi=maiuscolo\n",
                   "[lezione]\nnascondere=accenti\n", HideTarget::Accents, LetterCase::Capitals, 0},
        LessonCase{"NonsenseSkippedInEitherFile",
                   "[lezione]\nnascondere=vocali\nparole_per_partita=7\n",
                   "[lezione]\nnascondere=tutto\nscrivi=\xff\xfe\nparole_per_partita=tutte\n",
                   HideTarget::Vowels, LetterCase::AsInList, 0},
        LessonCase{"NotASettingsFile", "\x01\x02[[[=\n", "]]]\n==", HideTarget::AnyLetter,
                   LetterCase::AsInList, 0},
        LessonCase{"WordsWrittenLoosely", nullptr,
                   "[lezione]\nnascondere= GN-GL-SC-CH-GH \nscrivi=Minuscolo\n",
                   HideTarget::Digraphs, LetterCase::Small, 0}),
    [](const testing::TestParamInfo<LessonCase>& info) { return std::string(info.param.name); });

// The lists always in play: full paths only, each once, three at most; the user's "none" holds
// over the school's lists.
TEST(ListsInPlaySettingsTest, AreFullPathsOnceAndThreeAtMost) {
  test::TempDir dir;
  dir.write("school.conf",
            "[liste]\nsempre=/a.txt, relativa.txt, /b.txt, /a.txt, /c.txt, /d.txt\n");
  const Settings settings(dir.folder() + u"user.conf"_s, {dir.folder() + u"school.conf"_s});
  EXPECT_EQ(settings.lesson().listsInPlay, (QStringList{u"/a.txt"_s, u"/b.txt"_s, u"/c.txt"_s}));
  Lesson none = settings.lesson();
  none.listsInPlay.clear();
  ASSERT_TRUE(settings.setLesson(none));
  EXPECT_EQ(settings.lesson().listsInPlay, QStringList{});
}

// The results folder: the first file that names a full path; a relative one would depend on
// where the game is started.
TEST(ResultsFolderSettingsTest, IsTheFirstFullPath) {
  test::TempDir dir;
  const Settings settings(dir.folder() + u"user.conf"_s, {dir.folder() + u"school.conf"_s});
  EXPECT_EQ(settings.resultsFolder(), QString());
  dir.write("school.conf", "[risultati]\ncartella=/srv/classe//risultati/\n");
  EXPECT_EQ(settings.resultsFolder(), u"/srv/classe/risultati"_s);
  dir.write("user.conf", "[risultati]\ncartella=risultati\n");
  EXPECT_EQ(settings.resultsFolder(), u"/srv/classe/risultati"_s);
  dir.write("user.conf", "[risultati]\ncartella=/home/maestra/risultati\n");
  EXPECT_EQ(settings.resultsFolder(), u"/home/maestra/risultati"_s);
}

}  // namespace
}  // namespace tessivo
