/*
 * Runs the compose window's choosers for media files, the message font and the blind-copy list.
 * The four media commands share one routine driven by a table row; it writes a pick to the folder
 * setting, the current theme and the field on screen, so the three agree. The working theme is
 * saved before the media and font choosers change it, and each command ends by giving the focus
 * back to the editor. The random Mail-Me picture needs no window: it comes from the folder named
 * in the settings.
 */
#include "compose/compose_pickers.h"

#include <chrono>
#include <exception>
#include <random>
#include <vector>

#include "accessories/picker_window.h"
#include "base/file_pick.h"
#include "base/font_choice.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_window.h"
#include "contacts/address_book_window.h"
#include "send/outgoing_message.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"

namespace {
using namespace ComposeId;

constexpr UINT kQuestion = 292;  // Yes and No, question icon, No the default

void FocusEditor(HWND dlg) {
    if (HWND editor = GetDlgItem(dlg, Editor)) SetFocus(editor);
}

// The phrase passed in does two jobs: it completes the warning, and its opening words choose the
// closing question. A phrase that does not start with "embedded pictures" asks about music.
bool AskPlainText(const std::string& what) {
    const std::string text = "The PLAIN TEXT THEME was designed for times when it IS important TO NOT have " + what +
                             "\r\n\r\nAre you sure you want to insert " +
                             (what.starts_with("embedded pictures") ? "a picture?" : "music?");
    const int answer = ShowMessage(text, kQuestion, ProgramTitle, ComposeShown.window);
    return answer != IDNO && answer != IDCANCEL;
}

// The whole name is compared without regard to case: "Plain Text" matches, "Plain Text 2" does
// not.
bool IsPlainTextTheme() { return ansi::Upper(CurrentThemeName) == "PLAIN TEXT"; }

// One of the four file choosers: what it asks, where it starts and what it fills.
struct MediaChooser {
    bool pictures;                       // the picture question, else the music one
    // A pointer to member, so the row stays constant and the setting is looked up in the live
    // Settings when the chooser runs.
    std::string FoldersKeys::*setting;   // start point and memory
    const char* filter;
    // A function, so the theme's field is fetched at the time of the pick and not when these
    // constants are initialised.
    std::string& (*themeField)();
    int field;
};

const MediaChooser kStationery{true, &FoldersKeys::Stationery, ".png.gif.jpg.jpe.wmf.bmp",
                               []() -> std::string& { return CurrentTheme.YourStationery; }, StationeryField};
const MediaChooser kMusic{false, &FoldersKeys::Midi, ".mid.wav", []() -> std::string& { return CurrentTheme.YourMidi; },
                          MidiField};
const MediaChooser kSound{false, &FoldersKeys::Wav, ".wav", []() -> std::string& { return CurrentTheme.YourWAV; },
                          WavField};
const MediaChooser kMailMe{true, &FoldersKeys::MailMe, ".png.gif.jpg.jpe.wmf.bmp",
                           []() -> std::string& { return CurrentTheme.MailToPicture; }, MailMeField};

void RunMediaChooser(HWND dlg, const MediaChooser& row) {
    // The question comes before anything is saved or changed, so No leaves setting, theme and
    // field as they were.
    if (IsPlainTextTheme() && !(row.pictures ? ConfirmPictureInPlainText() : ConfirmSoundInPlainText())) {
        FocusEditor(dlg);
        return;
    }
    try {
        SaveComposeWorkingTheme(dlg);
        // A reference: the same string gives the chooser its start point and takes the new path
        // below.
        std::string& setting = Settings.Folders.*row.setting;
        const FilePicked picked = PickFile(dlg, {setting, row.filter});
        if (!picked.selected) {
            // Closing the chooser takes this medium out of the message; the setting still
            // names the file, so the chooser opens there next time.
            row.themeField().clear();
            SetComposeFieldText(dlg, row.field, "");
        } else {
            // A selection reported without a path falls back to the picker's last choice; if that
            // is empty too, nothing changes.
            const std::string path = picked.path.empty() ? FilePicker.LastChoice : picked.path;
            if (!path.empty()) {
                setting = path;
                row.themeField() = path;
                // The field shows the bare name while the theme keeps the full path:
                // "C:\pics\sky.jpg" appears as "sky.jpg".
                SetComposeFieldText(dlg, row.field, FileNameFromPath(path));
            }
        }
    } catch (const std::exception& e) {
        ShowMessage(std::string("Error...\r\n\r\n") + e.what(), MB_ICONEXCLAMATION, "ERROR", ComposeShown.window);
    }
    FocusEditor(dlg);
}

// Files of the folder matching the pattern, in the order listed.
void AddFiles(const std::string& folder, const char* pattern, std::vector<std::string>& names) {
    // The names are added without their folder, so the caller must put it back in front. A folder
    // without a match adds nothing.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
}

std::mt19937& Random() {
    // Seeded once, on the first call; later picks continue the same sequence.
    static std::mt19937 random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}
}  // namespace

bool ConfirmPictureInPlainText() { return AskPlainText("embedded pictures in a message."); }
bool ConfirmSoundInPlainText() { return AskPlainText("embedded music/sound in a message."); }

void PickStationery(HWND dlg) { RunMediaChooser(dlg, kStationery); }
void PickBackgroundMusic(HWND dlg) { RunMediaChooser(dlg, kMusic); }
void PickBackgroundSound(HWND dlg) { RunMediaChooser(dlg, kSound); }
void PickMailMePicture(HWND dlg) { RunMediaChooser(dlg, kMailMe); }

std::string PickMailMePictureAtRandom() {
    std::string folder = FolderOfPath(Settings.Folders.MailMe);
    // The pattern and the picked name are appended directly to the folder, so it must end in a
    // backslash.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    std::vector<std::string> names;
    for (const char* pattern : {"*.gif", "*.jpg", "*.bmp"}) AddFiles(folder, pattern, names);
    if (names.empty()) return "";
    // Both bounds are included, hence size - 1: three names give positions 0 to 2. The empty list
    // has to be returned before this, as 0 - 1 would wrap to a huge number.
    std::uniform_int_distribution<size_t> position(0, names.size() - 1);
    return folder + names[position(Random())];
}

void PickMessageFont(HWND dlg) {
    SaveComposeWorkingTheme(dlg);
    FontChoice choice{CurrentTheme.Face, CurrentTheme.Size, CurrentTheme.Bold, CurrentTheme.Italic};
    // A result of 0 or less leaves the theme's font alone; the field below is rewritten either
    // way.
    if (ChooseSharedFont(GetDlgItem(dlg, Editor), choice, CurrentTheme.Color) > 0) {
        CurrentTheme.Face = choice.face;
        CurrentTheme.Size = choice.points;
        CurrentTheme.Bold = choice.bold ? 1 : 0;
        CurrentTheme.Italic = choice.italic ? 1 : 0;
        // Bold counts 1 and italic 2, so bold italic is 3 and plain is 0.
        CurrentTheme.FontStyle = CurrentTheme.Bold + 2 * CurrentTheme.Italic;
    }
    SetComposeFieldText(dlg, FontField, MessageFontDescription());
    FocusEditor(dlg);
}

void PickBlindCopyAddresses(HWND dlg) {
    AddressBookRequest request;
    request.Mode = AddressBookMode::BlindCopy;
    request.BccListText = ComposeFieldText(dlg, Bcc);
    OutgoingMessage.Bcc = request.BccListText;
    // Cancel hands the list back as it went in: what was typed stays.
    const AddressBookOutcome outcome = ShowAddressBook(dlg, request);
    OutgoingMessage.Bcc = outcome.BccListText;
    SetComposeFieldText(dlg, Bcc, OutgoingMessage.Bcc);
    FocusEditor(dlg);
}
