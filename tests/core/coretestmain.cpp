// The core tests, with the application object whose event loop delivers the workers' answers.
// They end as the program does: every worker's thread ended first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "core/worker.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (!tessivo::Worker::finishAll(std::chrono::seconds(30))) {
    std::fprintf(stderr, "a worker's thread is still running after the tests\n");
    return 1;
  }
  return status;
}
