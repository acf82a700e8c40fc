// Text import and letter files in the compose editor.
#include <exception>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/letter_package.h"
#include "compose/letter_page.h"
#include "compose/outside_programs.h"
#include "compose/picture_markup.h"
#include "compose/send_commands.h"
#include "compose/wysiwyg_page.h"
#include "accessories/notepad.h"
#include "decode/outgoing_html.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "toolkit/message_box.h"
#include "text/text_util.h"
#include "toolkit/rich_edit.h"

namespace {

// Shared start of both questions in EnsureTextRegion; each adds its own last line.
const char* const NoMarkerStart = "This .HTM file does not contain:\r\n\r\nYOUR TEXT HERE\r\n\r\n";

std::string EditorText(HWND editor) {
    const int length = GetWindowTextLengthA(editor);
    // One extra character, because GetWindowTextA also writes a terminating zero.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // Cut to the count really copied, as the length asked for beforehand may be larger than the
    // text.
    text.resize(static_cast<size_t>(GetWindowTextA(editor, text.data(), length + 1)));
    return text;
}

std::string FolderWithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
// name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Unpacks a page package and cleans its page; returns the page's path.
std::string UnpackLetterPage(HWND dlg, const std::string& package, const std::string& folder) {
    std::string pageName = PackagePageName(NameOf(package));
    const std::string flavor = folder + "flavor.htm";
    if (FileExists(flavor) && pageName != "flavor.htm") {
        // MoveFileA fails when the target exists, so a page already under that name is removed
        // first.
        DeleteFileA((folder + pageName).c_str());
        MoveFileA(flavor.c_str(), (folder + pageName).c_str());
        Sleep(100);
    }
    // If the expected name is absent, its underscores are tried as blanks: "my_page.htm" becomes
    // "my page.htm". The result isn't checked again here; a page that can't be read is left
    // uncleaned and its path is still returned.
    if (!FileExists(folder + pageName))
        for (char& c : pageName)
            if (c == '_') c = ' ';
    const std::string page = folder + pageName;
    std::string bytes;
    if (ReadWholeFile(page, bytes)) {
        std::vector<std::string> reports;
        const std::string cleaned = CleanPackagePage(bytes, &reports);
        for (const std::string& report : reports) ShowMessage(report, MB_ICONINFORMATION, ProgramTitle, dlg);
        WriteFileReplacing(page, cleaned);
    }
    return page;
}

// Asks for "YOUR TEXT HERE" in a page that lacks it. Returns false when the user cancels;
// `page` is read again when the user edited it.
bool EnsureTextRegion(HWND dlg, const std::string& file, std::string& page, std::string& working) {
    while (!UpperLastTextMarker(page)) {
        if (ShowMessage(std::string(NoMarkerStart) + "Do you want to clear the current text first?",
                        MB_YESNO | MB_ICONQUESTION, ProgramTitle, dlg) == IDYES) {
            // With no text left to place, the page needs no marker, so the load may go on.
            working.clear();
            SetWindowTextA(GetDlgItem(dlg, ComposeId::Editor), "");
            return true;
        }
        if (ShowMessage(std::string(NoMarkerStart) + "Please put this text in the .HTM script.",
                        MB_OKCANCEL | MB_ICONEXCLAMATION, ProgramTitle, dlg) != IDOK)
            return false;
        OpenInNotePad(dlg, file, "", 0);
        // Read again so that the loop tests the page as it now stands in the file; the question
        // returns until the marker is found or the user leaves.
        page = CheckReferencedFiles(file);
    }
    return true;
}

// Chooses a file, unpacks it if it is a package, then either pastes it or merges the letter into
// it as a page. The steps after that work on what the editor holds, so they come last.
void LoadLetter(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    SaveComposeWorkingTheme(dlg);
    // `kept` is the untouched text for putting back on cancel; `working` is the copy that gets
    // stripped, perhaps cleared, and merged.
    const std::string kept = EditorText(editor);
    std::string working = LetterWorkingCopy(kept);
    auto endHere = [&] {
        SetFocus(editor);
        s.FindFromStart = 1;
    };

    std::string chosen;
    if (CommandLine.empty()) {
        const FilePicked picked =
            PickFile(dlg, {Settings.Name.YourScriptFile, ".txt.html.cab.imf.imw.omf.imn.imi.tag"});
        if (!picked.selected) return;
        chosen = picked.path;
    } else {
        chosen = CommandLine;
        // Cleared once taken, so the next load asks the user instead of opening the same file
        // again.
        CommandLine.clear();
    }
    if (ansi::Trim(chosen).empty()) return;
    Settings.Name.YourScriptFile = ansi::Lower(chosen);
    if (IsRefusedLetterFile(chosen)) {
        SetFocus(editor);
        return;
    }

    std::string file = chosen;
    bool picture = false;
    // A package name without a file behind it skips unpacking and ends at the existence check
    // further down.
    if (IsLetterPackage(chosen) && FileExists(chosen)) {
        // Unpacked here, by plain member names only; the user's package is left as it is.
        const std::string folder = FolderWithSlash(AppPaths.PackageTempFolder);
        CreateDirectoryA(folder.c_str(), nullptr);
        // Emptied before unpacking, so that a file left by an earlier package isn't taken for part
        // of this one.
        EmptyUnpackFolder(folder);
        UnpackPackageInto(chosen, folder);
        Sleep(100);
        if (FileExists(folder + "content.ini")) {
            DeleteFileA((folder + "content.ini").c_str());
            Sleep(100);
        }
        if (IsPicturePackage(chosen)) {
            ShowMessage(chosen + "\r\nextracted in:\r\n" + folder, MB_ICONEXCLAMATION, "OK", dlg);
            // A picture package may hold several pictures, so the user picks one from the unpack
            // folder.
            const FilePicked picked = PickFile(dlg, {folder, ".png.gif.jpg.jpe.wmf.bmp"});
            if (!picked.selected || ansi::Trim(picked.path).empty()) return;
            file = picked.path;
            picture = true;
        } else {
            file = UnpackLetterPage(dlg, chosen, folder);
        }
    }

    CurrentMessage.Subject = file;
    CurrentMessage.Correspondent.clear();
    if (picture) {
        PasteTextIntoControl(editor, SmileyElement(file));
    } else {
        std::vector<std::string> messages;
        std::string text = CheckReferencedFiles(file, &messages);
        for (const std::string& m : messages) ShowMessage(m, MB_ICONINFORMATION, ProgramTitle, dlg);
        // Tested after the messages are shown; nothing has been put into the editor yet, so its
        // text stands.
        if (!FileExists(file)) {
            endHere();
            return;
        }
        // Only a name ending in ".htm" is treated as a page that takes the letter in; other text
        // is pasted as it is.
        if (!ansi::EndsWithNoCase(file, ".htm")) {
            if (!text.empty()) PasteTextIntoControl(editor, text);
        } else {
            SetWindowTextA(editor, "");
            StripPlaceholders(working);
            // Blank text needs no marker, so the user is asked only when there is something to
            // place.
            if (!IsBlankLetterText(working) && !EnsureTextRegion(dlg, file, text, working)) {
                // The editor was emptied above, so a cancel has to put the original text back.
                SetWindowTextA(editor, kept.c_str());
                endHere();
                return;
            }
            SetWindowTextA(editor, MergeIntoLetterPage(text, working, s.opening.ComposeIsNewMessage != 0).c_str());
        }
    }
    // Read back from the editor, so the message body holds the pasted or merged result and not
    // just the file's text.
    OutgoingMessage.Body = EditorText(editor);
    CheckHtmlStructure(dlg);
    SelectYourTextHere(dlg);
    // Replaces the lower-case form stored earlier with the path as it was chosen.
    Settings.Name.YourScriptFile = chosen;
    endHere();
}

}  // namespace

// Stops standard exceptions from the load here and shows them, so they don't travel on into the
// caller.
void LoadLetterFile(HWND dlg) {
    try {
        LoadLetter(dlg);
    } catch (const std::exception& e) {
        ShowMessage(std::string("Error...\r\n\r\n") + e.what(), MB_ICONEXCLAMATION, "ERROR", dlg);
    }
}

void ImportTextFile(HWND dlg) {
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    const FilePicked picked = PickFile(dlg, {Settings.Name.YourImportName, ".txt.html.tag"});
    if (!picked.selected || ansi::Trim(picked.path).empty()) {
        SetFocus(editor);
        ComposeOf(dlg).FindFromStart = 1;
        return;
    }
    // Remembered before the refusal test, so even a refused file is offered as the starting name
    // next time.
    Settings.Name.YourImportName = picked.path;
    if (IsRefusedLetterFile(picked.path)) {
        SetFocus(editor);
        return;
    }
    std::string bytes;
    // The bytes go in without unpacking or merging; a file that can't be read leaves the editor as
    // it was.
    if (ReadWholeFile(picked.path, bytes)) PasteTextIntoControl(editor, bytes);
    SetFocus(editor);
    ComposeOf(dlg).FindFromStart = 1;
}
