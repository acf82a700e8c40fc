/*
 * Runs the functions that read header fields of a mail message, and the helpers that clean names
 * and escapes, through tables of input and expected output. Several readers fall back from one
 * field to the next, so the tables fix both the order of the fields and the result when none of
 * them is usable. Text after the empty line that ends the header must not supply a field, and
 * neither must a message attached inside the body. Some results are passed on as in real use: date
 * and zone from GetMessageDate go into SplitDateForSorting, and the value from GetMessagePriority
 * goes into PriorityLabel.
 */
#include "decode/header_fields.h"
#include "decode/codecs.h"
#include <gtest/gtest.h>

namespace {

using FieldFunction = std::string (*)(const std::string&);

// One row for RunCases. The function is part of the row, so a single table can mix several readers
// as long as each takes the message and returns a string.
struct FieldCase {
    const char* what;
    FieldFunction function;
    std::string message;
    std::string expected;
};

// GetReplyAddress returns a structure, which does not fit FieldFunction. This wrapper passes on
// its text alone; the NoAddressFound member has a test of its own.
std::string ReplyText(const std::string& message) { return GetReplyAddress(message).text; }

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing rows, each with
// its label and the message that caused it.
void RunCases(const std::vector<FieldCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.function(c.message), c.expected) << c.what << ": " << c.message;
}

// A message whose only From, Reply-To and Subject lie in an attached message.
const std::string AttachedOnly =
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: message/rfc822\r\n\r\n"
    "From: Other <o@x.org>\r\nReply-To: r@x.org\r\nSubject: inner\r\nMessage-ID: <inner@x>\r\n"
    "Date: Mon, 5 Mar 2007 09:14:37 -0500\r\nX-Priority: 1\r\n\r\nbody\r\n--b--\r\n";

}  // namespace

// The result is text to show, not an address to send to. A display name in From wins even beside a
// Reply-To; when From has only a bare address, the Reply-To address is shown instead. Without From
// the name comes from Sender, and Return-Path serves when it is the only one there. List-Post has
// no influence here.
TEST(AddressFields, ReplyAddressShowsTheCorrespondent) {
    // Decoded text has one byte per character: the UTF-8 pair C3 B6 comes out as the single byte
    // F6. Control bytes that an encoded word brings in become blanks one for one, so CR LF between
    // A and B gives two blanks and the NUL before C gives one. No decoded name can therefore start
    // a new line.
    RunCases({
        {"display name of From beside Reply-To", ReplyText,
         "Reply-To: r@x.com\r\nFrom: \"John Doe\" <j@x.com>\r\n\r\n", "John Doe"},
        {"bare From beside Reply-To", ReplyText, "Reply-To: \"R\" <r@x.com>\r\nFrom: j@x.com\r\n\r\n", "r@x.com"},
        {"From in brackets", ReplyText, "From: <j@x.com>\r\n\r\n", "j@x.com"},
        {"bare From", ReplyText, "From: j@x.com\r\n\r\n", "j@x.com"},
        {"first line", ReplyText, "Reply-To: <r@x.com>\r\nSubject: s\r\n\r\n", "r@x.com"},
        {"leading line break", ReplyText, "\r\nFrom: Jo <j@x>\r\n\r\n", "Jo"},
        {"From folded once", ReplyText, "From: \"Jo\"\r\n <j@x.com>\r\n\r\n", "Jo"},
        {"From folded twice", ReplyText, "From:\r\n \"Jo\r\n\tDoe\"\r\n <j@x.com>\r\n\r\n", "Jo Doe"},
        {"encoded name", ReplyText, "From: =?UTF-8?Q?J=C3=B6rg?= <j@x>\r\n\r\n", "J\xF6rg"},
        {"List-Post takes From", ReplyText, "List-Post: <mailto:l@x>\r\nFrom: Ann <a@x>\r\n\r\n", "Ann"},
        {"Sender without From", ReplyText, "Sender: Bob <b@x>\r\n\r\n", "Bob"},
        {"From before Sender", ReplyText, "Sender: Bob <b@x>\r\nFrom: Ann <a@x>\r\n\r\n", "Ann"},
        {"Return-Path", ReplyText, "Subject: s\r\nReturn-Path: <bounce@x>\r\n\r\n", "bounce@x"},
        {"body ignored", ReplyText, "From: <j@x.com>\r\n\r\nReply-To: Evil <e@x>\r\n", "j@x.com"},
        {"attached message ignored", ReplyText, AttachedOnly, ""},
        {"bare LF lines", ReplyText, "From: Jo <j@x>\nSubject: s\n\nReply-To: other\n", "Jo"},
        {"control bytes", ReplyText, "From: =?UTF-8?Q?A=0D=0AB=00C?= <a@x>\r\n\r\n", "A  B C"},
        {"no blank before the value", ReplyText, "from:j@x.com\r\n", "j@x.com"},
    });
}

// A display name outside the address comes first, then the comments in parentheses, then the
// address itself. Several comments are joined with a blank, while inner parentheses stay as text.
// Parentheses are interpreted before encoded words are decoded, so =28Carol=29 yields a name with
// visible parentheses and not a comment.
TEST(AddressFields, TheShownNameComesFromTheDisplayNameOrTheCommentsBesideTheAddress) {
    struct Case {
        const char* what;
        std::string from;  // the From value
        const char* name;  // what is shown
    } cases[] = {
        {"name and address", "Carol Name <carol@example.com>", "Carol Name"},
        {"quoted name with a comment", "\"Carol Quoted\" (work) <carol@example.com>", "Carol Quoted"},
        {"quoted name in a comment", "carol@example.com (\"Carol Comment\")", "Carol Comment"},
        {"comment only", "carol@example.com (Carol Comment)", "Carol Comment"},
        {"comment without a blank", "carol@example.com(Carol Comment)", "Carol Comment"},
        {"comment before the address", "(Carol Comment) carol@example.com", "Carol Comment"},
        {"comment beside an angle address", "<carol@example.com> (Carol Comment)", "Carol Comment"},
        {"several comments", "carol@example.com (Carol) (Comment)", "Carol Comment"},
        {"nested parentheses", "carol@example.com (Carol (home) Comment)", "Carol (home) Comment"},
        {"escaped parenthesis", "carol@example.com (Carol \\) Comment)", "Carol ) Comment"},
        {"comment not closed", "carol@example.com (Carol", "Carol"},
        {"encoded words in the comment", "carol@example.com (=?utf-8?Q?J=C3=B6rg?=)", "J\xF6rg"},
        {"a decoded parenthesis is text", "=?utf-8?Q?=28Carol=29?= <carol@example.com>", "(Carol)"},
        {"comment inside the address is no name", "carol(home)@example.com", "carol@example.com"},
        {"comment inside and a name after", "carol(home)@example.com (Carol)", "Carol"},
        {"quoted name before a bare address", "\"Carol Quoted\" carol@example.com (work)", "Carol Quoted"},
        {"empty comment", "carol@example.com ()", "carol@example.com"},
        {"no address, only words", "Just A Name", "Just A Name"},
    };
    // Each From value is tried in three places: alone in From, alone in Sender, and in From beside
    // a Reply-To. The first two must show the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.name, GetReplyAddress("From: " + c.from + "\r\nSubject: s\r\n\r\n").text);
        EXPECT_EQ(c.name, GetReplyAddress("Sender: " + c.from + "\r\n\r\n").text);
        // Beside a Reply-To the From name is shown when it is a name, not an address.
        const std::string name = c.name;
        EXPECT_EQ(name.find('@') == std::string::npos ? name : "r@example.net",
                  GetReplyAddress("Reply-To: r(list)@example.net (Replies)\r\nFrom: " + c.from + "\r\n\r\n").text);
    }
}

// The flag tells whether a usable field was there, not whether it held an address: an empty From
// gives empty text with the flag at 0. Rows with 1 and 0 alternate at the start, so a value left
// over from the previous call would show.
TEST(AddressFields, NoAddressFoundFollowsEachCall) {
    struct { const char* what; std::string message; const char* text; int none; } cases[] = {
        {"no field in the header", "Subject: nothing\r\n\r\nFrom: body@x\r\n", "", 1},
        {"From", "From: a@x\r\n\r\n", "a@x", 0},
        {"only in an attached message", AttachedOnly, "", 1},
        {"Reply-To", "Reply-To: r@x\r\n\r\n", "r@x", 0},
        {"Sender", "Sender: s@x\r\n\r\n", "s@x", 0},
        {"Return-Path", "Return-Path: <b@x>\r\n\r\n", "b@x", 0},
        {"an empty From", "From:\r\n\r\n", "", 0},
    };
    for (const auto& c : cases) {
        ReplyAddress r = GetReplyAddress(c.message);
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.NoAddressFound, c.none) << c.what;
    }
}

// Fields are asked in the order List-Post, Reply-To, From. List-Post counts only with its address
// in angle brackets, and the mailto: prefix is removed in any letter case while a query after the
// address stays. A Reply-To without an address is passed over as well. The two failures differ:
// "?" means that From is there but yields no address, an empty string means that there is no From.
TEST(AddressFields, ListPostAddressAnswersTheList) {
    RunCases({
        {"mailto in brackets", GetListPostAddress, "List-Post: <mailto:list@x.org>\r\nFrom: a@b\r\n\r\n", "list@x.org"},
        {"query kept", GetListPostAddress, "List-Post: <mailto:list@x.org?subject=help>\r\n\r\n", "list@x.org?subject=help"},
        {"first line", GetListPostAddress, "List-Post: <MAILTO:l@x>\r\n\r\n", "l@x"},
        {"no brackets: Reply-To", GetListPostAddress, "List-Post: mailto:l@x\r\nReply-To: r@x\r\nFrom: f@x\r\n\r\n", "r@x"},
        {"List-Post NO: From", GetListPostAddress, "List-Post: NO\r\nFrom: \"F\" <f@x>\r\n\r\n", "f@x"},
        {"Reply-To in brackets", GetListPostAddress, "Reply-To: \"R\" <r@x>\r\nFrom: f@x\r\n\r\n", "r@x"},
        {"Reply-To without address", GetListPostAddress, "Reply-To: nobody\r\nFrom: f@x\r\n\r\n", "f@x"},
        {"From without @", GetListPostAddress, "From: Just A Name\r\n\r\n", "?"},
        {"From with an open bracket", GetListPostAddress, "From: Name <f@x\r\n\r\n", "?"},
        {"no From", GetListPostAddress, "Subject: x\r\n\r\n", ""},
        {"body ignored", GetListPostAddress, "From: f@x\r\n\r\nReply-To: r@x\r\n", "f@x"},
    });
}

TEST(AddressFields, AddressesAreReadOutsideQuotedNamesAndComments) {
    // A display name or a comment can hold anything, brackets and addresses included; the
    // address that counts is the one outside them.
    struct Case {
        // The label goes into SCOPED_TRACE, since the seven checks on each row would otherwise not
        // say which row they belong to.
        const char* what;
        std::string field;  // the From value
        const char* address;
    } cases[] = {
        {"bracketed address inside the quoted name", "\"Eve <x@y.test>\" <eve@example.com>", "eve@example.com"},
        {"escaped quote in the name", "\"Eve \\\" <x@y.test>\" <eve@example.com>", "eve@example.com"},
        {"comment after a bare address", "carol@example.com (Carol)", "carol@example.com"},
        {"comment holding brackets", "carol@example.com (Carol <c@evil.test>)", "carol@example.com"},
        {"nested comment", "(a (b <x@y.test>) c) carol@example.com", "carol@example.com"},
        {"comment before the angle address", "Carol (work <x@y.test>) <carol@example.com>", "carol@example.com"},
        {"quoted local part", "\"carol smith\"@example.com", "\"carol smith\"@example.com"},
        {"quoted name before a bare address", "\"Carol\" carol@example.com", "carol@example.com"},
        {"encoded name", "=?utf-8?Q?Eve_=3Cx=40y=2Etest=3E?= <eve@example.com>", "eve@example.com"},
        {"plain name and address", "Carol <carol@example.com>", "carol@example.com"},
        {"comment inside the address", "carol(home)@example.com", "carol@example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string from = "From: " + c.field + "\r\nSubject: s\r\n\r\n";
        EXPECT_EQ(c.address, GetFromField(from));
        EXPECT_EQ(c.address, GetSenderAddress(from));
        EXPECT_EQ(c.address, GetListPostAddress(from));
        const std::string replyTo = "Reply-To: " + c.field + "\r\nFrom: other@example.net\r\n\r\n";
        EXPECT_EQ(c.address, GetSenderAddress(replyTo));
        EXPECT_EQ(c.address, GetListPostAddress(replyTo));
        // The comment in front contains a complete mailto address in brackets. It must be skipped,
        // and the From value after it must have no effect, whatever it contains.
        const std::string listPost =
            "List-Post: (posting <mailto:x@y.test>) <mailto:list@example.org>\r\nFrom: " + c.field + "\r\n\r\n";
        EXPECT_EQ("list@example.org", GetListPostAddress(listPost));
    }
}

// Ids and addresses come back without their angle brackets and without blanks around them.
// GetSenderAddress prefers Reply-To to From and can use Return-Path when both are absent. When
// nothing is found it returns "?", whereas GetFromField and GetMessageId return an empty string. A
// From that holds only a name gives that name, decoded.
TEST(AddressFields, IdsAndBareAddresses) {
    RunCases({
        {"id in brackets", GetMessageId, "Message-ID: <abc@x>\r\n\r\n", "abc@x"},
        {"id on a folded line", GetMessageId, "Message-ID:\r\n <abc@x>\r\n\r\n", "abc@x"},
        {"id any case", GetMessageId, "message-id: abc\r\n", "abc"},
        {"id only in an attached message", GetMessageId, AttachedOnly, ""},
        {"sender from Reply-To", GetSenderAddress, "Reply-To: Bob <b@x>\r\nFrom: f@x\r\n\r\n", "b@x"},
        {"sender from From", GetSenderAddress, "From: f@x \r\n\r\n", "f@x"},
        {"sender from folded From", GetSenderAddress, "From: Fred\r\n <f@x>\r\n\r\n", "f@x"},
        {"sender from Return-Path", GetSenderAddress, "Subject: s\r\nReturn-Path: <rp@x>\r\n\r\n", "rp@x"},
        {"no sender", GetSenderAddress, "Subject: s\r\n\r\nFrom: body@x\r\n", "?"},
        {"From address", GetFromField, "From: \"A\" <a@x>\r\n\r\n", "a@x"},
        {"From address, no blank", GetFromField, "from:a@x \r\n", "a@x"},
        {"From address folded", GetFromField, "From: A\r\n\t<a@x>\r\n\r\n", "a@x"},
        {"From decoded", GetFromField, "From: =?ISO-8859-1?Q?Andr=E9?=\r\n\r\n", "Andr\xE9"},
        {"no From", GetFromField, AttachedOnly, ""},
    });
}

// Unlike the reply text, an address without a name keeps its angle brackets here. In the folded
// row the line break between two encoded words disappears, and the one blank in the result comes
// from the underscore in "_M=FCller". Stored messages carry the name in a "<! TO-NAME: ... >"
// line, whose closing bracket may be missing.
TEST(AddressFields, AddresseeName) {
    RunCases({
        {"quoted name", GetAddresseeName, "Subject: s\r\nTo: \"Ann Lee\" <ann@x>\r\n\r\n", "Ann Lee"},
        {"address in brackets", GetAddresseeName, "Subject: s\r\nTo: <ann@x>\r\n\r\n", "<ann@x>"},
        {"encoded name, folded", GetAddresseeName,
         "Subject: s\r\nTo: =?ISO-8859-1?Q?J=FCrgen?=\r\n =?ISO-8859-1?Q?_M=FCller?= <j@x>\r\n\r\n", "J\xFCrgen M\xFCller"},
        {"bare address", GetAddresseeName, "Subject: s\r\nTo: ann@x\r\n\r\n", "ann@x"},
        {"first line", GetAddresseeName, "To: ann@x\r\n\r\n", "ann@x"},
        {"none", GetAddresseeName, "Subject: s\r\n\r\nTo: body@x\r\n", "Unknown..."},
        {"stored message", GetAddresseeName, "<! TO-NAME: Ann Lee >\r\n<! SUBJECT: Hi >\r\n<html>", "Ann Lee"},
        {"stored message without >", GetAddresseeName, "<! to-name: Ann\r\n<html>", "Ann"},
    });
}

// Spam markers are treated by kind. "[spam]" moves to the end, "***SPAM***" moves to the front,
// and the five-star form, "***SUSPECTED SPAM***" and "[Norton AntiSpam]" are removed. Another tag
// in brackets moves to the front, ahead of "Re:", and loses the blanks inside its brackets. Runs
// of blanks shrink to one afterwards.
TEST(SubjectField, CleansAndMovesTags) {
    // Characters are reduced to one byte: B3 in iso-8859-2 is an l with a stroke and comes out as
    // a plain l. A bare =E9 is decoded even outside an encoded word. Of the control bytes, 01
    // becomes a blank but 0D is dropped, so a=01b=0Dc reads "a bc".
    struct { const char* subject; const char* expected; } cases[] = {
        {"[spam] Cheap offer", "Cheap offer [spam]"},
        {"Cheap ***SPAM*** offer", "***SPAM*** Cheap offer"},
        {"***SPAM***offer", "***SPAM*** offer"},
        {"*****SPAM***** buy", "buy"},
        {"*****SPAM*****buy  now", "buy now"},
        {"buy *****SPAM***** now", "buy now"},
        {"hello ***SUSPECTED SPAM***  world", "hello world"},
        {"[PHISHING] pay now", "[phishing] pay now"},  // appended, then moved by the bracket rule
        {"[Possible SPAM] deal", "[Possible SPAM] deal"},
        {"Re: [club] meeting", "[club] Re: meeting"},
        {"[club]meeting", "[club] meeting"},
        {"[ list ] x", "[list] x"},
        {"[Norton AntiSpam] hello", "hello"},
        {"=?ISO-8859-1?Q?caf=E9?=", "caf\xE9"},
        {"=?utf-8?B?w6k=?= et =?iso-8859-2?Q?=B3?=", "\xE9 et l"},
        {"Caf=E9", "Caf\xE9"},
        {"a\tb", "a b"},
        {"x\xFFy", "x y"},
        {"=?UTF-8?Q?a=01b=0Dc?=", "a bc"},
    };
    for (const auto& c : cases) {
        // The subject stands between two other fields, so taking too much on either side would
        // show in the result.
        std::string message = std::string("From: a@x\r\nSubject: ") + c.subject + "\r\nTo: b@x\r\n\r\nbody";
        EXPECT_EQ(GetMessageSubject(message), c.expected) << c.subject;
    }
}

// Each folded line joins the subject with a single blank, whether it began with a blank or a tab.
// A missing subject gives the fixed text "No subject...", also when an attached message has one.
TEST(SubjectField, FindsTheHeaderSubjectOnly) {
    RunCases({
        {"folded over three lines", GetMessageSubject, "Subject: one\r\n two\r\n\tthree\r\n\r\n", "one two three"},
        {"first line", GetMessageSubject, "Subject: first\r\nFrom: a@x\r\n\r\n", "first"},
        {"no blank after the colon", GetMessageSubject, "subject:tight\r\n", "tight"},
        {"header wins over body", GetMessageSubject, "Subject: ok\r\n\r\nSubject: body", "ok"},
        {"stored message", GetMessageSubject, "<! TO-NAME: Ann >\r\n<! SUBJECT: Hello there >\r\n<html>", "Hello there"},
        {"stored message, lone CR", GetMessageSubject, "<! TO-NAME: Ann >\r\n<! SUBJECT: Hello there >\r", "Hello there"},
        {"last line, lone CR", GetMessageSubject, "From: a@x\r\nSubject: Late\r", "Late"},
        {"attached message only", GetMessageSubject, AttachedOnly, "No subject..."},
    });
    // NoSubjectFound lives outside the call and describes the latest one, so it must be read
    // before the next subject is fetched. The second pair of checks shows that a successful call
    // sets it back to 0.
    EXPECT_EQ(GetMessageSubject("From: a@x\r\n\r\n"), "No subject...");
    EXPECT_EQ(NoSubjectFound, 1);
    EXPECT_EQ(GetMessageSubject("Subject: s\r\n\r\n"), "s");
    EXPECT_EQ(NoSubjectFound, 0);
}

// A date in the last Received field wins over Date and keeps its seconds; one from Date is cut to
// the minute. A Received date without a weekday is not accepted, and the Date field is used
// instead. Days and hours are padded to two digits and a two-digit year is completed, so 5 Mar 07
// 9:14:37 becomes 05 Mar 2007 09:14.
TEST(DateField, TakesReceivedThenDate) {
    // Without any date the text is 17 blanks, the width of "05 Mar 2007 09:14", and the zone is
    // "-0000". That zone also stands for a date that names none, while GMT gives "+0000". Text
    // that is no date is not rejected: "sometime soon" leaves its first word.
    struct { const char* what; std::string message; const char* date; const char* zone; } cases[] = {
        {"Received", "Received: from x by y; Mon, 5 Mar 2007 09:14:37 +0100 (CET)\r\n\r\n", "05 Mar 2007 09:14:37", "+0100"},
        {"last Received",
         "Received: by z; Tue, 6 Mar 2007 10:00:00 +0000\r\nReceived: from x\r\n\tby y; Mon, 5 Mar 2007 09:14:37 +0100\r\n"
         "Date: Sun, 4 Mar 2007 08:00:00 +0000\r\n\r\n",
         "05 Mar 2007 09:14:37", "+0100"},
        {"Date", "Date: Mon, 5 Mar 2007 09:14:37 -0500\r\n\r\n", "05 Mar 2007 09:14", "-0500"},
        {"Received without weekday", "Received: by y; 5 Mar 2007 09:14:37 +0100\r\nDate: Sun, 4 Mar 2007 22:01 -0500\r\n\r\n",
         "04 Mar 2007 22:01", "-0500"},
        {"zone name", "Date: 5 Mar 2007 09:14 GMT\r\n\r\n", "05 Mar 2007 09:14", "+0000"},
        {"two-digit year", "Date: Mon, 5 Mar 07 9:14:37 +0100\r\n\r\n", "05 Mar 2007 09:14", "+0100"},
        {"no zone", "Date: 15 Mar 2007 09:14\r\n\r\n", "15 Mar 2007 09:14", "-0000"},
        {"none", "Subject: s\r\n\r\nDate: Mon, 5 Mar 2007 09:14:37 -0500\r\n", "                 ", "-0000"},
        {"attached message only", AttachedOnly, "                 ", "-0000"},
        {"not a date", "Date: sometime soon\r\n\r\n", "sometime", "-0000"},
        {"not a date, with zone", "Date: Mon, 5 Mrz 2007 09:14:37 +0200 (x)\r\n\r\n", "05 Mrz 2007 09:14", "+0200"},
        // A mailbox index reads a head up to the CR of its last line: a lone CR there ends it.
        {"Date last, lone CR", "From: a@x\r\nDate: Mon, 5 Mar 2007 21:14:00 -0500\r", "05 Mar 2007 21:14", "-0500"},
        {"Date only, lone CR", "Date: Mon, 5 Mar 2007 21:14 +0530\r", "05 Mar 2007 21:14", "+0530"},
        {"Received last, lone CR", "Date: Sun, 4 Mar 2007 08:00 +0000\r\nReceived: by y; Mon, 5 Mar 2007 09:14:37 +0100\r",
         "05 Mar 2007 09:14:37", "+0100"},
        {"Received folded, lone CR", "Received: from x\r\n\tby y; Mon, 5 Mar 2007 09:14:37 -0700\r", "05 Mar 2007 09:14:37",
         "-0700"},
        {"not a date, lone CR", "Date: Mon, 5 Mrz 2007 09:14:37 +0200\r", "05 Mrz 2007 09:14", "+0200"},
        {"Date last, bare LF", "From: a@x\nDate: Mon, 5 Mar 2007 21:14:00 -0500\n", "05 Mar 2007 21:14", "-0500"},
        {"Date last, no line end", "From: a@x\r\nDate: Mon, 5 Mar 2007 21:14:00 -0500", "05 Mar 2007 21:14", "-0500"},
    };
    for (const auto& c : cases) {
        MessageDate d = GetMessageDate(c.message);
        EXPECT_EQ(d.text, c.date) << c.what;
        EXPECT_EQ(d.MessageTimeZone, c.zone) << c.what;
    }
}

// The zone is subtracted to reach UTC and the local offset is added. For 21:14 at -0500 with
// offset 60, UTC is 02:14 on the next day and local time 03:14 on 06 Mar. The rows around the end
// of February cover leap years: 2008 and 2000 have a 29th, 2007 and 2100 do not.
TEST(DateField, SplitsAndConvertsToLocalTime) {
    // The offset is in minutes ahead of UTC and is passed in, so the results do not depend on the
    // machine's own time zone. An unreadable zone counts as zero: 21:14 with "junk" becomes 22:14.
    // An unknown month leaves the date unconverted and gives month "00".
    struct { const char* date; const char* zone; int offset; const char* local; const char* day; const char* month;
             const char* year; const char* time; } cases[] = {
        {"05 Mar 2007 21:14", "-0500", 60, "06 Mar 2007 03:14", "06", "03", "2007", "03:14"},
        {"28 Feb 2008 23:30", "-0100", 60, "29 Feb 2008 01:30", "29", "02", "2008", "01:30"},
        {"28 Feb 2007 23:30", "-0100", 60, "01 Mar 2007 01:30", "01", "03", "2007", "01:30"},
        {"28 Feb 2100 23:30", "-0100", 60, "01 Mar 2100 01:30", "01", "03", "2100", "01:30"},
        {"28 Feb 2000 23:30", "-0100", 60, "29 Feb 2000 01:30", "29", "02", "2000", "01:30"},
        {"31 Dec 2007 23:30", "-0100", 60, "01 Jan 2008 01:30", "01", "01", "2008", "01:30"},
        {"01 Jan 2008 00:30", "+0200", 60, "31 Dec 2007 23:30", "31", "12", "2007", "23:30"},
        {"01 Mar 2008 00:30", "+0200", 0, "29 Feb 2008 22:30", "29", "02", "2008", "22:30"},
        {"01 Jan 2008 10:00", "+1400", -720, "31 Dec 2007 08:00", "31", "12", "2007", "08:00"},
        {"31 Dec 2008 20:00", "-1200", 840, "01 Jan 2009 22:00", "01", "01", "2009", "22:00"},
        {"05 Mar 2007 09:14:37", "+0100", 60, "05 Mar 2007 09:14   ", "05", "03", "2007", "09:14"},
        {"05 MAR 2007 09:14", "+0000", 0, "05 Mar 2007 09:14", "05", "03", "2007", "09:14"},
        {"05 Mar 2007 9:14", "+0000", 0, "05 Mar 2007 09:14", "05", "03", "2007", "09:14"},
        {"05 Mar 2007 09:14", "+0530", 0, "05 Mar 2007 03:44", "05", "03", "2007", "03:44"},
        {"05 Xyz 2007 09:14", "-0500", 60, "05 Xyz 2007 09:14", "05", "00", "2007", "09:14"},
        {"                 ", "-0000", 60, "                 ", "  ", "00", "    ", "     "},
        {"", "bad", 60, "                 ", "  ", "00", "    ", "     "},
        {"05 Mar 2007 21:14", "junk", 60, "05 Mar 2007 22:14", "05", "03", "2007", "22:14"},
    };
    for (const auto& c : cases) {
        // The date is both input and output: the call replaces it with local time. Seconds become
        // three blanks rather than being cut, so a 20-character date keeps its length, and an
        // empty date becomes 17 blanks.
        std::string date = c.date, day, month, year, time;
        SplitDateForSorting(date, c.zone, day, month, year, time, c.offset);
        EXPECT_EQ(date, c.local) << c.date << " " << c.zone;
        EXPECT_EQ(day, c.day) << c.date;
        EXPECT_EQ(month, c.month) << c.date;
        EXPECT_EQ(year, c.year) << c.date;
        EXPECT_EQ(time, c.time) << c.date;
    }
}

// Joining year, month, day and time gives a key that sorts by time as plain text, since each part
// has a fixed width and the largest unit comes first. Zone +0100 and offset 60 cancel out, so
// 09:14 stays as it is.
TEST(DateField, SortKeyOfAMessage) {
    MessageDate d = GetMessageDate("Date: Mon, 5 Mar 2007 09:14:37 +0100\r\n\r\n");
    std::string day, month, year, time;
    SplitDateForSorting(d.text, d.MessageTimeZone, day, month, year, time, 60);
    EXPECT_EQ(year + month + day + time, "2007030509:14");
}

// "Z" stands for normal or unknown priority. The words high and urgent become "1", low and
// non-urgent become "5", in any letter case. X-Priority is compared as a whole: a trailing blank
// is ignored, but "1 (Highest)" is not recognised and gives "Z".
TEST(PriorityField, ReadsTheFourFields) {
    struct { std::string header; const char* priority; } cases[] = {
        {"X-Priority: 1", "1"}, {"X-Priority: 2", "2"}, {"X-Priority: 3", "Z"}, {"X-Priority: 5 ", "5"},
        {"X-Priority: 1 (Highest)", "Z"}, {"X-MSMail-Priority: High", "1"}, {"X-MSMail-Priority: LOW", "5"},
        {"Priority: urgent", "1"}, {"Priority: non-urgent", "5"}, {"Importance: low", "5"},
        {"Importance: high", "1"}, {"Importance: normal", "Z"}, {"Subject: none", "Z"},
        {"Importance: high\r\nX-Priority: 3", "Z"},  // X-Priority is asked first
    };
    // Each header is tried as the first line, after another field, and as the last line ended by a
    // lone CR, because the search for a line's start and end differs in these places.
    for (const auto& c : cases) {
        EXPECT_EQ(GetMessagePriority(c.header + "\r\n\r\n"), c.priority) << c.header;
        EXPECT_EQ(GetMessagePriority("Subject: s\r\n" + c.header + "\r\n\r\n"), c.priority) << c.header;
        EXPECT_EQ(GetMessagePriority("Subject: s\r\n" + c.header + "\r"), c.priority) << c.header << " (lone CR)";
    }
    // The priority line stands after the empty line, so it belongs to the body and must not count.
    // The attached message also has X-Priority: 1 and is ignored in the same way.
    EXPECT_EQ(GetMessagePriority("Subject: s\r\n\r\nX-Priority: 1\r\n"), "Z");
    EXPECT_EQ(GetMessagePriority(AttachedOnly), "Z");
}

// Values 1 and 2 share the high label, 4 and 5 the low one, and 3 has none. The label ends in " -
// " so that it can be put directly in front of the text that follows.
TEST(PriorityField, TheViewersLabelOfEachPriority) {
    // From a message's own fields to what a viewer's header line says ahead of "From: ".
    struct { const char* header; const char* label; } cases[] = {
        {"X-Priority: 1", "PRIORITY:HIGH - "}, {"X-Priority: 2", "PRIORITY:HIGH - "}, {"X-Priority: 3", ""},
        {"X-Priority: 4", "PRIORITY:LOW - "},  {"X-Priority: 5", "PRIORITY:LOW - "}, {"Importance: normal", ""},
        {"X-MSMail-Priority: High", "PRIORITY:HIGH - "}, {"Subject: none", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriorityLabel(GetMessagePriority(std::string(c.header) + "\r\n\r\n")), c.label) << c.header;
    // A flag letter, a blank or nothing in its place has no label.
    for (const char* other : {"A", "F", " ", "", "3", "Z", "11"}) EXPECT_EQ(PriorityLabel(other), "") << other;
}

// Only upper-case hex digits count, so =e9 stays. The forms &#233; and =&E9 are decoded too, but
// not for plain ASCII: &#65; and =&41 remain. A number over 255 or with a leading zero is also
// left alone. The output is not scanned again: =3D41 becomes =41 and not the letter A.
TEST(HexEscapes, DecodeInOnePass) {
    struct { std::string in; std::string out; } cases[] = {
        {"Caf=E9", "Caf\xE9"}, {"Caf=e9", "Caf=e9"}, {"&#233;", "\xE9"}, {"=&E9", "\xE9"}, {"=&41", "=&41"},
        {"&#65;", "&#65;"}, {"&#0233;", "&#0233;"}, {"&#256;", "&#256;"}, {"=3D41", "=41"}, {"=4", "=4"},
        {"=", "="}, {"&#23", "&#23"}, {"a=20b", "a b"}, {"=00", std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        // The function decodes its argument in place and also returns the text, hence the copy and
        // the two checks.
        std::string arg = c.in;
        EXPECT_EQ(DecodeHexEscapes(arg), c.out) << c.in;
        EXPECT_EQ(arg, c.out) << c.in;
    }
}

// Punctuation such as colons, slashes, dots and commas disappears without a blank in its place, so
// "a/b\c.txt?" becomes "abctxt" and a path cannot climb with "..". Spam markers go as well, and
// runs of blanks shrink to one.
TEST(SafeNames, SubjectNames) {
    // The field kept is what the argument holds after the call. It differs from the result only in
    // outer blanks: the marker in front of "x#y,z" leaves a blank behind, which the returned name
    // drops. The 6 in the row with a NUL is needed, as the string would otherwise end at that
    // byte.
    struct { std::string in; const char* safe; const char* kept; } cases[] = {
        {"Re: a/b\\c.txt?", "Re abctxt", "Re abctxt"},
        {"*****SPAM***** Buy  now!!", "Buy now", "Buy now"},
        {"**Possible_Spam** x#y,z", "xyz", " xyz"},
        {std::string("a\0b\r\nc", 6), "abc", "abc"},
        {"..\\..\\windows", "windows", "windows"},
        {std::string(45, 'a'), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (auto& c : cases) {
        std::string arg = c.in;
        EXPECT_EQ(MakeSafeSubjectName(arg), c.safe);
        EXPECT_EQ(arg, c.kept);
    }
}

// File names may keep an exclamation mark, which subject names lose. Tabs, line breaks and NUL
// bytes are dropped outright. A name made only of forbidden characters comes back empty, so a
// caller has to be ready for that.
TEST(SafeNames, FileNames) {
    struct { std::string in; const char* safe; const char* kept; } cases[] = {
        {"My theme: blue!", "My theme blue!", "My theme blue!"},
        {"..\\..\\evil/x.txt", "evilxtxt", "evilxtxt"},
        {std::string("a\0b\r\nc\td", 8), "abcd", "abcd"},
        {"  padded  ", "padded", "  padded  "},
        {std::string(50, 'x') + "yz", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"*?<>|\"", "", ""},
    };
    // Cleaning and shortening also change the argument, but trimming affects the returned name
    // alone: "  padded  " keeps its blanks in the argument.
    for (auto& c : cases) {
        std::string arg = c.in;
        EXPECT_EQ(MakeSafeFileName(arg), c.safe);
        EXPECT_EQ(arg, c.kept);
    }
}

// The block includes the line end of its last field but not the empty line after it. Empty lines
// ahead of the first field are skipped, and a line holding a blank is not empty. Without an empty
// line the whole text is header.
TEST(HeaderBlock, EndsAtTheFirstEmptyLine) {
    struct { std::string message; std::string block; } cases[] = {
        {"A: 1\r\nB: 2\r\n\r\nbody", "A: 1\r\nB: 2\r\n"},
        {"A: 1\nB: 2\n\nbody", "A: 1\nB: 2\n"},
        {"\r\n\r\nA: 1\r\n\r\nbody", "A: 1\r\n"},
        {"A: 1\r\nB: 2", "A: 1\r\nB: 2"},
        {"", ""},
        {"A: 1\r\n \r\nB: 2\r\n\r\n", "A: 1\r\n \r\nB: 2\r\n"},
        {"A: 1\r\nB: 2\r\n\r", "A: 1\r\nB: 2\r\n"},  // a lone CR ending the text is an empty line
        {"A: 1\rB: 2\r\n\r\n", "A: 1\rB: 2\r\n"},   // elsewhere it is part of the line
    };
    for (const auto& c : cases) EXPECT_EQ(MessageHeaderBlock(c.message), c.block);
    // Message files of earlier versions begin with the server's status line.
    struct { std::string message; std::string block; } stored[] = {
        {"+OK 310 octets\r\nA: 1\r\n\r\nbody", "A: 1\r\n"},
        {"+OK\nA: 1\n\nbody", "A: 1\n"},
        {"+OK\r\n\r\nA: 1\r\n\r\n", ""},  // an empty header stays empty
        {"+OK 310 octets\r", ""},               // a head cut after the status line
        {"+OK: 1\r\nB: 2\r\n\r\n", "+OK: 1\r\nB: 2\r\n"},  // a field, not a status line
        {"+OKAY 1\r\n\r\n", "+OKAY 1\r\n"},
    };
    // Only "+OK" followed by a blank or a line end is taken off as a status line. After it,
    // leading empty lines are no longer skipped, because the first one already marks an empty
    // header.
    for (const auto& c : stored) EXPECT_EQ(MessageHeaderBlock(c.message), c.block) << c.message;
    bool found = false;
    // An empty value and a missing field both return an empty string, so only the flag can tell
    // them apart. It is optional and is written on failure too: the later call turns it from true
    // back to false.
    EXPECT_EQ(FindHeaderField("X-Empty:\r\nY: 1\r\n", "x-empty", &found), "");
    EXPECT_TRUE(found);
    // The field name matches in any letter case and with a blank before the colon, but "Subjects"
    // is no match for "subject". The value is returned raw, with its leading blank, so trimming is
    // left to the caller.
    EXPECT_EQ(FindHeaderField("Subject : spaced\r\n", "subject"), " spaced");
    EXPECT_EQ(FindHeaderField("Subjects: no\r\n", "subject", &found), "");
    EXPECT_FALSE(found);
}

// Broken or huge input must still give a defined result. A megabyte subject comes back in full
// length, which shows that no fixed limit cuts it.
TEST(HeaderBlock, MalformedHeadersStayHarmless) {
    // A megabyte header line and a megabyte of continuation lines.
    std::string longLine = "Subject: " + std::string(1 << 20, 'a') + "\r\nFrom: x@y\r\n\r\n";
    EXPECT_EQ(GetFromField(longLine), "x@y");
    EXPECT_EQ(GetMessageSubject(longLine).size(), size_t(1) << 20);
    std::string folded = "Subject: s";
    for (int i = 0; i < 100000; ++i) folded += "\r\n more";
    folded += "\r\nFrom: x@y\r\n\r\n";
    // Each continuation line adds " more", five characters, to the single "s": the line end goes
    // and the blank stays. From must still be found after 100000 such lines.
    EXPECT_EQ(GetMessageSubject(folded).size(), 1 + 100000 * 5u);
    EXPECT_EQ(GetReplyAddress(folded).text, "x@y");
    // NUL bytes, bare CR and a header without any line end.
    std::string nul("From: a\0b@x\r\nSubject: \0\r\n\r\n", 28);
    // The NUL inside the address becomes a blank, and a subject made of a NUL alone is empty, not
    // missing.
    EXPECT_EQ(GetFromField(nul), "a b@x");
    EXPECT_EQ(GetMessageSubject(nul), "");
    // A CR in the middle does not end a line, so the whole text is the From value and the CR shows
    // as a blank.
    EXPECT_EQ(GetReplyAddress("From: a@x\rSubject: s").text, "a@x Subject: s");
    EXPECT_EQ(GetMessageSubject("Subject: last"), "last");
    EXPECT_EQ(GetMessageId("Message-ID: <"), "");
    // A Date field with nothing after the weekday gives empty text, while the same fault in
    // Received counts as no date and gives the 17 blanks.
    EXPECT_EQ(GetMessageDate("Date: Mon,").text, "");
    EXPECT_EQ(GetMessageDate("Received: ; Mon, \r\n").text, std::string(17, ' '));
    EXPECT_EQ(GetListPostAddress("List-Post: ><\r\nFrom: <\r\n"), "?");
    // Empty brackets hold no address, so the field's text is returned as it stands instead of an
    // empty string or "?".
    EXPECT_EQ(GetSenderAddress("From: <>\r\n"), "<>");
    EXPECT_EQ(GetAddresseeName("To: \"\" <>\r\n"), "\"\" <>");
}

TEST(HeaderBlock, FuzzFindings) {
    // An envelope-like first line cut by NUL bytes, then DEL and 0xFF runs after the header:
    // safe names keep DEL (a valid file name character) but never a control byte.
    std::string found = Base64Decode(
        "PCEgVE8tTkFNRQAADQoNCgAAAAAAAAAAAAAAAAAAAAD/////////f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f/8AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABubiBMZWUgPg0KU2VuZGVyOiA8IRZTVUJKRUNUOiBUbzogbyA+DQo8aHRtbD4=");
    // An assertion is used here because the checks below mean nothing if the decoded input is too
    // short.
    ASSERT_GT(found.size(), 200u);
    // The length of 14 is spelled out because of the NUL bytes: ten characters, two NULs and the
    // line end. They stay in the block, and since the name is not followed by a colon, the
    // addressee and the subject are both reported as not found.
    EXPECT_EQ(MessageHeaderBlock(found), std::string("<! TO-NAME\0\0\r\n", 14));
    EXPECT_EQ(GetAddresseeName(found), "Unknown...");
    EXPECT_EQ(GetMessageSubject(found), "No subject...");
    std::string text = found;
    std::string safe = MakeSafeFileName(text);
    // The result is 40 characters long, the limit for a file name: 9 of text, 7 bytes FF and 24
    // DEL. The opening bracket and the NUL bytes are dropped before the cut, so they use up none
    // of that length.
    EXPECT_EQ(safe, "! TO-NAME\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + std::string(24, '\x7F'));
}

// The status line must have no effect on any reader. In each message a field that matters stands
// on the very first line, where a reader that did not skip the status line would be most likely to
// miss it.
TEST(HeaderFields, AFileWithTheServersStatusLineReadsLikeTheMessage) {
    struct Case {
        const char* name;
        std::string message;
        const char* subject;
        const char* reply;   // GetReplyAddress
        const char* sender;  // GetSenderAddress
        const char* date;
    } cases[] = {
        {"subject on the first line",
         "Subject: =?iso-8859-1?Q?F=FCr?= you\r\nFrom: =?UTF-8?Q?J=C3=B6rg?= <j@x.org>\r\n"
         "Date: Tue, 6 Mar 2007 09:14:37 +0100\r\n\r\nbody\r\n",
         "F\xFCr you", "J\xF6rg", "j@x.org", "06 Mar 2007 09:14"},
        {"reply address folded on the first line",
         "Reply-To:\r\n <r@x.org>\r\nFrom: Ann <a@x.org>\r\nSubject: s\r\n\r\n", "s", "Ann", "r@x.org",
         "                 "},
        {"Received first",
         "Received: from a by b; Tue, 6 Mar 2007 09:14:37 +0000\r\nReturn-Path: <bounce@x.org>\r\n"
         "Subject: [club] news\r\n\r\nFrom: not@this.org\r\n",
         "[club] news", "bounce@x.org", "bounce@x.org", "06 Mar 2007 09:14:37"},
    };
    // The message is first checked without a status line. If those checks pass and the later ones
    // fail, the status line is the cause.
    for (const Case& c : cases) {
        EXPECT_EQ(GetMessageSubject(c.message), c.subject) << c.name;
        EXPECT_EQ(GetReplyAddress(c.message).text, c.reply) << c.name;
        EXPECT_EQ(GetSenderAddress(c.message), c.sender) << c.name;
        EXPECT_EQ(GetMessageDate(c.message).text, c.date) << c.name;
        // The three forms have a size, words or nothing after +OK, which covers both a blank and a
        // line end following it.
        for (const char* status : {"+OK 310 octets\r\n", "+OK message follows\r\n", "+OK\r\n"}) {
            const std::string old = status + c.message;
            SCOPED_TRACE(std::string(c.name) + " after " + status);
            EXPECT_EQ(GetMessageSubject(old), c.subject);
            EXPECT_EQ(GetReplyAddress(old).text, c.reply);
            EXPECT_EQ(GetSenderAddress(old), c.sender);
            EXPECT_EQ(GetMessageDate(old).text, c.date);
            // From here on the plain message supplies the expected value, so these readers are
            // compared with themselves and need no columns in the table.
            EXPECT_EQ(GetMessageDate(old).MessageTimeZone, GetMessageDate(c.message).MessageTimeZone);
            EXPECT_EQ(GetListPostAddress(old), GetListPostAddress(c.message));
            EXPECT_EQ(GetFromField(old), GetFromField(c.message));
            EXPECT_EQ(GetAddresseeName(old), GetAddresseeName(c.message));
            EXPECT_EQ(GetMessagePriority(old), GetMessagePriority(c.message));
        }
    }
}
