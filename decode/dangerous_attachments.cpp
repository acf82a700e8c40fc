/*
 * Builds, at compile time, two parallel columns of file-name endings and their descriptions. The
 * literal rows are written in a compact form in which a row may point to another for its wording.
 * One pass resolves those pointers into a constant table, and the two exported arrays are copies
 * of its columns, so one index reads both.
 */
#include "decode/dangerous_attachments.h"

namespace {

// A row either has its own description or borrows the one of an earlier row.
struct Row {
    const char* pattern;
    const char* description;
    // Number of the row to borrow from, counted from 1 as in the finished columns; 0 means the
    // row's own description holds.
    int sameAs;
};

// Row numbers come from position alone, so a row inserted or removed in the middle shifts the
// later ones, and each sameAs that points past it must follow.
constexpr Row kRows[DangerousAttachmentCount] = {
    {".doc.exe", "an APPLICATION", 0},
    {".doc.scr", "a Screen Saver Application", 0},
    {".doc.pif", "a Shortcut to MS-DOS program", 0},
    {".zip.scr", nullptr, 2},
    {".jpg.exe", nullptr, 1},
    {".mp3.scr", nullptr, 2},
    {".mp3.pif", nullptr, 3},
    {".txt.pif", nullptr, 3},
    {".avi.pif", nullptr, 3},
    {".txt.vbs", "a VBScript", 0},
    {".setup.exe", nullptr, 1},
    {".honey.exe", nullptr, 1},
    {".gone.scr", nullptr, 2},
    {".mmsn_offline.htm", "an HTML Application", 0},
    {".hotmail.com", "an MS-DOS Application", 0},
    {"yawsetup.exe", nullptr, 1},
    {".vbs", nullptr, 10},
    {".scr", nullptr, 2},
    {".pif", nullptr, 3},
    {".exe", nullptr, 1},
    {".bat", "a Batch", 0},
    {".com", nullptr, 15},
    {".html", nullptr, 14},
    {".htm", nullptr, 14},
    {".doc", "a Document (may contain macro)", 0},
    {".xls", "a Data (may contain macro)", 0},
    {".xlk", nullptr, 26},
    {".mdb", nullptr, 26},
    {".chm", "a Compiled Help", 0},
    {".url", "an Internet shortcut", 0},
    {".cpl", "a Control Panel Extension", 0},
    {".ade", "an Access Project Extension", 0},
    {".adp", "an Access Project", 0},
    {".asx", "a Windows Media", 0},
    {".bas", "a VB Class module", 0},
    {".cmd", "an NT Command script", 0},
    {".crt", "a Security Certificate", 0},
    {".dbx", nullptr, 26},
    {".hlp", "a Help", 0},
    {".hta", nullptr, 14},
    {".inf", "a Setup Info", 0},
    {".ins", "an Internet Communication Settings", 0},
    {".isp", nullptr, 42},
    {".jse", "a JScript", 0},
    {".lnk", "a Shortcut", 0},
    {".mda", "an Access Add-In", 0},
    {".mdb", nullptr, 26},
    {".mde", nullptr, 26},
    {".mdz", "an Access Template", 0},
    {".mht", "a Web Archive", 0},
    {".msc", "a Common Console Doc.", 0},
    {".msi", "an Installer package", 0},
    {".mps", "an Installer Patch", 0},
    {".mst", "a Visual Test Source", 0},
    {".nch", "an OE Folder", 0},
    {".pcd", "a Photo CD Image", 0},
    {".prf", "an Outlook Profile settings", 0},
    {".reg", "a Registration Entries", 0},
    {".scf", "an Explorer Command", 0},
    {".sct", "a Script component", 0},
    {".shb", "a Shell Scrap Object", 0},
    {".shs", nullptr, 61},
    {".vbe", nullptr, 10},
    {".wms", "a Media Skin", 0},
    {".wsc", nullptr, 60},
    {".wsf", "a Script", 0},
    {".wsh", "a Scripting Host Settings", 0},
    {".swf", "a Flash Movie", 0},
    {".js", nullptr, 44},
    {".vb", nullptr, 10},
};

struct Table {
    DangerousColumn patterns{};
    DangerousColumn descriptions{};
};

constexpr Table MakeTable() {
    Table t;
    for (int n = 1; n <= DangerousAttachmentCount; ++n) {
        const Row& row = kRows[n - 1];
        t.patterns[n] = row.pattern;
        // Ascending order matters here: the borrowed entry must already be filled, and a pointer
        // to a later row would copy an empty text. Row 22 (".com") has sameAs 15 and so gets "an
        // MS-DOS Application".
        t.descriptions[n] = row.sameAs ? t.descriptions[row.sameAs] : row.description;
    }
    return t;
}

// Being constexpr, this makes a row with neither a description nor a sameAs fail the build, since
// a null pointer cannot become a string_view there.
constexpr Table kTable = MakeTable();

}  // namespace

const DangerousColumn DangerousPattern = kTable.patterns;
const DangerousColumn DangerousDescription = kTable.descriptions;
