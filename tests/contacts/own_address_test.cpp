// The own address replaced in every record of the address book's bytes.
#include "contacts/own_address.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Cuts a longer text and pads a shorter one with blanks, so the result is exactly `width` bytes:
// 70 letters become 64, and "Me" becomes 2 letters and 62 blanks.
std::string Field(const std::string& text, size_t width = 64) {
    std::string f = text.substr(0, width);
    f.resize(width, ' ');
    return f;
}

// A record: address, name, own address at its place, a photo field, the end marks.
std::string OwnRecord(const std::string& to, const std::string& name, const std::string& own) {
    // Five fields of 64 bytes stand before the own address, so it begins at byte 320. Eleven such
    // fields, the last one of 60, the zero byte and the three end marks give 704 + 60 + 1 + 3 =
    // 768 bytes.
    std::string r = Field(to) + Field(name) + Field("nick") + Field("Me") + Field("sig") + Field(own) + Field("Dear") +
                    Field("You wrote") + Field("Bye") + Field("No Photo") + Field("[tag]") + Field("Home", 60);
    // The zero byte is added as a character, since a string literal beginning with it would be
    // appended as empty.
    r += '\0';
    r += "|\r\n";
    return r;
}

// Records count from 0. The text comes back with its padding, so it has to be compared with a
// padded Field.
std::string OwnOf(const std::string& bytes, size_t record) {
    return bytes.substr(record * OwnAddressRecordSize + OwnAddressOffset, OwnAddressWidth);
}

// The bytes with every record's own address blanked, to compare the rest.
std::string WithoutOwn(std::string bytes) {
    // A partial record at the end is not touched. The replacement is as long as what it replaces,
    // so the later offsets stay right.
    for (size_t at = 0; at + OwnAddressRecordSize <= bytes.size(); at += OwnAddressRecordSize)
        bytes.replace(at + OwnAddressOffset, OwnAddressWidth, OwnAddressWidth, ' ');
    return bytes;
}

TEST(OwnAddress, EveryRecordWithTheOldAddressInAnyCaseOrBlanksGetsTheNewOne) {
    // The offsets used below mean something only if the record built here has the size the program
    // expects, so the test stops otherwise.
    ASSERT_EQ(OwnRecord("a", "b", "c").size(), OwnAddressRecordSize);
    // Records 0, 1 and 3 hold the same own address in different case and blanks. Record 4 has it
    // only as the contact's address, which must not change.
    const std::string book = OwnRecord("ann@example.com", "Ann", "Me@Old.example") +
                             OwnRecord("bob@example.com", "Bob", "  me@old.example") +
                             OwnRecord("cy@example.com", "Cy", "other@old.example") +
                             OwnRecord("dee@example.com", "Dee", "ME@OLD.EXAMPLE   ") +
                             OwnRecord("me@old.example", "Myself", "mine@elsewhere.example");
    const struct {
        std::string oldAddress, newAddress;
        int count;
        std::vector<size_t> changed;  // the records that now hold `stored`
        std::string stored;
    } cases[] = {
        {" me@OLD.example ", " New@Example.org ", 3, {0, 1, 3}, "New@Example.org"},
        {"other@old.example", "x@y.z", 1, {2}, "x@y.z"},
        {"me@old.example", "tab\t@y.z\r\n", 3, {0, 1, 3}, "tab@y.z"},  // a record stays one line
        {"me@old.example", std::string(70, 'n'), 3, {0, 1, 3}, std::string(64, 'n')},
        {"nobody@old.example", "x@y.z", 0, {}, ""},
        {"me@old", "x@y.z", 0, {}, ""},  // the whole address, not a part of it
        {"", "x@y.z", 0, {}, ""},
        {"me@old.example", "   ", 0, {}, ""},
    };
    for (const auto& c : cases) {
        // Each row works on a new copy, so no replacement carries over into the next row.
        std::string bytes = book;
        EXPECT_EQ(ReplaceOwnAddressInRecords(bytes, c.oldAddress, c.newAddress), c.count) << c.oldAddress;
        ASSERT_EQ(bytes.size(), book.size()) << c.oldAddress;
        EXPECT_EQ(WithoutOwn(bytes), WithoutOwn(book)) << "other fields and the order stay: " << c.oldAddress;
        for (size_t n = 0; n < 5; ++n) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), n) != c.changed.end();
            EXPECT_EQ(OwnOf(bytes, n), changed ? Field(c.stored) : OwnOf(book, n)) << c.oldAddress << " record " << n;
        }
    }
}

TEST(OwnAddress, APartialRecordAtTheEndIsLeftAsItIs) {
    const std::string whole = OwnRecord("ann@example.com", "Ann", "me@old.example");
    // The own address takes bytes 320 to 383, so it is complete in these 500 bytes and would match
    // if the record's length were not considered.
    const std::string partial = whole.substr(0, 500);  // holds the own address, but no whole record
    std::string bytes = whole + partial;
    EXPECT_EQ(ReplaceOwnAddressInRecords(bytes, "me@old.example", "new@example.org"), 1);
    EXPECT_EQ(bytes.substr(OwnAddressRecordSize), partial);
    std::string empty;
    EXPECT_EQ(ReplaceOwnAddressInRecords(empty, "me@old.example", "new@example.org"), 0);
    EXPECT_EQ(empty, "");
}

}  // namespace
