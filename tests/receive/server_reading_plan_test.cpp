// Reading on the server without a socket: the texts, the percentage, the next row.
// Built natively too.
#include <gtest/gtest.h>
#include <string>
#include "receive/server_reading_plan.h"

TEST(ServerReadingPlan, TextsPercentagesAndTheNextRow) {
    EXPECT_EQ("There are less messages at the server now...\r\nThere were  5 messages waiting.\r\n"
              "Now  3 messages are left...\r\nRetrieve the headers again, please.",
              LessMessagesText(5, 3));

    // A comma already in the number does not get in the way of the grouping. For 0 and for an
    // empty size the number is left out and only the unit remains.
    struct SizeCase {
        std::string sizeK, text;
    } sizes[] = {{"1", "1 KB"}, {"1500", "1,500 KB"}, {"1,500", "1,500 KB"}, {"20480", "20,480 KB"},
                 {"0", " KB"}, {"", " KB"}, {"1234567", "1,234,567 KB"}};
    for (const SizeCase& c : sizes) EXPECT_EQ(c.text, ReadingSizeText(c.sizeK)) << c.sizeK;

    // 2048 bytes are 2 of 200 KB, so 1 percent. With the small sizes here, "50", "0" and none, the
    // result is simply the KB read: 49 KB of "50" give 49, not 98.
    struct PercentCase {
        size_t bytes;
        std::string sizeK;
        int percentage;
    } percentages[] = {
        {0, "200", 0},           {2048, "200", 1},     {100 * 1024, "200", 50}, {200 * 1024, "200", 100},
        {50 * 1024, "50", 50},   {49 * 1024, "50", 49}, {300 * 1024, "200", 100},  // never above 100
        {1024, "", 1},           {3 * 1024, "0", 3},    {1536, "200", 1},         // 0.75 rounds up
    };
    for (const PercentCase& c : percentages)
        EXPECT_EQ(c.percentage, ReadingPercentage(c.bytes, c.sizeK)) << c.bytes << " of " << c.sizeK;

    // 0 means there is no row to go to: above the first, below the last, or with neither direction
    // asked for. When both are set, up wins, so row 3 leads to 2.
    struct RowCase {
        bool up, down;
        int row, rows, next;
    } rows[] = {{true, false, 3, 5, 2}, {true, false, 1, 5, 0}, {false, true, 3, 5, 4}, {false, true, 5, 5, 0},
                {true, true, 3, 5, 2}, {false, false, 3, 5, 0}, {false, true, 1, 1, 0}};
    for (const RowCase& c : rows)
        EXPECT_EQ(c.next, NextViewedRow(c.up, c.down, c.row, c.rows)) << c.up << c.down << c.row << "/" << c.rows;
}
