/*
 * Checks the pure parts of the compose window, those that work on numbers and bytes without
 * opening a window. The layout tests pass a client size and two switches to ComposeControlBoxes
 * and look up the resulting boxes by control id. The list tests build fixed-length address and
 * account records in memory, damage or blank some of them, and compare the lists read back. The
 * account tests then take such lists further, to the account a new message starts with. No state
 * is shared, so the tests can run in any order.
 */
#include "compose/compose_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The expected rectangle of one control, in the order the tables below write it: id, left, top,
// width, height.
struct Place {
    int id, x, y, w, h;
};

// Compares only the controls listed, so a box missing from the table goes unnoticed. Each mismatch
// names the control and the width, since one call checks many.
void ExpectPlaces(const ComposeLayoutInput& in, const std::vector<Place>& places) {
    const std::vector<ComposeBox> boxes = ComposeControlBoxes(in);
    for (const Place& p : places) {
        const ComposeBox b = ComposeBoxOf(boxes, p.id);
        // A lookup that finds nothing gives a box with id 0, so this line tells a missing control
        // from a misplaced one.
        EXPECT_EQ(b.id, p.id) << "missing " << p.id;
        EXPECT_EQ((std::vector<int>{b.x, b.y, b.w, b.h}), (std::vector<int>{p.x, p.y, p.w, p.h}))
            << "control " << p.id << " at width " << in.width;
    }
}

// The boxes in a row mostly join on: 4919 starts at 53 and is 117 wide, so 4961 starts at 170, and
// its 22 pixels put 4920 at 192. The bottom row lies 36 pixels above the lower edge, 664 for a
// height of 700. Pairs such as 4900 and 4901 have the same rectangle on purpose.
TEST(ComposeLayout, RowsFollowTheClientWidthAndHeight) {
    // W 1000: q = 227, r = 203, s = 117.
    ExpectPlaces({1000, 700, false, false},
                 {{4946, 5, 2, 90, 90},       {4930, 149, 4, 227, 24},   {4931, 420, 4, 227, 24},
                  {4932, 703, 4, 226, 24},    {4950, 930, 4, 60, 24},    {4947, 930, 34, 60, 54},
                  {4936, 149, 64, 498, 24},   {4939, 703, 64, 229, 24},  {4943, 53, 94, 96, 24},
                  {4942, 703, 94, 203, 24},   {4918, 906, 94, 24, 24},   {4959, 930, 94, 60, 24},
                  {4937, 53, 122, 325, 24},   {4957, 378, 122, 22, 24},  {4938, 444, 122, 485, 24},
                  {4958, 930, 122, 60, 24},   {4919, 53, 150, 117, 24},  {4961, 170, 150, 22, 24},
                  {4920, 192, 150, 117, 24},  {4962, 309, 150, 22, 24},  {4922, 609, 150, 117, 24},
                  {4965, 726, 150, 22, 24},   {4960, 748, 150, 60, 24},  {4968, 928, 150, 62, 24},
                  {4976, 5, 182, 24, 22},     {4988, 221, 182, 24, 22},  {4929, 888, 182, 100, 21},
                  {4998, 706, 10, 24, 22},    {4900, 5, 208, 986, 422},  {4901, 5, 208, 986, 422},
                  {4992, 5, 635, 60, 24},     {4926, 271, 635, 603, 24}, {4949, 935, 635, 60, 24},
                  {4972, 5, 664, 60, 24},     {4995, 245, 664, 24, 24},  {4996, 245, 664, 24, 24}});
}

// The six full widths add up to 473, so at 1000 the group starts at 1000 - 5 - 473 = 522. One step
// takes 2 pixels from 4970 and 1 from each of the other five, 7 in all. At 780 the window is 18
// pixels short of 798, which needs three steps and leaves 452, so the group starts at 323.
TEST(ComposeLayout, SendGroupEndsAtTheRightEdgeAndShrinksBelow798Pixels) {
    // Full width: no shrinking; the group ends 5 pixels from the right edge.
    ExpectPlaces({1000, 700, false, false}, {{4970, 522, 664, 140, 24}, {4971, 662, 664, 29, 24},
                                             {4951, 691, 664, 92, 24},  {4952, 783, 664, 92, 24},
                                             {4955, 875, 664, 60, 24},  {4956, 935, 664, 60, 24}});
    // 780: three steps of 2 + 5 x 1 pixels.
    ExpectPlaces({780, 600, false, false}, {{4970, 323, 564, 134, 24}, {4971, 457, 564, 26, 24},
                                            {4951, 483, 564, 89, 24},  {4952, 572, 564, 89, 24},
                                            {4955, 661, 564, 57, 24},  {4956, 718, 564, 57, 24}});
    // 798 is the narrowest width that keeps the full buttons; 797 takes one step.
    struct Case {
        int width, viewWidth;
    };
    // The pairs sit on both sides of a step. 797 and 791 are 1 and 7 pixels short and take one
    // step, 790 is 8 short and takes two, and 700 is 98 short, exactly 14 steps, so 140 - 28 =
    // 112.
    for (const Case& c : std::vector<Case>{{798, 140}, {797, 138}, {791, 138}, {790, 136}, {700, 112}}) {
        const auto boxes = ComposeControlBoxes({c.width, 600, false, false});
        EXPECT_EQ(ComposeBoxOf(boxes, 4970).w, c.viewWidth) << c.width;
        const ComposeBox inbox = ComposeBoxOf(boxes, 4956);
        // The right edge stays fixed whatever the number of steps, because the shrinking moves the
        // left end of the group.
        EXPECT_EQ(inbox.x + inbox.w, c.width - 5) << c.width;
    }
}

TEST(ComposeLayout, OpenMailboxWindowDropsOutboxAndInboxAndMovesTheGroupRight) {
    // Both widths are needed because the shift depends on the shrunken buttons: 120 pixels at
    // 1000, but 57 + 57 = 114 at 780.
    for (int width : {1000, 780}) {
        const auto full = ComposeControlBoxes({width, 600, false, false});
        const auto boxes = ComposeControlBoxes({width, 600, true, false});
        EXPECT_EQ(ComposeBoxOf(boxes, 4955).id, 0);
        EXPECT_EQ(ComposeBoxOf(boxes, 4956).id, 0);
        // The two dropped buttons were the last in the row, so the others move right by exactly
        // their widths.
        const int shift = ComposeBoxOf(full, 4955).w + ComposeBoxOf(full, 4956).w;
        for (int id : {4970, 4971, 4951, 4952})
            EXPECT_EQ(ComposeBoxOf(boxes, id).x, ComposeBoxOf(full, id).x + shift) << id;
        const ComposeBox later = ComposeBoxOf(boxes, 4952);
        EXPECT_EQ(later.x + later.w, width - 5);
    }
    // The same rule as a fixed number: 522 + 120 = 642.
    EXPECT_EQ(ComposeBoxOf(ComposeControlBoxes({1000, 700, true, false}), 4970).x, 642);
}

// The clock gives up 20 pixels of width and the button starts where it ends, 886 + 80 = 966. The
// button's right edge is then 990.
TEST(ComposeLayout, CalendarButtonSitsBesideANarrowerClock) {
    ExpectPlaces({1000, 700, false, true}, {{4929, 886, 179, 80, 22}, {4990, 966, 179, 24, 22}});
    EXPECT_EQ(ComposeBoxOf(ComposeControlBoxes({1000, 700, false, false}), 4990).id, 0);
}

TEST(ComposeSearch, SixtyEightEntriesNumberedInOrderWithTheInactiveOnesMarked) {
    const auto& entries = ComposeSearchEntries();
    ASSERT_EQ(entries.size(), 68u);
    // Entry numbers count from 1, while the entries vector counts from 0, hence the n - 1 below.
    const std::vector<int> inactive = {4, 10, 11, 12, 14, 16, 17, 20, 21, 22, 23, 25, 31, 36, 43, 46, 52, 59};
    for (int n = 1; n <= 68; ++n) {
        // Two digits and the closing zero fit, since n stops at 68.
        char number[4];
        std::snprintf(number, sizeof number, "%02d", n);
        EXPECT_EQ(std::string(entries[n - 1].name).substr(0, 5), std::string(number) + " - ");
        const bool off = std::find(inactive.begin(), inactive.end(), n) != inactive.end();
        EXPECT_EQ(IsInactiveSearchEntry(n), off) << n;
        // The inactive mark is held in two places, the number test and the key text "n/a", and
        // both must agree for each entry.
        EXPECT_EQ(std::string(entries[n - 1].key) == "n/a", off) << n;
    }
    // Numbers just outside 1 to 68 count as not inactive.
    EXPECT_FALSE(IsInactiveSearchEntry(0));
    EXPECT_FALSE(IsInactiveSearchEntry(69));
    EXPECT_STREQ(entries[14].name, "15 - Done");
    EXPECT_STREQ(entries[14].key, "Esc");
    EXPECT_STREQ(entries[67].name, "68 - Your Text Here");
}

// Only the hours lose their zero; the minutes keep two digits, so 0 and 5 give "0:05".
TEST(ComposeClock, TwentyFourHourTimeDropsTheLeadingZeroOfTheHours) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    for (const Case& c : {Case{0, 5, "0:05"}, Case{9, 7, "9:07"}, Case{10, 0, "10:00"}, Case{23, 59, "23:59"}})
        EXPECT_EQ(ClockText24(c.hour, c.minute), c.text);
}

// Builds a 768-byte record of spaces with the address at byte 320. Replacing as many bytes as the
// address has keeps the length, which the reader relies on to find the next record. An address
// longer than 444 bytes would run into the end marks.
std::string AddressRecordWith(const std::string& senderAddress) {
    std::string record(768, ' ');
    record.replace(320, senderAddress.size(), senderAddress);
    record[764] = '\0';
    record[765] = '|';
    record[766] = '\r';
    record[767] = '\n';
    return record;
}

TEST(ComposeLists, SenderAddressesOnceEachInTheFirstSpellingSorted) {
    const std::string bytes = AddressRecordWith("  zed@example.com") + AddressRecordWith("Ann@Example.com") +
                              AddressRecordWith("") + AddressRecordWith("ann@example.COM  ") +
                              AddressRecordWith("bob@example.com") + AddressRecordWith("ZED@example.com") +
                              AddressRecordWith("carl@example.com").substr(0, 500);  // partial: not a record
    EXPECT_EQ(SenderAddressList(bytes),
              (std::vector<std::string>{"Ann@Example.com", "bob@example.com", "zed@example.com"}));
    EXPECT_TRUE(SenderAddressList("").empty());
}

// A 266-byte account record: title at 0, hidden mark at 32, sending server at 98, log-in at 162.
// The defaults describe an account that can send.
std::string AccountRecordWith(const std::string& title, char hidden, const std::string& smtp = "smtp.example.org",
                              const std::string& logIn = "") {
    std::string record(266, ' ');
    record.replace(0, title.size(), title);
    record[32] = hidden;
    record.replace(98, smtp.size(), smtp);
    record.replace(162, logIn.size(), logIn);
    return record;
}

TEST(ComposeLists, AccountTitlesInFileOrderOfAccountsThatCanSend) {
    // Only the mark '1' hides an account here; a space or '0' leaves it visible. An account with
    // an empty sending server is left out too, as is a record cut to 100 bytes.
    const std::string bytes = AccountRecordWith("Work", '0') + AccountRecordWith("Secret", '1') +
                              AccountRecordWith("  Home  ", ' ') + AccountRecordWith("Old", '1') +
                              AccountRecordWith("Receive only", '0', "") + AccountRecordWith("Club", '0').substr(0, 100);
    EXPECT_EQ(AccountTitleList(bytes), (std::vector<std::string>{"Work", "Home"}));
    const std::vector<SendingAccount> accounts = SendingAccountList(bytes);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].number, 1);
    // Home is the third record because the hidden "Secret" uses up number 2. The number must stay
    // the place in the file, not the place in the filtered list.
    EXPECT_EQ(accounts[1].number, 3);  // record numbers, hidden ones counted
}

TEST(ComposeLists, TheServerFieldStartsWithTheAnsweredAccountElseTheLastUsedElseTheFirst) {
    const std::vector<SendingAccount> accounts = {{1, "Work", "ann@work.example"}, {3, "Home", "ann@home.example"}};
    struct Case {
        const char* what;
        // Account numbers in order of preference. In {2, 0, 1}, no listed account has number 2 or
        // 0, so 1 wins over the last used "Home".
        std::vector<int> preferred;
        std::string lastUsed, chosen;
    } cases[] = {
        {"the answered message's account", {3}, "Work", "Home"},
        {"one that cannot send is passed over", {2, 0, 1}, "Home", "Work"},
        {"no answered account: the last used", {0}, " Home ", "Home"},
        {"the last used is gone: the first", {}, "Shop", "Work"},
        {"titles compare exactly", {}, "home", "Work"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChosenSendingAccount(accounts, c.preferred, c.lastUsed), c.chosen) << c.what;
    // With no accounts there is no first one to fall back on, so the result is empty.
    EXPECT_EQ(ChosenSendingAccount({}, {1}, "Work"), "");
}

TEST(ComposeLists, TheAnsweredAccountIsTheOneWhoseLogInTheMessageWasDeliveredTo) {
    const std::vector<SendingAccount> accounts = {{1, "Work", "ann@work.example"}, {2, "Plain", "ann"},
                                                  {3, "Home", "Ann@Home.example"}};
    struct Case {
        const char* what;
        std::string message;
        int account;
    } cases[] = {
        {"To, any case", "From: x@y\r\nTo: \"Ann\" <ANN@home.example>\r\n\r\nHi\r\n", 3},
        {"Cc among others", "To: bob@x.example\r\nCc: carl@x.example, ann@work.example\r\n\r\n", 1},
        {"Delivered-To", "Delivered-To: ann@home.example\r\nTo: list@x.example\r\n\r\n", 3},
        {"a log-in without @ matches nothing", "To: ann\r\n\r\n", 0},
        {"only a part of an address", "To: joann@home.example\r\n\r\n", 0},
        {"in the body only", "To: bob@x.example\r\n\r\nTo: ann@work.example\r\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AccountOfRecipients(accounts, c.message), c.account) << c.what;
}

}  // namespace
