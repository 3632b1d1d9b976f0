#include "platform/detachedprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <vector>

extern char** environ;

namespace tessivo {

namespace {

// Starts the program; returns its process id, or -1 when it could not be started.
pid_t spawn(const QByteArray& program, const QList<QByteArray>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.constData()));
  for (const QByteArray& argument : arguments)
    argv.push_back(const_cast<char*>(argument.constData()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The program starts with no signal blocked and the default handling of every signal.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool exitedWithZero(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits, without blocking the event loop, for the program `pid` to end, then reaps it and calls
// `finished`. It lives as a child of the application object: when the application goes first,
// the program is left running (the system reaps it).
class ExitWatch : public QObject {
 public:
  ExitWatch(pid_t pid, std::function<void(bool)> finished)
      : QObject(QCoreApplication::instance()), m_pid(pid), m_finished(std::move(finished)) {
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidfd >= 0) {
      auto* notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
      connect(notifier, &QSocketNotifier::activated, this, &ExitWatch::check);
    } else {
      // A system without process file descriptors: look now and then.
      auto* timer = new QTimer(this);
      connect(timer, &QTimer::timeout, this, &ExitWatch::check);
      timer->start(100);
    }
  }
  ~ExitWatch() override {
    if (m_pidfd >= 0) ::close(m_pidfd);
  }

 private:
  void check() {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(m_pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return;  // still running
    const bool succeeded = got == m_pid && exitedWithZero(status);
    const std::function<void(bool)> finished = std::move(m_finished);
    deleteLater();
    finished(succeeded);
  }

  pid_t m_pid;
  int m_pidfd = -1;
  std::function<void(bool)> m_finished;
};

}  // namespace

void startDetached(const QByteArray& program, const QList<QByteArray>& arguments,
                   std::function<void(bool succeeded)> finished) {
  const pid_t pid = spawn(program, arguments);
  if (pid < 0) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [finished = std::move(finished)] { finished(false); });
    return;
  }
  new ExitWatch(pid, std::move(finished));
}

}  // namespace tessivo
