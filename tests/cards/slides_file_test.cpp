/*
 * Pins down the slide list's byte format and the edits made on it, working on plain strings
 * without a file or window. A path becomes a record of 255 bytes, records stand end to end with no
 * separator, and a slide's place is its index times 255. Expected lists are built with the same
 * record function as the code under test, so the first test checks that function by itself.
 */
#include "cards/slides_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string List(const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& p : paths) bytes += SlideRecordText(p);
    return bytes;
}

}  // namespace

TEST(SlidesFile, ARecordIsThePathBlankFilledOrCutTo255Bytes) {
    const std::string record = SlideRecordText("C:\\pics\\a.jpg");
    ASSERT_EQ(record.size(), 255u);
    EXPECT_EQ(record.substr(0, 13), "C:\\pics\\a.jpg");
    EXPECT_EQ(record.find_first_not_of(' ', 13), std::string::npos);

    const std::string longPath = "C:\\" + std::string(300, 'x') + ".jpg";
    EXPECT_EQ(SlideRecordText(longPath), longPath.substr(0, 255));
    // A cut record reads back as its first 255 bytes; blanks around a path are dropped.
    EXPECT_EQ(SlidePaths(SlideRecordText(longPath)), std::vector<std::string>{longPath.substr(0, 255)});
    EXPECT_EQ(SlidePaths(SlideRecordText("  D:\\b c.png  ")), std::vector<std::string>{"D:\\b c.png"});
}

TEST(SlidesFile, OnlyWholeRecordsCountAndAnAddOverwritesATornTail) {
    // The count is the size divided by 255, rounded down: 509 bytes give 1 and 765 give 3.
    const struct {
        size_t size;
        int count;
    } cases[] = {{0, 0}, {254, 0}, {255, 1}, {509, 1}, {600, 2}, {700, 2}, {765, 3}};
    for (const auto& c : cases) EXPECT_EQ(SlideCountOf(std::string(c.size, 'a')), c.count) << c.size;

    // 600 bytes: two slides, and the third lands at offset 510 with the torn 90 bytes gone.
    std::string bytes = List({"A", "B"}) + std::string(90, 'z');
    EXPECT_EQ(SlidePaths(bytes), (std::vector<std::string>{"A", "B"}));
    bytes = WithSlideAdded(bytes, "C");
    EXPECT_EQ(bytes, List({"A", "B", "C"}));
    EXPECT_EQ(WithSlideAdded("", "A"), SlideRecordText("A"));
}

TEST(SlidesFile, SwapAndRemoveMoveWholeRecords) {
    const std::string abc = List({"A", "B", "C"});
    // Indices count from zero, and the pair may come in descending order.
    EXPECT_EQ(WithSlidesSwapped(abc, 1, 0), List({"B", "A", "C"}));
    EXPECT_EQ(WithSlidesSwapped(abc, 1, 2), List({"A", "C", "B"}));
    // Outside the list nothing moves.
    for (auto [a, b] : {std::pair{0, 3}, std::pair{-1, 0}, std::pair{2, 2}}) EXPECT_EQ(WithSlidesSwapped(abc, a, b), abc);

    // Indices 3 and -1 lie outside the three records, so the bytes come back unchanged.
    const struct {
        int index;
        std::vector<std::string> left;
    } removals[] = {{0, {"B", "C"}}, {1, {"A", "C"}}, {2, {"A", "B"}}, {3, {"A", "B", "C"}}, {-1, {"A", "B", "C"}}};
    for (const auto& r : removals) EXPECT_EQ(WithSlideRemoved(abc, r.index), List(r.left)) << r.index;
    EXPECT_EQ(WithSlideRemoved(abc, 1).size(), 510u);
    EXPECT_EQ(WithSlideRemoved(SlideRecordText("A"), 0), "");
}
