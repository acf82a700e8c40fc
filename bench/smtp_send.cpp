// Sending large mail to a loopback aiosmtpd: a 10 MB and a 50 MB attachment and a group mail to
// 1,000 recipients, side by side with Debian's msmtp sending the same message bytes. Each send runs
// in a child process of this program, so its peak memory is the send's own, beside its idle figure.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/host_peer.h"
#include "support/smtp_peers.h"
#include "send/mime_message.h"
#include "send/smtp_session.h"
#include "process_memory.h"

namespace {

// A path as the host sees it: the script gets it as it stands, and Windows calls get it with Z: in
// front. A child has another process id and so another Base, which is why it is told its result
// path as an argument.
const std::string Base = "/tmp/oml_bench_smtp_" + std::to_string(GetCurrentProcessId());
const char* const User = "tester";
const char* const Password = "s3cret pass";

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The message bytes for msmtp, written as they come.
struct FileSink : SmtpLineSink {
    // Opened and closed by Run; the sink only writes to it. Lines arrive without their ends, so
    // Line adds CRLF, and it returns false on a short write, such as on a full disk.
    FILE* file = nullptr;
    bool Line(const std::string& line) override {
        return std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fwrite("\r\n", 1, 2, file) == 2;
    }
};

// mime is borrowed: it must be set before the session starts and live until it ends.
struct BenchEvents : SmtpSessionEvents {
    const MimeMessageInput* mime = nullptr;
    bool WriteMessage(SmtpLineSink& connection, bool group, std::string& failure) override {
        // The input is const, so the group flag is set on a copy. The copy is small, as the
        // attachment is held as a path, not as its bytes.
        MimeMessageInput copy = *mime;
        copy.groupRecipients = group;
        MimeWriteEvents quiet;
        return WriteMimeMessage(copy, connection, quiet) == MimeWriteResult::Written;
    }
};

// The id and date are fixed, and both the child and Run build their message here, so the two
// programs send the same content. An empty attachment path means a mail without one.
MimeMessageInput Message(const std::string& attachment) {
    MimeMessageInput m;
    m.messageIdLine = "Message-Id: <202601010000.benchbenchbe000@127.0.0.1>";
    m.dateLine = "Date: Thu, 01 Jan 2026 00:00:00 +0000";
    m.fromLine = MakeAddressLine("Bench Sender", "sender@example.org");
    m.toLine = MakeAddressLine("Bench Reader", "reader@example.org");
    m.subject = "Benchmark";
    m.body = "<html><body><p>A benchmark message.</p></body></html>";
    m.attachments = attachment;
    return m;
}

// For the group mail this path is passed where a single address would otherwise go, and ends up in
// toAddress.
std::string GroupAddressPath() { return "Z:" + Base + "_group.txt"; }

// The child: one send, then its time, idle working set (before the send) and peak, in a result file.
int SendInChild(int port, const std::string& attachment, const std::string& to, const std::string& resultPath) {
    const MimeMessageInput mime = Message(attachment);
    SmtpSocketChannel channel("127.0.0.1", port, 120000);
    SmtpSessionSettings settings;
    settings.localHost = "benchhost";
    settings.port = port;
    settings.logInName = User;
    settings.password = Password;
    settings.sender = "sender@example.org";
    settings.toAddress = to;
    BenchEvents events;
    events.mime = &mime;
    // Taken once the settings are ready and just before the session, so peak minus idle shows what
    // the send added.
    const double idle = Memory().WorkingSetSize / 1048576.0;
    auto start = std::chrono::steady_clock::now();
    SmtpSessionResult r = RunSmtpSession(channel, settings, events);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double peak = Memory().PeakWorkingSetSize / 1048576.0;
    char line[512];
    // RunSendChild reads three numbers and then takes the rest as the outcome, so the outcome must
    // stay last, where it may contain spaces: "812.4 9.0 15.2 sent". Longer texts are cut at 511
    // characters.
    std::snprintf(line, sizeof line, "%.1f %.1f %.1f %s", ms, idle, peak,
                  r.outcome == SmtpOutcome::Sent ? "sent" : ("FAILED " + r.checkpoint + " " + r.errorText + r.failure).c_str());
    // The exit code tells only whether the result was written; a failed send is reported in the
    // text.
    return WriteBytes(resultPath, line) ? 0 : 1;
}

void Run(const char* label, int port, const std::string& attachment, const std::string& to,
         const std::string& msmtpRecipients) {
    // The result path appears twice, once for the child to write and once for the parent to read,
    // and both must agree. The quotes keep an empty attachment as an argument of its own; without
    // them main would count fewer than six and not act as the child.
    const ChildSendFigures child =
        RunSendChild("--send " + std::to_string(port) + " \"" + attachment + "\" \"" + to + "\" \"Z:" + Base +
                         "_child.txt\"",
                     "Z:" + Base + "_child.txt", 300000);
    std::printf("%s: OML %.0f ms (%s), peak working set %.1f MB, idle %.1f MB, peak - idle %.1f MB\n", label, child.ms,
                child.outcome.c_str(), child.peak, child.idle, child.peak - child.idle);
    const MimeMessageInput mime = Message(attachment);

    // The same bytes through msmtp, timed by a small host script that also reports its peak memory.
    const std::string messagePath = Base + "_msg.eml", scriptPath = Base + "_peer.py", resultPath = Base + "_result.txt";
    DeleteFileA(("Z:" + resultPath).c_str());
    MimeMessageInput copy = mime;
    copy.groupRecipients = !msmtpRecipients.empty() && msmtpRecipients.find(' ') != std::string::npos;
    MimeWriteEvents quiet;
    FileSink whole;
    // Binary mode, because text mode would turn each CRLF into CR CR LF.
    whole.file = std::fopen(("Z:" + messagePath).c_str(), "wb");
    if (whole.file) {
        WriteMimeMessage(copy, whole, quiet);
        std::fclose(whole.file);
    }
    // The clock starts after the settings file is written but includes starting msmtp, while the
    // child's own time leaves out its process start. Linux gives ru_maxrss in KB, hence the
    // division by 1024. The result is written under another name and then renamed, so a waiting
    // reader never sees half a line.
    std::string script =
        "import subprocess, sys, time, resource, os\n"
        "rc = open(sys.argv[4], 'w'); rc.write('account b\\nhost 127.0.0.1\\nport ' + sys.argv[3] + '\\nauth cram-md5\\nuser " +
        std::string(User) + "\\npassword " + Password +
        "\\ntls off\\nfrom sender@example.org\\naccount default : b\\n'); rc.close(); os.chmod(sys.argv[4], 0o600)\n"
        "t0 = time.perf_counter()\n"
        "p = subprocess.run(['msmtp', '-C', sys.argv[4], '-f', 'sender@example.org'] + sys.argv[5].split(), "
        "stdin=open(sys.argv[1], 'rb'))\n"
        "ms = (time.perf_counter() - t0) * 1000\n"
        "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024\n"
        "line = '%s: msmtp %.0f ms (exit %d), peak %.1f MB, OML/msmtp time ratio %.2f, peak ratio %.2f\\n' % ("
        "sys.argv[6], ms, p.returncode, peak, float(sys.argv[7]) / ms, float(sys.argv[8]) / peak)\n"
        "open(sys.argv[2] + '.part', 'w').write(line); os.replace(sys.argv[2] + '.part', sys.argv[2])\n";
    WriteBytes("Z:" + scriptPath, script);
    char oml[32];
    // If the child left no figures, time and peak are still 0 and both ratios print as 0.00.
    std::snprintf(oml, sizeof oml, "%.1f", child.ms);
    // The order must match sys.argv[1] to [8] in the script. The recipients travel as one quoted
    // argument, which the script splits at the spaces.
    std::string command = "Z:\\usr\\bin\\python3 " + scriptPath + " " + messagePath + " " + resultPath + " " +
                          std::to_string(port) + " " + Base + "_msmtprc \"" + msmtpRecipients + "\" \"" + label +
                          "\" " + oml + " " + std::to_string(child.peak);
    RunHostPeer(command, resultPath, "msmtp");
    for (const std::string& f : {messagePath, scriptPath, resultPath, Base + "_msmtprc"}) DeleteFileA(("Z:" + f).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the server is set up, or every child would start a server of its own.
    if (argc == 6 && std::string(argv[1]) == "--send") return SendInChild(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
    if (GetFileAttributesA("Z:\\usr\\bin\\msmtp") == INVALID_FILE_ATTRIBUTES) std::printf("msmtp is not installed\n");
    testing_support::AiosmtpdServer::Options options;
    // Has to agree with the auth line in the msmtp settings that Run writes.
    options.mechanisms = "CRAM-MD5";
    options.user = User;
    options.password = Password;
    options.rawOnly = true;
    options.lifetimeSeconds = 900;
    options.pipelining = true;  // so the group mail shows its RCPT batches, as msmtp gets them too
    testing_support::AiosmtpdServer server(options);
    if (!server.Start()) {
        std::printf("aiosmtpd did not start: %s\n", server.Error().c_str());
        return 1;
    }
    const int port = server.Port();
    for (int size : {10, 50}) {
        // The attachment written a megabyte at a time.
        const std::string path = "Z:" + Base + "_att.bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::string bytes(1 << 20, '\0');
        for (size_t at = 0; at < (static_cast<size_t>(size) << 20); at += bytes.size()) {
            // Each byte depends only on its place in the file, so every run gets the same content:
            // byte 0 is 0 and byte 1 is 0xBB. Adding at carries the pattern on from one megabyte
            // to the next; it repeats after 2 MB.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(((at + i) * 2654435761u) >> 13);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
        std::fclose(f);
        const std::string label = std::to_string(size) + " MB attachment";
        Run(label.c_str(), port, path, "reader@example.org", "reader@example.org");
        DeleteFileA(path.c_str());
    }
    // The same members in two forms: lines with address and name for this program, and addresses
    // joined by spaces for msmtp. The second is about 22,000 characters on one command line, and
    // CreateProcess takes at most 32,767, so mind that before adding members.
    std::string group, recipients;
    for (int i = 1; i <= 1000; ++i) {
        const std::string address = "member" + std::to_string(i) + "@example.org";
        group += address + "  Member " + std::to_string(i) + "\r\n";
        recipients += (i > 1 ? " " : "") + address;
    }
    // Must be on disk before Run, as the child gets only its path.
    WriteBytes(GroupAddressPath(), group);
    Run("1,000-recipient group mail", port, "", GroupAddressPath(), recipients);
    DeleteFileA(GroupAddressPath().c_str());
    return 0;
}
