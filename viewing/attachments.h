#pragma once
// Opening an attachment chosen in a viewer's list, by its kind: pictures and media in the file
// picker or the picture viewer, attached messages in their own window, web archives and letter
// packages in the browser view, anything else in Explorer on the Attached folder.
#include <windows.h>
#include <string>

// The preview window's list: the message's attachments saved into the Attached folder again
// (unless the listing saved the one uuencoded file itself) and the chosen one opened.
void OpenAttachment(HWND owner, const std::string& name);

// Tests that only need to see the choice set this; null opens the attachment.
void SetAttachmentStandIn(void (*standIn)(HWND owner, const std::string& name));

// The attached-message window's list: the same roads on the attached message (the working copy),
// unpacked only when the chosen file is not in the Attached folder yet; letter packages are
// files like any other, an attached message in it is explored, pictures go straight to the
// picture viewer.
void OpenAttachedPart(HWND window, const std::string& name);

// ProgramFolder + "om_data\Attached", without a trailing "\".
std::string AttachedFolder();

// The folder the user unpacks into (the UnpackFolder setting). While a handler above runs and
// has pointed the setting at the Attached folder, these read and change the value it gives back,
// so a folder chosen meanwhile is kept.
std::string UserUnpackFolder();
void SetUserUnpackFolder(const std::string& folder);

// Outside programs the handlers start: a shell verb ("open", "explore") on a file, or a command
// line, waited for when asked.
struct ProgramStart {
    std::string verb;  // empty for a command line
    std::string file;
    std::string parameters;
    std::string commandLine;
    bool wait = false;
};
void RunShellVerb(const std::string& verb, const std::string& file, const std::string& parameters = "");
void RunCommandLine(const std::string& commandLine, bool wait);
// Tests record the starts here instead; null starts the programs.
void SetProgramStartStandIn(void (*standIn)(const ProgramStart& start));

// The file name a viewer's attachment list shows at its selection; "" for none, the heading or
// the summary line (which begins with a blank).
std::string ChosenAttachmentName(HWND list);
