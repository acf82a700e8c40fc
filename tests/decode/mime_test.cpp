// MIME parsing, unpacking into a folder, the attachment lists and the page of a message, on
// messages built here. Runs natively (with the sanitizers) and under Wine.
#include "decode/mime.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "decode/attachment_file.h"
#include "decode/codecs.h"
#include "decode/mime_parts.h"
#include "decode/unpack_page.h"
#include "tests/decode/unpack_fixtures.h"

using namespace unpack_test;

namespace {

// The lists, the SkipUnpack flag and the warning flag outlive a call. Without this reset, a flag
// left by an earlier listing could make the next unpacking return at once, so tests call it before
// each independent case.
void ResetFlags() {
    AttachmentListing = AttachmentListState{};
    RiskWarningShown = 0;
}

// Every part that is not a multipart, as "type=body" (or "type=-" without a body).
std::string Leaves(const std::string& text) {
    // The part offsets refer to this very text, so bodies are cut out of the string that was
    // parsed. Encodings are not undone here.
    MimeTree tree = ParseMime(text);
    std::string out;
    for (const MimePart& p : tree.parts) {
        // An attached message is not a container in this sense: it appears once as a whole and its
        // inner parts follow as leaves of their own.
        if (p.isContainer) continue;
        if (!out.empty()) out += " | ";
        out += (p.mediaType.empty() ? "none" : p.mediaType) + "=";
        // The dash keeps a part whose header never ended apart from a part whose body is empty.
        out += p.hasBody ? text.substr(p.bodyBegin, p.bodyEnd - p.bodyBegin) : "-";
    }
    return out;
}

// Ends with the blank line that closes the header, so a body can be appended directly. Line ends
// are bare until the caller applies Crlf.
std::string Header(const std::string& subject, const std::string& type) {
    return "From: Ann <ann@example.com>\nTo: bob@example.com\nSubject: " + subject +
           "\nMIME-Version: 1.0\nContent-Type: " + type + "\n\n";
}

// The name is written into both headers without escaping, so tests can pass names with backslashes
// or control characters raw. The base64 is one unbroken line.
Part Attachment(const std::string& name, const std::string& bytes, const std::string& type = "application/octet-stream") {
    return {"Content-Type: " + type + "; name=\"" + name + "\"\nContent-Transfer-Encoding: base64\n"
            "Content-Disposition: attachment; filename=\"" + name + "\"\n",
            Base64Encode(bytes)};
}

// Takes the text by reference because unpacking rewrites it, and several tests check the rewritten
// message. Without a recorder the default user interface options stay; without a file creator the
// files go to the real folder.
UnpackResult Unpack(std::string& text, const std::string& folder, Recorder* recorder = nullptr,
                    FileCreator* files = nullptr) {
    UnpackOptions options;
    options.UnpackTargetFolder = folder;
    if (recorder) options.ui = recorder->Ui();
    options.files = files;
    return UnpackMessage(text, options);
}

// The first entry of a list is its heading or summary, not a file. An empty list has no heading to
// skip and gives an empty result.
std::vector<std::string> ListedNames(const std::vector<std::string>& list) {
    return std::vector<std::string>(list.begin() + (list.empty() ? 0 : 1), list.end());
}

// Remembers what would be written; refuses names in `refuse`.
struct MemoryFiles : FileCreator {
    // Keyed by the bare file name, so the folder passed to the unpacker plays no part. Names that
    // differ only in case are separate entries.
    std::map<std::string, std::string> files;
    std::set<std::string> refuse;
    CreateResult CreateNew(const std::string& path, std::string_view bytes) override {
        // Without a separator find_last_of returns npos, and adding 1 wraps to 0, so the whole
        // path is taken as the name.
        std::string name = path.substr(path.find_last_of("\\/") + 1);
        // A refusal comes before the test for an existing file, since the two answers mean
        // different things: Failed is counted as a failure, while Exists leads to another name
        // being tried.
        if (refuse.count(name)) return CreateResult::Failed;
        if (files.count(name)) return CreateResult::Exists;
        files[name] = std::string(bytes);
        return CreateResult::Created;
    }
};

}  // namespace

// ---- the structure --------------------------------------------------------------------------

TEST(MimeParse, FindsNestedPartsAndWhereTheirBodiesEnd) {
    // The rows fix where bodies end. The line break before a delimiter belongs to the delimiter,
    // so "PDF" loses its own, while a message without parts keeps its last break. An inner
    // multipart that never closes ends at the outer delimiter, and a line that merely begins like
    // a delimiter stays body text.
    struct Row {
        const char* what;
        std::string text;
        std::string leaves;
    } rows[] = {
        {"mixed holding alternative",
         Crlf("Content-Type: multipart/mixed; boundary=\"out\"\n\n--out\n"
              "Content-Type: multipart/alternative; boundary=alt\n\n--alt\nContent-Type: text/plain\n\nplain\n"
              "--alt\nContent-Type: text/html\n\n<p>html</p>\n--alt--\n\n--out\nContent-Type: application/pdf\n\n"
              "PDF\n--out--\nepilogue\n"),
         "text/plain=plain | text/html=<p>html</p> | application/pdf=PDF"},
        {"bare LF line ends",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\none\ntwo\n--b\n"
         "Content-Type: image/gif\n\nGIF\n--b--\n",
         "text/plain=one\ntwo | image/gif=GIF"},
        {"attached message with its own parts",
         Crlf("Content-Type: multipart/mixed; boundary=o\n\n--o\nContent-Type: text/plain\n\nhi\n--o\n"
              "Content-Type: message/rfc822\n\nSubject: inner\nContent-Type: multipart/mixed; boundary=i\n\n"
              "--i\nContent-Type: text/plain\n\ninner text\n--i--\n--o--\n"),
         "text/plain=hi | message/rfc822=Subject: inner\r\nContent-Type: multipart/mixed; boundary=i\r\n\r\n"
         "--i\r\nContent-Type: text/plain\r\n\r\ninner text\r\n--i-- | text/plain=inner text"},
        {"missing closing delimiter: the last part runs to the end",
         Crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nlast words"),
         "text/plain=last words"},
        {"inner multipart without its close ends at the outer delimiter",
         Crlf("Content-Type: multipart/mixed; boundary=o\n\n--o\nContent-Type: multipart/related; boundary=i\n\n"
              "--i\nContent-Type: text/html\n\n<b>x</b>\n--o\nContent-Type: text/plain\n\nafter\n--o--\n"),
         "text/html=<b>x</b> | text/plain=after"},
        {"look-alike lines are body text; blanks after a delimiter are allowed",
         Crlf("Content-Type: multipart/mixed; boundary=\"b\"; charset=x\n\n--b  \nContent-Type: text/plain\n\n"
              "--bb\n-- b\n--b-x\n--b--\n"),
         "text/plain=--bb\r\n-- b\r\n--b-x"},
        {"header cut short: the part has no body",
         Crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nok\n--b\n"
              "Content-Type: application/pdf; name=\"cut"),
         "text/plain=ok | application/pdf=-"},
        {"a part without a header",
         Crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\n\nplain words\n--b--\n"),
         "none=plain words"},
        {"a body line where the header should end",
         Crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\nno colon here\n--b--\n"),
         "text/plain=no colon here"},
        {"folded header lines",
         Crlf("Content-Type: multipart/mixed;\n\tboundary=\"fold\"\n\n--fold\nContent-Type:\n text/html\n\nx\n--fold--\n"),
         "text/html=x"},
        {"not MIME at all", Crlf("Subject: hi\n\nJust text.\n"), "none=Just text.\r\n"},
        {"a message file that begins with the server's status line",
         Crlf("+OK 120 octets\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n"
              "words\n--b\nContent-Type: image/gif\n\nGIF\n--b--\n"),
         "text/plain=words | image/gif=GIF"},
        {"a status line further down is body text",
         Crlf("Content-Type: text/plain\n+OK 120 octets\nSubject: x\n"),
         "text/plain=+OK 120 octets\r\nSubject: x\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(Leaves(row.text), row.leaves) << row.what;
}

TEST(MimeParse, DecodesEachBodyByItsTransferEncoding) {
    // The length of 7 keeps the NUL byte. The high byte and the CR LF in the middle show that the
    // decoders do not treat the data as text.
    const std::string withNul("a\0b\xFF\r\nc", 7);
    // Base64 must ignore line breaks and blanks between its characters. In quoted-printable the
    // soft break vanishes but "=20" keeps its blank before a real break. An encoding that is not
    // recognised leaves the body unchanged.
    struct Row {
        const char* encoding;
        std::string body;
        std::string decoded;
    } rows[] = {
        {"base64", "SGVs\r\nbG8g\r\nd29y bGQ=\r\n", "Hello world"},
        {"BASE64", Base64Encode(withNul), withNul},
        {"quoted-printable", "a=3Db caf=E9 =\r\nsoft=20\r\nnext", "a=b caf\xE9 soft \r\nnext"},
        {"7bit", "=3D stays\r\n", "=3D stays\r\n"},
        {"8bit", withNul, withNul},
        {"binary", withNul, withNul},
        {"x-uuencode", "begin 644 a.txt\r\n#86)C\r\n`\r\nend\r\n", "abc"},
        {"x-unknown", "as it is", "as it is"},
    };
    for (const Row& row : rows) {
        // The text is a single part without a multipart around it, so parts[0] is the part under
        // test.
        std::string text = "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: " +
                           std::string(row.encoding) + "\r\n\r\n" + row.body;
        MimeTree tree = ParseMime(text);
        EXPECT_EQ(DecodePartBody(text, tree.parts[0]), row.decoded) << row.encoding;
    }
}

TEST(MimeParse, ReadsParametersWithContinuationsAndCharsets) {
    // Extended values are converted to the Windows-1252 code page: the euro sign E2 82 AC becomes
    // byte 80, and C3 A9 becomes E9. Numbered pieces are joined by number and not by position, and
    // the extended form wins over a plain filename in the same header.
    struct Row {
        const char* value;
        const char* param;
        std::string text;
    } rows[] = {
        {"attachment; filename=\"a \\\"q\\\" b.txt\"", "filename", "a \"q\" b.txt"},
        {"attachment; filename*=utf-8''%E2%82%AC%20rate.txt", "filename", "\x80 rate.txt"},
        {"attachment; filename*0*=iso-8859-1'fr'caf%E9; filename*1=\".txt\"", "filename", "caf\xE9.txt"},
        {"attachment; filename*1=\"two\"; filename*0=\"one-\"", "filename", "one-two"},
        {"attachment; filename=plain.txt; filename*=utf-8''%C3%A9.txt", "filename", "\xE9.txt"},
        {"attachment; FileName = spaced.txt ; size=3", "filename", "spaced.txt"},
    };
    for (const Row& row : rows) {
        std::string token;
        std::vector<MimeParam> params;
        ParseStructuredValue(row.value, token, params);
        EXPECT_EQ(token, "attachment") << row.value;
        const MimeParam* p = FindParam(params, row.param);
        // Stops the test here when the parameter is not found, because the next line dereferences
        // the pointer.
        ASSERT_NE(p, nullptr) << row.value;
        EXPECT_EQ(ParamText(*p), row.text) << row.value;
    }
}

// ---- file names -------------------------------------------------------------------------------

TEST(AttachmentFileName, ReducesHostileNamesToPlainNames) {
    // The last path component is kept, forbidden characters become underscores, control characters
    // vanish, and dots and blanks at the end go. Device names get an underscore in front even with
    // an extension, since Windows reserves them in that form too; COM with a superscript digit
    // (byte B9) is one of them. If no usable name is left, the result is unknown.dat.
    struct Row {
        std::string given, made;
    } rows[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\Windows\\win.ini", "win.ini"},
        {"C:\\boot.ini", "boot.ini"},
        {"C:evil.txt", "C_evil.txt"},
        {"a:b", "a_b"},
        {"x<y>z|q?w*e\"r.txt", "x_y_z_q_w_e_r.txt"},
        {std::string("bad\x01\x1F\x7Fname.txt"), "badname.txt"},
        {"x.exe. . .", "x.exe"},
        {"  spaced.doc  ", "spaced.doc"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Nul.tar.gz", "_Nul.tar.gz"},
        {"COM1.txt", "_COM1.txt"},
        {"lpt9", "_lpt9"},
        {"COM\xB9.txt", "_COM\xB9.txt"},
        {"CONIN$", "_CONIN$"},
        {"CON .txt", "_CON .txt"},
        {"COMPANY.txt", "COMPANY.txt"},
        {"console", "console"},
        {"", "unknown.dat"},
        {".", "unknown.dat"},
        {"..", "unknown.dat"},
        {"dir/..", "unknown.dat"},
        {"../", "unknown.dat"},
        {"   ", "unknown.dat"},
        {"\x01\x02", "unknown.dat"},
        {".profile", ".profile"},
    };
    for (const Row& row : rows) EXPECT_EQ(MakeAttachmentFileName(row.given), row.made) << row.given;

    std::string longName = std::string(300, 'n') + ".pdf";
    // With a limit of 60, the four characters of ".pdf" are kept and the stem is cut to 56, so the
    // file keeps its type.
    std::string made = MakeAttachmentFileName(longName, 60);
    EXPECT_EQ(made, std::string(56, 'n') + ".pdf");
    // The extension takes 31 characters with its dot. Here it is not preserved: the result is
    // simply the first 40 characters of the name.
    EXPECT_EQ(MakeAttachmentFileName(std::string(70, 'x') + "." + std::string(30, 'e'), 40), std::string(40, 'x'));
    // A folder path this long leaves no room for a name, and 0 tells the caller that nothing can
    // be written there.
    EXPECT_EQ(MaxNameLengthIn(std::string(300, 'f')), 0u);
    EXPECT_EQ(MaxNameLengthIn("C:\\short"), 120u);
}

TEST(UnpackMessage, HostileNamesStayInsideTheTargetFolder) {
    ResetFlags();
    TempFolder tmp;
    std::string out = tmp.Sub("t");
    // The target lies two levels below the temporary folder, so a name that climbs with "../.."
    // would land in a folder the test can list.
    out = JoinPath(out, "out");
    std::filesystem::create_directories(out);
    const std::vector<std::string> names = {"../../escape.txt", "..\\..\\up.bat", "C:\\Windows\\win.ini",
                                            "/etc/passwd", "sub/dir/deep.txt", "CON.txt", "a:b.txt", "nul",
                                            std::string("ctl\x01\x1F.txt"), "..", "x.exe. . .",
                                            "=?utf-8?B?w6l0w6kucGRm?="};
    std::vector<Part> parts;
    // The number in the content ties each file to its part, so a file saved under another part's
    // name is noticed.
    for (size_t i = 0; i < names.size(); ++i) parts.push_back(Attachment(names[i], "content " + std::to_string(i)));
    std::string text = Crlf(Header("Hostile", "multipart/mixed; boundary=\"h\"") + Multipart("h", parts));
    Recorder rec;
    UnpackResult r = Unpack(text, out, &rec);

    // Same order as the names above, since the loop below pairs them by index. The twelve results
    // differ from each other, so no renaming for duplicates mixes into this case.
    const std::vector<std::string> expected = {"escape.txt", "up.bat", "win.ini", "passwd", "deep.txt", "_CON.txt",
                                               "a_b.txt", "_nul", "ctl.txt", "unknown.dat", "x.exe",
                                               "\xE9t\xE9.pdf"};
    EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), expected);
    EXPECT_EQ(r.saved, static_cast<int>(names.size()));
    EXPECT_EQ(r.failed, 0);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ReadOrEmpty(JoinPath(out, expected[i])), "content " + std::to_string(i)) << expected[i];
    // Nothing landed beside or above the target folder.
    EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string>{"t"});
    EXPECT_EQ(ListFolder(JoinPath(tmp.path(), "t")), std::vector<std::string>{"out"});
    std::vector<std::string> inside = ListFolder(out);
    // With no HTML part there is no page, so the folder must hold the attachments and nothing
    // else.
    EXPECT_EQ(inside.size(), expected.size());
    // Warned about the batch file once (the alarm sounds once per message), nothing else.
    EXPECT_EQ(rec.Count("box: *** ATTENTION ***\r\n\r\nThe attached file: up.bat"), 1);
    EXPECT_EQ(rec.Count("alarm on"), 1);
}

// ---- never replace, count failures ---------------------------------------------------------

TEST(UnpackMessage, NeverReplacesAFileAndListsExactlyTheFilesSaved) {
    ResetFlags();
    TempFolder tmp;
    const std::string folder = tmp.path();
    // These three files are there first, and their contents are compared at the end to show that
    // unpacking did not touch them.
    ASSERT_TRUE(WriteBytes(JoinPath(folder, "report.pdf"), "mine"));
    ASSERT_TRUE(WriteBytes(JoinPath(folder, "README"), "my readme"));
    ASSERT_TRUE(WriteBytes(JoinPath(folder, "Quarterly.htm"), "my page"));
    std::string message = Crlf(Header("Quarterly", "multipart/mixed; boundary=d") +
                               Multipart("d", {{"Content-Type: text/html\n", "<html><body>Q</body></html>"},
                                               Attachment("report.pdf", "first"), Attachment("report.pdf", "second"),
                                               Attachment("README", "theirs")}));
    // The same message goes into the same folder twice, so the second round meets the files of the
    // first as well as the original ones.
    for (int round = 0; round < 2; ++round) {
        // A fresh copy is needed in each round because unpacking may change the text.
        std::string text = message;
        Recorder rec;
        UnpackResult r = Unpack(text, folder, &rec);
        EXPECT_EQ(r.failed, 0);
        // Three attachments and the page; the page counts as saved although it has no entry in the
        // list.
        EXPECT_EQ(r.saved, 4);
        std::vector<std::string> listed = ListedNames(AttachmentListing.AttachmentList);
        ASSERT_EQ(listed.size(), 3u);
        // Two numberings meet here. A repeated name within the message gets "[2]", while a name
        // already taken in the folder gets a plain number before the extension. In the second
        // round report[2].pdf itself is taken, so it becomes report[2]1.pdf. README has no
        // extension, so its number goes at the end.
        std::vector<std::string> want = round == 0
                                            ? std::vector<std::string>{"report1.pdf", "report[2].pdf", "README1"}
                                            : std::vector<std::string>{"report2.pdf", "report[2]1.pdf", "README2"};
        EXPECT_EQ(listed, want) << "round " << round;
        EXPECT_EQ(ReadOrEmpty(JoinPath(folder, listed[0])), "first");
        EXPECT_EQ(ReadOrEmpty(JoinPath(folder, listed[1])), "second");
        EXPECT_EQ(ReadOrEmpty(JoinPath(folder, listed[2])), "theirs");
        EXPECT_EQ(rec.Count("notice: File report.pdf exists\r\n\r\nSaved as: " + want[0]), 1);
        // The page takes its name from the subject and avoids an existing file by the same kind of
        // number as the attachments.
        EXPECT_EQ(r.pagePath, JoinPath(folder, round == 0 ? "Quarterly1.htm" : "Quarterly2.htm"));
    }
    EXPECT_EQ(ReadOrEmpty(JoinPath(folder, "report.pdf")), "mine");
    EXPECT_EQ(ReadOrEmpty(JoinPath(folder, "README")), "my readme");
    EXPECT_EQ(ReadOrEmpty(JoinPath(folder, "Quarterly.htm")), "my page");
    // The three original files plus four from each of the two rounds: 11.
    EXPECT_EQ(ListFolder(folder).size(), 3u + 2 * 4);
}

TEST(UnpackMessage, CountsFilesThatCannotBeWritten) {
    ResetFlags();
    std::string message = Crlf(Header("Files", "multipart/mixed; boundary=d") +
                               Multipart("d", {Attachment("a.bin", "A"), Attachment("b.bin", "B"),
                                               Attachment("c.bin", "C")}));
    MemoryFiles files;
    // The middle file is refused, which shows that a failure does not stop the parts after it.
    files.refuse = {"b.bin"};
    std::string text = message;
    UnpackResult r = Unpack(text, "folder", nullptr, &files);
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.failedNames, std::vector<std::string>{"b.bin"});
    // A file that failed must not be listed, since the list promises files that can be opened.
    EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), (std::vector<std::string>{"a.bin", "c.bin"}));

    // A target folder that is not there: every file fails, none is listed.
    TempFolder tmp;
    text = message;
    r = Unpack(text, JoinPath(tmp.path(), "missing"));
    EXPECT_EQ(r.saved, 0);
    EXPECT_EQ(r.failed, 3);
    // Only the heading is left, because no file was saved.
    EXPECT_EQ(AttachmentListing.AttachmentList, std::vector<std::string>{"Attached files..."});
    // A folder path too long for any file name.
    text = message;
    // The file creator itself would not refuse a.bin or c.bin, so three failures can only come
    // from the check on the length of the path.
    r = Unpack(text, std::string(300, 'f'), nullptr, &files);
    EXPECT_EQ(r.failed, 3);
}

// ---- what gets saved, and under which name -------------------------------------------------

TEST(UnpackMessage, NamesPartsTheWayTheListsShowThem) {
    // A name in the headers comes first, then the content id, then a fallback such as unknown.dat
    // or inline.eml. The type does not decide whether a named part is saved, but a part whose
    // decoded body is blank is not. A text part with neither name, id nor disposition belongs to
    // the message and gives no file.
    struct Row {
        const char* what;
        Part part;
        std::vector<std::string> files;  // name=content
    } rows[] = {
        {"RFC 2047 name", {"Content-Type: application/pdf; name=\"=?utf-8?B?w6l0w6kucGRm?=\"\nContent-Transfer-Encoding: base64\n", Base64Encode("x")}, {"\xE9t\xE9.pdf=x"}},
        {"RFC 2047 Q name with a blank", {"Content-Type: application/pdf;\n name=\"=?iso-8859-1?Q?na=EFve_file.txt?=\"\nContent-Transfer-Encoding: base64\n", Base64Encode("y")}, {"na\xEFve file.txt=y"}},
        {"RFC 2231 name with charset", {"Content-Type: application/octet-stream\nContent-Disposition: attachment;\n filename*=utf-8''%E2%82%AC%20rates.xls\nContent-Transfer-Encoding: base64\n", Base64Encode("z")}, {"\x80 rates.xls=z"}},
        {"RFC 2231 continuations", {"Content-Type: application/octet-stream\nContent-Disposition: attachment; filename*0*=iso-8859-1''Gr%FC;\n filename*1=\"sse.txt\"\nContent-Transfer-Encoding: base64\n", Base64Encode("g")}, {"Gr\xFCsse.txt=g"}},
        {"blanks written in a name go", {"Content-Type: application/pdf; name=\"my report.pdf\"\nContent-Transfer-Encoding: base64\n", Base64Encode("r")}, {"myreport.pdf=r"}},
        {"picture named by its content id", {"Content-Type: image/jpeg\nContent-ID: <photo@example.com>\nContent-Transfer-Encoding: base64\n", Base64Encode("J")}, {"photo.jpg=J"}},
        {"gif id that names itself", {"Content-Type: image/gif\nContent-ID: <logo.gif>\nContent-Transfer-Encoding: base64\n", Base64Encode("G")}, {"logo.gif=G"}},
        {"other base64 type keeps its id", {"Content-Type: image/png\nContent-ID: <chart.png>\nContent-Transfer-Encoding: base64\n", Base64Encode("P")}, {"chart.png=P"}},
        {"base64 without name or id", {"Content-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n", Base64Encode("U")}, {"unknown.dat=U"}},
        {"inline text part", {"Content-Type: text/plain\nContent-Disposition: inline\n", "note"}, {"inline.eml=note"}},
        {"quoted-printable attachment is decoded", {"Content-Type: text/plain; name=\"q.txt\"\nContent-Transfer-Encoding: quoted-printable\n", "a=3Db =\nc"}, {"q.txt=a=b c"}},
        {"7bit application part", {"Content-Type: application/x-sh; name=run.sh\n", "echo hi"}, {"run.sh=echo hi"}},
        {"attached message", {"Content-Type: message/rfc822; name=\"fwd.eml\"\n", "Subject: x\n\nbody"}, {"fwd.eml=Subject: x\r\n\r\nbody"}},
        // A named part is an attachment whatever its type.
        {"unencoded picture is saved", {"Content-Type: image/gif; name=\"raw.gif\"\n", "GIF89a"}, {"raw.gif=GIF89a"}},
        {"quoted-printable csv is saved", {"Content-Type: text/csv; name=\"sums.csv\"\nContent-Transfer-Encoding: quoted-printable\n", "a;b=3Dc\n1;=\n2"}, {"sums.csv=a;b=c\r\n1;2"}},
        {"8bit csv without a name or id is no file", {"Content-Type: text/csv\n", "a;b"}, {}},
        {"text part without a name", {"Content-Type: text/plain\n", "body text"}, {}},
        {"blank body is not saved", {"Content-Type: application/pdf; name=\"empty.pdf\"\nContent-Transfer-Encoding: base64\n", Base64Encode(" \r\n ")}, {}},
        {"named base64 text file is saved too", {"Content-Type: text/plain; name=\"notes.txt\"\nContent-Transfer-Encoding: base64\n", Base64Encode("n=1")}, {"notes.txt=n=1"}},
        {"id of an unencoded text part", {"Content-Type: text/html\nContent-ID: <part1>\n", "<b>x</b>"}, {"part1=<b>x</b>"}},
    };
    for (const Row& row : rows) {
        ResetFlags();
        // A plain text part comes first in each row, so the part under test is never taken for the
        // body of the message.
        std::string text = Crlf(Header("Names", "multipart/mixed; boundary=n") +
                                Multipart("n", {{"Content-Type: text/plain\n", "Hello"}, row.part}));
        MemoryFiles files;
        UnpackResult r = Unpack(text, "out", nullptr, &files);
        std::vector<std::string> got;
        // The map is sorted by name, so the comparison does not depend on the order of saving.
        for (auto& [name, bytes] : files.files) got.push_back(name + "=" + bytes);
        EXPECT_EQ(got, row.files) << row.what;
        EXPECT_EQ(r.failed, 0) << row.what;
        // The list names exactly the files saved (the page has no entry).
        std::vector<std::string> listed = ListedNames(AttachmentListing.AttachmentList);
        for (const std::string& name : listed) EXPECT_TRUE(files.files.count(name)) << row.what << ": " << name;
        // Every listed name was found among the files above; equal counts then rule out a saved
        // file that the list leaves out.
        EXPECT_EQ(listed.size(), files.files.size()) << row.what;

        // The preview's list shows the same names without saving anything.
        std::string copy = Crlf(Header("Names", "multipart/mixed; boundary=n") +
                                Multipart("n", {{"Content-Type: text/plain\n", "Hello"}, row.part}));
        std::string names;
        ResetFlags();
        ListOptions lo;
        lo.AttachedFolder = "attached";
        // This creator is there to catch writes: if the listing saved anything, it would show up
        // here and fail the last check.
        MemoryFiles none;
        lo.files = &none;
        ListAttachments(names, copy, lo);
        // Both roads must arrive at the same names, or a user would pick a name in the preview
        // that unpacking does not produce.
        EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), listed) << row.what;
        EXPECT_TRUE(none.files.empty());
    }
}

TEST(UnpackMessage, PointsCidPicturesOfTheHtmlAtTheSavedFiles) {
    ResetFlags();
    TempFolder tmp;
    // References appear without quotes, in quotes and inside a style, with upper and lower case
    // unlike the Content-ID headers, so matching must ignore case. One id belongs to no part.
    const std::string html =
        "<html><body background=3Dcid:BACK@x>\n<img src=3D\"cid:photo@example.com\">\n"
        "<div style=3D\"background:url(CID:Logo@Example.com)\">=20hi</div>\n<img src=3D\"cid:unknown@x\">\n"
        "</body></html>\n";
    std::string text = Crlf(
        Header("Pictures", "multipart/related; boundary=r") +
        Multipart("r", {{"Content-Type: text/html; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n", html},
                        {"Content-Type: image/jpeg\nContent-ID: <photo@example.com>\nContent-Transfer-Encoding: base64\n",
                         Base64Encode("JPEG")},
                        {"Content-Type: image/gif; name=\"logo.gif\"\nContent-ID: <logo@example.com>\n"
                         "Content-Transfer-Encoding: base64\n",
                         Base64Encode("GIF")},
                        {"Content-Type: image/gif\nContent-ID: <back@x>\nContent-Transfer-Encoding: base64\n",
                         Base64Encode("BG")}}));
    UnpackResult r = Unpack(text, tmp.path());
    // The first and third pictures are named by their content ids with an extension from their
    // type; the second has a name of its own, which wins over its id.
    EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), (std::vector<std::string>{"photo.jpg", "logo.gif", "back.gif"}));
    ASSERT_EQ(r.pagePath, JoinPath(tmp.path(), "Pictures.htm"));
    const std::string photo = JoinPath(tmp.path(), "photo.jpg"), logo = JoinPath(tmp.path(), "logo.gif"),
                      back = JoinPath(tmp.path(), "back.gif");
    // References become full paths of the saved files, and the unquoted background gains quotes.
    // The id without a part stays as it was written.
    EXPECT_EQ(ReadOrEmpty(r.pagePath),
              "<html><body background=\"" + back + "\">\r\n<img src=\"" + photo + "\">\r\n"
              "<div style=\"background:url(\"" + logo + "\")\"> hi</div>\r\n<img src=\"cid:unknown@x\">\r\n"
              "</body></html>\r\n");
    EXPECT_EQ(ReadOrEmpty(photo), "JPEG");
}

// Text parts in base64 are turned into readable text within the message itself, while attachments
// keep their encoding there and are decoded only into files.
TEST(UnpackMessage, DecodesBase64TextPartsIntoTheMessage) {
    ResetFlags();
    std::string text = Crlf(Header("Texts", "multipart/mixed; boundary=t") +
                            Multipart("t", {{"Content-Type: text/plain\nContent-Transfer-Encoding: base64\n",
                                             Base64Encode("plain café")},
                                            {"Content-Type: text/html\nContent-Transfer-Encoding: Base64\n",
                                             Base64Encode("<html><a href=\"x?a=b\">go</a></html>")},
                                            Attachment("data.bin", "bytes")}));
    MemoryFiles files;
    UnpackResult r = Unpack(text, "out", nullptr, &files);
    EXPECT_NE(text.find("Content-Transfer-Encoding: quoted-printable\r\n\r\n\r\n\r\nplain café\r\n\r\n\r\n--t"),
              std::string::npos);
    // The part is now labelled quoted-printable, so each equals sign in it has to be written as
    // "=3D". Left bare, it would be read as the start of an escape.
    EXPECT_NE(text.find("Content-Transfer-Encoding: quoted-printable\r\n\r\n\r\n\r\n<html><a href=3D\"x?a=3Db\">"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment"), std::string::npos);
    // The page is decoded from the rewritten part, so the escaped equals signs must come back as
    // they were.
    EXPECT_EQ(files.files["Texts.htm"], "<html><a href=\"x?a=b\">go</a></html>");
    EXPECT_EQ(files.files["data.bin"], "bytes");
    // The page and data.bin; the plain text part gives no file.
    EXPECT_EQ(r.saved, 2);
}

TEST(UnpackMessage, SinglePartBase64BodyGoesToItsOwnFile) {
    ResetFlags();
    // The length of 6 keeps the NUL at the end, so the saved file must match to the last byte.
    std::string text = Crlf("Subject: One\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n") +
                       Base64Encode(std::string("\x01\x02zip\0", 6)) + "\r\n";
    MemoryFiles files;
    Unpack(text, "out", nullptr, &files);
    EXPECT_EQ(files.files["unknown.dat"], std::string("\x01\x02zip\0", 6));
    // The body is saved under the fallback name, but a single part without a name gets no list
    // entry, and only the heading is left.
    EXPECT_EQ(AttachmentListing.AttachmentList, std::vector<std::string>{"Attached files..."});
    // The body is replaced by its decoded bytes and the header relabelled to match, so the message
    // no longer claims to hold base64.
    EXPECT_EQ(text, Crlf("Subject: One\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: quoted-printable\n\n") +
                        std::string("\x01\x02zip\0", 6));

    // A named single part keeps its name (".doc" added when it has no extension) and is listed.
    ResetFlags();
    text = Crlf("Subject: Two\nContent-Type: application/msword; name=\"letter\"\nContent-Transfer-Encoding: base64\n\n") +
           Base64Encode("DOC");
    // The earlier case left unknown.dat behind; clearing the map lets this one start from an empty
    // folder.
    files.files.clear();
    Unpack(text, "out", nullptr, &files);
    EXPECT_EQ(files.files["letter.doc"], "DOC");
    EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), std::vector<std::string>{"letter.doc"});
}

TEST(UnpackMessage, WritesARepairedPageWithoutTheAdverts) {
    ResetFlags();
    // Each line feeds one repair step. The closing tag is split by a soft line break, so a search
    // for it in the encoded text would miss it unless it is joined first.
    const std::string html =
        "<HTML><HEAD><BASE href=3D\"http://ads.example/\"><META name=3Dgen content=3Dscrippy>"
        "<META name=3Dkeep content=3Dx></HEAD>\n"
        "<BODY background=3Dpaper.gif>   \n"
        "<object><param name=3Da value=3D1><param name=3Db value=3D2></object>&#9;tab\n"
        "<!-- |**|begin egp html banner|**| -->AD<!-- |**|end egp html banner|**| -->\n"
        "<tt>Yahoo! Groups Links your use of Yahoo! Groups is subject to http://docs.yahoo.com/info/terms/</tt>\n"
        "Do you Yahoo!? <a href=3D\"http://mail.yahoo.com\">Get mail</a>\n"
        "<p>five</p>\n\n\n\n\n<p>two</p>\n\n<p>end</p>\n</BODY></HTM=\nL>\nafter the page\n";
    std::string text = Crlf(Header("Page", "multipart/alternative; boundary=p") +
                            Multipart("p", {{"Content-Type: text/plain\n", "plain"},
                                            {"Content-Type: text/html\nContent-Transfer-Encoding: quoted-printable\n",
                                             html}}));
    MemoryFiles files;
    Unpack(text, "out", nullptr, &files);
    EXPECT_NE(text.find("</BODY></HTML>\r\nafter"), std::string::npos) << "the broken closing tag is mended";
    // The BASE tag, the META naming the generator and both adverts are gone, while the other META
    // stays. The params stand on their own lines, the tab entity is a blank, and the five line
    // breaks after "five" shrink to one while the pair after "two" stays. Text behind the closing
    // tag is not part of the page.
    EXPECT_EQ(files.files["Page.htm"],
              Crlf("<HTML><HEAD><META name=keep content=x></HEAD>\n"
                   "<BODY background=\"paper.gif\">\n"
                   "<object>\n<PARAM NAME=a value=1>\n<PARAM NAME=b value=2></object> tab\n"
                   "\n<tt>\n\n"
                   "<p>five</p>\n<p>two</p>\n\n<p>end</p>\n</BODY></HTML>\n"));
}

TEST(UnpackMessage, PageOfAMessageWithoutItsOpeningTag) {
    ResetFlags();
    std::string text = Crlf("Subject: Bare\nContent-Type: text/html\n\n<body>x</body></html>\ntrailer\n");
    MemoryFiles files;
    Unpack(text, "out", nullptr, &files);
    // The missing opening tag is written into the message itself, on the line that was blank
    // between header and body. The page then runs from this tag to the closing one, without the
    // trailer.
    EXPECT_EQ(text, Crlf("Subject: Bare\nContent-Type: text/html\n<html>\n<body>x</body></html>\ntrailer\n"));
    EXPECT_EQ(files.files["Bare.htm"], Crlf("<html>\n<body>x</body></html>\n"));

    // An opening tag anywhere, even after the closing ones, leaves the text as it is.
    ResetFlags();
    // The opening tag comes after the closing one, in mixed case and behind a stray bracket. It
    // must still count as present, so no second tag is inserted.
    const std::string late = Crlf("Subject: Late\n\nsee </html>\nand <</HtMl>\nthen <<HtMl>\n");
    text = late;
    Unpack(text, "out", nullptr, &files);
    EXPECT_EQ(text, late);
}

TEST(UnpackMessage, SkipUnpackLeavesEverythingAsItWas) {
    ResetFlags();
    TempFolder tmp;
    std::string message = Crlf(Header("Skip", "multipart/mixed; boundary=s") + Multipart("s", {Attachment("a.txt", "a")}));
    std::string text = message;
    AttachmentListing.SkipUnpack = 1;
    // A list as an earlier listing would leave it after saving a uuencoded file. Unpacking must
    // not overwrite it, as it still describes files already on disk.
    AttachmentListing.AttachmentList = {" 1 file attached.", "uu.zip"};
    UnpackResult r = Unpack(text, tmp.path());
    EXPECT_TRUE(r.skipped);
    EXPECT_EQ(text, message);
    EXPECT_EQ(AttachmentListing.AttachmentList, (std::vector<std::string>{" 1 file attached.", "uu.zip"}));
    EXPECT_TRUE(ListFolder(tmp.path()).empty());
}

TEST(UnpackMessage, ToleratesBrokenMessages) {
    // Long enough that its base64 runs to 412 characters, so the row that cuts 200 characters
    // before the end still stops inside the encoded data.
    const std::string pdf = "%PDF-1.4 " + std::string(300, 'p');
    const std::string full = Header("Broken", "multipart/mixed; boundary=b") +
                             Multipart("b", {{"Content-Type: text/plain\n", "see attached"}, Attachment("doc.pdf", pdf)});
    // The 14 bytes include a line that looks like the delimiter but goes on with a NUL. It must
    // stay part of the body, or the file would end early.
    const std::string nul("bin\0ary\0\r\n--b\0", 14);
    // Damage must cost no more than the part it hits. A body cut short is still saved as far as it
    // goes, while a part whose header is cut has no body and gives no file; neither counts as a
    // failure.
    struct Row {
        const char* what;
        std::string text;
        std::vector<std::string> files;
    } rows[] = {
        {"whole, CR LF", Crlf(full), {"doc.pdf"}},
        {"whole, bare LF", full, {"doc.pdf"}},
        {"no closing delimiter", Crlf(full.substr(0, full.rfind("--b--"))), {"doc.pdf"}},
        {"cut inside the base64", Crlf(full.substr(0, full.rfind("--b--") - 200)), {"doc.pdf"}},
        {"cut inside the part header", Crlf(full.substr(0, full.find("Content-Transfer-Encoding: base64"))), {}},
        {"cut inside the message header", "Subject: Broken\r\nContent-Type: multipart/mixed; bound", {}},
        {"NUL bytes in a binary part",
         Crlf(Header("Broken", "multipart/mixed; boundary=b")) + "--b\r\nContent-Type: application/octet-stream; name=n.bin\r\n"
             "Content-Transfer-Encoding: binary\r\n\r\n" + nul + "\r\n--b--\r\n",
         {"n.bin"}},
        {"megabyte header line", "X-Long: " + std::string(1 << 20, 'h') + "\r\n" + Crlf(full), {"doc.pdf"}},
        {"empty", "", {}},
    };
    for (const Row& row : rows) {
        ResetFlags();
        std::string text = row.text;
        MemoryFiles files;
        UnpackResult r = Unpack(text, "out", nullptr, &files);
        std::vector<std::string> got;
        for (auto& [name, bytes] : files.files) got.push_back(name);
        EXPECT_EQ(got, row.files) << row.what;
        EXPECT_EQ(r.failed, 0) << row.what;
        if (files.files.count("doc.pdf")) {
            // A shortened file may lack its end, but what was saved must equal the beginning of
            // the original.
            const std::string& saved = files.files["doc.pdf"];
            EXPECT_EQ(pdf.compare(0, saved.size(), saved), 0) << row.what << ": a prefix of the file";
            // These rows lose nothing from the attachment, so a mere prefix is not enough for
            // them.
            if (std::string(row.what).rfind("whole", 0) == 0 || row.what == std::string("megabyte header line")) {
                EXPECT_EQ(saved, pdf) << row.what;
            }
        }
        if (files.files.count("n.bin")) {
            EXPECT_EQ(files.files["n.bin"], nul) << row.what;
        }
    }
}

// ---- the listers --------------------------------------------------------------------------------

TEST(ListAttachments, SavesAUuencodedFileAndStopsUnpacking) {
    ResetFlags();
    TempFolder tmp;
    std::string data = "PK\x03\x04 zip bytes\nwith lines";
    std::string uu;
    {
        // uuencode by hand: 45 bytes a line.
        for (size_t i = 0; i < data.size(); i += 45) {
            std::string chunk = data.substr(i, 45);
            // The first character gives the number of bytes in the line, offset by 0x20. These 25
            // bytes give 0x39, the character "9".
            uu += static_cast<char>(0x20 + chunk.size());
            for (size_t k = 0; k < chunk.size(); k += 3) {
                // A last group of fewer than three bytes is filled with zeros. The decoder drops
                // them again by means of the length character.
                unsigned char b[3] = {0, 0, 0};
                for (size_t j = 0; j < 3 && k + j < chunk.size(); ++j) b[j] = static_cast<unsigned char>(chunk[k + j]);
                // Three bytes are split into four values of six bits: "abc", or 97, 98, 99, gives
                // 24, 22, 9 and 35.
                int v[4] = {b[0] >> 2, ((b[0] & 3) << 4) | (b[1] >> 4), ((b[1] & 15) << 2) | (b[2] >> 6), b[2] & 63};
                // A value of zero is written as a backtick instead of the blank it would otherwise
                // be, since blanks at line ends are easily lost in mail.
                for (int x : v) uu += static_cast<char>(x ? 0x20 + x : '`');
            }
            uu += "\r\n";
        }
        // The name on the begin line carries a path, so the file has to be saved under the reduced
        // name pack.zip.
        uu = "begin 644 ..\\pack.zip\r\n" + uu + "`\r\nend\r\n";
    }
    std::string working = Crlf("Subject: uu\n\nHere it is:\n\n") + uu + Crlf("\nbye\n");
    ListOptions options;
    options.AttachedFolder = tmp.path();
    Recorder rec;
    options.ui = rec.Ui();
    // A marker value: it shows below that this road leaves the caller's names alone.
    std::string names = "kept";
    ListResult r = ListAttachments(names, working, options);
    EXPECT_EQ(r.saved, 1);
    EXPECT_EQ(r.Base64PartFlag, 0);
    EXPECT_EQ(AttachmentListing.AttachmentList, (std::vector<std::string>{" 1 file attached.", "pack.zip"}));
    EXPECT_EQ(ReadOrEmpty(JoinPath(tmp.path(), "pack.zip")), data);
    // The listing has already saved the file, so it sets the flag that keeps a later unpacking
    // from running over the message again.
    EXPECT_EQ(AttachmentListing.SkipUnpack, 1);
    EXPECT_EQ(names, "kept");
    // The encoded block is replaced by the name from its begin line, path included, and the text
    // around it stays.
    EXPECT_EQ(working, Crlf("Subject: uu\n\nHere it is:\n\n..\\pack.zip\n\nbye\n"));

    // While SkipUnpack is set, unpacking does nothing; the next listing clears it.
    std::string text = working;
    EXPECT_TRUE(Unpack(text, tmp.path()).skipped);
    std::string plain = Crlf("Subject: plain\n\nno files\n");
    ListAttachments(names, plain, options);
    EXPECT_EQ(AttachmentListing.SkipUnpack, 0);
    EXPECT_EQ(AttachmentListing.AttachmentList, std::vector<std::string>{" No files attached..."});
}

// Repeated names are compared without regard to case and numbered by how many came before: the
// third report becomes Report[3].PDF. In the last row a[2].txt is a real name, and A.TXT in third
// place gets 3, so the two do not collide.
TEST(ListAttachments, SummarisesAndDecodesTextPartsInPlace) {
    struct Row {
        std::vector<Part> parts;
        std::vector<std::string> list;
        std::string names;
        // Says whether the message holds a base64 part, not whether it has attachments: README is
        // listed with 0.
        int base64Flag;
    } rows[] = {
        {{{"Content-Type: text/plain\n", "hi"}}, {" No files attached..."}, "", 0},
        {{{"Content-Type: text/plain\n", "hi"}, Attachment("a.pdf", "1")}, {" 1 file attached", "a.pdf"}, "a.pdf", 1},
        {{Attachment("report.pdf", "1"), Attachment("report.pdf", "2"), Attachment("Report.PDF", "3")},
         {" 3 files attached", "report.pdf", "report[2].pdf", "Report[3].PDF"},
         "report.pdf - report[2].pdf - Report[3].PDF", 1},
        {{{"Content-Type: text/plain; name=README\n", "read me"}}, {" 1 file attached", "README"}, "README", 0},
        {{Attachment("a.txt", "1"), Attachment("a[2].txt", "2"), Attachment("A.TXT", "3")},
         {" 3 files attached", "a.txt", "a[2].txt", "A[3].TXT"},
         "a.txt - a[2].txt - A[3].TXT", 1},
    };
    for (const Row& row : rows) {
        ResetFlags();
        std::string working = Crlf(Header("L", "multipart/mixed; boundary=l") + Multipart("l", row.parts));
        std::string names;
        ListOptions options;
        ListResult r = ListAttachments(names, working, options);
        EXPECT_EQ(AttachmentListing.AttachmentList, row.list);
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(r.Base64PartFlag, row.base64Flag);
    }

    ResetFlags();
    std::string working = Crlf(Header("L", "multipart/alternative; boundary=l") +
                               Multipart("l", {{"Content-Type: text/plain\nContent-Transfer-Encoding: base64\n",
                                                Base64Encode("decoded for the preview")}}));
    std::string names;
    ListResult r = ListAttachments(names, working, ListOptions{});
    // The preview shows the working text, so the decoded words must stand in it, set off by blank
    // lines and under a header that no longer says base64.
    EXPECT_NE(working.find("quoted-printable\r\n\r\n\r\n\r\ndecoded for the preview\r\n\r\n"), std::string::npos);
    // The flag stays set although the part has been decoded in place and the list names no file.
    EXPECT_EQ(r.Base64PartFlag, 1);
    EXPECT_EQ(AttachmentListing.AttachmentList, std::vector<std::string>{" No files attached..."});

    // Single part: decoded in place, its name listed with ".doc" when it has no extension.
    ResetFlags();
    working = Crlf("Subject: s\nContent-Type: application/msword; name=\"memo\"\nContent-Transfer-Encoding: base64\n\n") +
              Base64Encode("a=b");
    EXPECT_EQ(ListAttachments(names, working, ListOptions{}).Base64PartFlag, 1);
    // A single part is listed under the name that unpacking gives it, including the added
    // extension.
    EXPECT_EQ(AttachmentListing.AttachmentList, (std::vector<std::string>{" 1 file attached", "memo.doc"}));
    EXPECT_NE(working.find("quoted-printable\r\n\r\n\r\n\r\na=b\r\n\r\n"), std::string::npos);
}

TEST(ListAttachments, WarnsWithTheNameInLowerCaseAndTheAttachedListAsMade) {
    ResetFlags();
    // The names mix upper and lower case, so the spelling shown in a warning tells which of the
    // two listers made it.
    std::string message = Crlf(Header("W", "multipart/mixed; boundary=w") +
                               Multipart("w", {Attachment("Page.HTM", "<p>"), Attachment("Tool.EXE", "MZ"),
                                               Attachment("other.pif", "x")}));
    Recorder rec;
    ListOptions options;
    options.ui = rec.Ui();
    std::string names, working = message;
    ListAttachments(names, working, options);
    // Stops before events[0] is read if no event was recorded.
    ASSERT_GE(rec.events.size(), 1u);
    // The HTML file comes first in the message and gets the centred box; the program after it gets
    // the plain box and the alarm.
    EXPECT_EQ(rec.events[0], "centred box: *** ATTENTION ***\r\n\r\nThe attached file: page.htm\r\n\r\nis an HTML Application file.");
    EXPECT_EQ(rec.Count("box: *** ATTENTION ***\r\n\r\nThe attached file: tool.exe"), 1);
    EXPECT_EQ(rec.Count("alarm on"), 1) << "one alarm per message: other.pif gets none";

    ResetFlags();
    Recorder rec2;
    options.ui = rec2.Ui();
    working = message;
    // The same message through the other lister: this one shows the name as the sender wrote it.
    ListAttachedMessageParts(names, working, options);
    EXPECT_EQ(rec2.Count("box: *** ATTENTION ***\r\n\r\nThe attached file: Tool.EXE"), 1);
}

TEST(ListAttachedMessageParts, KeepsItsOwnRulesForTypesAndSingleParts) {
    ResetFlags();
    std::string working = Crlf(Header("A", "multipart/mixed; boundary=a") +
                               Multipart("a", {{"Content-Type: application/pdf; name=\"plain.pdf\"\n", "7bit pdf"},
                                               {"Content-Type: application/octet-stream; name=\"raw.bin\"\n", "raw"},
                                               Attachment("coded.pdf", "b64", "application/pdf")}));
    std::string names;
    EXPECT_EQ(ListAttachedMessageParts(names, working, ListOptions{}).Base64PartFlag, 1);
    // Every named part is listed, as unpacking saves every one.
    EXPECT_EQ(AttachmentListing.AttachedMessageAttachmentList,
              (std::vector<std::string>{" 3 files attached", "plain.pdf", "raw.bin", "coded.pdf"}));
    // The two listers share one state object but keep separate lists, so looking into an attached
    // message does not disturb the list of the message around it.
    EXPECT_TRUE(AttachmentListing.AttachmentList.empty()) << "the preview's list is not touched";

    working = Crlf("Subject: s\nContent-Type: text/html; name=\"x.htm\"\nContent-Transfer-Encoding: base64\n\n") +
              Base64Encode("<a href=\"1\">");
    EXPECT_EQ(ListAttachedMessageParts(names, working, ListOptions{}).Base64PartFlag, 1);
    // The body is decoded and its equals sign escaped, but no blank lines are added around it,
    // unlike in ListAttachments.
    EXPECT_EQ(working, Crlf("Subject: s\nContent-Type: text/html; name=\"x.htm\"\nContent-Transfer-Encoding: quoted-printable\n\n") +
                           "<a href=3D\"1\">");
    // A named single part is not listed on this road, whereas ListAttachments lists one.
    EXPECT_EQ(AttachmentListing.AttachedMessageAttachmentList, std::vector<std::string>{" No files attached..."});

    working = Crlf("Subject: s\n\nplain text\n");
    // A message without a base64 part must leave the flag at 0, also after calls that returned 1.
    EXPECT_EQ(ListAttachedMessageParts(names, working, ListOptions{}).Base64PartFlag, 0);
}

// ---- the page steps ---------------------------------------------------------------------------

TEST(UnpackPage, ShortensRunsOfLineBreaks) {
    auto breaks = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\r\n";
        return s;
    };
    // The result does not simply grow with the input: 20 breaks leave one, 21 leave two and 41
    // leave one again. These lengths pin down the exact outcome, so a plain "at most two" rule
    // would fail here.
    struct Row {
        int given, left;
    } rows[] = {{1, 1}, {2, 2}, {3, 1}, {5, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 1}, {400, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(ShortenLineBreakRuns("a" + breaks(row.given) + "b"), "a" + breaks(row.left) + "b") << row.given;
    EXPECT_EQ(ShortenLineBreakRuns("\n\n\n\n\n"), "\n\n\n\n\n") << "bare line feeds stay";
}

TEST(UnpackPage, CutsTheDocumentOutOfItsPart) {
    // The opening tag is looked for first, and the closing one counts only behind it, so the row
    // with an earlier closing tag still yields its document. A missing opening tag is supplied
    // when there is a closing one; with neither tag there is no page. The line break after the
    // closing tag is kept.
    struct Row {
        const char* body;
        const char* page;
    } rows[] = {
        {"junk<HTML>x</HTML>\r\nmore\r\n", "<HTML>x</HTML>\r\n"},
        {"<html>x</html>", "<html>x</html>"},
        {"<html>cut short", "<html>cut short"},
        {"x</html>\ny", "<html>x</html>\n"},
        {"<p>fragment</p>", ""},
        {"</html>\r\n<Html>b</HTML>\r\nc", "<Html>b</HTML>\r\n"},  // a closing tag before the opening one
        {"</html>x<html>to the end", "<html>to the end"},
        {"<</html>\r\nafter", "<html><</html>\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(TakeHtmlDocument(row.body), row.page) << row.body;
}

// A lister that judged a body by its first bytes alone would call this one blank and hide a file
// that unpacking does save.
TEST(ListAttachments, ListsWhatUnpackingSavesEvenWhenTheFirstBytesAreBlank) {
    // The listing looks only as far into a large body as it must; the verdict stays the one that
    // unpacking reaches by decoding everything.
    const std::string lateByte = std::string(300000, ' ') + "\r\nx", allBlank = std::string(300000, ' ');
    // The two bodies begin with the same 300000 blanks. Only the one with a letter at its very end
    // counts as a file.
    for (const std::string& bytes : {lateByte, allBlank}) {
        ResetFlags();
        std::string message = Crlf(Header("Big", "multipart/mixed; boundary=g") +
                                   Multipart("g", {Attachment("big.txt", bytes, "application/octet-stream")}));
        std::string text = message, names;
        MemoryFiles files;
        // Unpacking runs first and gives the reference. Its names are copied out, since the
        // listing then fills the same shared list.
        Unpack(text, "out", nullptr, &files);
        std::vector<std::string> unpacked = ListedNames(AttachmentListing.AttachmentList);
        ListAttachments(names, message, ListOptions{});
        EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), unpacked);
        EXPECT_EQ(unpacked.size(), bytes == lateByte ? 1u : 0u);
    }
}

namespace {

// A file uuencoded by hand: 45 bytes a line.
std::string UuBlock(const std::string& name, const std::string& data) {
    // Built with bare line feeds, so a message that contains the block can go through Crlf as a
    // whole. Empty data gives no data lines, just the terminator.
    std::string uu = "begin 644 " + name + "\n";
    for (size_t i = 0; i < data.size(); i += 45) {
        // substr stops at the end of the data, so the last line may be shorter than 45 bytes and
        // its length character says so.
        std::string chunk = data.substr(i, 45);
        uu += static_cast<char>(0x20 + chunk.size());
        for (size_t k = 0; k < chunk.size(); k += 3) {
            unsigned char b[3] = {0, 0, 0};
            for (size_t j = 0; j < 3 && k + j < chunk.size(); ++j) b[j] = static_cast<unsigned char>(chunk[k + j]);
            int v[4] = {b[0] >> 2, ((b[0] & 3) << 4) | (b[1] >> 4), ((b[1] & 15) << 2) | (b[2] >> 6), b[2] & 63};
            for (int x : v) uu += static_cast<char>(x ? 0x20 + x : '`');
        }
        uu += "\n";
    }
    // The lone backtick is a line of length zero, which ends the data before "end".
    return uu + "`\nend\n";
}

}  // namespace

// Uuencoded blocks are found in running text and encoded parts by their headers. The two roads
// feed one list, and a file must not be lost or saved twice when a message uses both.
TEST(ListAttachments, EveryAttachmentIsListedAndReachableWhicheverRoadFindsIt) {
    const std::string a = "PK\x03\x04 first archive", b = "second file, a text", c = "third one";
    // The rows mix the roads: blocks alone, blocks next to a base64 part, a block next to a
    // quoted-printable part, and that part alone.
    struct Row {
        const char* what;
        std::string message;
        std::map<std::string, std::string> files;  // every listed name and its bytes
    } rows[] = {
        {"three uuencoded blocks in a plain message",
         Crlf("Subject: uu\n\nHere:\n" + UuBlock("a.zip", a) + "and\n" + UuBlock("b.txt", b) + UuBlock("c.bin", c) + "bye\n"),
         {{"a.zip", a}, {"b.txt", b}, {"c.bin", c}}},
        {"two uuencoded blocks in the text part and a base64 attachment",
         Crlf(Header("mixed", "multipart/mixed; boundary=m") +
              Multipart("m", {{"Content-Type: text/plain\n", "Files:\n" + UuBlock("a.zip", a) + UuBlock("b.txt", b)},
                              Attachment("report.pdf", "%PDF report", "application/pdf")})),
         {{"a.zip", a}, {"b.txt", b}, {"report.pdf", "%PDF report"}}},
        {"a uuencoded block and a csv in quoted-printable",
         Crlf(Header("csv", "multipart/mixed; boundary=m") +
              Multipart("m", {{"Content-Type: text/plain\n", "See:\n" + UuBlock("a.zip", a)},
                              {"Content-Type: text/csv; name=\"sums.csv\"\nContent-Transfer-Encoding: quoted-printable\n",
                               "x;y=3D1\n2;3"}})),
         {{"a.zip", a}, {"sums.csv", "x;y=1\r\n2;3"}}},
        {"a csv in quoted-printable alone",
         Crlf(Header("csv", "multipart/mixed; boundary=m") +
              Multipart("m", {{"Content-Type: text/plain\n", "numbers"},
                              {"Content-Type: text/csv; name=\"sums.csv\"\nContent-Transfer-Encoding: quoted-printable\n",
                               "x;y"}})),
         {{"sums.csv", "x;y"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetFlags();
        // The viewers' order: the list first (it saves the uuencoded files itself), then, when a
        // file is chosen and the list left something to unpack, the Attached folder is emptied
        // and the message unpacked there.
        MemoryFiles files;
        ListOptions options;
        options.AttachedFolder = "out";
        options.files = &files;
        std::string names, working = row.message;
        ListAttachments(names, working, options);
        const std::vector<std::string> listed = ListedNames(AttachmentListing.AttachmentList);
        // The summary must agree with the number of files, however they were found.
        EXPECT_EQ(AttachmentListing.AttachmentList[0], AttachmentSummaryLine(row.files.size()));
        // With the flag set, unpacking will not write anything, so the files saved by the listing
        // must stay. Otherwise the map is emptied, and whatever is found later must come from
        // unpacking.
        if (!AttachmentListing.SkipUnpack) files.files.clear();
        std::string text = row.message;
        Unpack(text, "out", nullptr, &files);
        // Unpacking may have rebuilt the list, so it is read again here instead of using the copy
        // taken before.
        for (const std::string& name : ListedNames(AttachmentListing.AttachmentList))
            EXPECT_TRUE(files.files.count(name)) << "listed but not written: " << name;
        std::vector<std::string> expected;
        for (const auto& [name, bytes] : row.files) expected.push_back(name);
        // Compared as sets, because the order in the list depends on which road found a file
        // first.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
                  std::set<std::string>(expected.begin(), expected.end()));
        for (const auto& [name, bytes] : row.files) {
            // Checked before the lookup below, since operator[] would add an empty entry for a
            // missing name.
            ASSERT_TRUE(files.files.count(name)) << name;
            EXPECT_EQ(bytes, files.files[name]) << name;
        }
        // The opposite direction: apart from the page, nothing may have been written that the row
        // does not name. A second copy under a numbered name would be caught here.
        for (const auto& [name, bytes] : files.files)
            EXPECT_TRUE(row.files.count(name) || name.ends_with(".htm")) << "saved twice or unlisted: " << name;

        // Unpacking alone finds the same files and lists them.
        ResetFlags();
        // A new creator, so files from the listing cannot stand in for ones that unpacking fails
        // to write.
        MemoryFiles alone;
        std::string again = row.message;
        Unpack(again, "out", nullptr, &alone);
        const std::vector<std::string> unpacked = ListedNames(AttachmentListing.AttachmentList);
        EXPECT_EQ(std::set<std::string>(unpacked.begin(), unpacked.end()),
                  std::set<std::string>(expected.begin(), expected.end()));
        for (const auto& [name, bytes] : row.files) EXPECT_EQ(bytes, alone.files[name]) << name;

        // The mailbox's extract command unpacks other messages after this listing: each lists
        // only its own files.
        MemoryFiles other;
        std::string plain = Crlf(Header("other", "multipart/mixed; boundary=o") +
                                 Multipart("o", {{"Content-Type: text/plain\n", "hello"}, Attachment("z.pdf", "%PDF z")}));
        // Listing the first message again leaves its file names in the shared state, the situation
        // the next unpacking has to cope with.
        working = row.message;
        ListAttachments(names, working, options);
        // Cleared by hand, since after a listing that saved the files itself the next unpacking
        // would otherwise be skipped.
        AttachmentListing.SkipUnpack = 0;
        Unpack(plain, "elsewhere", nullptr, &other);
        // Names remembered from the first message must not show up here, though its uuencoded
        // files were listed just before.
        EXPECT_EQ(ListedNames(AttachmentListing.AttachmentList), std::vector<std::string>{"z.pdf"});
        EXPECT_TRUE(other.files.count("z.pdf"));
    }
}
