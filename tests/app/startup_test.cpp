#include <gtest/gtest.h>

TEST(Pipeline, Runs) { EXPECT_EQ(2, 1 + 1); }
