// F10's capture: the real bitmap of a window read back, the three roads of ShowScreenCapture,
// and the capture dialog as a real window, with the viewer stand-in (tools/viewer_standin.cpp)
// copied in under the names the roads need and a clock that makes no real waits.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "base/capture_texts.h"
#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "base/screen_capture.h"
#include "base/settings.h"
#include "base/sound.h"
#include "egrid32pro.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "text/text_util.h"
#include "toolkit/choosers.h"

using namespace ScreenCaptureId;
using testing_support::FileOrMissing;
using testing_support::TestProgramFolder;

namespace {

// Every start the capture makes, recorded; with `startForReal` it then really starts.
std::vector<ProgramStart> Starts;
bool StartForReal = false;
bool RecordStart(const ProgramStart& start) {
    Starts.push_back(start);
    return StartForReal ? StartProgramNow(start) : true;
}

// A clock of the test's own: each wait moves it on at once. `onWait` plays what happens
// meanwhile (the viewer writing the JPEG, midnight coming).
unsigned FakeTicks = 0;
// Noon, 43200 seconds into the day, so no wait comes near midnight unless a test asks for it.
int FakeSecond = 12 * 3600;
std::function<void()> OnWait;
bool RealPause = false;  // waits also pass a little real time, for a real stand-in to run
unsigned Ticks() { return FakeTicks; }
int SecondOfDay() { return FakeSecond; }
// The time moves on before OnWait runs, so the hook sees the moment at which the wait ends. The
// real pause is capped at 20 ms: a wait of 500 ms costs 20 ms, enough in repeated waits for
// another process to get its turn.
void FakeWait(unsigned ms) {
    FakeTicks += ms;
    if (RealPause) Sleep(ms < 20 ? ms : 20);
    if (OnWait) OnWait();
}
// Has static lifetime, because SetCaptureClock is given its address and not a copy.
constexpr CaptureClock TestClock{Ticks, SecondOfDay, FakeWait};

std::vector<FilePick> Picks;
// Notes what the capture asked for and answers with an empty result, so no picker window opens.
FilePicked RecordPick(HWND, const FilePick& pick) {
    Picks.push_back(pick);
    return {};
}

// The folder the next test choice will return; the chooser ignores its arguments.
std::string ChosenFolder;
std::string ChooseTestFolder(HWND, const std::string&, const std::string&) { return ChosenFolder; }

// A popup painted in four solid blocks, top-left red, top-right green, bottom-left blue,
// bottom-right yellow; an edit control 4900 plays the compose window's editor.
constexpr COLORREF kBlocks[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
constexpr int kWidth = 160, kHeight = 120;

LRESULT CALLBACK BlocksProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        for (int i = 0; i < 4; ++i) {
            // Columns come from i % 2 and rows from i / 2. For i = 1 that is left 80, top 0, right
            // 160, bottom 60: the top-right block. Multiplying before halving keeps the blocks
            // free of gaps.
            RECT r{(i % 2) * kWidth / 2, (i / 2) * kHeight / 2, (i % 2 + 1) * kWidth / 2, (i / 2 + 1) * kHeight / 2};
            HBRUSH brush = CreateSolidBrush(kBlocks[i]);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

// The window is topmost so that others don't cover it while the screen is read. It has no border
// or caption, so its whole rectangle is painted blocks.
HWND MakeBlocksWindow(bool withEditor = false) {
    // A static local registers the class once for the whole run; a second registration under the
    // same name would fail and return 0.
    static ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = BlocksProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CaptureBlocks";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(atom, 0);
    HWND w = CreateWindowExA(WS_EX_TOPMOST, "CaptureBlocks", "", WS_POPUP | WS_VISIBLE, 40, 40, kWidth, kHeight,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (withEditor) {
        CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 4, 4, 60, 20, w, reinterpret_cast<HMENU>(4900), nullptr, nullptr);
        CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 80, 4, 60, 20, w, reinterpret_cast<HMENU>(4901), nullptr, nullptr);
    }
    // UpdateWindow paints at once instead of when the queue is empty, and the pump then handles
    // what is still waiting, so the caller gets a window that has been drawn.
    UpdateWindow(w);
    testdlg::Pump(nullptr);
    return w;
}

DWORD Dword(const std::string& b, size_t at) {
    DWORD v;
    // Copied rather than read through a cast pointer, because header fields such as the one at
    // offset 2 are not aligned to four bytes.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Redirects everything the capture would do outside itself: program starts, the clock, the file
// picker and the folder chooser all go to the recorders above, and the files go to a temporary
// folder. The real settings are kept aside and put back, since the capture writes its choices into
// the global Settings.
class ScreenCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("cap");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((folder + "shots").c_str(), nullptr));
        ProgramFolder = folder;
        AppPaths.TempBitmapPath = folder + "om.bmp";
        // Copied before the lines below change them, so TearDown restores the values from before
        // the test.
        keptSettings = Settings;
        Settings.Save.LastScreenCapFolder = folder + "shots";
        Settings.Save.LastScreenCapFile = "shot";
        Settings.Save.ScreenCapNumberCheck = 0;
        Settings.Save.ScreenCapOption = "1";
        // The recorders are globals, so records and switches from an earlier test have to be
        // cleared here.
        Starts.clear();
        Picks.clear();
        StartForReal = false;
        RealPause = false;
        FakeTicks = 0;
        FakeSecond = 12 * 3600;
        OnWait = nullptr;
        SetProgramStarter(RecordStart);
        SetCaptureClock(&TestClock);
        SetFilePicker(RecordPick);
        SetFolderChooser(ChooseTestFolder);
    }
    void TearDown() override {
        SetProgramStarter(nullptr);
        SetCaptureClock(nullptr);
        SetFilePicker(nullptr);
        SetFolderChooser(nullptr);
        Settings = keptSettings;
        // The hook can be a lambda that refers to locals of the test body, which no longer exist
        // at this point.
        OnWait = nullptr;
        testing_support::DeleteTree(folder);
    }
    // The viewer stand-in copied into the folder under the name.
    std::string Viewer(const std::string& name) {
        const std::string path = folder + name;
        EXPECT_TRUE(CopyFileA((TestProgramFolder() + "viewer_standin.exe").c_str(), path.c_str(), FALSE));
        return path;
    }
    std::string Calls() { return FileOrMissing(folder + "viewer-calls.txt"); }

    std::string folder;
    SettingsValues keptSettings;
};

// Tests that read the screen, move the pointer or take the focus run alone.
class ScreenCaptureAlone : public ScreenCaptureTest {};

// The capture dialog's driver: waits for it, runs the steps on it.
ModalDriver DriveCapture(std::function<void(HWND)> steps) { return ModalDriver(Ok, std::move(steps)); }

void SetText(HWND dlg, int id, const std::string& text) { SendMessageA(GetDlgItem(dlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
void Check(HWND dlg, int id, bool on) { SendMessageA(GetDlgItem(dlg, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
bool IsChecked(HWND dlg, int id) { return SendMessageA(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Sets all eight buttons itself, because BM_SETCHECK doesn't clear the others of a group as a
// user's click does.
void ChooseOption(HWND dlg, int radio) {
    for (int id : {Full, ThreeQuarters, Half, Quarter, Percent, Size, Clipboard, ViewerOnly}) Check(dlg, id, id == radio);
}

}  // namespace

// Reads the file back field by field: a 14-byte file header, a 40-byte info header, then 32-bit
// pixels without compression. Four different block colours make a mirrored or upside-down picture,
// or swapped red and blue, show up.
TEST_F(ScreenCaptureAlone, TheBitmapHoldsTheWindowAsPaintedRowsBottomUp) {
    HWND w = MakeBlocksWindow();
    // The capture reads the screen, so the window needs time to appear there after it was painted.
    Sleep(300);
    testdlg::Pump(nullptr);
    const std::string path = TestProgramFolder() + "screen_capture_blocks.bmp";
    ASSERT_EQ(1, SaveWindowBitmap(w, path));
    DestroyWindow(w);
    std::string b;
    ASSERT_TRUE(testing_support::ReadBytes(path, b));
    // 160 * 120 * 4 = 76800 bytes. Rows of four-byte pixels need no padding, so with the 54 header
    // bytes the file has exactly 76854.
    const size_t pixelBytes = static_cast<size_t>(kWidth) * kHeight * 4;
    ASSERT_EQ(54 + pixelBytes, b.size());
    EXPECT_EQ("BM", b.substr(0, 2));
    EXPECT_EQ(54 + pixelBytes, Dword(b, 2));
    EXPECT_EQ(0u, Dword(b, 6));
    EXPECT_EQ(54u, Dword(b, 10));
    EXPECT_EQ(40u, Dword(b, 14));
    EXPECT_EQ(static_cast<DWORD>(kWidth), Dword(b, 18));
    EXPECT_EQ(static_cast<DWORD>(kHeight), Dword(b, 22));  // positive: bottom-up
    EXPECT_EQ(1, b[26]);
    EXPECT_EQ(32, b[28]);
    EXPECT_EQ(0u, Dword(b, 30));  // no compression
    // Every pixel of each block, away from the block's edges, has the block's colour; the file's
    // first row is the window's bottom row.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        int wrong = 0;
        // Two pixels are left out on each side of a block, so the comparison stays away from where
        // two colours meet.
        for (int y = (i / 2) * kHeight / 2 + 2; y < (i / 2 + 1) * kHeight / 2 - 2; ++y)
            for (int x = (i % 2) * kWidth / 2 + 2; x < (i % 2 + 1) * kWidth / 2 - 2; ++x) {
                // Counts rows from the bottom: the window's first pixel, x = 0 and y = 0, lies in
                // file row 119, at 54 + 119 * 160 * 4 = 76214.
                const size_t at = 54 + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                // The bytes in the file are blue, green, red and one more, while RGB takes red
                // first. The fourth byte is not compared.
                const COLORREF seen = RGB(static_cast<BYTE>(b[at + 2]), static_cast<BYTE>(b[at + 1]), static_cast<BYTE>(b[at]));
                wrong += seen != kBlocks[i];
            }
        EXPECT_EQ(0, wrong);
    }
}

// The two failures differ. A window that no longer exists gives 0 and no file, while a path in a
// missing folder gives 0 and a message box with the system's error number.
TEST_F(ScreenCaptureTest, NoWindowGivesNothingAndAnUnwritablePathIsReported) {
    HWND gone = MakeBlocksWindow();
    DestroyWindow(gone);
    EXPECT_EQ(0, SaveWindowBitmap(gone, folder + "gone.bmp"));
    EXPECT_FALSE(testing_support::PathExists(folder + "gone.bmp"));

    HWND w = MakeBlocksWindow();
    const std::string path = folder + "no such folder\\x.bmp";
    BoxAnswers boxes;
    EXPECT_EQ(0, SaveWindowBitmap(w, path));
    DestroyWindow(w);
    const std::vector<std::string> texts = boxes.Texts();
    // The system's reason as a number in the program's form (Wine gives 267 here), then the path.
    ASSERT_EQ(1u, texts.size());
    const std::string end = "\r\n" + path;
    // Fatal, because the substr calls below subtract these lengths; on a shorter text the
    // subtraction would wrap around.
    ASSERT_GT(texts[0].size(), 8 + end.size());
    EXPECT_EQ("Error:  ", texts[0].substr(0, 8));
    // What is left between the eight characters of "Error:  " and the line break with the path. It
    // has to be a number other than 0, but which one depends on the system.
    const std::string number = texts[0].substr(8, texts[0].size() - 8 - end.size());
    EXPECT_EQ(std::string::npos, number.find_first_not_of("0123456789")) << number;
    EXPECT_NE("0", number);
    EXPECT_EQ(end, texts[0].substr(texts[0].size() - end.size()));
}

TEST_F(ScreenCaptureTest, WithoutTheViewerItSaysSoAndStartsNothing) {
    // An empty setting and a path to a file that isn't there count alike as no viewer.
    for (const std::string& viewer : {std::string(), folder + "missing\\i_view32.exe"}) {
        Settings.Graphics.ImageViewerPath = viewer;
        BoxAnswers boxes;
        ShowScreenCapture(nullptr);
        EXPECT_EQ(std::vector<std::string>{"Screen capture program is not installed..."}, boxes.Texts());
    }
    EXPECT_TRUE(Starts.empty());
}

TEST_F(ScreenCaptureTest, AnotherViewerOpensTheWindowsBitmap) {
    Settings.Graphics.ImageViewerPath = Viewer("paint.exe");
    StartForReal = true;
    HWND w = MakeBlocksWindow();
    ShowScreenCapture(w);
    DestroyWindow(w);
    const std::string bitmap = FileOrMissing(AppPaths.TempBitmapPath);
    EXPECT_EQ("BM", bitmap.substr(0, 2));
    EXPECT_EQ(54u + kWidth * kHeight * 4, bitmap.size());
    ASSERT_EQ(1u, Starts.size());
    EXPECT_TRUE(Starts[0].throughShell);
    EXPECT_EQ(Settings.Graphics.ImageViewerPath, Starts[0].program);
    EXPECT_EQ(AppPaths.TempBitmapPath, Starts[0].parameters);
    EXPECT_EQ(SW_SHOWMAXIMIZED, Starts[0].show);
    // The viewer is a separate process and may not have written its line yet when
    // ShowScreenCapture returns.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return Calls() != "<missing>"; }, 20000));
    EXPECT_EQ(AppPaths.TempBitmapPath + "\r\n", Calls());
}

// The first row shows values taken over: the name is cut at its first dot, so "shot.old.jpg"
// becomes "shot", and with 0001 and 0002 taken the number is _0003. The second shows the
// fallbacks: a missing folder becomes C:\, an unknown option "9" becomes full size, and the number
// stays empty when numbering is off.
TEST_F(ScreenCaptureTest, TheDialogShowsTheSettingsAndTheNextFreeNumber) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    for (const char* taken : {"shot_0001.jpg", "shot_0002.jpg"})
        ASSERT_TRUE(testing_support::WriteBytes(folder + "shots\\" + taken, "x"));
    const struct {
        const char* what;
        std::string folder, file;
        int number;
        const char* option;
        std::string shownFolder, shownFile, shownNumber;
        int radio;
    } cases[] = {
        {"numbered", folder + "shots", "shot.old.jpg", 1, "5", folder + "shots", "shot", "_0003", Percent},
        {"missing folder", folder + "gone", "shot", 0, "9", "C:\\", "shot", "", Full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.Save.LastScreenCapFolder = c.folder;
        Settings.Save.LastScreenCapFile = c.file;
        Settings.Save.ScreenCapNumberCheck = c.number;
        Settings.Save.ScreenCapOption = c.option;
        Settings.Save.ScreenCapCustPercent = "40";
        std::string shownFolder, shownFile, shownNumber;
        int checked = 0;
        bool aspect = false;
        HWND w = MakeBlocksWindow();
        ModalDriver driver = DriveCapture([&](HWND dlg) {
            shownFolder = ControlText(dlg, FolderBox);
            shownFile = ControlText(dlg, FileBox);
            shownNumber = ControlText(dlg, NumberBox);
            // Looks through the whole group and keeps the button that is ticked; 0 would mean that
            // none was.
            for (int id : {Full, ThreeQuarters, Half, Quarter, Percent, Size, Clipboard, ViewerOnly})
                if (IsChecked(dlg, id)) checked = id;
            aspect = IsChecked(dlg, KeepAspect);
            testing_support::SaveWindowPicture(dlg, TestProgramFolder() + "screen_capture_dialog.bmp");
            // Esc leaves the dialog without a capture, so the list of starts has to be empty at
            // the end.
            testing_support::PressKey(GetDlgItem(dlg, Ok), VK_ESCAPE);
        });
        ShowScreenCapture(w);
        DestroyWindow(w);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(c.shownFolder, shownFolder);
        EXPECT_EQ(c.shownFile, shownFile);
        EXPECT_EQ(c.shownNumber, shownNumber);
        EXPECT_EQ(c.radio, checked);
        EXPECT_TRUE(aspect);
    }
    EXPECT_TRUE(Starts.empty());
}

// Cancel keeps what was entered although it captures nothing, whereas Esc drops it. Both passes
// make the same entries, so the closing key is the one difference between them.
TEST_F(ScreenCaptureTest, CancelStoresTheValuesAndEscapeStoresNothing) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Esc");
        Settings.Save.LastScreenCapFile = "shot";
        Settings.Save.ScreenCapOption = "1";
        // A copy of the whole group, so the Esc pass would notice a change in any of its values
        // and not just in the ones typed here.
        const SaveKeys before = Settings.Save;
        HWND w = MakeBlocksWindow();
        ModalDriver driver = DriveCapture([&](HWND dlg) {
            SetText(dlg, FileBox, " house.png ");
            Check(dlg, AddNumber, true);
            SetText(dlg, PercentBox, "30");
            SetText(dlg, WidthBox, " 640");
            SetText(dlg, HeightBox, "");
            ChooseOption(dlg, Size);
            if (cancel) ModalDriver::Click(dlg, Cancel);
            else testing_support::PressKey(GetDlgItem(dlg, Ok), VK_ESCAPE);
        });
        ShowScreenCapture(w);
        DestroyWindow(w);
        ASSERT_TRUE(driver.Seen());
        if (!cancel) {
            EXPECT_EQ(before, Settings.Save);
            continue;
        }
        // The blanks and the extension of " house.png " are removed before the name is stored. The
        // width loses its blank too, and an empty height stays empty.
        EXPECT_EQ("house", Settings.Save.LastScreenCapFile);
        EXPECT_EQ(1, Settings.Save.ScreenCapNumberCheck);
        EXPECT_EQ("30", Settings.Save.ScreenCapCustPercent);
        EXPECT_EQ("640", Settings.Save.ScreenCapCustWidth);
        EXPECT_EQ("", Settings.Save.ScreenCapCustHeight);
        // The option is stored as a digit in text form; "6" stands for the custom size.
        EXPECT_EQ("6", Settings.Save.ScreenCapOption);
    }
    EXPECT_TRUE(Starts.empty());
}

// Goes through two refusals and the F10 message in one dialog. Each message has to come up and be
// answered before the next step, and the dialog must stay open throughout.
TEST_F(ScreenCaptureTest, OkRefusesAMissingNameAndF10InsideExplainsItself) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    BoxAnswers boxes;
    bool stillOpen = false;
    HWND w = MakeBlocksWindow();
    ModalDriver driver = DriveCapture([&](HWND dlg) {
        // A colon can't be part of a file name, and the dialog answers it with the same message as
        // a name that is missing.
        SetText(dlg, FileBox, "bad:name");
        ModalDriver::Click(dlg, Ok);
        // Waits for the message to be recorded before going on; otherwise the name typed next
        // could reach the dialog before it had judged the bad one.
        testing_support::WaitUntil([&] { return boxes.Texts().size() == 1; }, 10000);
        // A good name is needed now, or the percentage of 0 set below would never be reached by
        // the checks.
        SetText(dlg, FileBox, "shot");
        ChooseOption(dlg, Percent);
        SetText(dlg, PercentBox, "0");
        ModalDriver::Click(dlg, Ok);
        testing_support::WaitUntil([&] { return boxes.Texts().size() == 2; }, 10000);
        testing_support::PressKey(GetDlgItem(dlg, FileBox), VK_F10);
        testing_support::WaitUntil([&] { return boxes.Texts().size() == 3; }, 10000);
        stillOpen = IsWindowVisible(dlg) != 0;
        testing_support::PressKey(GetDlgItem(dlg, Ok), VK_ESCAPE);
    });
    ShowScreenCapture(w);
    DestroyWindow(w);
    ASSERT_TRUE(driver.Seen());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ((std::vector<std::string>{
                  "Enter a file name (without .JPG extension).",
                  "Enter custom Percentage, please.",
                  "\tUnfortunately a screen capture\r\n\tof this window can't be done... :-)\r\n\r\n"
                  "\tSelect the 'Only start IView' option,\r\n\tpress the C key on your keyboard\r\n"
                  "\tand capture the window with Ctrl + F11",
              }),
              boxes.Texts());
    EXPECT_TRUE(Starts.empty());
}

// Choosing another folder must also renew the number: "shots" is empty and offers _0001, while
// "other" already holds shot_0001.jpg and offers _0002. View then opens the picker on the new
// folder.
TEST_F(ScreenCaptureTest, TheFolderButtonAndViewUseTheirChoosers) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    Settings.Save.ScreenCapNumberCheck = 1;
    ASSERT_TRUE(CreateDirectoryA((folder + "other").c_str(), nullptr));
    ASSERT_TRUE(testing_support::WriteBytes(folder + "other\\shot_0001.jpg", "x"));
    ChosenFolder = folder + "other";
    std::string before, after, shownFolder;
    HWND w = MakeBlocksWindow();
    ModalDriver driver = DriveCapture([&](HWND dlg) {
        before = ControlText(dlg, NumberBox);
        // Sent rather than posted, so the handler has finished, chooser included, when the next
        // line reads the folder box.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(FolderButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, FolderButton)));
        shownFolder = ControlText(dlg, FolderBox);
        after = ControlText(dlg, NumberBox);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(View, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, View)));
        testing_support::PressKey(GetDlgItem(dlg, Ok), VK_ESCAPE);
    });
    ShowScreenCapture(w);
    DestroyWindow(w);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ("_0001", before);
    EXPECT_EQ(folder + "other", shownFolder);
    EXPECT_EQ("_0002", after);
    ASSERT_EQ(1u, Picks.size());
    EXPECT_EQ(folder + "other", Picks[0].path);
    EXPECT_EQ(".jpg", Picks[0].filter);
    EXPECT_EQ(1, Picks[0].manageMode);
}

// Two options that don't capture the window. The clipboard option makes two starts through the
// shell: one that pastes and converts, one that opens the JPEG. The viewer option makes a single
// direct start with the short path and no parameters.
TEST_F(ScreenCaptureTest, SaveClipboardAndOnlyStartIViewMakeTheirLaunches) {
    const std::string viewer = Viewer("i_view32.exe");
    Settings.Graphics.ImageViewerPath = viewer;
    const std::string jpeg = folder + "shots\\shot.jpg";
    const struct {
        int radio;
        std::vector<std::string> starts;  // shell?|program|parameters|show
    } cases[] = {
        {Clipboard, {"1|" + viewer + "|/clippaste /convert=" + jpeg + "|3", "1|" + viewer + "|" + jpeg + "|3"}},
        {ViewerOnly, {"0|" + ShortPathName(viewer) + "||1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        Starts.clear();
        HWND w = MakeBlocksWindow();
        ModalDriver driver = DriveCapture([&](HWND dlg) {
            ChooseOption(dlg, c.radio);
            ModalDriver::Click(dlg, Ok);
        });
        ShowScreenCapture(w);
        DestroyWindow(w);
        ASSERT_TRUE(driver.Seen());
        // Each recorded start is flattened into one string, so a failure shows the full lists side
        // by side. The last field is the show value: 3 is maximised and 1 is normal.
        std::vector<std::string> starts;
        for (const ProgramStart& s : Starts)
            starts.push_back(std::string(s.throughShell ? "1" : "0") + "|" + s.program + "|" + s.parameters + "|" + std::to_string(s.show));
        EXPECT_EQ(c.starts, starts);
        // Builds the stored digit from the button: 7 for the clipboard and 8 for the viewer alone.
        EXPECT_EQ(std::string(1, static_cast<char>('0' + (c.radio == Clipboard ? 7 : 8))), Settings.Save.ScreenCapOption);
    }
}

// The capture waits for the JPEG after starting the conversion. The wait ends when the file
// exists, after twenty seconds, or when the clock passes midnight, and the viewer is started
// afterwards in each of the three cases. The fake clock lets this run without the real delay.
TEST_F(ScreenCaptureTest, TheWaitEndsWithTheJpegAfterTwentySecondsOrAtMidnight) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    const std::string jpeg = folder + "shots\\shot.jpg";
    const struct {
        const char* what;
        unsigned jpegAt, midnightAt;  // fake milliseconds after the conversion started; 0 never
        unsigned endsAfter;           // how long the wait took, at least
        unsigned endsBefore;
    } cases[] = {
        {"the viewer wrote it", 5000, 0, 5000, 5100},
        {"no file", 0, 0, 20000, 20100},
        {"midnight", 0, 8000, 8000, 8100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Starts.clear();
        // A JPEG left by the first row would end the later waits at once.
        DeleteFileA(jpeg.c_str());
        FakeTicks = 0;
        // 86394, five seconds before the last second of the day. It stands still unless the hook
        // changes it, so midnight comes just when a row asks for it.
        FakeSecond = 86399 - 5;
        unsigned convertedAt = 0, viewerAt = 0;
        // Runs after each fake wait and notes the time at the first wait that follows each start.
        // One start means the conversion is under way, two mean that the viewer was opened too.
        OnWait = [&] {
            if (Starts.size() == 1 && !convertedAt) convertedAt = FakeTicks;
            if (Starts.size() == 2 && !viewerAt) viewerAt = FakeTicks;
            // Before the conversion there is no moment to count from, so neither the file nor
            // midnight may come yet.
            if (!convertedAt) return;
            const unsigned since = FakeTicks - convertedAt;
            // Plays the viewer finishing its file. The check for the file keeps it from being
            // written again at every later wait.
            if (c.jpegAt && since >= c.jpegAt && !FileExists(jpeg)) testing_support::WriteBytes(jpeg, "jpeg");
            // At midnight the second of the day drops from 86394 to 3. The capture has to take a
            // smaller value as the end of the wait, not as time still to go.
            FakeSecond = c.midnightAt && since >= c.midnightAt ? 3 : 86399 - 5;
        };
        HWND w = MakeBlocksWindow();
        ModalDriver driver = DriveCapture([&](HWND dlg) {
            ChooseOption(dlg, Full);
            ModalDriver::Click(dlg, Ok);
        });
        ShowScreenCapture(w);
        DestroyWindow(w);
        OnWait = nullptr;
        ASSERT_TRUE(driver.Seen());
        // Fatal, because with fewer starts the viewer's time was never noted and the difference
        // below would mean nothing.
        ASSERT_EQ(2u, Starts.size());
        // convertedAt is taken once the 2 s after the conversion have passed, when the wait starts;
        // viewerAt after the 100 ms before the viewer opens and the 500 ms after.
        const unsigned waited = viewerAt - convertedAt - 600;
        // The upper limit is 100 ms above the lower one, which leaves room for the steps in which
        // the capture looks. Without a file, the two noted times must therefore lie at least 20600
        // and less than 20700 ms apart.
        EXPECT_GE(waited, c.endsAfter);
        EXPECT_LT(waited, c.endsBefore);
    }
}

TEST_F(ScreenCaptureTest, ACaptureThroughTheStandInConvertsAndOpensTheJpeg) {
    const std::string viewer = Viewer("i_view32.exe");
    Settings.Graphics.ImageViewerPath = viewer;
    Settings.Save.ScreenCapNumberCheck = 1;
    ASSERT_TRUE(testing_support::WriteBytes(folder + "shots\\shot_0001.jpg", "taken"));
    const std::string jpeg = folder + "shots\\shot_0002.jpg";
    StartForReal = true;
    RealPause = true;
    HWND w = MakeBlocksWindow();
    ModalDriver driver = DriveCapture([&](HWND dlg) {
        ChooseOption(dlg, Half);
        ModalDriver::Click(dlg, Ok);
    });
    ShowScreenCapture(w);
    DestroyWindow(w);
    ASSERT_TRUE(driver.Seen());
    const std::string s = ShortPathName(viewer);
    // Bitmap, switches and target stand inside one pair of quotes, as a single argument. The
    // half-size option shows as 50p for both width and height.
    const std::string conversion = "\"" + AppPaths.TempBitmapPath +
                                   " /silent /one /resize=(50p,50p) /resample /killmesoftly /convert=" + jpeg + "\"";
    ASSERT_EQ(2u, Starts.size());
    // Direct and hidden for the conversion, while the second start below shows a normal window
    // with the JPEG.
    EXPECT_FALSE(Starts[0].throughShell);
    EXPECT_EQ(s + " " + conversion, StartCommandLine(Starts[0]));
    EXPECT_EQ(SW_HIDE, Starts[0].show);
    EXPECT_EQ(s + " \"" + jpeg + "\"", StartCommandLine(Starts[1]));
    EXPECT_EQ(SW_SHOWNORMAL, Starts[1].show);
    // The stand-in wrote the JPEG before the wait gave up, from the bitmap of the window.
    EXPECT_EQ("\xFF\xD8", FileOrMissing(jpeg).substr(0, 2));
    EXPECT_EQ("BM", FileOrMissing(AppPaths.TempBitmapPath).substr(0, 2));
    // Waits for the viewer's own line and not just for the file, because the conversion has
    // already written the first line.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return ansi::FindNoCase(Calls(), "\"" + jpeg + "\"\r\n") != ansi::npos; }, 20000));
    EXPECT_EQ(conversion + "\r\n\"" + jpeg + "\"\r\n", Calls());
    EXPECT_EQ("taken", FileOrMissing(folder + "shots\\shot_0001.jpg"));
    // The name is stored without its number, so the next capture can look for a free one again.
    EXPECT_EQ("shot", Settings.Save.LastScreenCapFile);
    EXPECT_EQ("3", Settings.Save.ScreenCapOption);
}

// The compose window's stand-in: a dialog with its editor (4900) and another field.
INT_PTR CALLBACK ComposeStandInProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    // Adds the two edit controls while the dialog is being set up, so both exist before the test
    // gives one of them the focus.
    if (msg != WM_INITDIALOG) return FALSE;
    AddEdit(dlg, 4900, "editor", ES_MULTILINE | WS_TABSTOP, 4, 4, 150, 60);
    AddEdit(dlg, 4901, "subject", WS_TABSTOP, 4, 70, 150, 22);
    return TRUE;
}

// Checks what the user finds after a capture: the pointer back where it was, although the dialog
// had moved it to OK, and the focus in the compose editor.
TEST_F(ScreenCaptureAlone, TheCursorGoesBackAndTheComposeEditorKeepsTheFocus) {
    Settings.Graphics.ImageViewerPath = Viewer("i_view32.exe");
    // The fixture switches this off; here the move to the OK button is what the capture has to
    // undo.
    SetAutoCursorEnabled(true);
    SetCursorPos(7, 9);
    HWND w = CreateModelessDialog(nullptr, {"", 40, 40, 160, 100, WS_POPUP | WS_VISIBLE | WS_BORDER, WS_EX_TOPMOST},
                                  ComposeStandInProc, 0);
    ASSERT_TRUE(w);
    SetForegroundWindow(w);
    // The focus starts in the other field on purpose. Finding it in 4900 afterwards then means
    // that the capture put it there.
    SetFocus(GetDlgItem(w, 4901));
    testdlg::Pump(w);
    // Fatal, because the later focus check would prove nothing if this field had never had the
    // focus.
    ASSERT_EQ(GetDlgItem(w, 4901), GetFocus());
    POINT onOk{};
    ModalDriver driver = DriveCapture([&](HWND dlg) {
        // Read inside the open dialog, the one time at which the pointer should be away from 7, 9.
        GetCursorPos(&onOk);
        ChooseOption(dlg, Full);
        ModalDriver::Click(dlg, Ok);
    });
    ShowScreenCapture(w);
    // Lets messages still waiting in the queue take effect before the focus and the pointer are
    // read.
    testdlg::Pump(w);
    ASSERT_TRUE(driver.Seen());
    // Has to be read before DestroyWindow, which takes the editor and its focus away.
    const int focused = GetDlgCtrlID(GetFocus());
    POINT now{};
    GetCursorPos(&now);
    DestroyWindow(w);
    SetAutoCursorEnabled(false);
    EXPECT_FALSE(onOk.x == 7 && onOk.y == 9);  // the dialog put it on OK
    EXPECT_EQ(7, now.x);
    EXPECT_EQ(9, now.y);
    EXPECT_EQ(4900, focused);
}
