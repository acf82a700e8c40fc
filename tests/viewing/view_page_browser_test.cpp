// A hostile received message as the view page shows it in a real browser: its script does not
// run and nothing is fetched. The same page uncleaned shows that the browser would do both. The
// MIME page is read back by Python's email package and each of its HTML parts shown the same way.
// Every page is also shown as a browser that took it for UTF-7 reads it.
#include <gtest/gtest.h>

#include "support/mail_encoding.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/view_page.h"
#include "support/host_commands.h"
#include "support/chromium_page.h"
#include "support/program_folder.h"
#include "support/temp_folder.h"

using testing_support::FileOrMissing;
using testing_support::WriteBytes;

namespace {

// Every reference points at loopback port 8099; the browser's proxy (which loopback does not
// bypass) logs whatever the page asks for and refuses it.
const char* const HostileBody =
    "<head><title>clean</title>\r\n"
    "<script>document.title='hacked'; fetch('http://127.0.0.1:8099/fetch');</script>\r\n"
    "<link rel=stylesheet href=\"http://127.0.0.1:8099/sheet.css\">\r\n"
    "<style>@import url(http://127.0.0.1:8099/import.css);</style>\r\n"
    "<meta http-equiv=\"refresh\" content=\"30;url=http://127.0.0.1:8099/refresh\">\r\n"
    "</head><body>\r\n"
    "<p id=\"text\">Hello</p>\r\n"
    "<img src=\"x.gif\" onerror=\"document.title='hacked'\">\r\n"
    "<svg onload=\"document.title='hacked'\"></svg>\r\n"
    "<iframe src=\"http://127.0.0.1:8099/frame\"></iframe>\r\n"
    "<object data=\"http://127.0.0.1:8099/object\"></object><embed src=\"http://127.0.0.1:8099/embed\">\r\n"
    "<div style=\"background:url(http://127.0.0.1:8099/style.gif)\">styled</div>\r\n"
    "<table background=\"http://127.0.0.1:8099/table.gif\"><tr><td>cell</td></tr></table>\r\n"
    "<form action=\"http://127.0.0.1:8099/form\"><input type=image src=\"http://127.0.0.1:8099/input.gif\"></form>\r\n"
    "<a id=\"js\" href=\"&#x6A;ava&#x09;script:document.title='hacked'\">link</a>\r\n"
    "<img src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' onload='alert(1)'/>\">\r\n"
    "</body>\r\n";

struct BrowserRun {
    std::string dom, proxyLog;
};

// Loads the page in headless Chromium behind the logging proxy: its DOM after scripts ran,
// a screenshot in the build folder and what it asked of the network.
BrowserRun Show(const TempFolder& folder, const std::string& name, const std::string& page) {
    WriteBytes(folder.Path() + name + ".htm", page);
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder.Path(), name + ".htm", name, "view-page-" + name + ".png", true);
    EXPECT_TRUE(run.finished) << run.errors;
    return {run.dom, run.proxyLog};
}

// `page` of the folder read as UTF-7 ran no script and asked nothing of the network.
void ExpectInertAsUtf7(const TempFolder& folder, const std::string& page, const std::string& shot) {
    const testing_support::ChromiumRun run =
        testing_support::ShowAsUtf7InChromium(folder.Path(), page, shot, "view-page-" + shot + ".png", true);
    EXPECT_TRUE(run.finished) << shot << "\n" << run.errors;
    EXPECT_FALSE(run.dom.empty()) << shot << "\n" << run.errors;
    EXPECT_EQ(run.dom.find("<title>hacked</title>"), std::string::npos) << shot << "\n" << run.dom;
    EXPECT_EQ(run.proxyLog.find("127.0.0.1:8099"), std::string::npos) << shot << "\n" << run.proxyLog;
}

TEST(ViewPageInBrowser, AHostileMessageRunsNoScriptAndFetchesNothing) {
    TempFolder folder;
    ViewPageInput in;
    in.message = std::string("From: a@b.org\r\nContent-Type: text/html\r\n\r\n") + HostileBody;

    // The uncleaned page: the browser runs the script and asks the network.
    BrowserRun raw = Show(folder, "raw", HostileBody);
    EXPECT_NE(raw.dom.find("<title>hacked</title>"), std::string::npos) << raw.dom;
    EXPECT_NE(raw.proxyLog.find("127.0.0.1:8099"), std::string::npos) << raw.proxyLog;

    // The same message as its view page: an HTML part without <html>, so the builder's own page.
    std::string page = BuildViewPageText(in).text;
    BrowserRun clean = Show(folder, "clean", page);
    EXPECT_NE(clean.dom.find("<title>clean</title>"), std::string::npos) << clean.dom;
    EXPECT_NE(clean.dom.find("Hello"), std::string::npos) << clean.dom;
    EXPECT_NE(clean.dom.find("cell"), std::string::npos) << clean.dom;
    for (const char* gone : {"<script", "<iframe", "<object", "<embed", "<form", "<link", "refresh", "onerror",
                             "onload", "javascript", "data:"})
        EXPECT_EQ(ansi::Lower(clean.dom).find(gone), std::string::npos) << gone << "\n" << clean.dom;
    EXPECT_EQ(clean.proxyLog.find("127.0.0.1"), std::string::npos) << clean.proxyLog;
    ExpectInertAsUtf7(folder, "clean.htm", "clean-utf7");
}

struct MhtPart {
    std::string file, encoding;
};

// The text/html parts of `mht` as Python's email package reads them, each written to a file of
// the folder.
std::vector<MhtPart> PartsByPython(const TempFolder& folder, const std::string& mht) {
    WriteBytes(folder.Path() + "om.mht", mht);
    const std::string host = testing_support::HostPathOf(folder.Path());
    WriteBytes(folder.Path() + "parts.sh", "cd '" + host + "'\n/usr/bin/python3 '" OML_SOURCE_DIR
                                           "/tests/support/mht_parts.py' om.mht . >parts.err 2>&1\n"
                                           "echo done >parts.done\n");
    EXPECT_TRUE(testing_support::RunHostCommand("Z:\\bin\\sh " + host + "parts.sh", folder.Path() + "parts.done", 60000));
    EXPECT_EQ(FileOrMissing(folder.Path() + "parts.err"), "");
    std::vector<MhtPart> parts;
    const std::string list = FileOrMissing(folder.Path() + "parts.txt");
    for (size_t pos = 0; pos < list.size();) {
        size_t end = list.find('\n', pos);
        if (end == std::string::npos) end = list.size();
        std::string row = list.substr(pos, end - pos);
        size_t blank = row.find(' ');
        if (blank != std::string::npos) parts.push_back({row.substr(0, blank), row.substr(blank + 1)});
        pos = end + 1;
    }
    return parts;
}

struct MimeCase {
    const char* name;
    std::string message;
    std::vector<std::string> encodings;  // of the HTML parts, in order
};

std::vector<MimeCase> MimeCases() {
    const std::string page = std::string("<html>") + HostileBody + "</html>\r\n";
    const std::string head = "From: a@b.org\r\nSubject: hostile\r\nMIME-Version: 1.0\r\n";
    return {
        // Quoted-printable only: the whole-document road, links made in the encoded text.
        {"qp", head + "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt\r\n"
                      "Content-Type: text/plain\r\n\r\nHello\r\n--alt\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
                      "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + testing_support::QuotedPrintableLines(page) + "\r\n--alt--\r\n",
         {"quoted-printable"}},
        // A base64 part: the archive road, nested parts in both encodings.
        {"mixed", head + "Content-Type: multipart/related; boundary=\"rel\"\r\n\r\n--rel\r\n"
                         "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt\r\n"
                         "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + testing_support::QuotedPrintableLines(page) +
                         "\r\n--alt\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                         testing_support::Base64Lines(page) + "--alt--\r\n--rel\r\nContent-Type: image/gif\r\n"
                         "Content-Transfer-Encoding: base64\r\nContent-ID: <x.gif>\r\n\r\nR0lGODlhAQABAAAAACw=\r\n--rel--\r\n",
         {"quoted-printable", "base64"}},
    };
}

// Each case its own test: a page takes several browser runs.
class ViewPageMimeInBrowser : public testing::TestWithParam<size_t> {};

TEST_P(ViewPageMimeInBrowser, EveryHtmlPartRunsNoScriptAndFetchesNothing) {
    const MimeCase c = MimeCases()[GetParam()];
    {
        TempFolder folder;
        ViewPageInput in;
        in.message = c.message;
        ViewPage built = BuildViewPageText(in);
        ASSERT_EQ(built.kind, ViewPageKind::Mime) << c.name;

        // Uncleaned, the same archive holds the script for whoever reads it.
        TempFolder rawFolder;
        std::vector<MhtPart> raw = PartsByPython(rawFolder, c.message);
        ASSERT_EQ(raw.size(), c.encodings.size()) << c.name;
        EXPECT_NE(FileOrMissing(rawFolder.Path() + raw[0].file).find("<script>"), std::string::npos);

        std::vector<MhtPart> parts = PartsByPython(folder, built.text);
        ASSERT_EQ(parts.size(), c.encodings.size()) << c.name << "\n" << built.text;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].encoding, c.encodings[i]) << c.name;
            const std::string shot = std::string("mht-") + c.name + "-" + std::to_string(i + 1);
            testing_support::ChromiumRun run =
                testing_support::ShowInChromium(folder.Path(), parts[i].file, shot, "view-page-" + shot + ".png", true);
            EXPECT_TRUE(run.finished) << run.errors;
            EXPECT_NE(run.dom.find("<title>clean</title>"), std::string::npos) << shot << "\n" << run.dom;
            EXPECT_NE(run.dom.find("Hello"), std::string::npos) << shot << "\n" << run.dom;
            EXPECT_NE(run.dom.find("cell"), std::string::npos) << shot << "\n" << run.dom;
            for (const char* gone : {"<script", "<iframe", "<object", "<embed", "<form", "<link", "refresh", "onerror",
                                     "onload", "javascript", "data:", "hacked"})
                EXPECT_EQ(ansi::Lower(run.dom).find(gone), std::string::npos) << shot << ": " << gone << "\n" << run.dom;
            EXPECT_EQ(run.proxyLog.find("127.0.0.1:8099"), std::string::npos) << shot << "\n" << run.proxyLog;
            ExpectInertAsUtf7(folder, parts[i].file, shot + "-utf7");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewPageMimeInBrowser, testing::Range<size_t>(0, 2),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(MimeCases()[info.param].name); });

struct UnicodeCase {
    const char* name;
    std::string message;
};

std::vector<UnicodeCase> UnicodeCases() {
    using testing_support::Base64Lines;
    using testing_support::Utf7Markup;
    const std::string head = "From: a@b.org\r\nSubject: hostile\r\nMIME-Version: 1.0\r\n";
    const std::string document = std::string("<html>") + HostileBody + "</html>\r\n";
    return {
        {"utf7-part", head + "Content-Type: text/html; charset=utf-7\r\n\r\n" + Utf7Markup(HostileBody)},
        {"utf7-base64", head + "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\n"
                               "Content-Type: text/html; charset=utf-7\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                               Base64Lines(Utf7Markup(document)) + "--b--\r\n"},
        {"utf16-base64", head + "Content-Type: text/html; charset=utf-16\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                Base64Lines(testing_support::Utf16Text(document, false, true))},
        {"undeclared", head + "Content-Type: text/html\r\n\r\n<html><head><title>clean</title></head><body>"
                              "<p id=\"text\">Hello</p>" +
                              Utf7Markup("<script>document.title='hacked'; fetch('http://127.0.0.1:8099/fetch');</script>"
                                         "<img src=\"x.gif\" onerror=\"document.title='hacked'\">") +
                              "</body></html>\r\n"},
    };
}

// Read as UTF-7, the hostile part itself runs its script and asks the network: the reading
// is a real one.
TEST(ViewPageInBrowser, AHostilePartReadAsUtf7RunsItsScriptWithoutTheCleanUp) {
    TempFolder control;
    WriteBytes(control.Path() + "raw.htm", testing_support::Utf7Markup(HostileBody));
    const testing_support::ChromiumRun raw =
        testing_support::ShowAsUtf7InChromium(control.Path(), "raw.htm", "raw-utf7", "view-page-raw-utf7.png", true);
    EXPECT_NE(raw.dom.find("<title>hacked</title>"), std::string::npos) << raw.dom << raw.errors;
    EXPECT_NE(raw.proxyLog.find("127.0.0.1:8099"), std::string::npos) << raw.proxyLog;
}

// Pages of UTF-7, UTF-16 and undeclared parts run no script, read either way; a case a test.
class ViewPageUnicodeInBrowser : public testing::TestWithParam<size_t> {};

TEST_P(ViewPageUnicodeInBrowser, RunsNoScriptReadEitherWay) {
    const UnicodeCase c = UnicodeCases()[GetParam()];
    {
        TempFolder folder;
        ViewPageInput in;
        in.message = c.message;
        const ViewPage built = BuildViewPageText(in);
        std::vector<std::string> pages;
        if (built.kind == ViewPageKind::Html) {
            WriteBytes(folder.Path() + "om.htm", built.text);
            pages.push_back("om.htm");
        } else {
            for (const MhtPart& part : PartsByPython(folder, built.text)) pages.push_back(part.file);
        }
        ASSERT_EQ(pages.size(), 1u) << built.text;
        const std::string shot = std::string("unicode-") + c.name;
        const testing_support::ChromiumRun run =
            testing_support::ShowInChromium(folder.Path(), pages[0], shot, "view-page-" + shot + ".png", true);
        EXPECT_TRUE(run.finished) << run.errors;
        EXPECT_NE(run.dom.find("<title>clean</title>"), std::string::npos) << run.dom;
        EXPECT_NE(run.dom.find("Hello"), std::string::npos) << run.dom;
        EXPECT_EQ(run.proxyLog.find("127.0.0.1:8099"), std::string::npos) << run.proxyLog;
        ExpectInertAsUtf7(folder, pages[0], shot + "-utf7");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewPageUnicodeInBrowser, testing::Range<size_t>(0, 4), [](const testing::TestParamInfo<size_t>& info) {
    std::string name = UnicodeCases()[info.param].name;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

}  // namespace
