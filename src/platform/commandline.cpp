#include "platform/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

#include "platform/appinfo.h"

namespace tessivo {

namespace {

// Qt's own words of the help text, in Italian. The help's words are the game's own ("Uso", where
// Qt's Italian translation says "Utilizzo"), and need no translation file on the machine.
class HelpWords : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QCommandLineParser") != 0) return {};
    if (qstrcmp(sourceText, "Usage: %1") == 0) return QStringLiteral("Uso: %1");
    if (qstrcmp(sourceText, "[options]") == 0) return QStringLiteral("[opzioni]");
    if (qstrcmp(sourceText, "Options:") == 0) return QStringLiteral("Opzioni:");
    return {};
  }
};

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

std::optional<int> answerCommandLine(int argc, char* argv[]) {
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

  if (!parser.parse(arguments)) return refuse(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    const QString unexpected = parser.positionalArguments().constFirst();
    return refuse(
        QStringLiteral("argomento inatteso '%1' / unexpected argument '%1'").arg(unexpected));
  }
  if (parser.isSet(help)) {
    // The help text names the program as it was started and takes Qt's words through the
    // translator: both need an application object, one without a display.
    int count = argc;
    QCoreApplication application(count, argv);
    HelpWords words;
    QCoreApplication::installTranslator(&words);
    print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(version)) {
    print(stdout, commandName() + QLatin1Char(' ') + versionNumber() + QLatin1Char('\n'));
    return 0;
  }
  return std::nullopt;
}

}  // namespace tessivo
