#include "platform/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <cstdio>

#include "platform/appinfo.h"
#include "platform/qttexts.h"

namespace tessivo {

namespace {

void print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

// The error, then the hint, each on a line of its own that starts with the command's name.
int refuse(const QString& error) {
  const QString name = commandName();
  print(stderr, name + QStringLiteral(": ") + error + QLatin1Char('\n') + name +
                    QStringLiteral(": prova \"") + name +
                    QStringLiteral(" --help\" per le opzioni / try \"") + name +
                    QStringLiteral(" --help\" for the options\n"));
  return 1;
}

}  // namespace

QString commandName() {
  return productName().toLower();
}

CommandLine answerCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Gioco di ortografia per bambini: trova la lettera che manca nella parola."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Mostra questo aiuto ed esce."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Mostra la versione ed esce."));
  parser.addOptions({help, version});
  parser.addPositionalArgument(
      QStringLiteral("liste"),
      QStringLiteral("Le liste (file .txt) con cui giocare subito, al massimo tre."),
      QStringLiteral("[lista.txt…]"));

  if (!parser.parse(arguments)) return {refuse(parser.errorText()), {}};
  if (parser.isSet(help)) {
    // The help text names the program as it was started and takes Qt's words in Italian: both
    // need an application object, one without a display.
    int count = argc;
    QCoreApplication application(count, argv);
    useItalianQtTexts();
    print(stdout, parser.helpText());
    return {0, {}};
  }
  if (parser.isSet(version)) {
    print(stdout, commandName() + QLatin1Char(' ') + versionNumber() + QLatin1Char('\n'));
    return {0, {}};
  }
  CommandLine asked;
  for (const QString& list : parser.positionalArguments()) {
    // A list a file manager hands over as a URL ("Apri con") is a file all the same.
    const QString path = list.startsWith(QLatin1String("file://"))
                             ? QUrl(list).toLocalFile()
                             : QFileInfo(list).absoluteFilePath();
    if (asked.lists.size() < 3 && !asked.lists.contains(path)) asked.lists << path;
  }
  return asked;
}

}  // namespace tessivo
