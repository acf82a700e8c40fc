/*
 * Compares the table of attachment name patterns and their descriptions with a second copy written
 * out here. The two arrays run in parallel: one index selects a pattern and the text that goes
 * with it. Entries are numbered from 1 to DangerousAttachmentCount, and slot 0 holds an empty
 * pattern. The comparison goes by position, so moving a row breaks the test just as a wrong text
 * does.
 */
#include <gtest/gtest.h>
#include "decode/dangerous_attachments.h"

TEST(DangerousAttachmentTable, HoldsTheSeventyRowsWithTheirDescriptions) {
    const char* app = "an APPLICATION";
    const char* saver = "a Screen Saver Application";
    const char* dos = "a Shortcut to MS-DOS program";
    const char* vbs = "a VBScript";
    const char* hta = "an HTML Application";
    const char* com = "an MS-DOS Application";
    const char* data = "a Data (may contain macro)";
    // A row too many here does not compile, and a row too few would leave null pointers at the
    // end. The pattern .mdb stands in rows 28 and 47, both times with the same description.
    struct Row {
        const char* pattern;
        const char* description;
    } expected[DangerousAttachmentCount] = {
        {".doc.exe", app}, {".doc.scr", saver}, {".doc.pif", dos}, {".zip.scr", saver},
        {".jpg.exe", app}, {".mp3.scr", saver}, {".mp3.pif", dos}, {".txt.pif", dos},
        {".avi.pif", dos}, {".txt.vbs", vbs}, {".setup.exe", app}, {".honey.exe", app},
        {".gone.scr", saver}, {".mmsn_offline.htm", hta}, {".hotmail.com", com}, {"yawsetup.exe", app},
        {".vbs", vbs}, {".scr", saver}, {".pif", dos}, {".exe", app},
        {".bat", "a Batch"}, {".com", com}, {".html", hta}, {".htm", hta},
        {".doc", "a Document (may contain macro)"}, {".xls", data}, {".xlk", data}, {".mdb", data},
        {".chm", "a Compiled Help"}, {".url", "an Internet shortcut"}, {".cpl", "a Control Panel Extension"},
        {".ade", "an Access Project Extension"}, {".adp", "an Access Project"}, {".asx", "a Windows Media"},
        {".bas", "a VB Class module"}, {".cmd", "an NT Command script"}, {".crt", "a Security Certificate"},
        {".dbx", data}, {".hlp", "a Help"}, {".hta", hta}, {".inf", "a Setup Info"},
        {".ins", "an Internet Communication Settings"}, {".isp", "an Internet Communication Settings"},
        {".jse", "a JScript"}, {".lnk", "a Shortcut"}, {".mda", "an Access Add-In"}, {".mdb", data},
        {".mde", data}, {".mdz", "an Access Template"}, {".mht", "a Web Archive"},
        {".msc", "a Common Console Doc."}, {".msi", "an Installer package"}, {".mps", "an Installer Patch"},
        {".mst", "a Visual Test Source"}, {".nch", "an OE Folder"}, {".pcd", "a Photo CD Image"},
        {".prf", "an Outlook Profile settings"}, {".reg", "a Registration Entries"},
        {".scf", "an Explorer Command"}, {".sct", "a Script component"}, {".shb", "a Shell Scrap Object"},
        {".shs", "a Shell Scrap Object"}, {".vbe", vbs}, {".wms", "a Media Skin"}, {".wsc", "a Script component"},
        {".wsf", "a Script"}, {".wsh", "a Scripting Host Settings"}, {".swf", "a Flash Movie"},
        {".js", "a JScript"}, {".vb", vbs},
    };
    // The table counts from 1 and the local copy from 0, hence n - 1: entry 1 is compared with
    // .doc.exe in expected[0]. Order matters where one pattern contains another: .html is row 23
    // and .htm row 24, so a scan upwards from 1 meets the longer one first.
    for (int n = 1; n <= DangerousAttachmentCount; ++n) {
        EXPECT_EQ(DangerousPattern[n], expected[n - 1].pattern) << "row " << n;
        EXPECT_EQ(DangerousDescription[n], expected[n - 1].description) << "row " << n;
    }
    // Slot 0 lies outside the numbered rows and has to stay empty.
    EXPECT_EQ(DangerousPattern[0], "");
}
