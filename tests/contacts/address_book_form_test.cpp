/*
 * Checks the rules behind the address book form on strings and structs, with no window and no real
 * file. Records are built byte by byte and passed to the functions for list rows, removal and the
 * sender list; a filled-in form goes through the field checks; the rest covers search, blind
 * copies, header contacts and signatures. Outside knowledge comes in as callbacks, one that reads
 * a group file and one that knows the black list, so each test supplies its own. The tables mostly
 * pair an input with its exact result.
 */
#include <gtest/gtest.h>

#include "contacts/address_book_form.h"

#include <map>

namespace {

// Gives a field exactly width bytes: longer text is cut, shorter text is filled up with blanks.
std::string PadTo(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// Only to and name lack a default, so a test names just the fields it cares about. Designated
// initialisers must follow this order of declaration.
struct FormFields {
    std::string to, name, nick = "", senderName = "", signature = "", senderAddress = "", hello = "", re = "",
                bye = "", photo = "", tag = "", server = "";
};
// A record byte by byte, in file order.
std::string FormRecord(const FormFields& f) {
    // Eleven fields of 64 bytes make 704, the server's 60 bring it to 764, and the zero byte with
    // "|", CR and LF end the record at 768.
    return PadTo(f.to, 64) + PadTo(f.name, 64) + PadTo(f.nick, 64) + PadTo(f.senderName, 64) + PadTo(f.signature, 64) +
           PadTo(f.senderAddress, 64) + PadTo(f.hello, 64) + PadTo(f.re, 64) + PadTo(f.bye, 64) + PadTo(f.photo, 64) +
           PadTo(f.tag, 64) + PadTo(f.server, 60) + std::string(1, '\0') + "|\r\n";
}

// A form that passes every check, so a test spoils just the field it is about. Photo and tag stay
// empty because they are optional.
AddressForm FullForm() {
    AddressForm f;
    f.ToAddress = "ann@example.test";
    f.ToName = "Ann";
    f.ToNickName = "Annie";
    f.SenderName = "Me";
    f.SenderAddress = "me@home.test";
    f.SenderSignature = "Me";
    f.SendServer = "Home";
    f.HelloLine = "Hi";
    f.ReLine = "You said";
    f.ByeLine = "Bye";
    return f;
}

}  // namespace

TEST(AddressBookRow, CellsFollowTheColumnsTrimmedWithTheRecordNumberLast) {
    const std::string record = FormRecord({.to = "  Ann@Example.test ", .name = " Ann Smith", .nick = "Annie",
                                       .senderName = "Me", .signature = "Me;sig.txt", .senderAddress = "me@home.test",
                                       .hello = "Hi", .re = "You wrote", .bye = "Bye;Cheers", .photo = "ann.jpg",
                                       .tag = "[club]", .server = "Home account"});
    // Two blank cells, eleven fields and the record number make 14 cells; the sender name has no
    // cell. Each literal ends right after \xFF because a hex escape swallows following hex digits:
    // "\xFFA" would not be the separator and an A.
    const std::string expected = std::string(" \xFF \xFF") + "Ann Smith\xFF" + "Ann@Example.test\xFF" +
                                 "me@home.test\xFF" + "[club]\xFF" + "Home account\xFF" + "Annie\xFF" +
                                 "Me;sig.txt\xFF" + "Hi\xFF" + "You wrote\xFF" + "Bye;Cheers\xFF" + "ann.jpg\xFF" + "7\xFF";
    EXPECT_EQ(expected, AddressBookRowText(record, 7));
    EXPECT_EQ(14u, AddressBookRowCells(record, 7).size());
}

TEST(AddressBookSearch, JumpsToTheFirstNameAtOrAfterTheTypedLetters) {
    // The names already stand in the order the search relies on. Rows count from 1, and 0 means
    // that there is no row to jump to.
    const std::vector<std::string> names = {"!", "Ann Smith", "bob", "Bobby", "Carl", "\xC9mile"};
    const struct {
        const char* typed;
        int row;
    } cases[] = {
        {"a", 1 + 1},      // "!" sorts before "a"
        {" B ", 3},        // trimmed, any case
        {"bobb", 4},
        {"bz", 5},         // no "bz...": the next name after it
        {"c", 5},
        {"d", 6},          // byte order: 0xC9 lower-cased is above "d"
        {"\xE9", 6},
        {"\xFA", 0},       // after every name: no row
        {"", 0},
        {"   ", 0},
        {"!", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row, SearchJumpRow(names, c.typed)) << "typed '" << c.typed << "'";
    EXPECT_EQ(0, SearchJumpRow({}, "a"));
}

TEST(BlindCopyList, TypedAddressesThenCheckedAddressesAndGroupFileLines) {
    const std::map<std::string, std::string> files = {
        {"c:\\groups\\club.txt", "; the club\r\n  first@club.test  Eve\r\n\r\nsecond@club.test\r\n;old@club.test\r\n"},
    };
    // Answers from the map instead of the disk; nullopt stands for a file that cannot be read.
    auto read = [&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    const std::string collected =
        CollectBlindCopies({" ann@x.test ", "c:\\groups\\club.txt", "c:\\groups\\gone.txt", "bob@y.test"}, read);
    EXPECT_EQ("ann@x.test;first@club.test;second@club.test;bob@y.test;", collected);

    // A separator is added only where the box's text lacks one at its end. A box of blanks keeps
    // them and gets no separator, and the prompt text counts as an empty box.
    const struct {
        const char* box;
        const char* merged;
    } boxes[] = {
        {"a@t.test; b@t.test", "a@t.test; b@t.test;ann@x.test;"},
        {"a@t.test;", "a@t.test;ann@x.test;"},
        {"", "ann@x.test;"},
        {"   ", "   ann@x.test;"},
        {BlindCopyPrompt, "ann@x.test;"},
    };
    for (const auto& b : boxes) EXPECT_EQ(b.merged, MergeBlindCopyBox(b.box, "ann@x.test;")) << b.box;
}

TEST(AddressBookRemoval, EveryRecordOfACheckedAddressGoesAndTheOrderStays) {
    const std::string a = FormRecord({.to = "a@x.test", .name = "A"}), b1 = FormRecord({.to = "B@x.test", .name = "B1"}),
                      c = FormRecord({.to = "c@x.test", .name = "C"}), b2 = FormRecord({.to = " b@X.TEST", .name = "B2"}),
                      d = FormRecord({.to = "d@x.test", .name = "D"});
    const std::string tail = "partial";
    EXPECT_EQ(a + c + d + tail, RemoveAddressRecords(a + b1 + c + b2 + d + tail, {"b@x.test"}))
        << "both spellings of b go; a partial record at the end is kept";
    EXPECT_EQ(c, RemoveAddressRecords(a + c + d, {"a@x.test", "d@x.test"}));
    EXPECT_EQ(a + c, RemoveAddressRecords(a + c, {"nobody@x.test"}));
}

TEST(AddressBookSenderList, DistinctOwnAddressesSortedWithoutRegardToCase) {
    std::string bytes;
    for (const char* own : {"zed@home.test", "", " Me@Home.test ", "alpha@home.test", "me@home.test", "ME@HOME.TEST"})
        bytes += FormRecord({.to = "x@y.test", .name = "X", .senderAddress = own});
    EXPECT_EQ((std::vector<std::string>{"alpha@home.test", "Me@Home.test", "zed@home.test"}),
              DistinctSenderAddresses(bytes + "half a record"));
}

TEST(AddressFormChecks, TheChecksInOrderEachNamingItsField) {
    using F = AddressForm;
    // Most cases spoil a second field that is checked later, so they prove the order as well as
    // the message: with both name and address missing, the name is reported. The long address is
    // 58 letters plus the 7 of "@x.test", 65 in all and one over the limit.
    const struct {
        void (*change)(F&);
        int field;
        const char* message;
    } cases[] = {
        {[](F& f) { f.ToName = "  "; f.ToAddress = ""; }, FormField::ToName, "Complete Name of addressee, please."},
        {[](F& f) { f.ToAddress = " "; f.ToNickName = ""; }, FormField::ToAddress, "Complete the E-mail address, please."},
        {[](F& f) { f.ToAddress = std::string(58, 'a') + "@x.test"; f.ToNickName = ""; }, FormField::ToAddress,
         "The address or file name is too long (max 64 characters)"},
        {[](F& f) { f.ToAddress = " Black@List.test"; f.ToNickName = ""; }, FormField::ToAddress, ""},
        {[](F& f) { f.ToNickName = ""; f.HelloLine = std::string(65, 'h'); }, FormField::ToNickName,
         "Complete Nick Name of addressee, please."},
        {[](F& f) { f.HelloLine = std::string(65, 'h'); f.SenderName = ""; }, FormField::HelloLine,
         "Hello line is too long (max 64 characters)"},
        {[](F& f) { f.ReLine = " " + std::string(65, 'r'); }, FormField::ReLine,
         "You wrote line is too long (max 64 characters)"},
        {[](F& f) { f.ByeLine = std::string(65, 'b'); f.SenderName = ""; }, FormField::ByeLine,
         "Bye line is too long (max 64 characters)"},
        {[](F& f) { f.SenderName = ""; f.SenderAddress = ""; }, FormField::SenderName, "Complete your name, please."},
        {[](F& f) { f.SenderAddress = " "; f.SendServer = ""; }, FormField::SenderAddress,
         "Select or type your E-mail address, please."},
        {[](F& f) { f.SenderSignature = ""; f.SendServer = ""; }, FormField::SenderSignature,
         "Complete your Signature, please."},
        {[](F& f) { f.SendServer = " "; }, FormField::SendServer, "Select SMTP Server name, please."},
    };
    auto blackListed = [](const std::string& key) { return key == "black@list.test"; };
    for (const auto& c : cases) {
        F form = FullForm();
        c.change(form);
        const auto failure = CheckAddressForm(form, blackListed);
        ASSERT_TRUE(failure.has_value()) << c.message;
        EXPECT_EQ(c.field, failure->field) << c.message;
        EXPECT_EQ(c.message, failure->message);
    }
    // The unspoiled form must pass, otherwise the failures above would prove nothing.
    F form = FullForm();
    EXPECT_FALSE(CheckAddressForm(form, blackListed).has_value());
}

TEST(AddressFormChecks, BlankGreetingsTakeTheirDefaultsAndSixtyFourCharactersPass) {
    AddressForm form = FullForm();
    form.HelloLine = "";
    form.ReLine = "  ";
    form.ByeLine = "";
    // The check writes the defaults into the form it is given, so a caller must pass one it may
    // change. A null black-list callback is accepted.
    EXPECT_FALSE(CheckAddressForm(form, nullptr).has_value());
    EXPECT_EQ("Dear", form.HelloLine);
    EXPECT_EQ("You wrote", form.ReLine);
    EXPECT_EQ("Kind regards,;Best wishes,", form.ByeLine);

    form.HelloLine = " " + std::string(64, 'h') + " ";
    form.ByeLine = std::string(64, 'b');
    // 57 letters and the 7 of "@x.test" are exactly 64 once the outer blanks are gone.
    form.ToAddress = " " + std::string(57, 'a') + "@x.test ";
    EXPECT_FALSE(CheckAddressForm(form, nullptr).has_value()) << "the length counts after trimming";
}

TEST(AddressFormChecks, SelectNamesTheLastMissingFieldInRecordOrder) {
    // Only one name comes back when several fields are missing: To Name wins over the address, Bye
    // over the hello line, and the server over the nick name. An empty photo or tag is not
    // missing.
    const struct {
        void (*change)(AddressForm&);
        const char* name;
    } cases[] = {
        {[](AddressForm&) {}, ""},
        {[](AddressForm& f) { f.ToName = ""; }, "To Name"},
        {[](AddressForm& f) { f.ToName = ""; f.ToAddress = ""; }, "To Name"},
        {[](AddressForm& f) { f.ToAddress = " "; }, "To Adress"},
        {[](AddressForm& f) { f.ByeLine = ""; f.HelloLine = ""; }, "Bye"},
        {[](AddressForm& f) { f.SenderName = ""; f.SenderAddress = ""; }, "Your Name"},
        {[](AddressForm& f) { f.SendServer = ""; f.ToNickName = ""; }, "Your SMTP Server"},
        {[](AddressForm& f) { f.PhotoFile = ""; f.SubjectTag = ""; }, ""},
    };
    for (const auto& c : cases) {
        AddressForm form = FullForm();
        c.change(form);
        EXPECT_EQ(c.name, MissingFormFieldName(form));
    }
}

TEST(HeaderContact, NameCapitalisedPairsOfBlanksFoldedNickFromTheFirstWord) {
    // Each pair of blanks becomes one in a single pass: the two after "john" leave one, the three
    // before "tolkien" leave two. Only a word's first letter is raised, so "mcDonald" keeps its
    // inner capital. The address is trimmed and lower-cased.
    const struct {
        const char* name;
        const char* address;
        HeaderContact expected;
    } cases[] = {
        {"  john  ronald   tolkien ", " JRR@Shire.TEST ", {"John Ronald  Tolkien", "John", "jrr@shire.test"}},
        {"madonna", "m@x.test", {"Madonna", "Madonna", "m@x.test"}},
        {"mcDonald o'neil", "a@b.test", {"McDonald O'neil", "McDonald", "a@b.test"}},
        {"", "a@b.test", {"", "", "a@b.test"}},
    };
    for (const auto& c : cases) {
        const HeaderContact got = CleanHeaderContact(c.name, c.address);
        EXPECT_EQ(c.expected.name, got.name) << c.name;
        EXPECT_EQ(c.expected.nick, got.nick) << c.name;
        EXPECT_EQ(c.expected.address, got.address) << c.name;
    }
}

TEST(SignatureHelpers, AChosenNameIsAddedOnceAndTheFileWordStaysInItsFolder) {
    // A chosen name that is already there in another case is not added again, but the list is
    // still tidied: "; John;john.TXT ;" loses its empty parts. "John; " already ends in a
    // separator and gets no second one.
    const struct {
        const char* signature;
        const char* chosen;
        const char* merged;
    } merges[] = {
        {"", "john.txt", "john.txt"},
        {"  ", "", ""},
        {"John; ", "john.txt", "John; john.txt"},
        {"; John;john.TXT ;", "John.txt", "John;john.TXT"},
        {"John", "", "John"},
    };
    for (const auto& m : merges) EXPECT_EQ(m.merged, MergeSignature(m.signature, m.chosen)) << m.signature;

    // The word ends at the first blank after the leading ones. Characters that Windows forbids in
    // file names, the backslash and colon among them, are dropped while dots stay, so "..\..\evil
    // name" gives "....evil". A word of dots alone gives nothing.
    const struct {
        const char* name;
        const char* word;
    } words[] = {
        {"  John Smith", "John"},
        {"..\\..\\evil name", "....evil"},
        {"..", ""},
        {"c:\\temp\\x", "ctempx"},
        {"a<b>\"c|?*/", "abc"},
        {"Jos\xE9", "Jos\xE9"},
    };
    for (const auto& w : words) EXPECT_EQ(w.word, SignatureFileWord(w.name)) << w.name;

    // The name goes into HTML, so "&", "<" and ">" have to be written as entities.
    EXPECT_EQ("<span style=\"font-family:Script; font-size:28pt; color:#2222B2; FONT-weight:bold; TEXT-align:Normal; "
              "WIDTH:100%\">&nbsp;&nbsp;Tom&amp;Jerry&lt;b&gt;</span>\r\n",
              SignatureFileLine("Tom&Jerry<b>"));
}
