// Header texts outside ASCII as the message writer puts them out: each typed text becomes header
// lines within the line limits, and the program's own reader gives back the typed text from the
// written message. Pure: builds natively too (mime_roundtrip_test has Python read them back).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "decode/mime_parts.h"
#include "send/header_words.h"
#include "send/mime_message.h"

namespace {

// Sends header texts with characters outside ASCII through WriteMimeMessage and reads them back
// with the decoding functions. Sink collects the written lines without their line ends; the tests
// check these against the length limits and join them into one message for the reader. One test
// requires that reader to return exactly what was typed, in names, subject and attachment alike.
// The other pins the precise encoded form, so that a change in both writer and reader cannot go
// unnoticed.
struct Sink : SmtpLineSink {
    std::vector<std::string> lines;
    bool Line(const std::string& line) override {
        lines.push_back(line);
        return true;
    }
};

// What every header line must keep to: printable ASCII only, a field or a continuation that starts
// with a blank, no line longer than the limit, no encoded word longer than 75 characters.
void ExpectWithinLimits(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) {
        // Taken as unsigned because a plain char may be signed, and bytes above 0x7F would then be
        // negative.
        for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << what << ": " << line;
        EXPECT_TRUE(line[0] == ' ' || line.find(':') != std::string::npos) << what << ": " << line;
        EXPECT_LE(line.size(), HeaderLineLimit) << what << ": " << line;
        for (size_t at = line.find("=?"); at != std::string::npos; at = line.find("=?", at + 2)) {
            const size_t q1 = line.find('?', at + 2), q2 = line.find('?', q1 + 1);
            // The search for the end starts after the question mark that precedes the text. In
            // "=?windows-1252?Q?=80?=" that mark and the "=" of "=80" would otherwise pass for the
            // closing "?=".
            const size_t end = line.find("?=", q2 + 1);
            ASSERT_NE(end, std::string::npos) << what << ": an encoded word without its end: " << line;
            // Adding 2 counts the closing "?=" as part of the word's length.
            EXPECT_LE(end + 2 - at, 75u) << what << ": " << line;
            at = end;
        }
    }
}

// Puts CR LF after each line, the last one too, which makes the message one string whose offsets
// the part reader's begin and headerEnd refer to.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Typed texts as a user of the program's code page writes them.
struct Typed {
    const char* what;
    std::string text;
};
// Literals are split after some escapes because a following letter such as "e" or "b" would be
// read as another hex digit. The texts cover commas, signs from 0x80 to 0x9F, underscores and
// equals signs, and long runs with and without blanks.
const std::vector<Typed> TypedTexts = {
    {"umlauts and sharp s", "Re: Gr\xFC\xDF" "e aus M\xFCnchen"},
    {"name with a comma", "M\xFCller, J\xFCrgen"},
    {"code page signs", "Preis 20 \x80 \x96 \x93" "final\x94"},
    {"accents next to punctuation", "(caf\xE9) na\xEFve_r\xE9sum\xE9? a=b"},
    {"long, folded", [] {
         std::string s;
         // One round adds 26 characters, so the text is 12*26+4=316 long and has to be folded over
         // several header lines.
         for (int i = 0; i < 12; ++i) s += "\xC4rger \xFC" "ber \xD6l und Stra\xDF" "en ";
         return s + "Ende";
     }()},
    {"one long word", std::string(150, '\xE9')},
    {"blanks no line holds", "a=" + std::string(70, ' ') + "\xFE x " + std::string(90, 'y')},
    {"something that looks encoded", "=?ISO-8859-1?Q?x?= stays as typed \xE9"},
    {"plain ASCII", "Lunch on Friday?"},
};

std::string Repeated(const std::string& piece, int times) {
    std::string s;
    while (times-- > 0) s += piece;
    return s;
}

// Puts the same typed text into both names, the Reply-To, the subject and the attachment's file
// name, so one message tests all these forms. None of the texts contains a backslash, so the file
// name after the folder is the whole text plus ".pdf".
MimeMessageInput Message(const std::string& typed) {
    MimeMessageInput in;
    in.messageIdLine = "Message-Id: <200601011200ABCDEFGHIJK000@smtp.example.com>";
    in.dateLine = "Date: Sun, 01 Jan 2006 12:00:00 +0000";
    in.fromLine = MakeAddressLine(typed, "ann@example.com");
    in.toLine = MakeAddressLine(typed, "bob@example.org");
    in.replyTo = MakeAddressLine(typed, "reply@example.com");
    in.subject = typed;
    in.body = "<p>Hi</p>";
    in.attachments = "C:\\docs\\" + typed + ".pdf";
    // Ignores the path and hands over one small block, so names that no disk would accept can be
    // used.
    in.readFile = [](const std::string&, const std::function<bool(std::string_view)>& block) { return block("%PDF"); };
    return in;
}

}  // namespace

TEST(HeaderWords, TypedTextsComeBackFromTheWrittenMessageThroughTheProgramsReader) {
    for (const Typed& t : TypedTexts) {
        Sink sink;
        MimeWriteEvents events;
        ASSERT_EQ(WriteMimeMessage(Message(t.text), sink, events), MimeWriteResult::Written) << t.what;
        std::vector<std::string> header;
        for (const std::string& line : sink.lines) {
            // The first empty line ends the header; the limits checked here do not apply to the
            // body.
            if (line.empty()) break;
            header.push_back(line);
        }
        ExpectWithinLimits(header, t.what);
        const std::string message = Joined(sink.lines);

        // The field's value still begins with the blank after the colon, which substr(1) takes
        // off.
        EXPECT_EQ(DecodeEncodedWords(FindHeaderField(message, "Subject")).substr(1), t.text) << t.what;
        EXPECT_EQ(GetMessageSubject(message), t.text) << t.what;  // as the mailbox lists show it
        EXPECT_EQ(GetAddresseeName(message), t.text) << t.what;
        // The From name is the correspondent when there is a Reply-To.
        EXPECT_EQ(GetReplyAddress(message).text, t.text) << t.what;
        EXPECT_EQ(GetFromField(message), "ann@example.com") << t.what;

        // The attachment's name, from Content-Disposition and from Content-Type alike.
        MimeTree tree = ParseMime(message);
        const MimePart* attachment = nullptr;
        for (const MimePart& p : tree.parts)
            if (p.disposition == "attachment") attachment = &p;
        // Stops the test before the pointer is used for the parameters below.
        ASSERT_NE(attachment, nullptr) << t.what;
        const MimeParam* filename = FindParam(attachment->dispositionParams, "filename");
        const MimeParam* name = FindParam(attachment->typeParams, "name");
        ASSERT_TRUE(filename && name) << t.what;
        EXPECT_EQ(ParamText(*filename), t.text + ".pdf") << t.what;
        // The two parameters carry the name differently: ParamText alone restores filename, while
        // name holds encoded words that need a second decoding step.
        EXPECT_EQ(DecodeEncodedWords(ParamText(*name)), t.text + ".pdf") << t.what;
        std::vector<std::string> partHeader;
        for (size_t at = attachment->begin; at < attachment->headerEnd;) {
            const size_t end = message.find("\r\n", at);
            partHeader.push_back(message.substr(at, end - at));
            // Steps over the CR LF to the start of the next header line, until the offset reaches
            // the end of the part's header.
            at = end + 2;
        }
        ExpectWithinLimits(partHeader, std::string(t.what) + " (attachment)");
    }
}

TEST(HeaderWords, PlainTextStaysAsItIsAndOtherTextTakesItsForm) {
    struct Case {
        const char* what;
        std::vector<std::string> lines, expected;
    };
    const std::string uml = "Gr\xFC\xDF" "e aus M\xFCnchen.pdf";
    // Neighbouring words that need encoding are joined into one encoded word with "_" for the
    // blank, since readers drop blanks between two encoded words. The 40 accented letters split
    // into 16+20+4: the first section has fewer because it also carries the character set, and
    // both full lines come to 74 characters.
    const Case cases[] = {
        {"plain subject", UnstructuredFieldLines("Subject", "Lunch =? no, lunch"),
         {"Subject: Lunch =? no, lunch"}},
        {"plain subject, long", UnstructuredFieldLines("Subject", std::string(100, 'x')),
         {"Subject: " + std::string(100, 'x')}},
        {"subject: only the words that need it", UnstructuredFieldLines("Subject", "Re: Gr\xFC\xDF" "e aus M\xFCnchen"),
         {"Subject: Re: =?ISO-8859-1?Q?Gr=FC=DFe?= aus =?ISO-8859-1?Q?M=FCnchen?="}},
        {"neighbouring words as one run", UnstructuredFieldLines("Subject", "Hi J\xFCrgen M\xFCller!"),
         {"Subject: Hi =?ISO-8859-1?Q?J=FCrgen_M=FCller!?="}},
        {"the code page's own signs", UnstructuredFieldLines("Subject", "20 \x80"),
         {"Subject: 20 =?windows-1252?Q?=80?="}},
        {"plain address", AddressFieldLines("To", "\"Bob Brown\" <bob@example.org>"),
         {"To: \"Bob Brown\" <bob@example.org>"}},
        {"name that needs it", AddressFieldLines("To", "\"M\xFCller, J\xFCrgen\" <j@example.org>"),
         {"To: =?ISO-8859-1?Q?M=FCller=2C_J=FCrgen?= <j@example.org>"}},
        {"a list: only that name", AddressFieldLines("Cc", "a@example.org, J\xFCrgen <j@example.org>"),
         {"Cc: a@example.org, =?ISO-8859-1?Q?J=FCrgen?= <j@example.org>"}},
        {"plain file name", FileNameParameterLines("filename", "report 2.pdf", true), {" filename=\"report 2.pdf\""}},
        {"file name, RFC 2231", FileNameParameterLines("filename", uml, true),
         {" filename*=ISO-8859-1''Gr%FC%DFe%20aus%20M%FCnchen.pdf"}},
        {"file name, encoded words", FileNameParameterLines("name", uml, false),
         {" name=\"=?ISO-8859-1?Q?Gr=FC=DFe_aus_M=FCnchen=2Epdf?=\""}},
        {"long file name in sections", FileNameParameterLines("filename", std::string(40, '\xE9') + ".txt", true),
         {" filename*0*=ISO-8859-1''" + Repeated("%E9", 16) + ";", " filename*1*=" + Repeated("%E9", 20) + ";",
          " filename*2*=%E9%E9%E9%E9.txt"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, c.expected) << c.what;
}
