// The browser view's page on disk: F2 in the preview writes it, with the message's pictures
// unpacked beside it, and a page that cannot be written is told without losing the old paths.
#include "viewing/view_page_file.h"

#include "decode/mime.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "viewing/preview_fixture.h"

using namespace previewtest;
using testing_support::FileOrMissing;
using testing_support::WriteBytes;

namespace {

struct SeenInView {
    std::string path, page, workingCopy;
    int busy = -1;
};
SeenInView g_pageSeen;

ViewerOutcome RecordPageView(HWND) {
    g_pageSeen.path = CurrentFilePath;
    g_pageSeen.page = FileOrMissing(CurrentFilePath);
    g_pageSeen.workingCopy = CurrentMessage.WorkingCopy;
    g_pageSeen.busy = PreviewBusy;
    return {};
}

TEST_F(PreviewTest, F2WritesThePageWithThePicturesUnpackedBesideIt) {
    // A one-pixel GIF as the picture; a file of an earlier message waits in the Attached folder.
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\nMIME-Version: 1.0\n"
               "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\n"
               "See <this> & more\nwww.example.org\n"
               "--b\nContent-Type: image/gif; name=\"dot.gif\"\nContent-Transfer-Encoding: base64\n"
               "Content-Disposition: attachment; filename=\"dot.gif\"\n\n"
               "R0lGODlhAQABAAAAACw=\n--b--\n");
    const std::string attached = ProgramFolder + "OM_Data\\Attached\\";
    WriteBytes(attached + "earlier.txt", "left over");
    g_pageSeen = {};
    SetBrowserViewStandIn(RecordPageView);
    std::vector<std::string> listShown;
    Preview([&](HWND d) {
        listShown = AttachmentListing.AttachmentList;
        testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_F2);
        Command(d, PreviewId::Done);
    });
    EXPECT_EQ(g_pageSeen.path, ProgramFolder + "om.htm");
    EXPECT_EQ(g_pageSeen.busy, 0);
    EXPECT_EQ(g_pageSeen.workingCopy, g_pageSeen.page);
    EXPECT_NE(g_pageSeen.page.find("See &lt;this&gt; &amp; more<br>\r\n"
                               "<a href=\"http://www.example.org\">www.example.org</a>"),
              std::string::npos)
        << g_pageSeen.page;
    EXPECT_NE(g_pageSeen.page.find("<img src=\"" + ProgramFolder + "om_data\\Attached\\dot.gif\">"), std::string::npos) << g_pageSeen.page;
    EXPECT_EQ(FileOrMissing(attached + "dot.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(FileOrMissing(attached + "earlier.txt"), "<missing>");
    EXPECT_EQ(AttachmentListing.AttachmentList, listShown);  // the drop-down's names stay
}

TEST_F(PreviewTest, AWholeHtmlMessageBecomesTheWebArchivePage) {
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\nContent-Type: text/html\n\n"
               "<html><body><p>Hi</p></body></html>\n");
    AppPaths.WebArchivePath = ProgramFolder + "om.mht";
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    ASSERT_TRUE(BuildHtmlViewPage(PreviewText()));
    EXPECT_EQ(CurrentFilePath, ProgramFolder + "om.mht");
    EXPECT_EQ(FileOrMissing(CurrentFilePath), CurrentMessage.WorkingCopy);
    EXPECT_NE(CurrentMessage.WorkingCopy.find("<p>Hi</p>"), std::string::npos);
}

TEST_F(PreviewTest, APageThatCannotBeWrittenIsToldAndThePathsStay) {
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\nContent-Type: text/html\n\n<p>Hi</p>\n",
               "C:\\earlier\\page.htm");
    CreateDirectoryA((ProgramFolder + "om.htm").c_str(), nullptr);  // a folder where the page goes
    const std::string before = CurrentMessage.WorkingCopy;
    BoxAnswers boxes;
    EXPECT_FALSE(BuildHtmlViewPage(PreviewText()));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_FALSE(boxes.Texts()[0].empty());
    EXPECT_EQ(CurrentFilePath, "C:\\earlier\\page.htm");
    EXPECT_EQ(CurrentMessage.WorkingCopy, before);
    EXPECT_EQ(PreviewBusy, 0);
}

}  // namespace
