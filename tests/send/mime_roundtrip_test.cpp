// Messages written by the MIME writer, read back by Python's email package
// (tests/send/mime_roundtrip.py): text, HTML, embedded files and attachments must come back byte
// for byte. Native build only: it runs python3.
#ifdef OML_NATIVE
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "send/mime_message.h"

namespace {

// The seed fixes the whole sequence, since std::mt19937 gives the same numbers on every platform.
// A failing message can therefore be rebuilt exactly. The bytes cover 0 to 255, so NUL, CR, LF and
// '=' can turn up in the content.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// ASSERT_NE needs a void function and leaves only this one. After a failed open the caller goes
// on, with the test already marked as failed.
void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Collects the message in memory as the .eml file will hold it. Lines arrive without their line
// break and get CR LF here. The answer is always true, so the sink reports no failure to the
// writer.
struct FileSink : SmtpLineSink {
    std::string bytes;
    bool Line(const std::string& line) override {
        bytes += line + "\r\n";
        return true;
    }
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Adds at most one line break: "abc" becomes "abc\r\n", "abc\r\n" stays as it is, and an empty
// text becomes "\r\n". A text ending in a bare "\n" still gets the full pair.
std::string WithFinalLineBreak(std::string text) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
    return text;
}

class MimeRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/oml-mime-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // The messages of a test share one folder and "wb" empties an existing file, so a name used
    // twice would replace contents that an earlier expectation still points to.
    std::string File(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        WriteFile(path, bytes);
        return path;
    }

    // Writes the message and its expectations; returns the arguments for the script.
    std::string Add(const std::string& name, const MimeMessageInput& in, const std::vector<std::string>& expectations) {
        FileSink sink;
        MimeWriteEvents events;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(WriteMimeMessage(in, sink, events), MimeWriteResult::Written) << name;
        std::string message = File(name + ".eml", sink.bytes);
        std::string lines;
        for (const std::string& e : expectations) lines += e + "\n";
        // Every message gets a text check without the caller asking. The expected text comes from
        // PlainTextOfBody, so the check is about how the text travels, not about how HTML is
        // turned into text.
        lines += "text " + File(name + ".txt", WithFinalLineBreak(PlainTextOfBody(in.body))) + "\n";
        // The trailing blank lets callers simply join the results: message, expectations, message,
        // expectations. The paths reach the shell unquoted, so the name passed in must hold no
        // blanks or shell characters. Free text belongs in the expectation file instead.
        return message + " " + File(name + ".expect", lines) + " ";
    }

    std::string dir_;
};

MimeMessageInput RoundTripInput(const std::string& body) {
    MimeMessageInput in;
    in.messageIdLine = "Message-Id: <200601011200ABCDEFGHIJK000@smtp.example.com>";
    in.dateLine = "Date: Sun, 01 Jan 2006 12:00:00 +0000";
    in.fromLine = MakeAddressLine("Ann", "ann@example.com");
    in.toLine = MakeAddressLine("Bob", "bob@example.org");
    in.subject = "Round trip";
    in.body = body;
    return in;
}

// Runs the script over the messages; its report, one line each.
std::string ReadBack(const std::string& arguments) {
    // Error output is joined to the report, so a Python traceback shows up in the failure text of
    // the test.
    std::string command = "/usr/bin/python3 " OML_SOURCE_DIR "/tests/send/mime_roundtrip.py " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // An empty report stands for a failed start. Both tests assert that the report is not empty
    // before they count anything in it.
    if (!pipe) return "";
    std::string report;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) report += buffer;
    pclose(pipe);
    return report;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t pos = 0; (pos = text.find(part, pos)) != std::string::npos; ++pos) ++n;
    return n;
}

// Expected in front of a body that brings no doctype of its own. The pictures body starts with one
// and is expected back without this line.
const std::string Doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n";

}  // namespace

TEST_F(MimeRoundTrip, PythonReadsBackEveryPartByteForByte) {
    std::string arguments;

    // Text and HTML with everything quoted-printable must guard.
    std::string longTags;
    while (longTags.size() < 2500) longTags += "<td class=\"c\">caf\xE9 =" + std::to_string(longTags.size()) + "</td>";
    // Each piece strains the encoding: bytes above 127, '=' signs, blanks before a line break,
    // lines far beyond the 76 characters quoted-printable allows, lines of dots, which SMTP treats
    // specially, and a line shaped like a closing MIME boundary. The tags carry their own offset
    // (=0, =26, =53), so a lost or doubled piece shows. The literal is split before "e" because
    // the hex escape would otherwise take it in as a digit.
    std::string body = "<html><head><style>\r\n.quote { color: red }\r\n</style></head><body>\r\n"
                       "<p>Gr\xFC\xDF" "e, a=b &amp; trailing blanks   \r\n" +
                       longTags + "\r\n" + std::string(1900, 'x') + "=" + std::string(50, 'y') +
                       "\r\n.\r\n..\r\n \r\n\ttab\t\r\n------0001_TEXT--\r\n</p></body></html>";
    {
        MimeMessageInput in = RoundTripInput(body);
        arguments += Add("text", in, {"html " + File("text.html", WithFinalLineBreak(Doctype + body))});
    }

    // Embedded pictures and a sound by Content-ID, with attachments and the business card.
    std::string jpg = "\xFF\xD8\xFF\xE0" + RandomBytes(5000, 1), gif = "GIF89a" + RandomBytes(77, 2);
    // The opening bytes and the file extension name the same kind of file, so the expected types
    // below hold whichever of the two the writer goes by.
    std::string mid = "MThd" + RandomBytes(1000, 3);
    std::string jpgPath = File("sun.jpg", jpg), gifPath = File("dot.gif", gif), midPath = File("tune.mid", mid);
    // 57 bytes fill one base64 line of 76 characters. The zip is thus 40 full lines with no rest,
    // the pdf one full line and a single byte, and the text file has no content at all.
    std::string zip = RandomBytes(57 * 40, 4), pdf = RandomBytes(58, 5);
    std::string zipPath = File("data.zip", zip), pdfPath = File("paper.pdf", pdf), emptyPath = File("empty.txt", "");
    std::string pictures = "<!DOCTYPE HTML>\r\n<html><body background=\"" + jpgPath + "\">\r\n<img src=\"" + gifPath +
                           "\"><bgsound src=\"" + midPath + "\">\r\n<img src=\"" + gifPath + "\"></body></html>\r\n";
    // The number in a Content-ID is the file's place in localFiles, counted from 1. The GIF
    // appears twice in the page but once in the list, so both tags must point to OM_2_@OM.
    std::string picturesHtml = ReplaceAll(ReplaceAll(ReplaceAll(pictures, jpgPath, "cid:OM_1_@OM"), gifPath, "cid:OM_2_@OM"),
                                          midPath, "cid:OM_3_@OM");
    std::vector<std::string> inline3 = {"inline OM_1_@OM image/jpeg " + jpgPath, "inline OM_2_@OM image/gif " + gifPath,
                                        "inline OM_3_@OM audio/midi " + midPath};
    {
        MimeMessageInput in = RoundTripInput(pictures);
        in.localFiles = {jpgPath, gifPath, midPath};
        std::vector<std::string> e = inline3;
        e.push_back("html " + File("pictures.html", picturesHtml));
        arguments += Add("pictures", in, e);
    }
    {
        MimeMessageInput in = RoundTripInput(pictures);
        in.localFiles = {jpgPath, gifPath, midPath};
        // The separators differ on purpose: one has a blank after it and one has not, and neither
        // may leak into a file name.
        in.attachments = zipPath + "; " + pdfPath + ";" + emptyPath;
        in.businessCard = true;
        std::vector<std::string> e = inline3;
        e.push_back("html " + File("everything.html", picturesHtml));
        e.push_back("attach data.zip " + zipPath);
        e.push_back("attach paper.pdf " + pdfPath);
        e.push_back("attach empty.txt " + emptyPath);
        // The card is compared in full, line breaks included. Its address comes from
        // BusinessCardAddress, so a change there needs no change here.
        e.push_back("attach no-ads.vcf " + File("card.vcf", std::string("BEGIN:VCARD\r\nVERSION:2.1\r\nN:;no-ads\r\n"
                                                                        "FN:no-ads\r\nEMAIL;PREF;INTERNET:") +
                                                                BusinessCardAddress + "\r\nREV:20060101T100000Z\r\nEND:VCARD\r\n"));
        arguments += Add("everything", in, e);
    }
    {
        MimeMessageInput in = RoundTripInput("<p>only files</p>");
        in.attachments = pdfPath;
        arguments += Add("attachment", in,
                         {"html " + File("attachment.html", Doctype + "<p>only files</p>\r\n"), "attach paper.pdf " + pdfPath});
    }

    // Attachments read in blocks, at the sizes around the block edges.
    {
        // Taken from the writer's own constant, so the sizes around the edge follow when the block
        // size changes.
        const size_t B = MimeFileBlockSize;
        MimeMessageInput in = RoundTripInput("<p>edges</p>");
        std::vector<std::string> e = {"html " + File("edges.html", Doctype + "<p>edges</p>\r\n")};
        unsigned seed = 10;
        // 56, 57 and 58 surround one base64 line, B - 1 to B + 1 surround one block, and 3 * B +
        // 100 needs several blocks and a short rest. The size names the file, so the sizes must
        // differ. Each file has its own seed, so swapped contents would be noticed.
        for (size_t size : {size_t(0), size_t(1), size_t(56), size_t(57), size_t(58), B - 1, B, B + 1, 3 * B + 100}) {
            std::string name = "edge" + std::to_string(size) + ".bin";
            std::string path = File(name, RandomBytes(size, seed++));
            in.attachments += path + ";";
            e.push_back("attach " + name + " " + path);
        }
        arguments += Add("edges", in, e);
    }

    const std::string report = ReadBack(arguments);
    ASSERT_FALSE(report.empty()) << "python3 gave no answer";
    // One "ok " for each Add above: text, pictures, everything, attachment and edges. Another
    // message needs a higher number here.
    EXPECT_EQ(Count(report, "ok "), 5) << report;
    EXPECT_EQ(report.find("bad "), std::string::npos) << report;
}

// Sends each typed text through the subject, three address names and an attachment's file name,
// and expects it back from all of them.
TEST_F(MimeRoundTrip, PythonReadsBackTheTypedHeaderTextsAndFileNames) {
    struct Row {
        std::string typed;
        bool nameInOneWord;  // short enough for one encoded word
    };
    // The rows mix umlauts, characters that are special in an address, Windows-1252 bytes from
    // 0x80 to 0x9F, and a text that already looks like an encoded word and must come back
    // literally. A row must not contain ';', since the text also becomes a file name in the
    // attachment list.
    const Row rows[] = {
        {"Re: Gr\xFC\xDF" "e aus M\xFCnchen", true},
        {"M\xFCller, J\xFCrgen (\"Jo\") <not an address>", true},
        {"Preis 20 \x80 \x96 \x93" "final\x94", true},
        {"caf\xE9_r\xE9sum\xE9? a=b ?= =?ISO-8859-1?Q?x?=", false},
        {std::string(150, '\xE9'), false},
        {[] {
             // 8 times 26 characters and "Ende" make 212. An encoded word may have at most 75
             // characters, so this one has to be spread over several.
             std::string s;
             for (int i = 0; i < 8; ++i) s += "\xC4rger \xFC" "ber \xD6l und Stra\xDF" "en ";
             return s + "Ende";
         }(),
         false},
        {"a=" + std::string(70, ' ') + "\xFE x " + std::string(90, 'y'), false},
        {"Lunch on Friday", true},
    };
    std::string arguments;
    int n = 0;
    for (const Row& row : rows) {
        const std::string name = "row" + std::to_string(++n);
        MimeMessageInput in = RoundTripInput("<p>typed</p>");
        in.subject = row.typed;
        in.fromLine = MakeAddressLine(row.typed, "ann@example.com");
        in.toLine = MakeAddressLine(row.typed, "bob@example.org");
        in.replyTo = MakeAddressLine(row.typed, "reply@example.com");
        // Names lose their double quotes (MakeAddressLine); a file name holds no "\\" or "/".
        std::string displayName, fileName;
        for (char c : row.typed)
            if (c != '"') displayName += c;
        for (char c : displayName + ".pdf")
            if (c != '\\' && c != '/') fileName += c;
        const std::string pdf = "%PDF-" + RandomBytes(300, static_cast<unsigned>(n));
        // With ".pdf" the longest name is 216 bytes, below the 255 that common Linux file systems
        // allow.
        const std::string stored = dir_ + "/" + fileName;
        WriteFile(stored, pdf);
        in.attachments = stored;
        // The subject keeps its double quotes and the names do not, hence two files. In the second
        // row ("Jo") stays in the subject and becomes (Jo) in the names.
        const std::string typedFile = File(name + ".typed", row.typed), nameFile = File(name + ".shown", displayName);
        const std::string nameCheck = row.nameInOneWord ? "name " : "namechars ";
        // The stored path may contain blanks, so it stands last on its line in the expectation
        // file and never reaches the command line.
        arguments += Add(name, in,
                         {"header Subject " + typedFile, nameCheck + "From " + nameFile, nameCheck + "To " + nameFile,
                          nameCheck + "Reply-To " + nameFile,
                          "attachnamed " + File(name + ".name", fileName) + " " + stored,
                          "html " + File(name + ".html", Doctype + "<p>typed</p>\r\n")});
    }
    const std::string report = ReadBack(arguments);
    ASSERT_FALSE(report.empty()) << "python3 gave no answer";
    // After the loop n is the number of rows, so a new row needs no change here.
    EXPECT_EQ(Count(report, "ok "), n) << report;
    EXPECT_EQ(report.find("bad "), std::string::npos) << report;
}
#endif
