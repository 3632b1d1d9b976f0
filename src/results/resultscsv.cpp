/*
 * Writes the words asked as one text table, a row at a time, and encodes it at the end. Texts from
 * the games pass through tableField() before appendRow() joins them, since the joining itself
 * escapes nothing.
 */
#include "results/resultscsv.h"

#include <QStringList>

namespace tessivo {

namespace {

QString yesNo(bool yes) {
  return yes ? QStringLiteral("sì") : QStringLiteral("no");
}

void appendRow(QString& table, const QStringList& fields) {
  table += fields.join(u';');
  table += QLatin1StringView("\r\n");
}

}  // namespace

QString tableField(const QString& text) {
  QString field = text;
  // The apostrophe goes in before the quoting, so that it ends up inside the quotes: =a;b becomes
  // '=a;b and then "'=a;b".
  if (!field.isEmpty() && QStringView(u"=+-@\t\r").contains(field.front())) field.prepend(u'\'');
  if (field.contains(u';') || field.contains(u'"') || field.contains(u'\r') ||
      field.contains(u'\n')) {
    // Inner quotes are doubled before the outer ones are added, which must stay single.
    field.replace(u'"', QLatin1StringView("\"\""));
    field = u'"' + field + u'"';
  }
  return field;
}

QByteArray resultsTable(const std::vector<PlayedGame>& games, const QTimeZone& zone) {
  QString table;
  appendRow(table, {QStringLiteral("Data"), QStringLiteral("Alunno"), QStringLiteral("Lista"),
                    QStringLiteral("File della lista"), QStringLiteral("Cosa nascondere"),
                    QStringLiteral("Parola"), QStringLiteral("Lettera nascosta"),
                    QStringLiteral("Lettere date"), QStringLiteral("Giusta al primo tentativo"),
                    QStringLiteral("Saltata"), QStringLiteral("Secondi")});
  for (const PlayedGame& game : games) {
    for (const AskedWord& asked : game.words) {
      // Day first and a decimal comma, as an Italian spreadsheet reads a date and a number.
      const QString when =
          asked.askedAt.toTimeZone(zone).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
      // One decimal is kept: 3.27 becomes "3.3", then "3,3".
      const QString seconds = QString::number(asked.seconds, 'f', 1).replace(u'.', u',');
      appendRow(table, {when, tableField(game.pupil), tableField(game.listName),
                        tableField(game.listPath), tableField(game.hideKey), tableField(asked.word),
                        tableField(asked.hiddenLetter), tableField(asked.lettersGiven),
                        yesNo(asked.rightAtFirstTry), yesNo(asked.skipped), seconds});
    }
  }
  return QByteArray("\xEF\xBB\xBF") + table.toUtf8();
}

}  // namespace tessivo
