// The socket-free halves of the POP3 road: capabilities, listings, the commands in flight, and
// whether a message on the server is still the one the check listed. Built natively too.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "receive/pop3_replies.h"
#include "receive/transfer_plan.h"

TEST(Pop3Replies, CapabilitiesAndListings) {
    // A capability counts in either letter case and with either line ending, but not as part of a
    // longer word (UIDLX, X-PIPELINING) nor as the argument of another line (IMPLEMENTATION). An
    // empty block still parses as answered, with both flags off.
    struct CapsCase {
        std::string block;
        bool pipelining, uidl;
    } caps[] = {
        {"TOP\r\nUSER\r\nUIDL\r\nPIPELINING\r\nRESP-CODES\r\n", true, true},
        {"pipelining\nuidl\n", true, true},
        {"TOP\r\nSASL PLAIN\r\nIMPLEMENTATION PIPELINING-server\r\n", false, false},
        {"X-PIPELINING\r\nUIDLX\r\n", false, false},
        {"", false, false},
    };
    for (const CapsCase& c : caps) {
        const Pop3Capabilities parsed = ParseCapabilities(c.block);
        EXPECT_TRUE(parsed.Answered);
        EXPECT_EQ(c.pipelining, parsed.Pipelining) << c.block;
        EXPECT_EQ(c.uidl, parsed.Uidl) << c.block;
    }

    // Six lines give four entries: "bad line" has no number and 0 is not a message number, so both
    // are dropped, while 4 stays with an empty value. Extra spaces are skipped and the value ends
    // at the next space, so "uid-two extra" yields "uid-two".
    const std::vector<ListingLine> lines = ParseListing("1 120\r\n2 uid-two extra\r\nbad line\r\n 3  300 \r\n0 9\r\n4\r\n");
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(1, lines[0].Number);
    EXPECT_EQ("120", lines[0].Value);
    EXPECT_EQ("uid-two", lines[1].Value);
    EXPECT_EQ(3, lines[2].Number);
    EXPECT_EQ("300", lines[2].Value);
    EXPECT_EQ(4, lines[3].Number);
    EXPECT_EQ("", lines[3].Value);

    // The reply must begin with an upper-case +OK, carry the number that was asked for and have a
    // value after it; the line end may be missing. On a refusal the value stays empty.
    struct ReplyCase {
        std::string reply;
        int number;
        bool ok;
        std::string value;
    } replies[] = {
        {"+OK 3 1234\r\n", 3, true, "1234"},
        {"+OK 3 QhdPYR:00WBw1Ph7x7", 3, true, "QhdPYR:00WBw1Ph7x7"},
        {"+OK 4 1234", 3, false, ""},
        {"-ERR no such message", 3, false, ""},
        {"+OK 3", 3, false, ""},
        {"+ok 3 1", 3, false, ""},
    };
    for (const ReplyCase& c : replies) {
        std::string value;
        EXPECT_EQ(c.ok, ParseListingReply(c.reply, c.number, value)) << c.reply;
        EXPECT_EQ(c.value, value) << c.reply;
    }
}

TEST(Pop3Replies, CommandsInFlight) {
    // One at a time: a command only after the reply to the one before.
    CommandWindow single(3, 64, false);
    std::vector<size_t> sends;
    while (!single.Done()) {
        const size_t n = single.ToSend();
        sends.push_back(n);
        single.Sent(n);
        // Nothing more may go out until Answered is called, even though commands remain.
        EXPECT_EQ(0u, single.ToSend());
        single.Answered();
    }
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), sends);

    // Pipelined: the window fills, and is topped up in batches once half of it is answered.
    CommandWindow piped(20, 8, true);
    std::vector<size_t> batches;
    size_t maxInFlight = 0;
    while (!piped.Done()) {
        // Each pass takes one reply. After the first 8, ToSend gives 0 while 7, 6 or 5 are in
        // flight; at 4 it gives 8 - 4 = 4, so the total sent runs 8, 12, 16, 20.
        if (const size_t n = piped.ToSend()) {
            batches.push_back(n);
            piped.Sent(n);
        }
        // Measured after sending and before the reply is counted, so the peak is caught.
        maxInFlight = std::max(maxInFlight, piped.InFlight());
        piped.Answered();
    }
    EXPECT_EQ(8u, maxInFlight);
    EXPECT_EQ((std::vector<size_t>{8, 4, 4, 4}), batches);
    EXPECT_EQ(20u, piped.NextToSend());
    EXPECT_EQ(0u, CommandWindow(0, 8, true).ToSend());
}

TEST(TransferPlan, SameMessageByUniqueIdElseBySize) {
    // The flag says what the second field of each entry holds: unique ids here, sizes in the next
    // listing.
    ServerListing byUid{true, {{1, "a"}, {2, "b2"}, {4, "d"}}};
    ServerListing bySize{false, {{1, "100"}, {2, "250"}, {4, "400"}}};
    // A message is number, size and id. When the proof is lacking, with an empty id or a size of
    // -1, the answer is Changed, not Same; Vanished is for a number absent from the listing.
    struct Case {
        const char* name;
        ListedMessage message;
        const ServerListing* listing;
        Identity identity;
    } cases[] = {
        {"same id", {1, 999, "a"}, &byUid, Identity::Same},
        {"another id under the number, size not asked", {2, 250, "b"}, &byUid, Identity::Changed},
        {"number gone", {3, 300, "c"}, &byUid, Identity::Vanished},
        {"no id from the check", {1, 100, ""}, &byUid, Identity::Changed},
        {"same size", {1, 100, "a"}, &bySize, Identity::Same},
        {"other size", {2, 200, "b"}, &bySize, Identity::Changed},
        {"size unknown", {4, -1, ""}, &bySize, Identity::Changed},
        {"gone", {3, 300, ""}, &bySize, Identity::Vanished},
    };
    for (const Case& c : cases) EXPECT_EQ(c.identity, CheckIdentity(c.message, *c.listing)) << c.name;

    const std::vector<ListedMessage> all = {{1, 100, "a"}, {4, 400, "d"}, {2, 250, "b"}};
    // One message without an id is enough to rule out listing by id, and so is an empty list.
    EXPECT_TRUE(ListingByUid(all));
    EXPECT_FALSE(ListingByUid({{1, 100, "a"}, {2, 250, ""}}));
    EXPECT_FALSE(ListingByUid({}));
    // The result is a position in the list, not a message number: 1 and 4 match, then message 2
    // has "b" against "b2" at index 2. By size all three match, and the list's length, 3, comes
    // back.
    EXPECT_EQ(2u, FirstNotSame(all, byUid));
    EXPECT_EQ(3u, FirstNotSame(all, bySize));
}
