// The address book against the black list and the blocked domains, the tally of black-listed
// senders by domain, the domains offered, and the move of domains to the blocked list.
#include "contacts/black_list_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Book = std::vector<CheckedBookEntry>;

// Eleven keys in all, since the blank-led line and the empty one give none. just-a-note and
// nodomain@ count as keys yet have no domain to tally. The mix of \r\n, a bare \n and a last line
// with no break makes the splitting cope with each ending. three.test, two.test and used.test come
// to 3, 2 and 2.
const std::string kBlack =
    "Bob@Spam.test                                     Mon, 1 Jan 2024 bob@spam.test\r\n"
    " lead@quiet.test                                  a line led by a blank has no key\r\n"
    "\r\n"
    "just-a-note\r\n"
    "one@lone.test x\r\n"
    "a@three.test\r\n"
    "B@Three.Test y\r\n"
    "c@three.test\n"
    "x@two.test\r\n"
    "y@TWO.test\r\n"
    "nodomain@\r\n"
    "z@used.test\r\n"
    "w@used.test";

std::string Lines(const std::array<std::string, 4>& lines) {
    return lines[0] + "|" + lines[1] + "|" + lines[2] + "|" + lines[3];
}

}  // namespace

TEST(BlackListCheck, StopsAtTheFirstConflictWithItsFourLines) {
    const char* blackStop = "The e-mail address in Address Book:|Bob Smith - bob@spam.test|"
                            "is also in the BLACK LIST file.|Please remove from one of these files.";
    struct Case {
        const char* what;
        Book book;
        std::string domains;
        BlackListCheckStop stop;
        std::string lines;
    } cases[] = {
        {"a black-listed address in other letter case and with blanks",
         {{"ann@fine.test", "Ann"}, {" BOB@spam.TEST ", "Bob Smith"}, {"c@three.test", "Carl"}},
         "",
         BlackListCheckStop::BlackListed,
         blackStop},
        {"the black list is checked for every record before any domain",
         {{"Dee@Blocked.Test", "Dee"}, {"bob@spam.test", "Bob Smith"}},
         "blocked.test\r\n",
         BlackListCheckStop::BlackListed,
         blackStop},
        {"a blocked domain in other letter case; the address as stored",
         {{"ann@fine.test", "Ann"}, {"Dee@Blocked.Test", "Dee Dee"}, {"eve@blocked.test", "Eve"}},
         "other.test\r\nBLOCKED.test\r\n",
         BlackListCheckStop::BlockedDomain,
         "The domain part of e-mail address:|Dee Dee - Dee@Blocked.Test|is also in the BLOCKED DOMAINS file.|"
         "Please remove from one of these files."},
        {"a group file, a key without \"@\" and a domain line with blanks are never reported",
         {{"C:\\groups\\just-a-note", "Group"}, {"just-a-note", "Note"}, {"ann@spaced.test", "Ann"}},
         "spaced.test \r\n\r\n",
         BlackListCheckStop::None,
         "3 e-mail addresses in Address Book file.|11 e-mail addresses in Black List file.|"
         "2 domain names in Blocked Domains file.|Done! Address Book and Blacklist files are O.K."},
        {"an empty book and empty lists",
         {},
         "",
         BlackListCheckStop::None,
         "0 e-mail addresses in Address Book file.|0 e-mail addresses in Black List file.|"
         "0 domain names in Blocked Domains file.|Done! Address Book and Blacklist files are O.K."},
    };
    for (const Case& c : cases) {
        // With an empty book the black list is emptied too, so the last case expects 0 in all
        // three counts instead of the 11 keys of kBlack.
        const std::string black = c.book.empty() ? std::string() : kBlack;
        const BlackListCheckResult result = CheckBlackListTexts(c.book, black, c.domains);
        EXPECT_EQ(result.Stop, c.stop) << c.what;
        EXPECT_EQ(Lines(result.Lines), c.lines) << c.what;
        // A check that stopped must offer no domains, even though kBlack has three senders at
        // three.test.
        if (c.stop != BlackListCheckStop::None) {
            EXPECT_TRUE(result.Offer.empty()) << c.what;
        }
    }
}

TEST(BlackListCheck, TallyCountsByDomainMarksUsedOnesAndSortsLargestFirst) {
    const Book book = {{"Friend@USED.test", "Friend"}, {"C:\\groups\\used.test", "Group"}};
    const std::vector<std::string> tally = SpammerTally(BlackListKeys(kBlack), book);
    const std::vector<std::string> expected = {
        "     3 three.test",
        "     2 used.test ~~~!~~~",
        "     2 two.test",
        "     1 spam.test",
        "     1 lone.test",
    };
    EXPECT_EQ(tally, expected);
}

// In the first case used.test has two keys in kBlack, but the friend there keeps it out, and
// spam.test and lone.test fall short with one sender each. A pair holds the padded count and the
// domain with a blank before it, so the two joined read like a line of the tally.
TEST(BlackListCheck, OffersUnusedDomainsWithTwoOrMoreSenders) {
    struct Case {
        const char* what;
        std::string black;
        Book book;
        std::vector<SpammerDomain> offer;
    } cases[] = {
        {"three at an unused domain, two at another, one alone",
         kBlack,
         {{"friend@used.test", "Friend"}},
         {{"     3", " three.test"}, {"     2", " two.test"}}},
        {"a domain the address book uses is not offered",
         "a@x.test\r\nb@x.test\r\nc@x.test\r\n",
         {{"Someone@X.Test", "Someone"}},
         {}},
        {"one address is not offered",
         "a@x.test\r\n",
         {},
         {}},
        {"counts of ten and more sort above the smaller ones",
         [] {
             // Twelve different senders, s0 to s11, bring the count to two digits. In descending
             // text order "    12" stands above "     2" because its fifth character is a 1 where
             // the other has a blank; without the padding "2" would come before "12".
             std::string text;
             for (int i = 0; i < 12; ++i) text += "s" + std::to_string(i) + "@big.test\r\n";
             return text + "a@alpha.test\r\nb@alpha.test\r\nc@zulu.test\r\nd@zulu.test\r\n";
         }(),
         {},
         {{"    12", " big.test"}, {"     2", " zulu.test"}, {"     2", " alpha.test"}}},
    };
    for (const Case& c : cases) {
        const BlackListCheckResult result = CheckBlackListTexts(c.book, c.black, "");
        EXPECT_EQ(result.Stop, BlackListCheckStop::None) << c.what;
        EXPECT_EQ(result.Offer, c.offer) << c.what;
    }
}

TEST(BlackListCheck, MoveAppendsTheDomainsAndDropsOnlyTheirAddresses) {
    const std::string black = "a@three.test  note one\r\n"
                              "no-at-sign three.test\r\n"
                              " b@three.test led by a blank\r\n"
                              "B@THREE.Test\n"
                              "keep@other.test\r\n"
                              "x@two.test";
    struct Case {
        const char* what;
        std::string domains;
        std::vector<std::string> moved;
        std::string domainsAfter, blackAfter;
    } cases[] = {
        {"two domains, one in capitals, after a list without a last line break",
         "old.test",
         {" Three.TEST ", "two.test"},
         "old.test\r\nthree.test\r\ntwo.test\r\n",
         "no-at-sign three.test\r\n"
         " b@three.test led by a blank\r\n"
         "keep@other.test\r\n"},
        {"nothing marked leaves both lists as they were",
         "old.test\r\n",
         {},
         "old.test\r\n",
         black},
        {"a domain already blocked is not written twice",
         "two.test\r\n",
         {"two.test"},
         "two.test\r\n",
         black.substr(0, black.find("x@two.test"))},
    };
    for (const Case& c : cases) {
        const BlockedDomainMove move = MoveDomainsInTexts(black, c.domains, c.moved);
        EXPECT_EQ(move.DomainText, c.domainsAfter) << c.what;
        EXPECT_EQ(move.BlackText, c.blackAfter) << c.what;
    }
}

// Only a dot after the last backslash starts an extension. list.v2.dat loses .dat and keeps .v2,
// and blacklist, whose path has its only dot in the folder name, gets .bak added at the end.
TEST(BlackListCheck, BackupNameReplacesTheLastExtension) {
    struct Case {
        const char* path;
        const char* backup;
    } cases[] = {
        {"C:\\OML\\om-black.dat", "C:\\OML\\om-black.bak"},
        {"C:\\my.folder\\list.v2.dat", "C:\\my.folder\\list.v2.bak"},
        {"C:\\my.folder\\blacklist", "C:\\my.folder\\blacklist.bak"},
    };
    for (const Case& c : cases) EXPECT_EQ(BackupPathOf(c.path), c.backup) << c.path;
}
