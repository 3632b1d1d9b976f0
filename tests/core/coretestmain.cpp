// The core tests, with the application object whose event loop delivers the workers' answers.
// They end as the program does: every worker's thread ended first.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/testsupport.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return tessivo::test::runTestsThenEndWorkers();
}
