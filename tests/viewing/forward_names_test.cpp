// Names of forwarded files: the date form and the next free second.
#include "viewing/forward_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using forward_names::Stamp;

// A stamp is year, month, day, hour, minute and second. The name takes the last two digits of the
// year and pads each number to two digits.
TEST(ForwardNames, NameIsTheLocalStampAndTheSubject) {
    EXPECT_EQ(forward_names::NameAt({2026, 1, 5, 7, 8, 9}, "Lunch"), "26-01-05 070809 Lunch.eml");
    EXPECT_EQ(forward_names::NameAt({2009, 12, 31, 23, 59, 59}, "a b"), "09-12-31 235959 a b.eml");
}

TEST(ForwardNames, TakenNamesMoveToTheNextFreeSecond) {
    struct Case {
        Stamp at;
        std::set<std::string> taken;
        std::string name;
    } cases[] = {
        {{2026, 3, 4, 10, 20, 30}, {}, "26-03-04 102030 S.eml"},
        {{2026, 3, 4, 10, 20, 30}, {"26-03-04 102030 S.eml"}, "26-03-04 102031 S.eml"},
        {{2026, 3, 4, 10, 20, 30}, {"26-03-04 102030 S.eml", "26-03-04 102031 S.eml"}, "26-03-04 102032 S.eml"},
        {{2026, 3, 4, 10, 20, 30}, {"26-03-04 102030 Other.eml"}, "26-03-04 102030 S.eml"},
        {{2025, 12, 31, 23, 59, 59}, {"25-12-31 235959 S.eml"}, "26-01-01 000000 S.eml"},
        {{2024, 2, 28, 23, 59, 59}, {"24-02-28 235959 S.eml"}, "24-02-29 000000 S.eml"},
    };
    // The callback gets the whole file name, so "Other" at the same second doesn't clash with "S".
    // The added second carries all the way: 23:59:59 on 28 February 2024 becomes midnight of the
    // 29th.
    for (const Case& c : cases)
        EXPECT_EQ(forward_names::FreeName(c.at, "S", [&](const std::string& n) { return c.taken.count(n) > 0; }),
                  c.name)
            << c.name;
}
