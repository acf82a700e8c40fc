// The compose editor's voice message, spelling check, read aloud and case swap.
#include <windows.h>
#include <mmsystem.h>
#include <richedit.h>

#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_formatting.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/text_tools.h"
#include "pwrspell.h"
#include "send/outgoing_message.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/message_box.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"

namespace {

HWND EditorOf(HWND dlg) { return GetDlgItem(dlg, ComposeId::Editor); }

std::string WholeText(HWND editor) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(editor)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(editor, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The editor's text between two of its own character positions (-1: to the end).
std::string TextRange(HWND editor, LONG from, LONG to) {
    if (to < 0) to = GetWindowTextLengthA(editor);
    if (to <= from) return "";
    std::string text(static_cast<size_t>(to - from) * 2 + 1, '\0');
    TEXTRANGEA range{{from, to}, text.data()};
    text.resize(static_cast<size_t>(SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return text;
}

CHARRANGE SelectionOf(HWND editor) {
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

void Inform(HWND dlg, const std::string& text, UINT flags = MB_ICONINFORMATION) {
    ShowMessage(text, flags, ProgramTitle, dlg);
}

// The spelling checker of the loaded pwrspell.dll (start-up loads it and sets its dictionary).
SpellCheckProc SpellChecker() {
    HMODULE kit = GetModuleHandleA("pwrspell.dll");
    if (!kit) kit = LoadLibraryA("pwrspell.dll");
    return kit ? reinterpret_cast<SpellCheckProc>(GetProcAddress(kit, PWRSPELL_SPELLCHECK)) : nullptr;
}

void SendCapture(const std::string& command) { mciSendStringA(command.c_str(), nullptr, 0, nullptr); }

}  // namespace

void RecordVoiceMessage(HWND dlg) {
    HWND editor = EditorOf(dlg);
    if (ShowMessage("Click OK to start recording...", MB_OKCANCEL | MB_ICONINFORMATION, ProgramTitle, dlg) != IDOK) {
        SetFocus(editor);
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string path = ProgramFolder + "om_Data\\om_Sounds\\" +
                             VoiceFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // The replies are not read: a failed recording shows as a missing file.
    SendCapture("open new Type waveaudio Alias capture");
    SendCapture("set capture bitspersample 8");
    SendCapture("set capture samplespersec 11025");
    SendCapture("set capture channels 1");
    SendCapture("record capture");
    Inform(dlg, "Speak now. Click OK to stop...");
    Sleep(1000);
    SendCapture("stop capture");
    SendCapture("save capture \"" + path + "\"");  // quoted: a folder with blanks stays one path
    SendCapture("close capture");
    Sleep(1000);
    if (FileExists(path)) {
        Inform(dlg, "The .WAV file is created.\r\n\r\n" + path + "\r\n\r\nPress OK and then press F2 to listen to your message.");
        // Only a file that exists becomes the message's sound: a missing one would stop every
        // later build of the message.
        SetComposeFieldText(dlg, ComposeId::WavField, path);
        CurrentTheme.YourWAV = path;
        Settings.Folders.Wav = path;
    } else {
        Inform(dlg, "Unable to create the .WAV file is created.\r\n\r\n" + path +
                        "\r\n\r\nPlease check if the folder is write-protected...");
    }
    SetFocus(editor);
}

void CheckSpelling(HWND dlg) {
    HWND editor = EditorOf(dlg);
    const std::string before = WholeText(editor);
    const CHARRANGE selection = SelectionOf(editor);
    const bool selected = selection.cpMin < selection.cpMax;
    if (!selected && IsWholePage(before)) {
        Inform(dlg, "Sorry... No spelling check of complete HTML scripts.");
        SetFocus(editor);
        return;
    }
    const std::string work = selected ? TextRange(editor, selection.cpMin, selection.cpMax) : before;
    if (ansi::Trim(work).empty()) {
        Inform(dlg, "Nothing to check...");
        SetFocus(editor);
        return;
    }
    const SpellCheckProc check = SpellChecker();
    if (!check) {
        Inform(dlg, "The spelling checker (pwrspell.dll) could not be loaded.");
        SetFocus(editor);
        return;
    }
    EnableWindow(editor, FALSE);
    SetRichEditTextColor(editor, RGB(0, 0, 0));
    const char* answer = check(dlg, MaskTags(work).c_str(), "Spelling Checker", 0, 0);
    SetRichEditTextColor(editor, Settings.Font.EditorColor);
    std::string result = RestoreTags(work, answer ? answer : MaskTags(work));
    if (selected) result = TextRange(editor, 0, selection.cpMin) + result + TextRange(editor, selection.cpMax, -1);
    SetWindowTextA(editor, result.c_str());
    EnableWindow(editor, TRUE);
    if (WholeText(editor) == before) Inform(dlg, "Done..!\r\n\r\nNothing changed.");
    SetFocus(editor);
}

void ReadComposeTextAloud(HWND dlg) {
    if (Speech.SpeechBusy) return;
    SaveComposeWorkingTheme(dlg);
    std::string text = TextToReadAloud(WholeText(EditorOf(dlg)));
    ReadAloud(text);
}

void SwapSelectionCase(HWND dlg) {
    HWND editor = EditorOf(dlg);
    const CHARRANGE selection = SelectionOf(editor);
    if (RequireEditorSelection(dlg))
        PasteTextIntoControl(editor, SwapLetterCase(TextRange(editor, selection.cpMin, selection.cpMax)));
    SetFocus(editor);
}
