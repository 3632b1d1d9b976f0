#pragma once

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

namespace tessivo::test {

// The control of `window` with the object name `name`; a test without it cannot go on.
template <typename T>
T* childOf(const QObject* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (!found)
    qFatal("%s has no %s named %s", window->metaObject()->className(),
           T::staticMetaObject.className(), name);
  return found;
}

}  // namespace tessivo::test
