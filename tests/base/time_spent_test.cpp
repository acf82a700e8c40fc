// The time figures: additions from many threads at once all count, a scope adds its own time, and
// laps split the time between them without a gap or an overlap.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <vector>
#include "base/time_spent.h"

using namespace std::chrono_literals;

TEST(TimeSpent, AdditionsFromManyThreadsAllCount) {
    TimeSpent spent;
    const SpentClock::time_point from = SpentClock::now() - 2ms;  // each addition is 2 ms or more
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) spent.AddSince(from);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_GE(spent.Ms(), 8 * 2000 * 2.0);
    EXPECT_LT(spent.Ms(), 8 * 2000 * 2.0 + 8 * 2000 * 1000.0);  // not more than a second each
    spent.Clear();
    EXPECT_EQ(0.0, spent.Ms());
}

TEST(TimeSpent, ScopesAddTheirTimeAndLapsSplitItWithoutGaps) {
    TimeSpent spent;
    Lap lap;
    double laps = 0;
    const SpentClock::time_point start = SpentClock::now();
    for (int i = 0; i < 3; ++i) {
        TimeSpentScope scope{spent};
        std::this_thread::sleep_for(5ms);
        laps += lap();
    }
    const double whole = std::chrono::duration<double, std::milli>(SpentClock::now() - start).count();
    EXPECT_GE(spent.Ms(), 15.0);
    EXPECT_LE(spent.Ms(), whole + 0.01);
    EXPECT_GE(laps, 15.0);
    EXPECT_LE(laps, whole + 0.01);
    EXPECT_GE(lap() + laps, whole);  // the laps cover the time from the lap's making on
}
