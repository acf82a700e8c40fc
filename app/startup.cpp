#include "app/startup.h"
#include "app/log_packer.h"
#include "accessories/browser_host.h"
#include "accessories/picker_window.h"
#include "accessories/file_picker.h"
#include "cards/card_maker.h"
#include "accessories/outside_browser.h"
#include "cards/page_scrollbar_window.h"
#include "base/file_pick.h"
#include "contacts/default_photo.h"
#include "app/file_types.h"
#include "base/paths.h"
#include "base/settings.h"
#include "app/upgrade.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "decode/header_fields.h"
#include "egrid32pro.h"
#include "pwrspell.h"
#include "receive/accounts.h"
#include "app/main_window.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "receive/ssl_tunnel.h"
#include "base/shell.h"
#include "base/screen_capture.h"
#include "send/mail_date.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "themes/theme_editor_commands.h"
#include "themes/theme_editor_controls.h"
#include "send/themed_html.h"
#include "compose/compose_preview.h"
#include "compose/compose_window.h"
#include "compose/outside_programs.h"
#include "base/files.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "base/safe_write.h"
#include "toolkit/xpbutton.h"
#include "receive/header_grids.h"
#include "viewing/flag_chooser.h"
#include "toolkit/speech.h"
#include "viewing/mailbox_window.h"
#include "viewing/read_aloud.h"
#include "viewing/preview_window.h"
#include "viewing/attachments.h"
#include "viewing/browser_view.h"
#include "mailbox/current_message.h"
#include "receive/server_reading.h"
#include "themes/theme_apply.h"
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

const char* const ExampleGroupFileText =
    "; Put every e-mail address on a line by it's own.\r\n"
    "; You can just enter the e-mail address. You may\r\n"
    "; also add the name of the recipient. If you do, you\r\n"
    "; MUST put a space between the e-mail address and the name!\r\n"
    "; Example:\r\n"
    "\r\n"
    "john.smith@example.com John Smith\r\n"
    "\r\n"
    "; You can add as many lines as your provider allows you\r\n"
    "; to send in one go. Lines preceded by a semi-colon ';'\r\n"
    "; are comments and will be ignored.\r\n";

const char* const NotesFileText =
    "\r\n"
    "Ostra Mail VOVU Notes File\r\n"
    "--------------------\r\n"
    "You can use this memo pad for anything you want to jot down...\r\n"
    "\r\n"
    "Enjoy!\r\n";

namespace {

// The outside libraries, loaded in this order; the first one missing ends start-up.
struct OutsideLibrary {
    const char* file;
    const char* shownName;
    HMODULE handle;
};
OutsideLibrary Libraries[] = {
    {"riched32.dll", "RICHED32.DLL", nullptr},  // rich edit 1.0
    {"ctlpack.dll", "CTLPACK.DLL", nullptr},    // the control library
    {"pwrspell.dll", "PWRSPELL.DLL", nullptr},  // the spell checker
};
constexpr int kRichEdit = 0, kSpellChecker = 2;

std::string ModuleFileName() {
    char path[260] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length < sizeof path ? length : sizeof path);
}

void CreateEmptyFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void WriteFileIfMissing(const std::string& path, const std::string& text) {
    if (!FileExists(path)) WriteFileReplacing(path, text);
}

void DeleteIfPresent(const std::string& path) {
    if (FileExists(path)) DeleteFileA(path.c_str());
}

// The ActiveX host for the browser control comes from the system's ATL library, when present.
void InitBrowserControlHost() {
    OleInitialize(nullptr);
    HMODULE atl = LoadLibraryA("atl.dll");
    if (!atl) atl = LoadLibraryA("atl100.dll");
    if (!atl) return;
    using AtlAxWinInitProc = BOOL(WINAPI*)();
    if (auto init = reinterpret_cast<AtlAxWinInitProc>(GetProcAddress(atl, "AtlAxWinInit"))) init();
}

// The spell checker is reached only through the loaded library, never imported at link time.
void SetSpellDictionary(HMODULE speller, const std::string& dictionary) {
    if (auto set = reinterpret_cast<SetDictionaryProc>(GetProcAddress(speller, PWRSPELL_SETDICTIONARY)))
        set(dictionary.c_str());
}

// Stops the tunnel service when it runs, then uninstalls it when it is installed; a service of
// that name that runs another program than ours is left alone.
void TunnelServiceCleanup(int maxPolls) { RemoveTunnelService(maxPolls + 1); }

bool LoadOutsideLibraries() {
    for (OutsideLibrary& library : Libraries) {
        library.handle = LoadLibraryA(library.file);
        if (!library.handle) {
            ShowMessage(std::string("Ostra Mail VOVU could not find one or more of the OM System Files. (") +
                            library.shownName + ")",
                        MB_ICONINFORMATION, "WELCOME !", nullptr);
            return false;
        }
    }
    return true;
}

void ShutDown() {
    ZipLogFile(ProgramFolder, AppPaths.LogFilePath, Settings.Options.ZIPLOG);
    Sleep(10);
    SaveSettings();
    Sleep(10);
    UnregisterBrowserHostClass();
    Sleep(10);
    for (int n = kRichEdit; n <= kSpellChecker; ++n) {
        FreeLibrary(Libraries[n].handle);
        Libraries[n].handle = nullptr;
        Sleep(10);
    }
    RegisterFileType("OMF,OstraMailOMF," + ProgramFolder + "oml.exe,Ostra Mail File");
    if (!IncrediMailInstalled()) RegisterFileType("IMF,OstraMailIMF," + ProgramFolder + "oml.exe,Ostra Mail File");
    if (AnySslAccount && StunnelConfigWritten) TunnelServiceCleanup(20);
    DeleteBrushTable();
    DeleteCreatedFonts();
}

}  // namespace

std::string StartMarkerPath() { return ProgramFolder + "OM-START.DAT"; }

void DeleteStartMarker() { DeleteIfPresent(StartMarkerPath()); }

int AllThemePicturesPresent(const std::string& themeFilePath, const std::string& themePicsFolder) {
    HANDLE file = CreateFileA(themeFilePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        if (text[pos] == '"') {
            size_t close = text.find('"', pos + 1);
            if (close != std::string::npos && close < end) {
                std::string name = text.substr(pos + 1, close - pos - 1);
                if (!FileExists(themePicsFolder + MakeSafeFileName(name) + ".bmp")) return 0;
            }
        }
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return 1;
}

void ProgramMain() {
    CommandLine = CommandLineArguments(GetCommandLineA());
    ProgramTitle = "Ostra Mail VOVU";
    AppInstance = GetModuleHandleA(nullptr);

    ProgramFolder = ProgramFolderOf(ModuleFileName());
    // The message boxes are built from the program's own buttons, so the button class comes
    // before the first message.
    RegisterXPButtonClass();
    if (IsWrongInstallFolder(ProgramFolder)) {
        ShowMessage("The program file OML.EXE\r\nis installed in the wrong folder.\r\n\r\n" + ProgramFolder,
                    MB_ICONINFORMATION, "ERROR!", nullptr);
        return;
    }

    // Line up behind another copy that is still starting, but never wait more than 11 seconds.
    for (int waits = 0; FileExists(StartMarkerPath());) {
        Sleep(1000);
        if (++waits > 10) break;
    }
    CreateEmptyFile(StartMarkerPath());

    REGISTEREGPCLASS("EGRID32");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    InitCommonControls();
    CreateBrushTable();
    CreateFontTable();
    BrowserProgId = "Shell.Explorer";
    InitBrowserControlHost();

    if (!LoadOutsideLibraries()) return;
    SetSpellDictionary(Libraries[kSpellChecker].handle, ProgramFolder + "words.db3");

    ScreenMetrics.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
    ScreenMetrics.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenMetrics.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    char windows[260] = {};
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    WindowsFolder.assign(windows, length < sizeof windows ? length : 0);

    for (const char* folder : DataFolders) MakeFolder(ProgramFolder + folder);

    SetPathGroup1(AppPaths, ProgramFolder);
    DeleteIfPresent(AppPaths.ObsoleteScrollbarPath);
    if (!FileExists(AppPaths.NoPhotoPicturePath)) WriteDefaultPhoto();
    if (FileExists(AppPaths.AddressBookPath)) SortAddressBook();
    ThemePicturesComplete = AllThemePicturesPresent(AppPaths.ThemeFilePath, AppPaths.ThemePicsFolder);

    UpgradeDataFiles();
    WriteFileIfMissing(ProgramFolder + "OM_Data\\OM_Groups\\Example.txt", ExampleGroupFileText);
    DefaultImageViewer(ProgramFolder);
    LoadSettings();

    SetPathGroup2(AppPaths, ProgramFolder);
    WriteFileIfMissing(AppPaths.MostUsedFoldersPath, "");
    WriteFileIfMissing(AppPaths.MostUsedMailboxesPath, "");
    HexColorChars = "0123456789ABCDEFabcdef#";
    CurrentThemeName = "Default";
    DefaultNewMailSound(ProgramFolder);
    SetPathGroup3(AppPaths, ProgramFolder);
    FillFolderDefaults(ProgramFolder);

    LoadAccounts();
    DeleteIfPresent(ProgramFolder + "om.tmp");
    SetPathGroup4(AppPaths, ProgramFolder);
    WriteFileIfMissing(AppPaths.NotesFilePath, NotesFileText);
    DeleteIfPresent(ProgramFolder + "om_data\\om_system\\om_help\\help.chm");
    SetHelpPaths(AppPaths, ProgramFolder);
    if (AnySslAccount && FileExists(AppPaths.StunnelExePath)) TunnelServiceCleanup(10);

    ThemeScrollbarColors = ScrollbarColorSet{};
    UtcOffsetMinutes = LocalUtcOffsetMinutes();
    UtcOffsetText = TimeZoneOffsetText();
    DefaultDialogFont = DialogFontSpec{};

    // Opening a file with the shell first ends a POP3 session and the sender photo.
    SetShellOpenPreparation([] {
        ResetSenderPhoto();
        Pop3Quit();
    });
    SetHeaderFlagChooser(ChooseMessageFlag);
    // The address book's "Use Server" list offers the accounts of the account file.
    SetSendAccountTitles(SenderAccountTitles);
    SetFolderChooser(BrowseForFolder);
    SetScreenCaptureHandler(ShowScreenCapture);
    // The tip window and every viewer read aloud through the one reader.
    SetReadAloudHandler(ReadMessageAloud);
    SetServerMessageViewer(OpenPreviewWindow);
    // The picker shows letter packages through the message viewer's own unpacking.
    SetLetterPackagePageMaker(UnpackLetterPackagePage);
    // The capture dialog's View and Select Program's Add choose through the file picker.
    SetFilePicker([](HWND owner, const FilePick& pick) {
        FilePickerRequest request;
        request.Path = pick.path;
        request.Filter = pick.filter;
        request.ManageMode = pick.manageMode;
        const FilePickerOutcome outcome = ShowFilePicker(owner, request);
        return FilePicked{outcome.Selected, outcome.Path};
    });
    SetPageViewer([](HWND owner, const std::string& page, PageSource source) {
        CurrentFilePath = page;
        BrowserViewRequest request;
        request.outsidePage = source == PageSource::Outside;
        ShowBrowserView(owner, request);
    });
    // The card maker's pane shows its pages through the browser host; the card is the user's own.
    SetCardPaneBrowser({[](HWND pane) { return BindHostedBrowser(pane, false); },
                        [](IDispatch* browser, const wchar_t* method, const std::string& argument) {
                            if (!browser) return;
                            VARIANT arg = TextArgument(argument);
                            CallByName(browser, method, DISPATCH_METHOD,
                                       argument.empty() ? std::span<const VARIANT>{} : std::span<const VARIANT>(&arg, 1));
                            VariantClear(&arg);
                        }});
    // The compose window's preview and Outbox button open the browser view and the mailbox window.
    SetComposePreviewViewer([](HWND owner) { return ShowBrowserView(owner).Delete; });
    SetComposeMailboxOpener(OpenMailboxWindow);
    // The theme editor's Cancel shows the restored theme in the open compose window.
    SetThemeRestoredFollower(RefreshComposeThemeFields);
    // The theme editor's View shows the sample page it built in the browser view, in the compose
    // preview mode; Save reads the editor's controls through the editor's own reader.
    SetThemeSampleShower([](HWND editor) {
        ComposeShown.ComposePreviewMode = 1;
        CurrentFilePath = AppPaths.WorkHtmlPath;
        ShowBrowserView(editor);
        ComposeShown.ComposePreviewMode = 0;
    });
    SetThemeEditorControlsReader(ReadThemeEditorControls);
    // The compose window's Inbox command opens the mailbox window.
    SetComposeInboxOpener(OpenMailboxWindow);
    // An applied or saved theme, and each file or font the theme editor chooses, shows in the
    // open compose window; the sample page (a saved theme's thumbnail, the editor's View) is
    // built by the message builder.
    SetThemeAppliedFollower(RefreshComposeThemeFields);
    SetThemeSampleBuilder([](HWND owner, const std::string& text) {
        int mode = BuildThemeSample;
        return BuildThemedHtml(mode, AppPaths.WorkHtmlPath, text, owner) == 1;
    });
    // The page scroll-bar window copies the theme's quick colours and shows its preview page in
    // the hosted browser.
    SetThemeScrollbarSource([] { return ThemeScrollbarColors; });
    SetPageScrollbarPreviewShower([](HWND pane, const std::string& path) {
        IDispatch* browser = BindHostedBrowser(pane, false);
        if (!browser) return;
        BrowserNavigate(browser, path);
        Sleep(100);
        CallByName(browser, L"Refresh", DISPATCH_METHOD);
        Sleep(100);
        browser->Release();
    });
    OpenMainWindow(nullptr, DeleteStartMarker);
    ShutDown();
}
