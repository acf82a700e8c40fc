// A themed message with 50 MB of embedded pictures and attachments: the page built to be sent
// now and sent to a loopback aiosmtpd, side by side with Debian's msmtp sending the same message
// bytes. The build and send run in a child process of this program, so its peak memory is theirs.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/paths.h"
#include "base/settings.h"
#include "bench/host_peer.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "support/sending_account.h"
#include "support/smtp_peers.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"
#include "process_memory.h"

namespace {

// The host's own form of the path; Windows calls put "Z:" before it. The process id keeps two runs
// apart, and it also means the child computes a different Base, so the child must take its folder
// from its arguments.
const std::string Base = "/tmp/oml_bench_themed_" + std::to_string(GetCurrentProcessId());
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A file of `megabytes` written a megabyte at a time.
bool WriteLargeFile(const std::string& path, int megabytes, unsigned seed) {
    // Fills the file with a fixed pattern computed from position and seed, so every run sends the
    // same bytes. The seed shifts the pattern, which makes the files of different seeds differ.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string bytes(1 << 20, '\0');
    for (size_t at = 0; at < (static_cast<size_t>(megabytes) << 20); at += bytes.size()) {
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(((at + i + seed) * 2654435761u) >> 13);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    return std::fclose(f) == 0;
}

// The child: the program folder, the account, the theme and the files are ready; build and send.
int BuildAndSendInChild(int port, const std::string& folder, const std::string& resultPath) {
    // The child starts with none of the parent's globals, so the paths, settings and account are
    // all set up here before the theme and the message are filled in.
    ProgramFolder = folder;
    ProgramTitle = "Ostra Mail VOVU";
    SetPathGroup1(AppPaths, folder);
    AppPaths.LogFilePath = folder + "om-log.txt";
    AccountFilePath = folder + "om-srv50.dat";
    Settings.Font.SendDontAsk = 1;
    Settings.Font.SaveToSentFolder = 0;
    Settings.Font.YourVCard = 0;
    // The account name must be the one that YourSMTPServer gives below.
    if (!testing_support::WriteSendingAccount("Bench", port)) return 1;

    CurrentThemeName = "Default";
    PutThemeRecord(DefaultThemeRecord(folder));
    CurrentTheme.YourStationery = folder + "paper.gif";
    std::string text = "A themed benchmark message.\r\n";
    for (int i = 1; i <= 4; ++i) text += "<img src=\"" + folder + "picture" + std::to_string(i) + ".jpg\">\r\n";
    OutgoingMessage.YourSMTPServer = "Bench";
    OutgoingMessage.YourName = "Bench Sender";
    OutgoingMessage.YourAddress = "sender@example.org";
    OutgoingMessage.ToName = "Bench Reader";
    OutgoingMessage.ToAddress = "reader@example.org";
    OutgoingMessage.Subject = "Themed benchmark";
    OutgoingMessage.Attachments = folder + "attached.bin";

    // Taken after the setup and before the build, so that peak minus idle is what the build and
    // the send add.
    const double idle = Memory().WorkingSetSize / 1048576.0;
    // The time covers the build, reading the page back from disk and the send.
    auto start = std::chrono::steady_clock::now();
    int mode = BuildSendNow;
    const std::string page = folder + "om.htm";
    int built = BuildThemedHtml(mode, page, text, nullptr);
    std::string body;
    ReadBytes(page, body);
    OutgoingMessage.Body = body;
    // A failed build skips the send, and the outcome then reads FAILED-build rather than
    // FAILED-send.
    int sent = built ? SmtpSendMessage(4, "", nullptr, {.OutboxBatchSending = true}) : 0;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Windows keeps this peak for the whole life of the process and it never falls, which is why
    // the work has a process of its own.
    const double peak = Memory().PeakWorkingSetSize / 1048576.0;
    char line[256];
    // Four fields parted by blanks: time, idle, peak, outcome. The outcome words are joined by a
    // hyphen so that they stay one field.
    std::snprintf(line, sizeof line, "%.1f %.1f %.1f %s", ms, idle, peak, sent ? "sent" : built ? "FAILED-send" : "FAILED-build");
    // The exit code only says whether the figures were written; a failed build or send still gives
    // 0 and shows in the outcome.
    return WriteBytes(resultPath, line) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The child's arguments are port, folder and result path. The folder comes without its last
    // backslash, which is put back here because the child joins file names straight onto it.
    if (argc == 5 && std::string(argv[1]) == "--send")
        return BuildAndSendInChild(std::atoi(argv[2]), std::string(argv[3]) + "\\", argv[4]);
    if (argc != 1) return 1;
    testing_support::AiosmtpdServer::Options options;
    options.rawOnly = true;
    options.fourDigitPort = true;
    options.lifetimeSeconds = 900;
    // One server takes both sends, the child's and then msmtp's, so it has to outlive the two of
    // them.
    testing_support::AiosmtpdServer server(options);
    if (!server.Start()) {
        std::printf("aiosmtpd did not start: %s\n", server.Error().c_str());
        return 1;
    }
    // Z: is Wine's drive for the host's root, so this is the same folder that the Python script
    // knows as Base.
    const std::string folder = "Z:" + Base + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // 4 pictures of 10 MB, a 10 MB attachment and a small stationery picture: 50 MB of files.
    bool ready = WriteBytes(folder + "paper.gif", std::string(4096, 'p'));
    // Once a file fails, the && skips the ones after it. The number of the picture is also its
    // seed.
    for (int i = 1; i <= 4; ++i) ready = ready && WriteLargeFile(folder + "picture" + std::to_string(i) + ".jpg", 10, i);
    ready = ready && WriteLargeFile(folder + "attached.bin", 10, 9);
    if (!ready) {
        std::printf("the files could not be written\n");
        return 1;
    }

    // The folder is passed without its last backslash, since a backslash right before the closing
    // quote would escape the quote on a Windows command line.
    const ChildSendFigures child = RunSendChild("--send " + std::to_string(server.Port()) + " \"" +
                                                    folder.substr(0, folder.size() - 1) + "\" \"" + folder + "child.txt\"",
                                                folder + "child.txt", 600000);
    std::printf("themed message, 50 MB of pictures and attachment, built and sent: OML %.0f ms (%s), peak working set "
                "%.1f MB, idle %.1f MB, peak - idle %.1f MB\n",
                child.ms, child.outcome.c_str(), child.peak, child.idle, child.peak - child.idle);

    // The same message bytes through msmtp.
    if (server.WaitForMessage(1, 60000)) {
        // These paths are for the host's Python and so have no drive; the writes from this side
        // add "Z:".
        const std::string messagePath = Base + "/message.eml", scriptPath = Base + "/peer.py",
                          resultPath = Base + "/result.txt";
        WriteBytes("Z:" + messagePath, server.Message(1));
        // Arguments: message, result, port, msmtp's configuration. The mode 0600 is needed because
        // msmtp refuses a configuration with a password that others can read. The result is
        // written under another name and then renamed, so a reader never meets half a line. Linux
        // gives ru_maxrss in KB, hence the division by 1024.
        const std::string script =
            "import subprocess, sys, time, resource, os\n"
            "rc = open(sys.argv[4], 'w'); rc.write('account b\\nhost 127.0.0.1\\nport ' + sys.argv[3] + "
            "'\\nauth cram-md5\\nuser tester\\npassword s3cret pass\\ntls off\\nfrom sender@example.org\\n"
            "account default : b\\n'); rc.close(); os.chmod(sys.argv[4], 0o600)\n"
            "t0 = time.perf_counter()\n"
            "p = subprocess.run(['msmtp', '-C', sys.argv[4], '-f', 'sender@example.org', 'reader@example.org'], "
            "stdin=open(sys.argv[1], 'rb'))\n"
            "ms = (time.perf_counter() - t0) * 1000\n"
            "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024\n"
            "line = 'the same bytes: msmtp %.0f ms (exit %d), peak %.1f MB\\n' % (ms, p.returncode, peak)\n"
            "open(sys.argv[2] + '.part', 'w').write(line); os.replace(sys.argv[2] + '.part', sys.argv[2])\n";
        WriteBytes("Z:" + scriptPath, script);
        RunHostPeer("Z:\\usr\\bin\\python3 " + scriptPath + " " + messagePath + " " + resultPath + " " +
                        std::to_string(server.Port()) + " " + Base + "/msmtprc",
                    resultPath, "msmtp");
    } else {
        std::printf("msmtp: no message reached the server to send again\n");
    }
    // Base and folder are the same place, so this also removes the script, the message and msmtp's
    // configuration.
    testing_support::DeleteTree(folder);
    return 0;
}
