// A hostile received message as the view page shows it in a real browser: its script does not
// run and nothing is fetched. The same page uncleaned shows that the browser would do both.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "base/text_util.h"
#include "decode/view_page.h"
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
}

}  // namespace
