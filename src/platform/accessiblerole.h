#pragma once

#include <QAccessible>

class QWidget;

namespace tessivo {

// Gives `widget` the accessible role `role` instead of the one Qt gives its class (a plain
// QWidget is a "client", which screen readers present neither as a window nor as a
// notification). Call it in the constructor of the widget's class, before anything asks for the
// widget's accessible interface; that class must have Q_OBJECT.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace tessivo
