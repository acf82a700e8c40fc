// Unpacking against Python's email package: the messages built here are unpacked by the program,
// then tests/decode/mime_crosscheck.py extracts the same parts with Python and compares the files
// by sha256. Native build only: it runs python3.
#ifdef OML_NATIVE
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "decode/codecs.h"
#include "decode/mime.h"
#include "tests/decode/unpack_fixtures.h"

using namespace unpack_test;

namespace {

// The seed fixes the bytes, so a failing fixture can be reproduced. The low byte is taken straight
// from the engine, whose sequence the C++ standard defines; a distribution could give other values
// with another library.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// Base64 in lines of 76 characters, as mailers send it.
std::string Base64Lines(const std::string& bytes) {
    std::string flat = Base64Encode(bytes), out;
    for (size_t i = 0; i < flat.size(); i += 76) out += flat.substr(i, 76) + "\n";
    // The last line carries no break of its own. Empty input leaves nothing to remove, and
    // pop_back on an empty string would be undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

// nameParams goes into the header as it stands, so a caller can pass encoded, continued or folded
// parameters that a plain quoted name could not express. The body is always base64, whatever the
// type says.
Part File(const std::string& nameParams, const std::string& bytes, const std::string& type = "application/octet-stream") {
    return {"Content-Type: " + type + "\nContent-Transfer-Encoding: base64\nContent-Disposition: attachment; " +
                nameParams + "\n",
            Base64Lines(bytes)};
}

// The name is put between quotes without escaping. A backslash meant to survive header parsing
// must therefore be doubled in the name, as in the win.ini fixture.
Part Named(const std::string& name, const std::string& bytes, const std::string& type = "application/octet-stream") {
    return File("filename=\"" + name + "\"", bytes, type);
}

// Line ends are bare line feeds here; a fixture that needs CR LF passes the result through Crlf.
// The blank line before the body ends the header.
std::string Message(const std::string& subject, const std::string& type, const std::string& body) {
    return "From: x@example.com\nSubject: " + subject + "\nMIME-Version: 1.0\nContent-Type: " + type + "\n\n" + body;
}

// The name serves as message file name, as target folder and in failure texts. It must be unique,
// and it must hold no single quote because it ends up in a quoted shell argument.
struct Fixture {
    std::string name;
    std::string text;
};

std::vector<Fixture> Fixtures() {
    const std::string pdf = "%PDF-1.4\n" + RandomBytes(3000, 1), zip = RandomBytes(5000, 2), png = RandomBytes(700, 3);
    // Holds the quoted-printable cases that matter: raw high bytes, an encoded equals sign, a soft
    // line break that joins two lines, and an encoded blank at a line end.
    const std::string qpBody = "caf=E9 cr=C3=A8me a=3Db =\nsoft line\nsecond line=20\nend";
    std::vector<Fixture> f;
    f.push_back({"mixed", Crlf(Message("Mixed", "multipart/mixed; boundary=\"m1\"",
                                       Multipart("m1", {{"Content-Type: text/plain\n", "Hello."}, Named("a.pdf", pdf),
                                                        Named("b.zip", zip, "application/zip")})))});
    f.push_back({"alternative", Crlf(Message(
        "Alt", "multipart/mixed; boundary=o",
        Multipart("o", {{"Content-Type: multipart/alternative; boundary=a\n",
                         Multipart("a", {{"Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n", qpBody},
                                         {"Content-Type: text/html\nContent-Transfer-Encoding: quoted-printable\n",
                                          "<html><body>" + qpBody + "</body></html>"}})},
                        Named("chart.png", png, "image/png")})))});
    // One picture takes its name from Content-Type and the other from Content-Disposition. The
    // added digit makes their bytes differ, so a mix-up of the two shows in the hashes.
    f.push_back({"related", Crlf(Message(
        "Related", "multipart/related; boundary=r; type=\"text/html\"",
        Multipart("r", {{"Content-Type: text/html\n", "<html><img src=\"cid:p1@x\"><img src=\"cid:p2@x\"></html>"},
                        {"Content-Type: image/jpeg; name=\"p1.jpg\"\nContent-Transfer-Encoding: base64\nContent-ID: <p1@x>\n",
                         Base64Lines(png + "1")},
                        {"Content-Type: image/gif\nContent-Transfer-Encoding: base64\nContent-ID: <p2@x>\n"
                         "Content-Disposition: inline; filename=p2.gif\n",
                         Base64Lines(png + "2")}})))});
    f.push_back({"nested", Crlf(Message(
        "Nested", "multipart/mixed; boundary=o",
        Multipart("o", {{"Content-Type: text/plain\n", "See the forwarded message."},
                        {"Content-Type: message/rfc822\n",
                         Message("Inner", "multipart/mixed; boundary=i",
                                 Multipart("i", {{"Content-Type: text/plain\n", "inner"}, Named("inner.pdf", pdf)}))},
                        Named("outer.bin", zip)})))});
    // notes.txt contains "=3D" inside base64, which must stay as it is because no quoted-printable
    // step follows. In the uuencoded part "#" announces three bytes and "86)C" decodes to "abc".
    f.push_back({"textparts", Crlf(Message(
        "Texts", "multipart/mixed; boundary=t",
        Multipart("t", {{"Content-Type: text/plain\n", "body"},
                        Named("notes.txt", "line one\r\nline two=3D\r\n", "text/plain"),
                        {"Content-Type: text/plain; name=qp.txt\nContent-Transfer-Encoding: quoted-printable\n"
                         "Content-Disposition: attachment; filename=qp.txt\n",
                         qpBody},
                        {"Content-Type: text/html; name=page.html\nContent-Disposition: attachment; filename=page.html\n",
                         "<html><b>7bit page</b></html>"},
                        {"Content-Type: application/octet-stream; name=uu.bin\nContent-Transfer-Encoding: x-uuencode\n"
                         "Content-Disposition: attachment; filename=uu.bin\n",
                         "begin 644 uu.bin\n#86)C\n`\nend"}})))});
    // Names in the encoded-word form with B and Q, as an extended parameter with a charset, split
    // over numbered pieces, and folded across header lines. Each has its own bytes, so a swapped
    // name is noticed.
    f.push_back({"names", Crlf(Message(
        "Names", "multipart/mixed; boundary=n",
        Multipart("n", {File("filename=\"=?utf-8?B?w6l0w6kucGRm?=\"", RandomBytes(100, 4)),
                        File("filename=\"=?iso-8859-1?Q?na=EFve_file.txt?=\"", RandomBytes(100, 5)),
                        File("filename*=utf-8''%E2%82%AC%20rates.xls", RandomBytes(100, 6)),
                        File("filename*0*=iso-8859-1''Gr%FC; filename*1=\"sse.txt\"", RandomBytes(100, 7)),
                        File("\n filename=\"long\n name.pdf\"", RandomBytes(100, 8))})))});
    // Two names are equal and the third differs only in case, so all three compete for one name on
    // a file system that ignores case.
    f.push_back({"duplicates", Crlf(Message(
        "Dups", "multipart/mixed; boundary=d",
        Multipart("d", {Named("report.pdf", "one"), Named("report.pdf", "two"), Named("Report.pdf", "three")})))});
    const std::string whole = Crlf(Message("Cut", "multipart/mixed; boundary=c",
                                           Multipart("c", {Named("first.bin", zip), Named("second.bin", pdf)})));
    // Cut after a whole group of four base64 characters, so both readers agree on the last bytes.
    size_t cut = whole.find("Content-Disposition: attachment; filename=\"second.bin\"");
    // The search starts at the second part's own header line, so it finds the blank line that ends
    // this header and not an earlier one.
    cut = whole.find("\r\n\r\n", cut) + 4 + 77 * 10 + 40;
    f.push_back({"truncated", whole.substr(0, cut)});
    f.push_back({"unclosed", Crlf(Message("Open", "multipart/mixed; boundary=u",
                                          Multipart("u", {Named("a.bin", zip), Named("b.bin", png)}, false)))});
    f.push_back({"barelf", Message("Bare", "multipart/mixed; boundary=l",
                                   Multipart("l", {{"Content-Type: text/plain\n", "plain"},
                                                   {"Content-Type: text/plain; name=q.txt\nContent-Transfer-Encoding: "
                                                    "quoted-printable\nContent-Disposition: attachment; filename=q.txt\n",
                                                    qpBody},
                                                   Named("bin.dat", zip)}))});
    // The explicit length of 11 keeps both NUL bytes; without it the string would end after
    // "zero".
    const std::string nul = std::string("zero\0bytes\0", 11) + RandomBytes(200, 9);
    // Only the opening goes through Crlf. The binary part is appended afterwards, since converting
    // its line feeds would change the bytes to be compared.
    f.push_back({"nul", Crlf(Message("Nul", "multipart/mixed; boundary=z", "--z\n")) +
                            "Content-Type: application/octet-stream; name=raw.bin\r\nContent-Transfer-Encoding: binary\r\n"
                            "Content-Disposition: attachment; filename=raw.bin\r\n\r\n" + nul + "\r\n--z--\r\n"});
    f.push_back({"hostile", Crlf(Message(
        "Hostile", "multipart/mixed; boundary=h",
        Multipart("h", {Named("../../escape.txt", "e"), Named("C:\\\\Windows\\\\win.ini", "w"), Named("CON.txt", "c"),
                        Named("a:b.txt", "ab"), Named("x.exe. .", "x"), Named("..", "dots")})))});
    return f;
}

// Returns what the script printed, or an empty string when it could not be started or ended with a
// non-zero status. The caller can thus treat empty as failure.
std::string RunPython(const std::string& arguments) {
    std::string command = "/usr/bin/python3 " OML_SOURCE_DIR "/tests/decode/mime_crosscheck.py " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::string();
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // The pipe has been read to its end by now, so the script cannot be stuck on a full pipe while
    // pclose waits for it.
    return pclose(pipe) == 0 ? text : std::string();
}

}  // namespace

TEST(MimeCrossCheck, SavedFilesEqualWhatPythonExtracts) {
    TempFolder tmp;
    std::string arguments;
    std::vector<Fixture> fixtures = Fixtures();
    for (const Fixture& fixture : fixtures) {
        std::string messagePath = JoinPath(tmp.path(), fixture.name + ".eml");
        ASSERT_TRUE(WriteBytes(messagePath, fixture.text));
        std::string folder = tmp.Sub(fixture.name);
        // This flag is shared state, and while it is set UnpackMessage skips its work. It is
        // cleared for each message so that none depends on what ran before.
        AttachmentListing.SkipUnpack = 0;
        // UnpackMessage may rewrite the text it is given. It gets a copy, while Python reads the
        // untouched message from the file.
        std::string text = fixture.text;
        UnpackOptions options;
        options.UnpackTargetFolder = folder;
        UnpackResult r = UnpackMessage(text, options);
        EXPECT_EQ(r.failed, 0) << fixture.name;
        // The page is passed relative to its folder, the 1 skipping the separator. "-" stands in
        // when there is no page, which keeps three arguments for each message.
        std::string page = r.pagePath.empty() ? "-" : r.pagePath.substr(folder.size() + 1);
        arguments += " '" + messagePath + "' '" + folder + "' '" + page + "'";
    }
    // A single run of the script checks all the messages, after every one has been unpacked.
    std::string report = RunPython(arguments);
    ASSERT_FALSE(report.empty()) << "python3 gave no answer";
    std::istringstream lines(report);
    int ok = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ok ", 0) == 0) ++ok;
        else ADD_FAILURE() << line;
    }
    // Lines other than "ok" have already failed above. The count also catches a message for which
    // the script printed no line.
    EXPECT_EQ(ok, static_cast<int>(fixtures.size()));
}
#endif
