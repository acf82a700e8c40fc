// Printing: the printer dialog as a real window, and the job's drawing read back from a metafile.
#include "viewing/printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/message_box.h"

namespace {

// Runs print jobs against a device whose context is an enhanced metafile, so that the finished
// drawing can be enumerated and its strings and positions compared. The device's callbacks and the
// timer procedure take no test object, so they leave what they saw in file-level variables that
// the tests read afterwards. The fixture resets the job's counters and handle before each test and
// installs the device. The printer dialog is checked differently: a thread timer ticks inside its
// modal loop, notes its state and closes it.
struct Drawn {
    std::string text;
    int x, y;
};

HENHMETAFILE g_metafile = nullptr;
std::string g_printer, g_document;
std::vector<int> g_pages;  // one entry a started page: how often it was ended
int g_docEnds = 0;
bool g_failingEndPage = false;

// The ANSI and wide text records share one layout, so a single cast serves both and only the
// characters are read differently. Returning 1 keeps the enumeration going; 0 would end it at this
// record.
int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param) {
    auto* drawn = reinterpret_cast<std::vector<Drawn>*>(param);
    if (record->iType == EMR_EXTTEXTOUTA || record->iType == EMR_EXTTEXTOUTW) {
        const auto* out = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        // offString counts bytes from the start of the record, not from the emrtext member.
        const char* bytes = reinterpret_cast<const char*>(record) + out->emrtext.offString;
        std::string text;
        // nChars counts characters, not bytes. Wide ones are cut to their low byte, which is
        // enough for the ASCII text used here.
        for (DWORD i = 0; i < out->emrtext.nChars; ++i)
            text += record->iType == EMR_EXTTEXTOUTA ? bytes[i] : static_cast<char>(reinterpret_cast<const WCHAR*>(bytes)[i]);
        drawn->push_back({text, out->emrtext.ptlReference.x, out->emrtext.ptlReference.y});
    }
    return 1;
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        g_metafile = nullptr;
        g_pages = {};
        // The last callback turns the context into a metafile handle, which the test then owns and
        // must delete. Until it has run there is nothing to read back.
        device = {
            [](const std::string& printer) {
                g_printer = printer;
                return CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
            },
            [](HDC, const DOCINFOA* info) {
                g_document = info->lpszDocName;
                return 1;
            },
            [](HDC) { return g_pages.push_back(0), 1; },
            [](HDC) { return ++g_pages.back(), g_failingEndPage ? 0 : 1; },
            [](HDC) { return ++g_docEnds, 1; },
            [](HDC dc) { g_metafile = CloseEnhMetaFile(dc); },
        };
        SetPrinterDevice(&device);
        g_failingEndPage = false;
        g_docEnds = 0;
    }
    // The device is a member of the fixture, so its pointer is withdrawn before the fixture goes
    // away.
    void TearDown() override {
        if (g_metafile) DeleteEnhMetaFile(g_metafile);
        SetPrinterDevice(nullptr);
    }
    std::vector<Drawn> Read() {
        std::vector<Drawn> drawn;
        if (g_metafile) EnumEnhMetaFile(nullptr, g_metafile, ReadRecord, &drawn, nullptr);
        return drawn;
    }
    PrintDevice device{};
};

TEST_F(PrintingTest, JobDrawsEachLineAtItsBaselineAndPagesRestartAtTheTop) {
    // The 75 letters exceed the 70 a line holds and split into 70 and 5; the tab becomes eight
    // blanks. The 6000 trailing blanks must add neither lines nor a page.
    std::string text = std::string(75, 'a') + "\r\n\tindented\r\n";
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += std::string(6000, ' ');
    ASSERT_EQ(PrintText("Printer", "Ann", "Lunch", text), "Job sent to printer.");
    EXPECT_EQ(g_printer, "Printer");
    EXPECT_EQ(g_document, "Print Ostra Mail Message.");
    // Two entries mean two pages started, and each 1 means that page was ended exactly once.
    EXPECT_EQ(g_pages, (std::vector<int>{1, 1}));
    EXPECT_EQ(g_docEnds, 1);
    const std::vector<Drawn> drawn = Read();
    // Header 3, 75 characters as 2, the tab line, 60 lines: 66 lines over two pages.
    ASSERT_EQ(drawn.size(), 66u);
    // The first line's y serves as the line height, so the expectations hold at any device
    // resolution. A page takes 60 lines: drawn[59] is at 60 * height, drawn[60] is back at 1 *
    // height, and drawn[65] is at 6 * height.
    const int height = drawn[0].y;
    ASSERT_GT(height, 0);
    const std::string ten(10, ' ');
    struct Case {
        size_t index;
        std::string text;
        int line;
    } cases[] = {{0, ten + "Message from : Ann", 1},
                 {1, ten + "Subject      : Lunch", 2},
                 {2, ten + std::string(50, '-'), 3},
                 {3, ten + std::string(70, 'a'), 4},
                 {4, ten + "aaaaa", 5},
                 {5, ten + std::string(8, ' ') + "indented", 6},
                 {59, ten + "line 53", 60},
                 {60, ten + "line 54", 1},
                 {65, ten + "line 59", 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(drawn[c.index].text, c.text) << c.index;
        EXPECT_EQ(drawn[c.index].x, 20) << c.index;
        EXPECT_EQ(drawn[c.index].y, c.line * height) << c.index;
    }
}

TEST_F(PrintingTest, OutcomesOfEmptyTextsUnopenedPrintersAndFailingCalls) {
    EXPECT_EQ(PrintText("Printer", "Ann", "Lunch", "  \r\n   "), "Nothing to print...");
    g_failingEndPage = true;
    EXPECT_EQ(PrintText("Printer", "Ann", "Lunch", "text"), "Error Printing!");
    // After a failed page end the document is not ended as if it had succeeded.
    EXPECT_EQ(g_docEnds, 0);
    DeleteEnhMetaFile(g_metafile);
    // Cleared because the next job opens no context and so sets no new handle; TearDown would
    // otherwise delete this one a second time.
    g_metafile = nullptr;
    device.open = [](const std::string&) -> HDC { return nullptr; };
    SetPrinterDevice(&device);
    EXPECT_EQ(PrintText("Printer", "Ann", "Lunch", "text"), "Error Opening Printer!");
    // Failing calls are told, never "Job sent to printer.": the page's end, and the real spooler's
    // document start on a screen context.
    PrintDevice screen = SystemPrintDevice();
    screen.open = [](const std::string&) { return CreateCompatibleDC(nullptr); };
    SetPrinterDevice(&screen);
    EXPECT_EQ(PrintText("Printer", "Ann", "Lunch", "text"), "Error Printing!");
    EXPECT_EQ(g_docEnds, 0);
}

// Only the part before the first comma is compared: "office jet,winspool,Ne01:" finds "Office Jet"
// at index 1. An unknown or empty entry gives 0.
TEST(PrinterChoice, DefaultEntryMatchesIgnoringCaseElseTheFirst) {
    const std::vector<std::string> names = {"Laser", "Office Jet", "PDF"};
    struct Case {
        const char* entry;
        int index;
    } cases[] = {{"office jet,winspool,Ne01:", 1}, {"PDF", 2}, {"Other,winspool,LPT1:", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(DefaultPrinterIndex(names, c.entry), c.index) << c.entry;
}

// The enabled flags start as true, so the test's checks for disabled controls can pass only if the
// timer really read them.
struct DialogSeen {
    bool listEnabled = true, okEnabled = true, shown = false;
    std::string picture;
} g_seen;

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (testing_support::ThreadWindowWith(MessageBoxId::Text)) return;  // a box over it is answered first
    HWND dlg = testing_support::ThreadWindowWith(PrinterDialogId::List);
    if (!dlg || g_seen.shown) return;
    // Set before the clicks, so that later ticks leave the dialog alone. The states are also read
    // first, since Cancel closes the window.
    g_seen.shown = true;
    g_seen.listEnabled = IsWindowEnabled(GetDlgItem(dlg, PrinterDialogId::List));
    g_seen.okEnabled = IsWindowEnabled(GetDlgItem(dlg, PrinterDialogId::Ok));
    testing_support::SaveWindowPicture(dlg, g_seen.picture);
    // OK is disabled: a click on it does nothing; Cancel closes.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(PrinterDialogId::Ok, BN_CLICKED), 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(PrinterDialogId::Cancel, BN_CLICKED), 0);
}

TEST(PrinterChoice, WithoutPrintersTheDialogSaysSoAndOnlyCancelActs) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    SetPrintingStandIn(nullptr);
    if (!ListPrinterNames().empty()) GTEST_SKIP() << "a printer is set up here";
    g_seen = DialogSeen{};
    g_seen.picture = "printer_dialog.png";
    BoxAnswers boxes({"OK"});
    // A timer without a window posts to this thread, and the dialog's own message loop dispatches
    // it while ChoosePrinter blocks. With no window, KillTimer needs the id returned here.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveDialog);
    ChoosePrinter(nullptr, {});
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_seen.shown);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No printers found on system!"});
    EXPECT_FALSE(g_seen.listEnabled);
    EXPECT_FALSE(g_seen.okEnabled);
}

}  // namespace
