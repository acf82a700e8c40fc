/*
 * Stores the compose window's message as a page of its own in the outbox folder. StoreInOutbox
 * settles on a free file name first, then fills the shared OutgoingMessage and the window's state,
 * saves the working theme and lets BuildThemedHtml write the file from them.
 */
#include "compose/outbox_store.h"

#include <windows.h>

#include <cstdio>

#include "base/files.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "compose/send_checks.h"
#include "compose/compose_texts.h"
#include "compose/compose_form.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"

namespace {

std::string FileNameOf(const SYSTEMTIME& t) {
    char name[32];
    std::snprintf(name, sizeof name, "%04u%02u%02u%02u%02u%02u.htm", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return name;
}

// The file for a message stored now: named from the local time, or from the first later second
// whose file does not exist yet, so that two messages stored in one second both stay.
std::string NewOutboxFile(const std::string& folder) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME stamp;
    SystemTimeToFileTime(&now, &stamp);
    ULARGE_INTEGER ticks{{stamp.dwLowDateTime, stamp.dwHighDateTime}};
    for (int step = 0; step < 100000; ++step) {
        FILETIME next{ticks.LowPart, ticks.HighPart};
        SYSTEMTIME t;
        FileTimeToSystemTime(&next, &t);
        const std::string path = folder + FileNameOf(t);
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
        // A FILETIME counts steps of 100 nanoseconds, so ten million make one second. Adding here
        // carries over by itself: 20231231235959 is followed by 20240101000000.
        ticks.QuadPart += 10000000ULL;
    }
    // With 100000 seconds in a row taken, the empty path makes StoreInOutbox give up before it
    // changes the message.
    return "";
}

}  // namespace

bool StoreInOutbox(HWND dlg) {
    const std::string folder = ProgramFolder + "OM_Data\\MAILBOX\\Outbox\\";
    if (!FolderExists(folder)) MakeFolder(folder);
    const std::string path = NewOutboxFile(folder);
    if (path.empty()) return false;

    OutgoingMessageRecord& m = OutgoingMessage;
    m.Body = ComposeFieldText(dlg, ComposeId::Editor);
    NormalizePlaceholders(m.Body);
    // Names are escaped because the body is HTML: a "<" in a name would otherwise start a tag.
    m.Body = ansi::ReplaceAll(m.Body, "[[fullname]]", ansi::EscapeHtml(m.ToName));
    m.Body = ansi::ReplaceAll(m.Body, "[[nickname]]", ansi::EscapeHtml(m.ToNick));
    int mode = BuildOutboxFile;
    ComposeState& state = ComposeOf(dlg);
    state.MessageTagLine = WrapTagLine(ComposeFieldText(dlg, ComposeId::TagLine));
    SaveComposeWorkingTheme(dlg);
    // A nonzero answer is not enough; the file must also exist before the message counts as
    // stored.
    return BuildThemedHtml(mode, path, ComposePageText(state, m.Body), dlg, state.opening.ForwardAsPage,
                           &state.MessageTagLine) != 0 &&
           FileExists(path);
}
