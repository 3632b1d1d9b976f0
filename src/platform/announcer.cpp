/*
 * Gathers short texts and passes them to assistive technology as one notification. The first text
 * queues a flush on the event loop and later ones join it, and the flush turns them into the
 * accessible name before raising the event that gets it read.
 */
#include "platform/announcer.h"

#include <QAccessible>
#include <QMetaObject>

#include "core/words.h"
#include "platform/accessiblerole.h"

namespace tessivo {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setAccessibleRole(this, QAccessible::Notification);
  setObjectName(QStringLiteral("announcer"));
  hide();
}

void Announcer::announce(const QString& text) {
  if (text.isEmpty()) return;
  if (m_parts.isEmpty()) {
    QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
  }
  m_parts << text;
}

void Announcer::flush() {
  // Empty when an explicit flush() came before the queued one.
  if (m_parts.isEmpty()) return;
  setAccessibleName(m_parts.join(QStringLiteral(". ")));
  // Cleared before the signal, so a text announced by a listener starts a new batch.
  m_parts.clear();
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  Q_EMIT announced(accessibleName());
}

QString spelledOut(const QString& word) {
  QStringList spoken;
  // UCS-4 keeps a character outside the basic plane whole, where UTF-16 would split it in two.
  // "ga_to" gives "g a trattino basso t o".
  for (const char32_t c : shownText(word).toUcs4()) {
    if (c == U'_') {
      spoken << QStringLiteral("trattino basso");
    } else if (c == U' ') {
      spoken << QStringLiteral("spazio");
    } else {
      spoken << QString::fromUcs4(&c, 1);
    }
  }
  return spoken.join(QLatin1Char(' '));
}

}  // namespace tessivo
