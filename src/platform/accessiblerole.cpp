#include "platform/accessiblerole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace tessivo {

namespace {

constexpr char kRoleProperty[] = "tessivoAccessibleRole";

QAccessibleInterface* roleFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  // A widget whose destructor has reached QWidget's is a plain QWidget again: Qt's own factory
  // knows not to keep an interface for it.
  if (object->metaObject() == &QWidget::staticMetaObject) return nullptr;
  const QVariant role = object->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object),
                               static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
  // Installed once: a factory already installed is not added again.
  QAccessible::installFactory(roleFactory);
  widget->setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace tessivo
