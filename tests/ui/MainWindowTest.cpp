#include <QtTest>

class Placeholder : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void nothing() {}
};

QTEST_MAIN(Placeholder)
#include "MainWindowTest.moc"
