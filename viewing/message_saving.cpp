/*
 * Stores the viewed message as a file in a mailbox folder the user picks. SaveMessageToMailbox
 * drives the work: it finds a folder to suggest, asks for the folder and the subject, writes the
 * bytes, and only then updates CurrentMessage, CurrentFilePath and the folder the message came
 * from. The helpers before it split paths, find a free file name and write through a temporary
 * file. A cancelled question or a failed write returns 0 with the loaded text and path unchanged.
 */
#include "viewing/message_saving.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "compose/subject_prompt.h"
#include "contacts/rules.h"
#include "decode/header_fields.h"
#include "decode/subject_field.h"
#include "mailbox/current_message.h"
#include "mailbox/index_file.h"
#include "mailbox/message_names.h"
#include "send/outgoing_message.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/message_box.h"
#include "viewing/preview_text_area.h"
#include "base/shell_files.h"

namespace {

std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// The path up to its last backslash, which is left out: "C:\mail\a.txt" gives "C:\mail". Without a
// backslash the result is empty.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// True for a folder as well as a file, so a subfolder's name counts as taken too.
bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A name in the folder that no other file has: the name itself, else (for a message file name)
// the next free second, else the name with " [n]" before its ending.
std::string FreeNameIn(const std::string& folder, const std::string& name) {
    // The name is appended directly, so the folder must already end in a backslash.
    auto taken = [&](const std::string& n) { return PathExists(folder + n); };
    if (!taken(name)) return name;
    MessageFileName parsed;
    if (ParseMessageFileName(name, parsed)) {
        std::string next = NextFreeMessageFileName(parsed, taken);
        if (!next.empty()) return next;
    }
    // The number goes before the last dot: a taken "note.txt" becomes "note [2].txt", then "note
    // [3].txt". When 9999 is taken too the result is empty, and the caller gives up.
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ending = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 2; n < 10000; ++n) {
        std::string candidate = stem + " [" + std::to_string(n) + "]" + ending;
        if (!taken(candidate)) return candidate;
    }
    return "";
}

// Writes the bytes as a new file of the folder: a temporary file first, then renamed to a free
// name (never over another file). The path written, or "" with `error` set.
std::string WriteNewFileIn(const std::string& folder, const std::string& name, const std::string& bytes,
                           DWORD& error) {
    char temp[MAX_PATH] = {};
    // The call creates an empty file under a unique name, so the open below has to accept an
    // existing file. Being in the target folder, it can later be moved by a plain rename.
    if (!GetTempFileNameA(folder.c_str(), "oms", 0, temp)) {
        error = GetLastError();
        return "";
    }
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    // Read before CloseHandle and DeleteFileA, which can overwrite the last error.
    error = ok ? 0 : GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok) {
        DeleteFileA(temp);
        return "";
    }
    // Another program can take the free name between the check and the move. With flags of 0 the
    // move then fails instead of replacing, and a new name is looked for, in four tries at most.
    // Other errors end the loop at once.
    for (int tries = 0; tries < 4; ++tries) {
        const std::string free = FreeNameIn(folder, name);
        if (free.empty()) break;
        if (MoveFileExA(temp, (folder + free).c_str(), 0)) return folder + free;
        error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    DeleteFileA(temp);
    return "";
}

// The folder the save suggests for a message read from a server: its rule's folder, else the
// inbox or the inbox folder that a "[...]" in its subject names (created after a question).
std::string SuggestedServerFolder(const std::string& raw, const std::string& safeSubject) {
    std::string folder = RuleFolderFor(raw);
    if (!folder.empty()) return folder;
    const std::string inbox = ProgramFolder + "om_Data\\mailbox\\INBOX";
    const std::string bracket = BracketFolderName(safeSubject);
    if (bracket.empty()) return inbox;
    folder = inbox + "\\" + bracket;
    if (FolderExists(folder)) return folder;
    // No is the default button, and refusing falls back to the inbox. The result is only a
    // suggestion, as the user still chooses the folder.
    if (ShowMessage(CreateFolderQuestion(folder), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, ProgramTitle,
                    MainWindow) == IDYES) {
        MakeFolder(folder);
        return folder;
    }
    return ProgramFolder + "om_data\\mailbox\\inbox";
}

}  // namespace

std::string CreateFolderQuestion(const std::string& folder) {
    return "Folder " + folder + " does not exist.\r\n\r\nDo you want to create this folder?";
}

// A server message gets a newly made name, while a stored one keeps its own and is either
// rewritten in place or moved. A move writes the new file before the old one is recycled, so a
// failed write leaves the old file where it was.
int SaveMessageToMailbox(HWND owner, PreviewRequest& viewing) {
    std::string& raw = CurrentMessage.RawText;
    const bool serverMessage = viewing.ViewingServerMessage == 1;
    std::string subject = GetMessageSubject(raw);
    if (NoSubjectFound) subject.clear();
    const std::string oldSubject = subject;
    std::string subjectForName = subject;
    const std::string safeSubject = MakeSafeSubjectName(subjectForName);

    const std::string oldPath = CurrentFilePath;
    const std::string suggested = serverMessage ? SuggestedServerFolder(raw, safeSubject) : FolderPart(oldPath);

    std::string folder;
    for (;;) {
        folder = ChooseFolder(owner, SaveFolderTitle, suggested);
        if (folder.empty()) return 0;
        folder = WithBackslash(folder);
        const std::string outbox = ansi::Lower(ProgramFolder + "om_data\\mailbox\\outbox");
        // The text is searched for anywhere in the path, ignoring case, so subfolders of the
        // outbox are refused as well and the chooser opens again.
        if (ansi::Lower(folder).find(outbox) == std::string::npos) break;
        ShowMessage(OutboxRefusedText, MB_ICONEXCLAMATION, ProgramTitle, owner);
    }
    // Remembered before the subject is asked for, so the folder is kept even when that question is
    // cancelled.
    SetLastSaveFolder(ShortPathName(folder));

    OutgoingMessage.Subject = oldSubject;
    PromptChangeSubject(owner);
    if (OutgoingMessage.Subject.empty()) return 0;
    const std::string newSubject = OutgoingMessage.Subject;
    std::string bytes = raw;
    // A change of case alone does not count: "hello" turned into "Hello" stores the original
    // bytes.
    if (ansi::Lower(newSubject) != ansi::Lower(oldSubject)) bytes = ReplaceSubjectField(raw, newSubject);

    std::string target;
    DWORD error = 0;
    const bool inPlace = !serverMessage && ansi::EqualsNoCase(WithBackslash(FolderPart(oldPath)), folder);
    if (inPlace) {
        target = oldPath;
        if (!WriteFileReplacing(target, bytes)) {
            error = GetLastError();
            target.clear();
        }
    } else {
        std::string name;
        if (serverMessage) {
            SYSTEMTIME now;
            GetLocalTime(&now);
            name = ChooseMessageFileName('-', viewing.ViewedFlagLetter, safeSubject, now, nullptr);
        } else {
            name = std::string(FileNameOfPath(oldPath));
        }
        target = WriteNewFileIn(folder, name, bytes, error);
    }
    if (target.empty()) {
        ShowMessage("The message could not be saved in " + folder + ":\r\n" + SystemErrorText(error),
                    MB_ICONEXCLAMATION, ProgramTitle, owner);
        return 0;
    }
    // `raw` refers to CurrentMessage.RawText, so this changes the loaded message; it must wait
    // until the file is written.
    raw = bytes;
    CurrentFilePath = target;

    if (!serverMessage) {
        if (!inPlace) DeleteToRecycleBin(oldPath);
        // The index of the folder the message was in goes before the relist, so RelistMailbox runs
        // without the old one.
        const std::string index = WithBackslash(FolderPart(oldPath)) + "omail.idx";
        if (PathExists(index)) DeleteFileA(index.c_str());
        if (viewing.RelistMailbox) {
            HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
            viewing.RelistMailbox();
            SetCursor(old);
        }
    }
    // From here CurrentFilePath names a stored file, so another save of this message takes the
    // move or in-place way.
    viewing.ViewingServerMessage = 0;
    ShowDoneBox(owner);
    FocusPreviewText();
    return 1;
}
