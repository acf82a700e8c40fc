/*
 * Table tests for the functions that decide from a name alone which road opens an attachment, what
 * free name a copy takes and under what name a package member may be written. A table row holds
 * one input and its expected results, and a failure prints that input, so a broken case can be
 * found from the log. The tests create no files: names already in use come from a set, asked
 * through a callback.
 */
#include "viewing/attachment_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using R = AttachmentRoad;

// The four columns are the two lists, each with and without a viewer program. "letter.omf" ignores
// the viewer but falls back to Explore in the attached list, while "photo.jpg" keeps its road in
// both lists and loses it when no viewer is set. Names in capitals show that the match ignores
// case.
TEST(AttachmentKinds, EachNameTakesItsRoadInBothListsAndViewerTypesNeedAViewer) {
    struct Case {
        const char* name;
        R withViewer, withoutViewer, attachedWithViewer, attachedWithoutViewer;
    } cases[] = {
        {"letter.omf", R::LetterPage, R::LetterPage, R::Explore, R::Explore},
        {"LETTER.IMF", R::LetterPage, R::LetterPage, R::Explore, R::Explore},
        {"song.imw", R::LetterSound, R::LetterSound, R::Explore, R::Explore},
        {"files.cab", R::PackageFolder, R::PackageFolder, R::Explore, R::Explore},
        {"a.imn", R::PackageFolder, R::PackageFolder, R::Explore, R::Explore},
        {"a.IMI", R::PackageFolder, R::PackageFolder, R::Explore, R::Explore},
        {"inner.eml", R::Message, R::Message, R::Message, R::Message},
        {"page.MHT", R::WebArchive, R::WebArchive, R::WebArchive, R::WebArchive},
        {"photo.jpg", R::Viewer, R::Explore, R::Viewer, R::Explore},
        {"photo.JPEG", R::Viewer, R::Explore, R::Viewer, R::Explore},
        {"tune.mp3", R::Viewer, R::Explore, R::Viewer, R::Explore},
        {"clip.wma", R::Viewer, R::Explore, R::Viewer, R::Explore},
        // ".HTM." is a viewer type of the preview's list only; ".HTML." of neither.
        {"page.htm", R::Viewer, R::Explore, R::Explore, R::Explore},
        {"page.html", R::Explore, R::Explore, R::Explore, R::Explore},
        {"brush.pspimage", R::Viewer, R::Explore, R::Explore, R::Explore},
        {"image.psp", R::Viewer, R::Explore, R::Viewer, R::Explore},
        {"report.pdf", R::Explore, R::Explore, R::Explore, R::Explore},
        // A part of an extension is no extension.
        {"x.jp", R::Explore, R::Explore, R::Explore, R::Explore},
        {"x.pe", R::Explore, R::Explore, R::Explore, R::Explore},
        {"README", R::Explore, R::Explore, R::Explore, R::Explore},
        {"dot.", R::Explore, R::Explore, R::Explore, R::Explore},
        {"omf", R::Explore, R::Explore, R::Explore, R::Explore},
    };
    for (const Case& c : cases) {
        // The second argument says whether a viewer is set, the third whether the name comes from
        // the attached message's list.
        EXPECT_EQ(RoadOfAttachment(c.name, true, false), c.withViewer) << c.name;
        EXPECT_EQ(RoadOfAttachment(c.name, false, false), c.withoutViewer) << c.name;
        EXPECT_EQ(RoadOfAttachment(c.name, true, true), c.attachedWithViewer) << c.name;
        EXPECT_EQ(RoadOfAttachment(c.name, false, true), c.attachedWithoutViewer) << c.name;
    }
}

// Numbering starts at 2 and goes up until the callback reports a free name. The number goes before
// the first dot, not the last, so "my.old.letter.omf" becomes "my[2].old.letter.omf", and a name
// that starts with its dot gets the number in front.
TEST(AttachmentKinds, ACopyTakesTheFirstFreeNumberBeforeTheFirstDot) {
    struct Case {
        const char* name;
        std::set<std::string> taken;
        const char* expected;
    } cases[] = {
        {"letter.omf", {}, "letter.omf"},
        {"letter.omf", {"letter.omf"}, "letter[2].omf"},
        {"letter.omf", {"letter.omf", "letter[2].omf"}, "letter[3].omf"},
        {"my.old.letter.omf", {"my.old.letter.omf"}, "my[2].old.letter.omf"},
        {"noext", {"noext"}, "noext[2]"},
        {".omf", {".omf"}, "[2].omf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeCopyName(c.name, [&](const std::string& n) { return c.taken.count(n) > 0; }), c.expected)
            << c.name;
    // When no name is ever free the search must still end. The empty result means that there is no
    // name to copy to, so a caller has to test for it before writing.
    EXPECT_EQ(FreeCopyName("a.omf", [](const std::string&) { return true; }), "");
}

// What counts is the part after the last slash, backslash or drive colon, without trailing dots
// and spaces. An empty rest, a device name or a character such as "?" or a tab is refused. Device
// names are compared as the whole part before the extension: "CON .txt" and "nul.htm" are refused,
// but "COM10.txt" and "console.htm" pass.
TEST(AttachmentKinds, AMemberIsWrittenUnderItsBaseNameAndNeverAsADevice) {
    struct Case {
        const char* member;
        const char* expected;  // "" refused
    } cases[] = {
        {"page.htm", "page.htm"},
        {"a\\b\\c.htm", "c.htm"},
        {"a/b/c.htm", "c.htm"},
        {"..\\..\\evil.htm", "evil.htm"},
        {"../evil.exe", "evil.exe"},
        {"C:\\Windows\\win.ini", "win.ini"},
        {"C:evil.htm", "evil.htm"},
        {"\\\\server\\share\\x.gif", "x.gif"},
        {"page.htm. . ", "page.htm"},
        {"..", ""},
        {".", ""},
        {"a\\..", ""},
        {"", ""},
        {"dir\\", ""},
        {"CON", ""},
        {"con", ""},
        {"aux.txt", ""},
        {"NUL", ""},
        {"nul.htm", ""},
        {"sub\\PRN.gif", ""},
        {"COM1", ""},
        {"lpt9.log", ""},
        {"CON .txt", ""},
        {"conin$", ""},
        {"COM10.txt", "COM10.txt"},
        {"console.htm", "console.htm"},
        {"a?b.htm", ""},
        {"a\tb.htm", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeMemberName(c.member), c.expected) << c.member;
}

TEST(AttachmentKinds, ViewerTypesListEveryExtensionBehindADot) {
    for (const char* ext : {".HTM", ".TUB", ".ECW", ".EMF", ".JPEG", ".JPE", ".PSD", ".RAS", ".XPM", ".TTF", ".WMA"})
        EXPECT_TRUE(IsViewerType(std::string("x") + ext, ViewerTypes, true)) << ext;
    // The two lists differ: ".WMA" is in both, while ".TUB" is accepted above and must be refused
    // here.
    for (const char* ext : {".ANI", ".RGB", ".SID", ".WMA", ".PSP"})
        EXPECT_TRUE(IsViewerType(std::string("x") + ext, AttachedViewerTypes, true)) << ext;
    EXPECT_FALSE(IsViewerType("x.TUB", AttachedViewerTypes, true));
    EXPECT_EQ(Quoted("C:\\Program Files\\view.exe"), "\"C:\\Program Files\\view.exe\"");
}

}  // namespace
