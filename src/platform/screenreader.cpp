/*
 * Looks for a screen reader in two independent ways. One asks the session bus for the desktop's
 * setting; the other walks a process tree and passes each candidate's name and command line to
 * isScreenReaderProcess. A failure on either path counts as "no": a missing bus, an error reply
 * and an unreadable file all end in false.
 */
#include "platform/screenreader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessivo {

namespace {

constexpr int kBusTimeoutMilliseconds = 500;

QByteArray baseName(const QByteArray& path) {
  // Without a slash lastIndexOf gives -1, so the whole path is kept; "/usr/bin/orca" has its last
  // slash at 8 and is cut from 9.
  return path.sliced(path.lastIndexOf('/') + 1);
}

QByteArray readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(4096);
}

}  // namespace

bool screenReaderSwitchedOn() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMilliseconds);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  // Properties.Get wraps the value in a D-Bus variant, which has to be opened before the boolean
  // can be read.
  return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

bool isScreenReaderProcess(const QByteArray& comm, const QByteArray& cmdline) {
  if (comm.trimmed() == "orca") return true;
  // A script's interpreter comes first, the script second.
  const QList<QByteArray> arguments = cmdline.split('\0');
  // "python3", "/usr/bin/orca" matches on the second argument; an "orca" in third place is not
  // looked at.
  for (qsizetype i = 0; i < std::min<qsizetype>(arguments.size(), 2); ++i) {
    if (baseName(arguments[i]) == "orca") return true;
  }
  return false;
}

bool screenReaderProcessRunning(const QString& procRoot, uint uid) {
  const QDir root(procRoot);
  const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isProcess = false;
    entry.toUInt(&isProcess);
    if (!isProcess) continue;
    const QString folder = root.filePath(entry);
    if (QFileInfo(folder).ownerId() != uid) continue;
    // A process that ended since the listing reads as empty, which matches nothing.
    if (isScreenReaderProcess(readSmallFile(folder + QStringLiteral("/comm")),
                              readSmallFile(folder + QStringLiteral("/cmdline")))) {
      return true;
    }
  }
  return false;
}

}  // namespace tessivo
