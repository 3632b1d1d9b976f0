// Whether a screen reader runs, from the processes under /proc: Orca by its name or as a script
// of the interpreter, only when it is the user's own; other programs and other users' processes
// are none.

#include "platform/screenreader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessivo {
namespace {

// Checks the detection at two levels. A table of name and command line pairs goes straight to the
// check of a single process, with no files involved. The later tests build a throwaway folder
// shaped like /proc and run the whole search over it, passing the folder and a user id as
// arguments, so the result does not depend on what really runs on the machine.
struct ProcessCase {
  const char* name;
  // Most cases end in a newline, as the kernel writes it; "orcaStartedByName" has none and must
  // match too.
  QByteArray comm;
  QByteArray cmdline;
  bool screenReader;
};

class ScreenReaderProcess : public testing::TestWithParam<ProcessCase> {};

TEST_P(ScreenReaderProcess, isKnownByNameOrScript) {
  const ProcessCase& c = GetParam();
  EXPECT_EQ(isScreenReaderProcess(c.comm, c.cmdline), c.screenReader);
}

QByteArray args(std::initializer_list<const char*> parts) {
  QByteArray joined;
  // Each part gets its own NUL, the last one included, as in /proc/<pid>/cmdline: {"python3",
  // "/usr/bin/orca"} gives 7 + 1 + 13 + 1 = 22 bytes.
  for (const char* part : parts) joined += QByteArray(part) + '\0';
  return joined;
}

// The negative rows rule out looser matching: "orcas" and "/home/orca/run.sh" fail a plain
// substring search, and the vim row fails a search through all the arguments. Row names become
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenReaderProcess,
    testing::Values(
        ProcessCase{"orcaByName", "orca\n", args({"/usr/bin/python3", "/usr/bin/orca"}), true},
        ProcessCase{"orcaAsScript", "python3\n", args({"/usr/bin/python3", "/usr/bin/orca"}), true},
        ProcessCase{"orcaWithOptions", "python3\n", args({"python3", "/usr/bin/orca", "--replace"}),
                    true},
        ProcessCase{"orcaStartedByName", "orca", args({"orca"}), true},
        ProcessCase{"otherPythonScript", "python3\n", args({"/usr/bin/python3", "/usr/bin/meld"}),
                    false},
        ProcessCase{"orcaAsALaterArgument", "vim\n", args({"vim", "notes", "/usr/bin/orca"}),
                    false},
        ProcessCase{"nameHoldingOrca", "orcas\n", args({"/usr/bin/orcas"}), false},
        ProcessCase{"folderNamedOrca", "bash\n", args({"/home/orca/run.sh"}), false},
        ProcessCase{"kernelThread", "kworker/0:1\n", QByteArray(), false},
        ProcessCase{"nothingRead", QByteArray(), QByteArray(), false}),
    [](const testing::TestParamInfo<ProcessCase>& info) { return info.param.name; });

// A folder laid out as /proc, with the processes written into it.
class ProcFolder {
 public:
  // A pid can be added once per folder, as mkdir fails on an existing one. A failed ASSERT leaves
  // only this function; the calling test runs on, already marked as failed.
  void add(const char* pid, const QByteArray& comm, const QByteArray& cmdline) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromLatin1(pid)));
    write(pid, "comm", comm);
    write(pid, "cmdline", cmdline);
  }
  QString path() const { return m_dir.path(); }

 private:
  void write(const char* pid, const char* name, const QByteArray& bytes) {
    // The file is closed on return, so its bytes are on disk before the search reads them.
    QFile file(
        m_dir.filePath(QString::fromLatin1(pid) + QLatin1Char('/') + QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir m_dir;
};

TEST(ScreenReaderProcesses, foundAmongTheUsersProcesses) {
  ProcFolder proc;
  proc.add("1", "systemd\n", args({"/sbin/init"}));
  proc.add("4242", "python3\n", args({"/usr/bin/python3", "/usr/bin/orca"}));
  EXPECT_TRUE(screenReaderProcessRunning(proc.path(), getuid()));
}

TEST(ScreenReaderProcesses, anotherUsersOrcaIsNotOurs) {
  ProcFolder proc;
  proc.add("4242", "orca\n", args({"/usr/bin/orca"}));
  // The folders belong to whoever runs the test, so asking for the next user id makes them another
  // user's without needing root.
  EXPECT_FALSE(screenReaderProcessRunning(proc.path(), getuid() + 1));
}

TEST(ScreenReaderProcesses, noneAmongOtherPrograms) {
  ProcFolder proc;
  proc.add("17", "tessivo\n", args({"/usr/games/tessivo"}));
  // Same interpreter as Orca's, but another script.
  proc.add("18", "onboard\n", args({"/usr/bin/python3", "/usr/bin/onboard"}));
  // Folders and files that are no processes.
  ASSERT_TRUE(QDir(proc.path()).mkdir(QStringLiteral("orca")));
  ASSERT_TRUE(QDir(proc.path()).mkdir(QStringLiteral("self")));
  EXPECT_FALSE(screenReaderProcessRunning(proc.path(), getuid()));
}

TEST(ScreenReaderProcesses, gonePidFolderReadsAsNothing) {
  ProcFolder proc;
  // The folder has neither comm nor cmdline.
  ASSERT_TRUE(QDir(proc.path()).mkdir(QStringLiteral("99")));  // ended while listed
  EXPECT_FALSE(screenReaderProcessRunning(proc.path(), getuid()));
  EXPECT_FALSE(screenReaderProcessRunning(QStringLiteral("/nonexistent"), getuid()));
}

}  // namespace
}  // namespace tessivo
