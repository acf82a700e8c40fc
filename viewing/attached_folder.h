#pragma once
// The Attached folder that the viewers' attachment handlers work in, the values a handler points
// into it while it runs, and the outside programs the handlers start.
#include <windows.h>
#include <string>

// ProgramFolder + "om_data\Attached", without a trailing "\".
std::string AttachedFolder();

// Sets the Attached folder values (the UnpackFolder setting, the default mailer's file and
// CurrentFilePath) for one handler's run and gives the old ones back at its end, whatever road
// it took. Runs nest: a handler may open a window whose list runs another.
class HandlerValues {
public:
    HandlerValues();
    ~HandlerValues();
    HandlerValues(const HandlerValues&) = delete;
    HandlerValues& operator=(const HandlerValues&) = delete;

    // The value the outermost run gives back; null outside a run.
    static std::string* UserUnpackFolder();
    static bool Running() { return current_ != nullptr; }

private:
    std::string unpackFolder_, filePath_;
    HandlerValues* outer_;
    static inline HandlerValues* current_ = nullptr;
};

// The file handed to the default mail program: om.eml in the program folder, or temp.eml in the
// Attached folder while a handler runs.
std::string MailerMessagePath();

// The folder the user unpacks into (the UnpackFolder setting). While a handler runs and has
// pointed the setting at the Attached folder, these read and change the value it gives back, so
// a folder chosen meanwhile is kept.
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
// Opens an Explorer window on the folder and brings it to the front once it shows (up to a few
// seconds, the windows kept answering): started from inside a viewer, it would otherwise stay
// behind the viewer and the mailbox window.
void ExploreFolderInFront(const std::string& folder);
// Tests record the starts here instead; null starts the programs.
void SetProgramStartStandIn(void (*standIn)(const ProgramStart& start));

// The file name a viewer's attachment list shows at its selection; "" for none, the heading or
// the summary line (which begins with a blank).
std::string ChosenAttachmentName(HWND list);
