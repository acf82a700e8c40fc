/*
 * Opens an attachment chosen in the preview's list or in the attached-message window's list. Both
 * entry points end in OpenChosenFile, which unpacks the message into the Attached folder when
 * needed, asks RoadOfAttachment for the kind of file and then shows, plays or explores it. Web
 * pages and archives are rewritten by the sanitiser before they reach the browser view. The
 * attached-message window finds its message in CurrentMessage.WorkingCopy, which is swapped in
 * while it is open and restored afterwards.
 */
#include "viewing/attachments.h"

#include <shellapi.h>

#include "accessories/file_picker.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "decode/header_fields.h"
#include "decode/html_sanitiser.h"
#include "decode/mime.h"
#include "decode/view_page.h"
#include "mailbox/attachment_warning.h"
#include "mailbox/current_message.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"
#include "viewing/attached_folder.h"
#include "viewing/attached_message_window.h"
#include "viewing/attachment_kinds.h"
#include "viewing/browser_view.h"
#include "viewing/letter_package.h"
#include "viewing/preview_text_area.h"

namespace {
// While set, it replaces OpenAttachment completely. OpenAttachedPart does not look at it.
void (*g_attachmentStandIn)(HWND owner, const std::string& name) = nullptr;
}  // namespace

// Passing null brings the normal handling back.
void SetAttachmentStandIn(void (*standIn)(HWND owner, const std::string& name)) { g_attachmentStandIn = standIn; }

namespace {

// The folders a handler makes for what it shows (a package's files, a web archive's clean copy)
// begin so; emptying the Attached folder removes them too.
constexpr const char* kPrivatePrefix = "~om_";

// Shows the hourglass for a scope. Code about to open a box or window calls Normal early; shown_
// makes later calls, including the destructor's, do nothing.
class WaitCursor {
public:
    explicit WaitCursor(bool show) : old_(show ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr), shown_(show) {}
    ~WaitCursor() { Normal(); }
    void Normal() {
        // SetCursor returned null if no cursor was shown before; the arrow is used then.
        if (shown_) SetCursor(old_ ? old_ : LoadCursor(nullptr, IDC_ARROW));
        shown_ = false;
    }

private:
    HCURSOR old_;
    bool shown_;
};

// Removes the files of the folder first, then each private subfolder with its files.
void DeleteFilesOf(const std::string& folder) {
    EmptyFolder(folder);
    // The package folders of earlier attachments go with it.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\" + kPrivatePrefix + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // The pattern also matches plain files whose names begin with the prefix; only folders are
        // handled here.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::string path = folder + "\\" + found.cFileName;
        // RemoveDirectoryA removes only an empty folder, so the files must go first. A folder that
        // cannot be removed is simply left.
        EmptyFolder(path);
        RemoveDirectoryA(path.c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Saves the parts of `message` (a copy: the viewers' texts stay as they are) into the Attached
// folder; the page it wrote, or "".
std::string UnpackInto(const std::string& folder, std::string message, HWND owner) {
    UnpackOptions options;
    // The parts go straight into the given folder, without asking the user for one.
    options.UnpackTargetFolder = folder;
    options.ui.risk = WindowRiskWarningUi(owner);
    options.ui.notice = [](const std::string& text) { ShowMessage(text, 0x40, ProgramTitle, MainWindow); };
    return UnpackMessage(message, options).pagePath;
}

// A path made up of blanks counts as not set.
bool PictureViewerSet() { return !ansi::Trim(Settings.Graphics.ImageViewerPath).empty(); }

// Every page of a package's folder passes the cleaner before the browser view shows one.
void SanitisePagesIn(const std::string& folder) {
    // Pages are overwritten in place. The folder must end in a backslash, since the file names are
    // appended to it directly.
    for (const char* ending : {".htm", ".html"}) {
        for (const std::string& name : FilesEndingWith(folder, ending)) {
            std::string page;
            if (ReadWholeFile(folder + name, page)) WriteFileReplacing(folder + name, SanitiseHtml(page));
        }
    }
}

// Asks where to keep the package shown and copies it there, under a free name.
void KeepLetterPackage(HWND owner, const std::string& package) {
    const std::string fallback = ProgramFolder + "om_data\\om_omf files";
    std::string start = Settings.Save.LastOMFfolder;
    if (!FolderExists(start)) {
        if (!FolderExists(fallback)) MakeFolder(fallback);
        start = fallback;
    }
    std::string folder = ChooseFolder(owner, "Select folder to store the .OMF file.", start);
    if (folder.empty()) return;
    Settings.Save.LastOMFfolder = folder;
    // The root of a drive, such as "D:\", already ends in a backslash; other folders may not. The
    // setting above keeps the folder as it was chosen.
    if (folder.back() != '\\') folder += '\\';
    // If "letter.omf" exists in the folder, the copy becomes "letter[2].omf". Any existing entry
    // counts as taken, folders included.
    const std::string name =
        FreeCopyName(FileNameFromPath(package), [&](const std::string& n) { return GetFileAttributesA((folder + n).c_str()) != INVALID_FILE_ATTRIBUTES; });
    // No number was free, so nothing is copied.
    if (name.empty()) return;
    // Never over another file: the name was free a moment ago and must still be.
    if (CopyFileA(package.c_str(), (folder + name).c_str(), TRUE) && FileExists(folder + name)) ShowDoneBox(owner);
}

// Reports a failure itself, so callers only test ok and stop. The cursor returns to normal before
// the box appears.
LetterPackageContents OpenPackage(HWND owner, const std::string& file, WaitCursor& cursor) {
    LetterPackageContents package = UnpackLetterPackage(file, AttachedFolder());
    cursor.Normal();
    if (!package.ok) ShowMessage(package.error, MB_ICONEXCLAMATION, ProgramTitle, owner);
    return package;
}

// A clean copy of a web archive in a folder of its own; "" when it could not be made.
std::string CleanWebArchiveCopy(const std::string& file) {
    std::string archive;
    if (!ReadWholeFile(file, archive)) return "";
    // The copy goes into a new folder under the private prefix, so the unpacked archive stays as
    // it was and the next DeleteFilesOf removes the copy.
    const std::string folder = CreateFreshFolder(AttachedFolder(), std::string(kPrivatePrefix) + "view");
    if (folder.empty()) return "";
    const std::string copy = folder + FileNameFromPath(file);
    return WriteFileReplacing(copy, SanitiseMimeHtmlParts(archive)) ? copy : "";
}

}  // namespace

// Gives the path of the package's first .htm page, or "" if the file is missing, the unpacking
// fails or there is no such page. Showing the page is left to the caller.
std::string UnpackLetterPackagePage(HWND owner, const std::string& package) {
    if (!FileExists(package)) return "";
    WaitCursor cursor(true);
    const LetterPackageContents contents = OpenPackage(owner, package, cursor);
    if (!contents.ok) return "";
    // Must come before the path is returned, so the caller receives a page that has already been
    // through the sanitiser.
    SanitisePagesIn(contents.folder);
    const std::vector<std::string> pages = FilesEndingWith(contents.folder, ".htm");
    return pages.empty() ? "" : contents.folder + pages.front();
}

namespace {

// What differs between the preview's list and the attached-message window's.
struct ListSide {
    bool attachedWindow;
    HWND owner;  // the window over which views and boxes open
};

// The one road of both lists, by the chosen name.
void OpenChosenFile(const ListSide& side, const std::string& name) {
    // Names in the lists are plain file names; anything else names no file of the folder.
    if (name.empty() || name[0] == ' ' || name.find_first_of("\\/:") != std::string::npos) return;
    const std::string folder = AttachedFolder();
    const std::string file = folder + "\\" + name;
    // The hourglass is shown for the preview only; for the attached-message window this object
    // does nothing.
    WaitCursor cursor(!side.attachedWindow);
    HandlerValues values;

    std::string pagePath;
    // The preview unpacks the carrying message anew at each choice unless SkipUnpack is set. The
    // attached-message window unpacks its own message only when the chosen file is not in the
    // folder yet, so a second choice from the same message normally reuses the files.
    if (!side.attachedWindow) {
        if (!AttachmentListing.SkipUnpack) {
            DeleteFilesOf(folder);
            pagePath = UnpackInto(folder, CurrentMessage.RawText, side.owner);
        }
    } else if (!FileExists(file)) {
        // The folder is shared by both windows, so files of the other message are cleared before
        // this one's parts are written.
        DeleteFilesOf(folder);
        pagePath = UnpackInto(folder, CurrentMessage.WorkingCopy, side.owner);
    }

    // Tells whether the preview's text gets the focus at the end. Roads that bring Explorer to the
    // front, or that end with a package error, turn it off.
    bool focusText = !side.attachedWindow;
    switch (RoadOfAttachment(name, PictureViewerSet(), side.attachedWindow)) {
    case AttachmentRoad::LetterPage: {
        if (!FileExists(file)) break;
        const LetterPackageContents package = OpenPackage(side.owner, file, cursor);
        if (!package.ok) {
            focusText = false;
            break;
        }
        // The order matters: the pages are sanitised first, CurrentFilePath then names the one to
        // show, and the question where to keep the package comes after the view.
        SanitisePagesIn(package.folder);
        const std::vector<std::string> pages = FilesEndingWith(package.folder, ".htm");
        if (pages.empty()) break;
        CurrentFilePath = package.folder + pages.front();
        TakeBrowserViewOutcome(side.owner, ShowBrowserView(side.owner, {OpenPreviewRequest()}));
        KeepLetterPackage(side.owner, file);
        break;
    }
    case AttachmentRoad::LetterSound: {
        if (!FileExists(file)) break;
        const LetterPackageContents package = OpenPackage(side.owner, file, cursor);
        if (!package.ok) {
            focusText = false;
            break;
        }
        // Wave files go before MIDI files and only the first entry is played: with "a.mid" and
        // "b.wav" that is "b.wav".
        std::vector<std::string> sounds = FilesEndingWith(package.folder, ".wav");
        for (const std::string& mid : FilesEndingWith(package.folder, ".mid")) sounds.push_back(mid);
        if (!sounds.empty() && PictureViewerSet())
            RunShellVerb("open", ShortPathName(Settings.Graphics.ImageViewerPath),
                         Quoted(ShortPathName(package.folder + sounds.front())));
        break;
    }
    // The unpacked files are shown in Explorer, so the focus is not called back to the preview.
    case AttachmentRoad::PackageFolder: {
        focusText = false;
        if (!FileExists(file)) break;
        const LetterPackageContents package = OpenPackage(side.owner, file, cursor);
        if (package.ok) ExploreFolderInFront(package.folder);
        break;
    }
    case AttachmentRoad::Message:
        // A message inside an attached message does not get a second window, as Viewing holds a
        // single handle for one. Explorer shows the folder instead.
        if (side.attachedWindow) {
            RunCommandLine("EXPLORER " + Quoted(folder), true);
            break;
        }
        if (FileExists(file)) {
            std::string message;
            if (!ReadWholeFile(file, message)) break;
            // The window reads its message from WorkingCopy. The call is modal, so the old value
            // can be restored right after it, and the temporary request lives until it returns.
            // The preview is rebuilt only once its own message is back.
            const std::string kept = CurrentMessage.WorkingCopy;
            CurrentMessage.WorkingCopy = message;
            cursor.Normal();
            OpenAttachedMessageWindow(side.owner, {GetMessageSubject(message), OpenAttachedPart});
            CurrentMessage.WorkingCopy = kept;
            RebuildPreviewText();
        }
        break;
    case AttachmentRoad::WebArchive: {
        if (!FileExists(file)) break;
        // The browser view gets the rewritten copy. If it cannot be made, the archive is not shown
        // at all.
        const std::string copy = CleanWebArchiveCopy(file);
        cursor.Normal();
        if (copy.empty()) {
            ShowMessage("The web archive " + name + " could not be prepared for viewing.", MB_ICONEXCLAMATION,
                        ProgramTitle, side.owner);
            break;
        }
        CurrentFilePath = copy;
        TakeBrowserViewOutcome(side.owner, ShowBrowserView(side.owner, {OpenPreviewRequest()}));
        break;
    }
    case AttachmentRoad::Viewer:
        // The attached-message window starts the viewer program on the file directly; the preview
        // opens the file picker with the file highlighted.
        if (side.attachedWindow) {
            RunCommandLine(Quoted(ShortPathName(Settings.Graphics.ImageViewerPath)) + " " + Quoted(ShortPathName(file)),
                           false);
            break;
        }
        // Only the page this unpacking wrote goes, so the picker does not list it.
        if (!pagePath.empty()) {
            // A read-only file cannot be deleted, so its attributes are reset first.
            SetFileAttributesA(pagePath.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(pagePath.c_str());
        }
        cursor.Normal();
        ShowFilePicker(side.owner, {.Path = file, .Filter = ".***", .ManageMode = 1, .HighlightName = name});
        break;
    case AttachmentRoad::Explore: {
        // A page of this name is removed before Explorer opens, so it does not appear among the
        // attachments.
        const std::string page = folder + "\\om.htm";
        if (GetFileAttributesA(page.c_str()) != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(page.c_str());
        }
        if (side.attachedWindow) {
            RunCommandLine("EXPLORER " + Quoted(folder), true);
        } else {
            focusText = false;
            ExploreFolderInFront(folder);
        }
        break;
    }
    }
    // Covers the roads that ended early without restoring the cursor; where that was already done,
    // this has no effect.
    cursor.Normal();
    if (focusText) FocusPreviewText();
}

}  // namespace

void OpenAttachment(HWND owner, const std::string& name) {
    if (g_attachmentStandIn) {
        g_attachmentStandIn(owner, name);
        return;
    }
    OpenChosenFile({false, owner}, name);
}

// Has the signature of AttachedMessageRequest::OpenPart and is handed over there, so choices made
// in the attached-message window come back to OpenChosenFile.
void OpenAttachedPart(HWND window, const std::string& name) { OpenChosenFile({true, window}, name); }

