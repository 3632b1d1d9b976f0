#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tessivo {

// Tells the screen reader short texts that nothing on screen takes the focus for, such as the
// result of an answer. The announcer is a hidden widget whose accessible role is a notification:
// an announcement becomes its accessible name, and showing it to assistive technology makes Orca
// speak that name. (Orca speaks no name or text change of a label without the focus.)
//
// Of two announcements made back to back, a screen reader speaks only the last. So everything
// announced while one event is handled is spoken as one announcement, its parts in order: the
// announcement is made when control returns to the event loop, or at flush().
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Adds `text` to the next announcement; an empty text adds nothing.
  void announce(const QString& text);
  // Makes the announcement of what was added so far, if anything; e.g. before a modal box
  // opens, which the screen reader reads next.
  void flush();

 Q_SIGNALS:
  // An announcement was made: `text` is now the announcer's accessible name.
  void announced(const QString& text);

 private:
  QStringList m_parts;
};

// A word as the screen reader spells it: its characters one by one, the hidden letter's "_" as
// "trattino basso" and a space as "spazio", so that a listener knows where the gap is; a long
// word only as far as the screen shows it (shownText), "…" included.
QString spelledOut(const QString& word);

}  // namespace tessivo
