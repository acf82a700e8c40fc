// "Send All Message" of the outbox with 1,000 waiting files, as a group mailing stores them, to a
// loopback aiosmtpd with CRAM-MD5: the mailbox list's real send, with the time it spent refilling
// the list between messages. Beside it, Debian's msmtp sends the same 1,000 message bytes, one
// run per message as the program opens one connection per message, to an aiosmtpd of its own.
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/paths.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "send/outbox_envelope.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "support/sending_account.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"
#include "support/stand_in_main_window.h"
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/message_box.h"
#include "viewing/mailbox_grid.h"
#include "viewing/mailbox_window.h"
#include "viewing/outbox_sending.h"
#include "viewing/pictures.h"

namespace {

// Shared by WriteOutbox, SendWithMsmtp and main. main turns away a value below 1 before anything
// divides by it.
int Messages = 1000;  // another count as the first argument, for a shorter run
// A host path without a drive. Win32 calls put "Z:" before it, while the host's Python gets it
// bare. The process id and tick count keep the folders of separate runs apart.
const std::string Base =
    "/tmp/oml_bench_outbox_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount());
using testing_support::WriteBytes;

// TRUE for WM_INITDIALOG lets the dialog manager set the first focus. For other messages 0 leaves
// the default handling in place, so clicks in the host window do nothing here.
INT_PTR CALLBACK HostProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The list of the host window and what the batch spent refilling it.
MailboxList g_list;
// Filled by SendAllThroughTheList and read by main after the window is gone, for the refill
// figures.
OutboxBatch g_batch;

// Presses "Send All Message" once the chooser shows, from a timer of this thread.
void CALLBACK PressSendAll(HWND, UINT, UINT_PTR timer, DWORD) {
    // Until the chooser exists the timer is left running, and the next tick looks again.
    HWND chooser = testing_support::ThreadWindowWith(IdOutboxSendAll);
    if (!chooser) return;
    // Stopped before the click is posted, so a later tick cannot press the button twice. SetTimer
    // without a window picks its own id, which arrives here as the third parameter.
    KillTimer(nullptr, timer);
    CheckDlgButton(chooser, IdOutboxKeepCopy, BST_UNCHECKED);
    // Posted, not sent, so this callback returns before the chooser handles the click. The
    // parameters are those a real button click carries: id and BN_CLICKED, then the button's
    // handle.
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IdOutboxSendAll, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, IdOutboxSendAll)));
}

// The name must match the `smtp` field that WriteOutbox puts into each envelope.
bool AddAccount(int port) { return testing_support::WriteSendingAccount("Group Account", port); }

// One outbox file per member, oldest first, named as the outbox store names them, in the form
// the builder writes: the envelope lines, then the page.
bool WriteOutbox(const std::string& outbox) {
    std::string page = "<HTML><body>\r\n";
    // Twenty paragraphs of 125 bytes make a page of about 2.5 KB, built once and shared by the
    // files; only the envelope lines differ.
    for (int i = 0; i < 20; ++i)
        page += "<p>News of the club for this month: the meeting moves to the hall on the corner, "
                "and the summer trip is open for names.</p>\r\n";
    page += "</body></HTML>\r\n";
    for (int i = 0; i < Messages; ++i) {
        OutboxEnvelope e;
        e.toName = "Member " + std::to_string(i + 1);
        e.toAddress = "member" + std::to_string(i + 1) + "@example.org";
        e.yourName = "Ann Lee";
        e.yourAddress = "ann@example.org";
        e.subject = "Club news";
        e.smtp = "Group Account";
        std::string text;
        for (const std::string& line : OutboxEnvelopeLines(e)) text += line + "\r\n";
        char name[32];
        // The index is a count of seconds after ten o'clock, so names are unique and sort in the
        // order written. For i = 3725 the time part is 110205: 10 + 1 hours, 62 % 60 = 2 minutes,
        // 5 seconds.
        std::snprintf(name, sizeof name, "20260101%02d%02d%02d.htm", 10 + i / 3600, i / 60 % 60, i % 60);
        if (!WriteBytes(outbox + name, text + page)) return false;
    }
    return true;
}

// Joins folder and pattern as they stand, so the folder must end in a separator. A missing folder
// and a pattern without matches both give 0.
int FilesIn(const std::string& folder, const char* pattern) {
    int n = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    // FindFirstFileA has already delivered one entry, so the count goes up before the next is
    // asked for.
    do ++n;
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

// The program's side: the list of the outbox in a window, "Send All Message" chosen. The whole
// time in milliseconds, or a negative number when the batch did not send every file.
double SendAllThroughTheList(const std::string& folder, int port) {
    ProgramFolder = folder;
    ProgramTitle = "Ostra Mail VOVU";
    const std::string outbox = folder + "OM_Data\\MAILBOX\\Outbox\\";
    // Parents stand before their children, because CreateDirectoryA makes one level at a time.
    for (const char* sub : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX\\Outbox",
                            "OM_Data\\MAILBOX\\Sent", "OM_Data\\OM_System"})
        CreateDirectoryA((folder + sub).c_str(), nullptr);
    // These paths lie under the temporary folder, so main removes what is written there with a
    // single DeleteTree.
    AppPaths.CurrentMailboxFolder = outbox;
    AppPaths.MostUsedMailboxesPath = folder + "OM_Data\\OM_System\\om_ifolders.dat";
    AppPaths.MostUsedFoldersPath = folder + "OM_Data\\OM_System\\om_pfolders.dat";
    AppPaths.AddressBookPath = folder + "om-abook.dat";
    AppPaths.NotesFilePath = folder + "om-notes.txt";
    AppPaths.LogFilePath = folder + "om-log.txt";
    AccountFilePath = folder + "om-srv50.dat";
    Settings.Font.Zoom = 100;
    Settings.Colors.MainColor = RGB(20, 30, 60);
    Settings.Colors.MainBkgColor = RGB(255, 255, 255);
    Settings.Colors.MainBorderColor = RGB(70, 90, 140);
    Settings.Font.SendDontAsk = 1;
    Settings.Font.SaveToSentFolder = 0;
    Settings.Font.SaveToSentFolder2 = 0;
    Settings.Font.YourVCard = 0;
    Settings.Options.OutBoxNumber = 0;
    OutgoingMessage.LogReplies = 0;
    stand_in::SetMainMeasures(false);
    if (!AddAccount(port) || !WriteOutbox(outbox)) {
        std::printf("the account or the outbox files could not be written\n");
        return -1;
    }

    DialogFrame frame{"mailbox", 0, 0, 1240, 900, WS_POPUP | WS_VISIBLE, 0};
    HWND host = CreateModelessDialog(nullptr, frame, HostProc, 0);
    // The id sets the place: 7803 would stand at x = 10 + 3 * 10 = 40. At ten pixels wide, buttons
    // with neighbouring ids touch without overlapping.
    for (int id : {MailboxWindowId::Extract, MailboxWindowId::Reply, MailboxWindowId::Rules, MailboxWindowId::Forward,
                   MailboxWindowId::Edit, MailboxWindowId::Send, MailboxWindowId::Refresh})
        AddButton(host, id, "b", 10 + (id - 7800) * 10, 5, 10, 20);
    AddEdit(host, MailboxWindowId::FlagDescription, "", ES_READONLY, 400, 5, 150, 24);
    AddGrid(host, MailboxWindowId::Grid, "15, 1", WS_VSCROLL, 10, 35, 1200, 850);
    // Called last because it is given the ids of the grid and the description field, which must
    // exist by then.
    BuildMailboxGrid(g_list, host, MailboxWindowId::Grid, MailboxWindowId::FlagDescription);

    double ms = 0;
    int boxes = 0;
    {
        // The "Done!" notice at the end, and any box of a failed send, which stops the batch.
        BoxAnswers answers;
        // Must be set before the batch starts: nothing here pumps messages, so the tick can only
        // arrive while SendOutboxMessages dispatches them. The measured time therefore includes
        // the wait for the tick that finds the chooser.
        SetTimer(nullptr, 0, 20, PressSendAll);
        const auto start = std::chrono::steady_clock::now();
        g_batch = SendOutboxMessages(host, g_list);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Read here because `answers` ends with this block.
        boxes = static_cast<int>(answers.Texts().size());
    }
    // Files still in the outbox decide success, not the number of boxes, since a good run also
    // ends with a notice.
    const int left = FilesIn(outbox, "*.htm");
    if (boxes) std::printf("OML: %d message boxes were shown during the batch\n", boxes);
    DestroyWindow(host);
    g_list.pictures.Clear();
    if (left != 0) {
        std::printf("OML: %d outbox files were left unsent\n", left);
        return -1;
    }
    return ms;
}

// msmtp over the bytes the program's server took, each to its own envelope; its total time in
// milliseconds, or a negative number.
double SendWithMsmtp(const testing_support::AiosmtpdServer& taken, int port) {
    const std::string folder = Base + "_msmtp";
    CreateDirectoryA(("Z:" + folder).c_str(), nullptr);
    std::string list;
    for (int n = 1; n <= Messages; ++n) {
        // A raw-only server keeps MAIL FROM alone; the one recipient is the message's To address.
        std::string from, to;
        // rfind at position 0 is a "starts with" test, and 10 is the length of "MAIL FROM:".
        for (const std::string& line : taken.Envelope(n))
            if (line.rfind("MAIL FROM:", 0) == 0) from = line.substr(10);
        const std::string message = taken.Message(n);
        // The match begins at the line break, so header + 2 is the start of the To line. The
        // closing bracket must come before that line ends, or an address from a later header or
        // the page could be taken. With brackets at 20 and 24, the three characters between them
        // are copied. A missing header or bracket leaves `to` empty.
        const size_t header = message.find("\r\nTo:");
        const size_t open = message.find('<', header), close = message.find('>', open);
        if (header != std::string::npos && close != std::string::npos && close < message.find("\r\n", header + 2))
            to = message.substr(open + 1, close - open - 1);
        const std::string name = std::to_string(n) + ".eml";
        if (from.empty() || to.empty() || !WriteBytes("Z:" + folder + "/" + name, message)) {
            std::printf("msmtp: message %d could not be prepared\n", n);
            return -1;
        }
        // The script splits each line at the tabs into file name, sender and recipient, in this
        // order.
        list += name + "\t" + from + "\t" + to + "\n";
    }
    WriteBytes("Z:" + folder + "/list.txt", list);
    // The configuration is written before the clock starts, so the time covers opening each
    // message and running msmtp on it, one after another. A nonzero exit code counts as a failure.
    // The result is written under another name and then renamed, so WaitForFile cannot meet a
    // half-written file.
    const std::string script =
        "import subprocess, sys, time, os\n"
        "d = sys.argv[1]; rcPath = d + '/msmtprc'; result = d + '/result.txt'\n"
        "rc = open(rcPath, 'w'); rc.write('account b\\nhost 127.0.0.1\\nport ' + sys.argv[2] + "
        "'\\nauth cram-md5\\nuser tester\\npassword s3cret pass\\ntls off\\naccount default : b\\n'); rc.close()\n"
        "os.chmod(rcPath, 0o600)\n"
        "jobs = [l.rstrip('\\n').split('\\t') for l in open(d + '/list.txt')]\n"
        "failed = 0\n"
        "t0 = time.perf_counter()\n"
        "for name, sender, to in jobs:\n"
        "    with open(d + '/' + name, 'rb') as f:\n"
        "        failed += subprocess.run(['msmtp', '-C', rcPath, '-f', sender, to], stdin=f).returncode != 0\n"
        "ms = (time.perf_counter() - t0) * 1000\n"
        "open(result + '.part', 'w').write('%.1f %d\\n' % (ms, failed)); os.replace(result + '.part', result)\n";
    WriteBytes("Z:" + folder + "/peer.py", script);
    const std::string resultFile = "Z:" + folder + "/result.txt";
    double ms = -1;
    int failed = 0;
    std::string text;
    // Folder and port become sys.argv[1] and sys.argv[2]. The command is unquoted, which works
    // because Base holds no spaces.
    if (!testing_support::StartHostCommand("Z:\\usr\\bin\\python3 " + folder + "/peer.py " + folder + " " +
                                           std::to_string(port)))
        std::printf("msmtp: could not be started (error %lu)\n", GetLastError());
    else if (!testing_support::WaitForFile(resultFile, 1800000) || !testing_support::ReadBytes(resultFile, text) ||
             std::sscanf(text.c_str(), "%lf %d", &ms, &failed) != 2)
        std::printf("msmtp: no result within half an hour\n");
    else if (failed)
        std::printf("msmtp: %d of the runs failed\n", failed);
    testing_support::DeleteTree("Z:" + folder + "\\");
    // One failed run voids the time, as the total would no longer stand for the same work. Without
    // a result, ms is still -1.
    return failed ? -1 : ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) Messages = std::atoi(argv[1]);
    // atoi gives 0 for text that is not a number, so such an argument ends here too.
    if (Messages < 1) return 1;
    if (GetFileAttributesA("Z:\\usr\\bin\\msmtp") == INVALID_FILE_ATTRIBUTES) std::printf("msmtp is not installed\n");
    testing_support::AiosmtpdServer::Options options;
    options.mechanisms = "CRAM-MD5";
    options.rawOnly = true;
    options.fourDigitPort = true;  // what the account record holds
    // Counted in seconds: it has to outlast the program's batch and then the wait of up to half an
    // hour for msmtp.
    options.lifetimeSeconds = 3600;
    // Separate servers keep the two message counts apart. The first must live on after the
    // program's batch, because SendWithMsmtp reads its messages back.
    testing_support::AiosmtpdServer forProgram(options), forMsmtp(options);
    if (!forProgram.Start() || !forMsmtp.Start()) {
        std::printf("aiosmtpd did not start: %s%s\n", forProgram.Error().c_str(), forMsmtp.Error().c_str());
        return 1;
    }
    if (stand_in::RegisterControls() == 0) return 1;
    CoInitialize(nullptr);
    SetAutoCursorEnabled(false);
    LoadLibraryA((std::string(OML_DIST_DIR) + "/ctlpack.dll").c_str());
    // Loaded as data, the module offers its resources without any of its code being run.
    ViewingPictureModule = LoadLibraryExA((std::string(OML_DIST_DIR) + "/OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);

    const std::string folder = "Z:" + Base + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const double oml = SendAllThroughTheList(folder, forProgram.Port());
    // Done before the result is checked, so a failed batch leaves no folder behind either.
    testing_support::DeleteTree(folder);
    if (oml < 0) return 1;
    // The server may still be saving when the batch returns, and SendWithMsmtp needs messages 1 to
    // Messages complete.
    if (!forProgram.WaitForMessage(Messages, 60000)) {
        std::printf("OML: the server saved %d of %d messages\n", forProgram.MessageCount(), Messages);
        return 1;
    }
    // The average per fill is guarded against a batch that counted no fills.
    std::printf("Send all of %d outbox files: OML %.0f ms (%.1f ms a message), of which refilling the list %.0f ms "
                "in %d fills (%.2f ms a fill)\n",
                Messages, oml, oml / Messages, g_batch.OutboxRefillMs, g_batch.OutboxRefills,
                g_batch.OutboxRefills ? g_batch.OutboxRefillMs / g_batch.OutboxRefills : 0.0);
    const SmtpSendTimes& t = SmtpSendTimesTotal;
    if (t.sends > 0) {
        const double n = t.sends;
        // What the sender accounts for itself. The rest is the whole time less refills and this
        // sum: 12000 ms with 2000 of refills and 9000 inside, over 1000 sends, leaves 1.00 ms a
        // message.
        const double inside = t.prepareMs + t.windowMs + t.accountMs + t.dialogueMs + t.messageMs + t.endMs;
        std::printf("  a message: preparing %.2f ms, progress window %.2f, account %.2f, connection and commands "
                    "%.2f, MIME message %.2f, log and end %.2f; outside the sender (outbox file, list) %.2f\n",
                    t.prepareMs / n, t.windowMs / n, t.accountMs / n, t.dialogueMs / n, t.messageMs / n,
                    t.endMs / n, (oml - g_batch.OutboxRefillMs - inside) / n);
    }
    // Shows the program's figures before the long msmtp run, even when the output is redirected
    // and buffered.
    std::fflush(stdout);

    const double msmtp = SendWithMsmtp(forProgram, forMsmtp.Port());
    if (msmtp <= 0) return 1;
    // A ratio above 1 means msmtp was faster: 12000 ms against 8000 ms prints 1.50.
    std::printf("the same %d messages: msmtp %.0f ms (%.1f ms a message, %d saved by its server); OML/msmtp time ratio "
                "%.2f\n",
                Messages, msmtp, msmtp / Messages, forMsmtp.MessageCount(), oml / msmtp);
    return 0;
}
