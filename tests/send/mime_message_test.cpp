// The outgoing MIME writer over in-memory files: header order, the part tree at each level,
// content ids, quoted-printable, dot-stuffing and boundary collisions. Pure: builds natively too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "decode/codecs.h"
#include "send/mime_message.h"

namespace {

// Stands in for the SMTP connection and keeps the accepted lines without their CR LF. Once
// failAfter lines are held it refuses more and does not store them: with 5, the sixth call returns
// false. The default is the largest size_t, so nothing is refused.
struct CaptureSink : SmtpLineSink {
    std::vector<std::string> lines;
    size_t failAfter = static_cast<size_t>(-1);
    bool Line(const std::string& line) override {
        if (lines.size() >= failAfter) return false;
        lines.push_back(line);
        return true;
    }
};

// Keeps what the writer reports beside the message itself. The counts and lists grow over its
// whole life, so a test that compares exact totals needs a new one for each message.
struct RecordingWriteEvents : MimeWriteEvents {
    size_t counted = 0;
    int steps = 0;
    std::vector<std::string> names, log;
    void Count(size_t bytes) override { counted += bytes; }
    void ProgressStep() override { ++steps; }
    void ShowFileName(const std::string& name) override { names.push_back(name); }
    void Log(const std::string& line) override { log.push_back(line); }
};

// The map is searched by exact path, so a different case or a stray blank makes a file unreadable.
// sun.jpg gives its length of 18 because it holds a zero byte that would otherwise end the string,
// and noext has GIF bytes but no extension to tell its type.
const std::map<std::string, std::string> Files = {
    {"C:\\pics\\sun.jpg", std::string("\xFF\xD8\xFF\xE0 jpeg bytes \x00\x01", 18)},
    {"C:\\pics\\noext", "GIF89a..."},
    {"C:\\docs\\report.pdf", std::string(200, 'P')},
    {"C:\\music\\tune.mid", "MThd...."},
};

// A complete message with no files, reply fields or business card. Each call returns a new copy,
// so a test can change the fields it is about without touching the others.
MimeMessageInput BaseInput() {
    MimeMessageInput in;
    in.messageIdLine = "Message-Id: <200601011200ABCDEFGHIJK000@smtp.example.com>";
    in.dateLine = "Date: Sun, 01 Jan 2006 12:00:00 +0000";
    in.fromLine = MakeAddressLine("Ann Sender", "ann@example.com");
    in.toLine = MakeAddressLine("Bob", "bob@example.org");
    in.subject = "Hello";
    in.body = "<html><body><p>Hi Bob</p></body></html>";
    in.themeName = "Plain";
    // Hands over the whole file as one block and passes on the answer of the block function. An
    // unknown path returns false without a block, which the writer reports as FileUnreadable.
    in.readFile = [](const std::string& path, const std::function<bool(std::string_view)>& block) {
        auto it = Files.find(path);
        return it != Files.end() && block(it->second);
    };
    return in;
}

std::vector<std::string> Write(const MimeMessageInput& in, RecordingWriteEvents* events = nullptr) {
    CaptureSink sink;
    RecordingWriteEvents local;
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and cannot
    // stand in a function that returns one. After a failure the lines so far still go back to the
    // caller.
    EXPECT_EQ(WriteMimeMessage(in, sink, events ? *events : local), MimeWriteResult::Written);
    return sink.lines;
}

// Takes every line that starts with two dashes, in order. It cannot tell a delimiter from content
// that looks like one, which the boundary collision test relies on.
std::vector<std::string> BoundaryLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("--", 0) == 0) out.push_back(l);
    return out;
}

// Finds the first line equal to the whole text, not one that merely contains it. A missing line
// gives the largest size_t, and adding 1 to that wraps to 0, so check the result before using it
// as a position.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return static_cast<size_t>(-1);
}

}  // namespace

// Compares the start of the message line by line, since the order of the headers matters here as
// much as their text. The boundary parameter has two dashes fewer than the delimiter lines because
// MIME puts "--" before the boundary on each delimiter, and another "--" after it on the last.
TEST(MimeMessage, HeaderLinesInOrder) {
    MimeMessageInput in = BaseInput();
    in.inReplyTo = "abc@host";
    in.replyTo = "reply@example.com";
    in.priority = 1;
    std::vector<std::string> lines = Write(in);
    const std::vector<std::string> head = {
        "In-Reply-To: <abc@host>",
        "Message-Id: <200601011200ABCDEFGHIJK000@smtp.example.com>",
        "Date: Sun, 01 Jan 2006 12:00:00 +0000",
        "Reply-To: reply@example.com",
        "From: \"Ann Sender\" <ann@example.com>",
        "To: \"Bob\" <bob@example.org>",
        "Subject: Hello",
        "MIME-Version: 1.0",
        "Content-Type: multipart/alternative;",
        "        type=\"multipart/alternative\";",
        "        boundary=\"----0001_TEXT\"",
        "X-Mailer: Ostra Mail VOVU - v9.03 ",
        "X-Priority: 1",
        "X-MSMail-Priority: High",
        "",
        "This is a multi-part message in MIME format.",
        "",
        "",
        "------0001_TEXT",
        "Content-Type: text/plain;",
        "        charset=\"ISO-8859-1\"",
        "Content-Transfer-Encoding: quoted-printable",
    };
    ASSERT_GE(lines.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << i;
    EXPECT_EQ(lines.back(), "");
    // A message without files ends with the closing delimiter of the text parts and one empty
    // line.
    EXPECT_EQ(lines[lines.size() - 2], "------0001_TEXT--");
}

TEST(MimeMessage, OptionalHeadersAndPriorities) {
    struct Case {
        int priority;
        const char* xPriority;
        const char* msPriority;
    } cases[] = {{5, "X-Priority: 5", "X-MSMail-Priority: Low"}, {3, "X-Priority: 3", "X-MSMail-Priority: Normal"},
                 {0, "X-Priority: 3", "X-MSMail-Priority: Normal"}};
    // Priority 0, the value of an input that sets none, must give the same two lines as 3.
    for (const Case& c : cases) {
        MimeMessageInput in = BaseInput();
        in.priority = c.priority;
        in.toLine.clear();  // the file for another mail program carries no To line
        std::vector<std::string> lines = Write(in);
        EXPECT_EQ(lines[0].rfind("Message-Id: ", 0), 0u);  // no In-Reply-To, no Reply-To
        // Message-Id, Date and From take places 0 to 2. With the To line cleared, Subject moves up
        // to 3, and no empty line is left that would end the headers early.
        EXPECT_EQ(lines[3], "Subject: Hello");
        EXPECT_NE(IndexOf(lines, c.xPriority), static_cast<size_t>(-1)) << c.priority;
        EXPECT_NE(IndexOf(lines, c.msPriority), static_cast<size_t>(-1)) << c.priority;
    }
}

TEST(MimeMessage, GroupMailShowsTheAddresseeNameWithTheSenderAddress) {
    MimeMessageInput in = BaseInput();
    // For a group the address is the path of a list file. groupRecipients makes the header show
    // the sender's address in its place, so the local path does not go out with the mail.
    in.toLine = MakeAddressLine("Club members", "C:\\groups\\club.txt");
    in.groupRecipients = true;
    std::vector<std::string> lines = Write(in);
    EXPECT_NE(IndexOf(lines, "To: \"Club members\" <ann@example.com>"), static_cast<size_t>(-1));
}

// A CR LF inside a value would end its header and let the rest pass as a header of its own, and a
// lone dot line would end the whole message in SMTP. Each value here tries one of these.
TEST(MimeMessage, LineBreaksInHeaderValuesNeverStartANewHeader) {
    MimeMessageInput in = BaseInput();
    in.subject = "Hi\r\nBcc: victim@example.com";
    in.replyTo = "a@b.c\nX-Evil: 1";
    in.inReplyTo = "id\r\n.\r\n";
    in.fromLine = MakeAddressLine("Ann\r\nX: y", "ann@example.com\r\n");
    std::vector<std::string> lines = Write(in);
    size_t end = IndexOf(lines, "This is a multi-part message in MIME format.");
    // Covers the headers only: the loop stops before the empty line that stands just above the
    // multipart text.
    for (size_t i = 0; i + 1 < end; ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].rfind("Bcc:", 0), 0u);
        EXPECT_NE(lines[i].rfind("X-Evil", 0), 0u);
    }
    // CR and LF each become one blank, so the name shows two blanks before "X: y". The pair at the
    // end of the address is dropped.
    EXPECT_EQ(lines[IndexOf(lines, "From: \"Ann  X: y\" <ann@example.com>")], "From: \"Ann  X: y\" <ann@example.com>");
}

// The levels nest: text and HTML in 0001, that with the pictures in 0002, and that with
// attachments and card in 0003. A level is written only if it has something to hold, and the
// outermost one gives the type in the header. In the last case b3, b2 and b1 open in turn, the
// second b1 is the HTML, two b2 hold the pictures, and three b3 hold two attachments and the card.
TEST(MimeMessage, PartTreeAtEachLevel) {
    const std::string b1 = "------0001_TEXT", b2 = "------0002_EMBEDDED_FILE", b3 = "------0003_ATTACHED_FILE";
    struct Case {
        const char* name;
        std::vector<std::string> localFiles;
        std::string attachments;
        bool card;
        std::string topType;
        std::vector<std::string> boundaries;
    } cases[] = {
        {"text and HTML only", {}, "", false, "Content-Type: multipart/alternative;", {b1, b1, b1 + "--"}},
        {"one picture", {"C:\\pics\\sun.jpg"}, "", false, "Content-Type: multipart/related;",
         {b2, b1, b1, b1 + "--", b2, b2 + "--"}},
        {"business card only", {}, "", true, "Content-Type: multipart/mixed;", {b3, b1, b1, b1 + "--", b3, b3 + "--"}},
        {"attachment only", {}, " C:\\docs\\report.pdf ", false, "Content-Type: multipart/mixed;",
         {b3, b1, b1, b1 + "--", b3, b3 + "--"}},
        {"everything", {"C:\\pics\\sun.jpg", "C:\\music\\tune.mid"}, "C:\\docs\\report.pdf;C:\\pics\\noext", true,
         "Content-Type: multipart/mixed;",
         {b3, b2, b1, b1, b1 + "--", b2, b2, b2 + "--", b3, b3, b3, b3 + "--"}},
    };
    for (const Case& c : cases) {
        MimeMessageInput in = BaseInput();
        in.localFiles = c.localFiles;
        for (const std::string& f : c.localFiles) in.body += "<img src=\"" + f + "\">";
        // Entries are split at semicolons and the blanks around them dropped. Otherwise "
        // C:\docs\report.pdf " would not be found in Files and the write would fail.
        in.attachments = c.attachments;
        in.businessCard = c.card;
        std::vector<std::string> lines = Write(in);
        EXPECT_EQ(lines[IndexOf(lines, "MIME-Version: 1.0") + 1], c.topType) << c.name;
        EXPECT_EQ(BoundaryLines(lines), c.boundaries) << c.name;
    }
}

TEST(MimeMessage, EmbeddedFilesByContentIdWithTheirTypes) {
    MimeMessageInput in = BaseInput();
    // Entry 2 is empty and keeps its number; entry 4 is no media file and is not embedded.
    in.localFiles = {"C:\\pics\\sun.jpg", "", "C:\\music\\tune.mid", "C:\\docs\\report.pdf", "C:\\pics\\noext"};
    in.body = "<html><body background=\"C:\\pics\\sun.jpg\"><bgsound src=\"C:\\Music\\TUNE.mid\">"
              "<img src=\"C:\\pics\\noext\"><a href=\"C:\\docs\\report.pdf\">r</a></body></html>";
    RecordingWriteEvents events;
    std::vector<std::string> lines = Write(in, &events);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    // In the quoted-printable HTML each "=" is written as "=3D", so the attribute has to be
    // searched for in that form.
    EXPECT_NE(all.find("background=3D\"cid:OM_1_@OM\""), std::string::npos);
    EXPECT_NE(all.find("src=3D\"cid:OM_3_@OM\""), std::string::npos);  // the path matched without regard to case
    EXPECT_NE(all.find("src=3D\"cid:OM_5_@OM\""), std::string::npos);
    // A link to a file that is not embedded keeps its path, as there is no part that a cid address
    // could point to.
    EXPECT_NE(all.find("C:\\docs\\report.pdf"), std::string::npos);
    struct Part {
        const char* type;
        const char* name;
        const char* id;
    } parts[] = {{"Content-Type: image/jpeg;", "        name=\"sun.jpg\"", "Content-ID: <OM_1_@OM>"},
                 {"Content-Type: audio/midi;", "        name=\"tune.mid\"", "Content-ID: <OM_3_@OM>"},
                 {"Content-Type: image/gif;", "        name=\"noext\"", "Content-ID: <OM_5_@OM>"}};
    for (const Part& p : parts) {
        // The type line places the whole part: the delimiter stands just above it, and name,
        // encoding and id follow in this order. The id must equal the one in the body, as this is
        // how a mail program finds the picture.
        size_t at = IndexOf(lines, p.type);
        ASSERT_NE(at, static_cast<size_t>(-1)) << p.type;
        EXPECT_EQ(lines[at - 1], "------0002_EMBEDDED_FILE");
        EXPECT_EQ(lines[at + 1], p.name);
        EXPECT_EQ(lines[at + 2], "Content-Transfer-Encoding: base64");
        EXPECT_EQ(lines[at + 3], p.id);
    }
    EXPECT_EQ(all.find("OM_2_@OM"), std::string::npos);
    EXPECT_EQ(all.find("OM_4_@OM"), std::string::npos);
    EXPECT_EQ(events.names, (std::vector<std::string>{"sun.jpg", "tune.mid", "noext"}));
    EXPECT_EQ(events.steps, 3);  // one base64 line per small file
}

TEST(MimeMessage, AttachmentsInOrderAndTheCardLast) {
    MimeMessageInput in = BaseInput();
    // The semicolon at the end must not make a third, empty entry, which would fail as an
    // unreadable file.
    in.attachments = "C:\\docs\\report.pdf; C:\\pics\\sun.jpg;";
    in.businessCard = true;
    RecordingWriteEvents events;
    std::vector<std::string> lines = Write(in, &events);
    size_t first = IndexOf(lines, " filename=\"report.pdf\"");
    size_t second = IndexOf(lines, " filename=\"sun.jpg\"");
    size_t card = IndexOf(lines, " filename=\"no-ads.vcf\"");
    ASSERT_NE(first, static_cast<size_t>(-1));
    EXPECT_LT(first, second);
    EXPECT_LT(second, card);
    const std::vector<std::string> attachmentHead = {"------0003_ATTACHED_FILE", "Content-Disposition: attachment;",
                                                     " filename=\"report.pdf\"", "Content-Transfer-Encoding: base64",
                                                     "Content-Type: application/octet-stream;", " name=\"report.pdf\"", ""};
    // The filename is the third line of the part, so the comparison starts two lines above it. The
    // seven lines of the head end at first + 4, and the data begins at first + 5.
    for (size_t i = 0; i < attachmentHead.size(); ++i) EXPECT_EQ(lines[first - 2 + i], attachmentHead[i]);
    // 200 bytes: three base64 lines of 76 characters and one of 40.
    EXPECT_EQ(lines[first + 5].size(), 76u);
    EXPECT_EQ(lines[first + 7].size(), 76u);
    // Three lines hold 3 * 57 = 171 bytes. The 29 left need 10 groups of 4 characters, which makes
    // 40.
    EXPECT_EQ(lines[first + 8].size(), 40u);
    const std::vector<std::string> cardLines = {"BEGIN:VCARD", "VERSION:2.1", "N:;no-ads", "FN:no-ads",
                                                std::string("EMAIL;PREF;INTERNET:") + BusinessCardAddress,
                                                "REV:20060101T100000Z", "END:VCARD", "", "------0003_ATTACHED_FILE--"};
    // The card's filename line is followed by four more lines of part head, so the card text
    // starts five lines below it. It goes out as plain lines, not as Base64.
    for (size_t i = 0; i < cardLines.size(); ++i) EXPECT_EQ(lines[card + 5 + i], cardLines[i]);
    // Nothing follows the closing delimiter here, whereas the message with text parts alone ends
    // with an empty line.
    EXPECT_EQ(lines.size(), card + 5 + cardLines.size());
    const std::vector<std::string> tail = {"Attached File..... C:\\docs\\report.pdf", "Attached File..... C:\\pics\\sun.jpg",
                                           "Business Card .... no-ads.vcf"};
    // Attachments are logged by full path, although the message itself shows only the file name.
    EXPECT_EQ(std::vector<std::string>(events.log.end() - 3, events.log.end()), tail);
}

TEST(MimeMessage, LogLinesAndCountedBytes) {
    MimeMessageInput in = BaseInput();
    in.replyTo = "r@example.com";
    in.body = "<p>A line of text</p>";
    RecordingWriteEvents events;
    std::vector<std::string> lines = Write(in, &events);
    const std::vector<std::string> head = {"Reply to ...... r@example.com",
                                           "Sender ........ \"Ann Sender\" <ann@example.com>",
                                           "Recipient ..... \"Bob\" <bob@example.org>",
                                           "Subject ....... Hello",
                                           "Priority ...... Normal",
                                           "+" + std::string(50, '-')};
    // Makes sure that the entries compared below exist and that more follow them, so that back()
    // is not one of the head lines.
    ASSERT_GE(events.log.size(), head.size() + 3);
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(events.log[i], head[i]);
    EXPECT_EQ(events.log.back(), "Theme used ....... Plain");
    // Only the HTML part counts: its lines, each with its CR LF.
    size_t start = IndexOf(lines, "Content-Type: text/html;") + 4, end = lines.size() - 3;
    size_t expected = 0;
    // The sink gets lines without their line ends, so the 2 bytes of CR LF are added to each one.
    for (size_t i = start; i < end; ++i) expected += lines[i].size() + 2;
    EXPECT_EQ(events.counted, expected);
}

TEST(MimeMessage, QuotedPrintableLines) {
    struct Case {
        const char* name;
        std::string text;
        size_t max;
        bool html;
        std::vector<std::string> lines;
    } cases[] = {
        {"equals sign", "1=2\r\n", 70, false, {"1=3D2"}},
        {"8-bit and controls", "caf\xE9 \x01\x7F", 70, false, {"caf=E9 =01=7F"}},
        {"trailing blank and tab", "a \r\n \r\nb\t\r\n", 70, false, {"a=20", "=20", "b=09"}},
        {"blank inside kept", "a b\r\n", 70, false, {"a b"}},
        {"lone dot", ".\r\n", 70, false, {"=2E"}},
        {"leading dots", "...\r\n.a\r\n", 70, false, {"=2E..", "=2Ea"}},
        {"no final line break", "x\r\n\r\ny", 70, false, {"x", "", "y"}},
        {"150 characters", std::string(150, 'x'), 70, false,
         {std::string(70, 'x') + "=", std::string(70, 'x') + "=", std::string(10, 'x')}},
        {"cut never splits a code", std::string(69, 'x') + "=" + std::string(5, 'y'), 70, false,
         {std::string(69, 'x') + "=", "=3D" + std::string(5, 'y')}},
        {"bare LF kept as a byte", "a\nb\r\n", 70, false, {"a=0Ab"}},
    };
    // The limit does not include the "=" of a soft break, so 150 characters give lines of 71, 71
    // and 10. After 69 characters an "=" would need places 70 to 72 as "=3D", so the break comes
    // before it. A CR LF ends a line and leaves no empty one behind at the end of the text.
    for (const Case& c : cases) EXPECT_EQ(QuotedPrintableLines(c.text, c.max, c.html), c.lines) << c.name;
}

TEST(MimeMessage, LongHtmlLinesBreakAfterTagsWithinTheLimit) {
    std::string line;
    while (line.size() < 2000) line += "<td>cell text " + std::to_string(line.size()) + "</td>";
    std::vector<std::string> lines = QuotedPrintableLines(line + "\r\n", 900, true);
    // More than 2000 characters at a limit of 900 need at least three lines, so the loop meets
    // real soft breaks and not just a last line.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // 900 characters of content and one "=" for the soft break.
        EXPECT_LE(lines[i].size(), 901u);
        if (i + 1 < lines.size()) {
            ASSERT_EQ(lines[i].back(), '=');
            // The character before the soft break must close a tag, so that no break falls inside
            // a tag or a word.
            EXPECT_EQ(lines[i][lines[i].size() - 2], '>');
            joined += lines[i].substr(0, lines[i].size() - 1);
        } else {
            joined += lines[i];
        }
    }
    // The cells contain no "=", so taking off the soft breaks must give back the exact input, with
    // nothing lost or doubled at a cut.
    EXPECT_EQ(joined, line);
    // No ">" to break at: a soft break at the limit that keeps "=3D" whole.
    std::string plain = std::string(899, 'a') + "=b" + std::string(200, 'c');
    lines = QuotedPrintableLines(plain, 900, true);
    // The 899 letters leave one place before the limit, too few for "=3D", so the line ends there
    // and the code opens the next one.
    EXPECT_EQ(lines[0], std::string(899, 'a') + "=");
    EXPECT_EQ(lines[1].substr(0, 4), "=3Db");
}

// In SMTP a line with a single dot ends the message, so a line that starts with a dot is sent with
// one more, which the receiver takes off again. A dot further on, or an empty line, stays as it
// is.
TEST(MimeMessage, DotStuffing) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"...", "...."}, {".a", "..a"}, {".", ".."}, {"a.", "a."}, {"", ""}};
    for (const Case& c : cases) {
        CaptureSink sink;
        ASSERT_TRUE(SmtpSendLine(sink, c.in));
        EXPECT_EQ(sink.lines, std::vector<std::string>{c.out}) << c.in;
    }
    // The writer itself never gives a line that starts with a dot.
    MimeMessageInput in = BaseInput();
    in.body = ".\r\n.hidden { color: red }\r\n<p>text</p>\r\n..\r\n";
    // Looks at the writer's own output, before SmtpSendLine could add a dot. Quoted-printable has
    // already turned a leading dot into "=2E".
    for (const std::string& l : Write(in)) EXPECT_NE(l.rfind(".", 0), 0u) << l;
}

// A content line equal to a closing delimiter would end the text parts early for the reader. The
// suffix "=_OM" cannot occur in quoted-printable text, where "=" is followed by two hex digits or
// the line end.
TEST(MimeMessage, BoundaryFoundInTheContentGetsASuffix) {
    MimeMessageInput in = BaseInput();
    in.localFiles = {"C:\\pics\\sun.jpg"};
    in.attachments = "C:\\docs\\report.pdf";
    in.body = "<html><body><img src=\"C:\\pics\\sun.jpg\">\r\n------0001_TEXT--\r\n<p>x</p></body></html>";
    std::vector<std::string> lines = Write(in);
    std::vector<std::string> boundaries = BoundaryLines(lines);
    // Every delimiter uses the suffixed boundaries; the content's own line is no delimiter.
    int suffixed = 0;
    // The comparison gives true or false, which counts as 1 or 0 in the sum.
    for (const std::string& b : boundaries) suffixed += b.find("=_OM") != std::string::npos;
    EXPECT_EQ(suffixed + 2, static_cast<int>(boundaries.size()));  // the text's line shows in both parts
    // Only the 0001 text occurs in the body, yet the outer boundary gets the suffix as well.
    EXPECT_NE(IndexOf(lines, "        boundary=\"----0003_ATTACHED_FILE=_OM\""), static_cast<size_t>(-1));
    EXPECT_NE(IndexOf(lines, "        boundary=\"----0001_TEXT=_OM\""), static_cast<size_t>(-1));
}

TEST(MimeMessage, FailuresStopTheMessage) {
    MimeMessageInput in = BaseInput();
    in.attachments = "C:\\missing.zip";
    CaptureSink sink;
    RecordingWriteEvents events;
    std::string failed;
    // The path is not in Files, so the reader returns false. The result says what kind of failure
    // it was, and the last argument names the file.
    EXPECT_EQ(WriteMimeMessage(in, sink, events, &failed), MimeWriteResult::FileUnreadable);
    EXPECT_EQ(failed, "C:\\missing.zip");

    CaptureSink refusing;
    refusing.failAfter = 5;
    EXPECT_EQ(WriteMimeMessage(BaseInput(), refusing, events), MimeWriteResult::SinkFailed);
    // Five lines were accepted and the sixth refused. The writer has to stop there and return the
    // failure.
    EXPECT_EQ(refusing.lines.size(), 5u);
}

// An attachment's base64 lines as the whole file encoded at once gives them.
std::vector<std::string> WholeFileLines(const std::string& bytes) {
    std::string encoded = Base64Encode(bytes);
    std::vector<std::string> lines;
    // Cuts at 76 characters, the Base64 form of 57 bytes. Empty input gives no line at all, not
    // one empty line.
    for (size_t pos = 0; pos < encoded.size(); pos += 76) lines.push_back(encoded.substr(pos, 76));
    return lines;
}

// The lines between the attachment's blank line and the blank line after it.
std::vector<std::string> AttachmentBody(const std::vector<std::string>& lines) {
    // Goes past the name line and the empty line below it to the first line of data. For an empty
    // file the next line is already empty, so start and end meet and the result is empty.
    size_t start = IndexOf(lines, " name=\"data.bin\"") + 2, end = start;
    while (end < lines.size() && !lines[end].empty()) ++end;
    return std::vector<std::string>(lines.begin() + start, lines.begin() + end);
}

TEST(MimeMessage, FilesStreamedInBlocksGiveTheLinesOfTheWholeFile) {
    const size_t B = MimeFileBlockSize;
    // A full block then holds whole lines of 57 bytes, and no line has to be joined from two
    // blocks. A block size that breaks this rule stops the build here.
    static_assert(MimeFileBlockSize % 57 == 0);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "oml_mime_blocks";
    std::filesystem::create_directories(dir);
    // The sizes lie on and next to the edges of a line and of a block. The last is two blocks, one
    // full line and 2 bytes, so it ends in a short, padded line.
    for (size_t size : {size_t(0), size_t(1), size_t(56), size_t(57), size_t(58), B - 1, B, B + 1, 2 * B + 57 + 2}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 11);
        const std::vector<std::string> expected = WholeFileLines(bytes);
        const std::string path = (dir / "data.bin").string();
        // Binary mode matters: in text mode Windows would write each LF byte as CR LF, and the
        // file would no longer match bytes.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);

        // From disk through the writer's own reader, and from memory in pieces that cut the lines anywhere.
        for (size_t piece : {size_t(0), size_t(1), size_t(56), size_t(1000), B + 5}) {
            MimeMessageInput in = BaseInput();
            in.attachments = path;
            // A piece size of 0 stands for no reader at all, which makes the writer open the path
            // on disk itself.
            if (piece == 0)
                in.readFile = nullptr;
            else
                in.readFile = [&](const std::string&, const std::function<bool(std::string_view)>& block) {
                    // substr shortens the last piece to what is left. For an empty file the loop
                    // makes no call and the reader still reports success, so an empty attachment
                    // is no error.
                    for (size_t pos = 0; pos < bytes.size(); pos += piece)
                        if (!block(std::string_view(bytes).substr(pos, piece))) return false;
                    return true;
                };
            RecordingWriteEvents events;
            std::vector<std::string> lines = Write(in, &events);
            std::vector<std::string> body = AttachmentBody(lines);
            // Compared as one truth value, so that a failure prints the sizes and not thousands of
            // lines.
            EXPECT_TRUE(body == expected) << size << " bytes in pieces of " << piece << ": " << body.size()
                                          << " lines against " << expected.size();
            // Progress goes up once for each Base64 line, however the data was cut, and not at all
            // for an empty file.
            EXPECT_EQ(events.steps, static_cast<int>(expected.size()));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(MimeMessage, AFileThatFailsMidwayStopsTheMessage) {
    const std::string bytes(MimeFileBlockSize * 2, 'x');
    MimeMessageInput in = BaseInput();
    in.attachments = "C:\\big.bin; C:\\docs\\report.pdf";
    in.readFile = [&](const std::string&, const std::function<bool(std::string_view)>& block) {
        // The block function runs first and its lines reach the sink. The false after it then
        // makes the reader as a whole fail.
        return block(std::string_view(bytes).substr(0, MimeFileBlockSize)) && false;  // then a read error
    };
    CaptureSink sink;
    RecordingWriteEvents events;
    std::string failed;
    EXPECT_EQ(WriteMimeMessage(in, sink, events, &failed), MimeWriteResult::FileUnreadable);
    EXPECT_EQ(failed, "C:\\big.bin");
    // The first block went out, nothing after it: no closing boundary, no second attachment.
    EXPECT_EQ(sink.lines.back(), Base64Encode(std::string(57, 'x')));
    EXPECT_EQ(IndexOf(sink.lines, " name=\"report.pdf\""), static_cast<size_t>(-1));
    // The log names an attachment only once it is complete, so a file that broke off must not
    // appear there.
    EXPECT_EQ(std::find(events.log.begin(), events.log.end(), "Attached File..... C:\\big.bin"), events.log.end());

    // A sink that fails inside a file is a sink failure, not the file's.
    in.readFile = BaseInput().readFile;
    in.attachments = "C:\\docs\\report.pdf";
    CaptureSink all;
    Write(in).swap(all.lines);
    CaptureSink refusing;
    // The limit is taken from a full run. It lets through the name line, the empty line and the
    // first Base64 line, and refuses the second of the file's four lines.
    refusing.failAfter = IndexOf(all.lines, " name=\"report.pdf\"") + 3;
    failed.clear();
    EXPECT_EQ(WriteMimeMessage(in, refusing, events, &failed), MimeWriteResult::SinkFailed);
    // Cleared before the call, as it still held the path from the first half. It must stay empty,
    // or the user would be told that a good file could not be read.
    EXPECT_EQ(failed, "");
}

TEST(MimeMessage, PlainTextAlternative) {
    // The note holds a line break, so it has to be removed from the body as a whole and not line
    // by line.
    std::string body = "<html><body><p>Hello Bob</p>*** OM Note: drop this\r\nand this ____\r\n<p>Bye</p></body></html>";
    std::string plain = PlainTextOfBody(body);
    // Only the presence of words is checked, so blanks and line breaks in the plain text may
    // change without failing the test.
    EXPECT_NE(plain.find("Hello Bob"), std::string::npos);
    EXPECT_NE(plain.find("Bye"), std::string::npos);
    EXPECT_EQ(plain.find("OM Note"), std::string::npos);
    EXPECT_EQ(plain.find("<p>"), std::string::npos);
}

TEST(MimeMessage, BusinessCardChoice) {
    struct Case {
        int theme, mode;
        const char* to;
        bool card;
    } cases[] = {{1, 4, "bob@example.org", true},       {0, 4, "bob@example.org", false},
                 {1, 6, "bob@example.org", false},      {0, 4, "club@YahooGroups.com", true},
                 {0, 6, "club@yahoogroups.com", true},  {0, 4, "yahoogroups.com@x.org", false}};
    // For an ordinary address the card needs theme 1 and mode 4 together. A group address gets it
    // with either mode, even for theme 0, in any letter case, but only when the group domain
    // stands after the @.
    for (const Case& c : cases) EXPECT_EQ(BusinessCardChosen(c.theme, c.mode, c.to), c.card) << c.to << c.mode;
}

TEST(MimeMessage, WrapLogText) {
    std::string words;
    for (int i = 0; i < 20; ++i) words += (i ? " word" : "word") + std::to_string(i);
    std::vector<std::string> wrapped = WrapLogText(words + "\r\n" + std::string(200, 'z') + "\r\nshort");
    // The last two entries are left out because they are the long run of z and "short", which have
    // their own checks.
    for (size_t i = 0; i + 2 < wrapped.size(); ++i) {
        EXPECT_LE(wrapped[i].size(), 70u);
        // The blank at which a line is cut belongs to neither line.
        EXPECT_NE(wrapped[i].back(), ' ');
    }
    // Without a blank there is nowhere to cut, so a run of 200 characters stays whole although it
    // is over 70.
    EXPECT_EQ(wrapped[wrapped.size() - 2], std::string(200, 'z'));
    EXPECT_EQ(wrapped.back(), "short");
    // No blank within the first 70: cut at the first blank after them.
    EXPECT_EQ(WrapLogText(std::string(75, 'a') + " b"), (std::vector<std::string>{std::string(75, 'a'), "b"}));
}
