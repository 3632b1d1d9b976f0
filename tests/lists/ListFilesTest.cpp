#include <gtest/gtest.h>
#include "lists/ListFiles.h"
#include "support/TestSupport.h"
namespace tessivo { TEST(Smoke, Loads) { test::TempDir d; auto p = d.Write("a.txt", "cane\r\ngatto\r\nape"); SortedWordList l(test::Italian()); LoadListFile(p, l); ASSERT_EQ(l.Count(), 3u); EXPECT_EQ(l.Items()[0], "ape"); } }
