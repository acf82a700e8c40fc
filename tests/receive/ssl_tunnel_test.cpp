#include <winsock2.h>

#include "receive/ssl_tunnel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/paths.h"
#include "receive/accounts.h"
#include "receive/pop3.h"
#include "send/smtp_tunnel.h"
#include "support/box_answers.h"
#include "support/program_folder.h"

using testing_support::DeleteTree;
using testing_support::NewTempFolderPath;
using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The lines before the section head are the same for POP3 and SMTP. They are spelled out here, not
// taken from the code under test, so a changed option or a changed order shows up as a failure.
const std::string kHead =
    "client=yes\r\ndebug=0\r\ndelay=yes\r\ntaskbar=no\r\nsocket = l:TCP_NODELAY=1\r\nsocket = r:TCP_NODELAY=1\r\n"
    "options = DONT_INSERT_EMPTY_FRAGMENTS\r\n";

// Each row holds the complete text, so the order of the lines and the absence of a line count as
// much as the values. Blanks around host and port are dropped ("995 " becomes 995), CAfile appears
// only when a path is given, a numeric address gets checkIP where a name gets checkHost, and
// TIMEOUTclose belongs to the POP3 form alone.
TEST(StunnelConfigText, LinesForEachKindOfAccount) {
    struct Row {
        TunnelKind kind;
        const char* host;
        const char* port;
        const char* caFile;
        std::string expected;
    } rows[] = {
        {TunnelKind::Pop3, "pop.example.com", "995 ", "",
         kHead + "[pop3s]\r\naccept=127.0.0.1:110\r\nconnect=pop.example.com:995\r\nverifyChain=yes\r\n"
                 "checkHost=pop.example.com\r\nTIMEOUTclose=0\r\n"},
        {TunnelKind::Pop3, "  mail.example.org ", " 110", "C:\\Mail\\om_data\\om_system\\ca-certs.pem",
         kHead + "[pop3s]\r\naccept=127.0.0.1:110\r\nconnect=mail.example.org:110\r\nverifyChain=yes\r\n"
                 "CAfile=C:\\Mail\\om_data\\om_system\\ca-certs.pem\r\ncheckHost=mail.example.org\r\n"
                 "TIMEOUTclose=0\r\n"},
        {TunnelKind::Pop3, "192.168.1.10", "995", "",
         kHead + "[pop3s]\r\naccept=127.0.0.1:110\r\nconnect=192.168.1.10:995\r\nverifyChain=yes\r\n"
                 "checkIP=192.168.1.10\r\nTIMEOUTclose=0\r\n"},
        {TunnelKind::Smtp, "smtp.example.com", "465", "",
         kHead + "[ssmtp]\r\naccept=127.0.0.1:110\r\nconnect=smtp.example.com:465\r\nverifyChain=yes\r\n"
                 "checkHost=smtp.example.com\r\n"},
        {TunnelKind::Smtp, "smtp.example.com", "465 ", "D:\\ca.pem",
         kHead + "[ssmtp]\r\naccept=127.0.0.1:110\r\nconnect=smtp.example.com:465\r\nverifyChain=yes\r\n"
                 "CAfile=D:\\ca.pem\r\ncheckHost=smtp.example.com\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.host) + ":" + row.port);
        std::string text = StunnelConfigText(row.kind, row.host, row.port, row.caFile);
        EXPECT_EQ(text, row.expected);
        // Two CRLF pairs in a row would be an empty line, and a blank before a CRLF would mean
        // that the padding of a field such as "995 " had got into the file.
        EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
        EXPECT_EQ(text.find(" \r\n"), std::string::npos);
    }
}

TEST(TunnelHostIsValid, RefusesAnythingButHostNameAndAddressCharacters) {
    struct Row {
        const char* host;
        bool valid;
    } rows[] = {
        {"pop.gmail.com", true},
        {"localhost", true},
        {"mail-1.example.co.uk", true},
        {"10.0.0.1", true},
        {"255.255.255.255", true},
        {"x", true},
        {"", false},
        {"pop.example.com\r\nexec=C:\\evil.exe", false},  // a line of its own in stunnel.conf
        {"pop.example.com\nCAfile=x", false},
        {"pop.example.com:995", false},
        {"pop example.com", false},
        {"pop.example.com;rm", false},
        {"..\\x", false},
        {"a..b", false},
        {".example.com", false},
        {"example.com.", false},
        {"-pop.example.com", false},
        {"pop-.example.com", false},
        {"1.2.3", false},
        {"256.1.1.1", false},
        {"1.2.3.4.5", false},
        {"p\xE9p.example.com", false},
        {"[::1]", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        EXPECT_EQ(TunnelHostIsValid(row.host), row.valid);
    }
    // The longest label accepted has 63 characters: with 63 letters before ".com" the name passes,
    // with 64 it does not. The first name has no dot, so its 254 letters are a single label.
    EXPECT_FALSE(TunnelHostIsValid(std::string(254, 'a')));
    EXPECT_FALSE(TunnelHostIsValid(std::string(64, 'a') + ".com"));
    EXPECT_TRUE(TunnelHostIsValid(std::string(63, 'a') + ".com"));
}

// A result of 0 means that the text gives no usable port, so callers need to test for one value
// only. Blanks around the number and leading zeros are accepted ("0995" gives 995), while a blank
// inside, a sign, a letter or a value above 65535 gives 0.
TEST(TunnelPortNumber, TakesOnlyWholeNumbersFrom1To65535) {
    struct Row {
        const char* text;
        int port;
    } rows[] = {
        {"995", 995}, {"995 ", 995}, {" 110", 110}, {"1", 1}, {"65535", 65535}, {"0995", 995},
        {"0", 0},     {"65536", 0},  {"99999", 0},  {"", 0}, {"   ", 0},       {"-1", 0},
        {"+1", 0},    {"99a", 0},    {"9 95", 0},   {"0x1F", 0}, {"123456", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        EXPECT_EQ(TunnelPortNumber(row.text), row.port);
    }
}

// Each switch text begins with its own blank, so the command line is just the quoted path with the
// switch put behind it. The quotes keep a path with blanks, such as one under "Program Files",
// together as one argument.
TEST(TunnelSwitches, CommandLineIsTheQuotedProgramFollowedByTheSwitch) {
    EXPECT_STREQ(kTunnelStop, " -stop -quiet");
    EXPECT_STREQ(kTunnelUninstall, " -uninstall -quiet");
    EXPECT_STREQ(kTunnelInstall, " -install -quiet");
    EXPECT_STREQ(kTunnelStart, " -start -quiet");
    EXPECT_EQ(TunnelSwitchCommandLine("C:\\Program Files\\OM\\om_data\\om_system\\stunnel.exe", kTunnelInstall),
              "\"C:\\Program Files\\OM\\om_data\\om_system\\stunnel.exe\" -install -quiet");
}

// ---- The service, driven through the stand-in tunnel program -------------------------------

std::string TestProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, n);
    // The last backslash is kept, so a file name can be appended directly: "C:\t\a.exe" gives
    // "C:\t\". Without a backslash, find_last_of returns npos, npos + 1 wraps to 0 and the result
    // is empty.
    return self.substr(0, self.find_last_of('\\') + 1);
}

AccountRecord MakeAccount(bool ssl, const std::string& pop3, const std::string& pop3Port,
                          const std::string& smtp = "smtp.example.com", const std::string& smtpPort = "465") {
    AccountRecord record;
    // The record is filled with blanks first, so a field that is not set below reads as blank and
    // not as stray bytes.
    std::memset(&record, ' ', sizeof record);
    SetAccountField(record.Title, "Test");
    SetAccountField(record.Ssl, ssl ? "1" : "0");
    SetAccountField(record.Active, "1");
    SetAccountField(record.Pop3Server, pop3);
    SetAccountField(record.Pop3Port, pop3Port);
    SetAccountField(record.SmtpServer, smtp);
    SetAccountField(record.SmtpPort, smtpPort);
    return record;
}

// Deletes a service of that name whatever program it runs, stopping it first.
void ForceRemoveService(const std::string& name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    // Without access to the service manager, or without a service of that name, nothing happens
    // and no test fails. TearDown can therefore call this after tests that never installed a
    // service.
    if (!manager) return;
    if (SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS status{};
        // The result is not looked at, because the service may already be stopped; the loop below
        // goes by the state that is reported. It waits 50 times 100 ms, about 5 seconds, and the
        // deletion is asked for even if the service is still running then.
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        for (int i = 0; i < 50 && QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
            Sleep(100);
        // This only marks the service for deletion. Windows removes it once it has stopped and the
        // last open handle to it is closed, so the handle must not be kept.
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

// Gives each test a program folder and a service name of its own. Googletest builds a new fixture
// object for each test, so seen_ and the boxes start empty, but the program's globals live on
// through the whole process and have to be saved, set and restored here.
class TunnelServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = NewTempFolderPath("tunnel");
        // Names are joined to root_ and system_ without a separator, so both paths have to end in
        // a backslash.
        system_ = root_ + "om_data\\om_system\\";
        // CreateDirectoryA makes one level at a time, so the three folders are created from the
        // top down.
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((root_ + "om_data").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(system_.c_str(), nullptr));
        savedFolder_ = ProgramFolder;
        savedPaths_ = AppPaths;
        savedName_ = TunnelServiceName;
        ProgramFolder = root_;
        AppPaths.StunnelExePath = system_ + "stunnel.exe";
        AppPaths.StunnelConfigPath = system_ + "stunnel.conf";
        // A name of its own, so that tests running side by side never share a service.
        TunnelServiceName = "stunnel-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
        StunnelConfigWritten = false;
        // This comes after the new name is set, so it looks for this test's service and not for
        // one under the usual name.
        RemoveTunnelService(1);  // forgets what an earlier test of this process prepared
    }
    void TearDown() override {
        // A test may have left a made-up socket number here; cleared, it no longer counts as an
        // open session for the tests that follow.
        Pop3.Socket = 0;
        // The service goes first, while TunnelServiceName still holds the test's name. It also has
        // to be gone before DeleteTree, because Windows does not delete the program file of a
        // running process.
        ForceRemoveService(TunnelServiceName);
        ProgramFolder = savedFolder_;
        AppPaths = savedPaths_;
        TunnelServiceName = savedName_;
        DeleteTree(root_);
    }

    void InstallStandIn() {
        ASSERT_TRUE(CopyFileA((TestProgramFolder() + "stunnel_standin.exe").c_str(), AppPaths.StunnelExePath.c_str(), FALSE));
        ASSERT_TRUE(WriteBytes(system_ + "service-name.txt", TunnelServiceName));
    }
    // The switches recorded since the last call, each with its current folder.
    std::vector<std::string> NewCalls() {
        // The record file only grows, and seen_ counts the lines already handed out. If two lines
        // were returned before and the file now has six, this returns the last four. A line whose
        // CRLF is not written yet is neither returned nor counted, so the next call gets it whole.
        // Tests call this without using the result to drop the switches of their preparation.
        std::string text;
        ReadBytes(system_ + "stunnel-calls.txt", text);
        std::vector<std::string> calls;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            calls.push_back(text.substr(start, end - start));
        std::vector<std::string> fresh(calls.begin() + std::min(seen_, calls.size()), calls.end());
        seen_ = calls.size();
        return fresh;
    }
    std::string Call(const char* switchText) { return std::string(switchText) + "|" + system_.substr(0, system_.size() - 1); }
    std::string File(const std::string& name) {
        std::string bytes;
        ReadBytes(system_ + name, bytes);
        return bytes;
    }
    // The configuration the service started with; a service counts as active while its start is
    // still pending, so its own record may come a moment later.
    std::string StartedWith(const std::string& expected) {
        std::string bytes;
        // The difference of two tick counts is unsigned, so the limit of 10 seconds holds even if
        // the counter wraps to 0 in between. When time runs out, the last content read is
        // returned, and the failed comparison then shows it.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
            if (ReadBytes(system_ + "conf-at-start.txt", bytes) && bytes == expected) break;
        }
        return bytes;
    }
    // The old service has to be stopped and uninstalled before one of the same name can be
    // installed and started, so the order is part of what is checked.
    std::vector<std::string> Reinstall() {
        return {Call(kTunnelStop), Call(kTunnelUninstall), Call(kTunnelInstall), Call(kTunnelStart)};
    }
    // The boxes shown so far, and the last one's text.
    int BoxCount() const { return static_cast<int>(boxes_.Texts().size()); }
    std::string LastBoxText() const { return boxes_.Texts().empty() ? "" : boxes_.Texts().back(); }

    std::string root_, system_, savedFolder_, savedName_;
    AppPathSet savedPaths_;
    size_t seen_ = 0;
    BoxAnswers boxes_;  // closes each box and keeps its text
};

TEST_F(TunnelServiceTest, Pop3LogInsPrepareTheTunnelForTheirOwnServer) {
    InstallStandIn();
    const std::string first = StunnelConfigText(TunnelKind::Pop3, "pop.one.example", "995", "");
    const std::string second = StunnelConfigText(TunnelKind::Pop3, "pop.two.example", "995", "");

    // Nothing runs yet: even the first attempt prepares the tunnel.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995 "), 1));
    // No service exists yet, so neither a stop nor an uninstall comes first.
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelInstall), Call(kTunnelStart)}));
    // The account's port was "995 " and the expected text was made with "995", so this also covers
    // the trimming on the way from the record to the file.
    EXPECT_EQ(File("stunnel.conf"), first);
    EXPECT_TRUE(TunnelServiceRunning());
    EXPECT_TRUE(TunnelServiceIsOurs());
    // This compares the copy taken when the service started, not the file as it is now. It shows
    // that the new text was on disk before the start switch was run.
    EXPECT_EQ(StartedWith(first), first);
    EXPECT_TRUE(StunnelConfigWritten);

    // The same server again: the running tunnel serves it.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 1));
    // "995" and the earlier "995 " lead to the same configuration text, so the difference in
    // padding does not cause a reinstall.
    EXPECT_TRUE(NewCalls().empty());

    // Another account's first attempt never goes through the first account's tunnel.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.two.example", "995"), 1));
    EXPECT_EQ(NewCalls(), Reinstall());
    EXPECT_EQ(File("stunnel.conf"), second);
    EXPECT_EQ(StartedWith(second), second);

    // A retry always brings the tunnel up afresh.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.two.example", "995"), 2));
    EXPECT_EQ(NewCalls(), Reinstall());
    EXPECT_TRUE(TunnelServiceRunning());

    // A plain account's first attempt leaves the tunnel; its retry removes it.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(false, "pop.plain.example", "110"), 1));
    EXPECT_TRUE(NewCalls().empty());
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(false, "pop.plain.example", "110"), 2));
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelStop), Call(kTunnelUninstall)}));
    EXPECT_FALSE(TunnelServiceInstalled());
    // With the service gone, the remembered configuration must be empty too; otherwise the next
    // SSL account with the same server would be taken as already prepared.
    EXPECT_TRUE(PreparedTunnelConfig().empty());
    EXPECT_EQ(BoxCount(), 0);
}

TEST_F(TunnelServiceTest, TrustedCertificatesComeFromTheSystemFolderWhenPresent) {
    InstallStandIn();
    EXPECT_EQ(TunnelCaFilePath(), "");
    ASSERT_TRUE(WriteBytes(system_ + "ca-certs.pem", "-----BEGIN CERTIFICATE-----\n"));
    EXPECT_EQ(TunnelCaFilePath(), system_ + "ca-certs.pem");
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 2));
    EXPECT_EQ(File("stunnel.conf"), StunnelConfigText(TunnelKind::Pop3, "pop.one.example", "995", system_ + "ca-certs.pem"));
    // The check above builds its expected text with the same function that writes the file, so it
    // would also hold if both left the path out. This one looks for the line itself.
    EXPECT_NE(File("stunnel.conf").find("\r\nCAfile=" + system_ + "ca-certs.pem\r\n"), std::string::npos);
}

TEST_F(TunnelServiceTest, RemovalAfterAFailedLogInTakesTheServiceDown) {
    InstallStandIn();
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 2));
    // Drops the switches of the preparation, so the next check sees only those of the removal.
    NewCalls();
    RemoveTunnel();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelStop), Call(kTunnelUninstall)}));
    EXPECT_FALSE(TunnelServiceInstalled());
    // Nothing left to take down: no switch is run.
    RemoveTunnel();
    EXPECT_TRUE(NewCalls().empty());
}

TEST_F(TunnelServiceTest, SendsRewriteTheTunnelAndRemoveItAfterwardsUnlessPop3UsesIt) {
    InstallStandIn();
    const std::string smtp = StunnelConfigText(TunnelKind::Smtp, "smtp.example.com", "465", "");
    // The second round shows that a removal leaves nothing behind: it again records only install
    // and start, without a stop or an uninstall before them.
    for (int send = 0; send < 2; ++send) {
        ASSERT_TRUE(SetUpSmtpTunnel(MakeAccount(true, "pop.one.example", "995", "smtp.example.com", "465 "), nullptr));
        EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelInstall), Call(kTunnelStart)}));
        EXPECT_EQ(File("stunnel.conf"), smtp);
        EXPECT_EQ(StartedWith(smtp), smtp);
        RemoveSmtpTunnel();
        EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelStop), Call(kTunnelUninstall)}));
    }

    // A POP3 session open through the tunnel keeps it when a plain send ends.
    ASSERT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 1));
    NewCalls();
    Pop3.Socket = 12345;  // stands for the open session; nothing is sent on it
    EXPECT_TRUE(Pop3SessionUsesTunnel());
    RemoveSmtpTunnel();
    // The socket number alone makes the tunnel count as in use, so the end of a send runs no
    // switch. Once it is set back to 0 below, the same call takes the service down.
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_TRUE(TunnelServiceRunning());
    Pop3.Socket = 0;
    RemoveSmtpTunnel();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelStop), Call(kTunnelUninstall)}));
    EXPECT_EQ(BoxCount(), 0);
}

// InstallStandIn is not called, so StunnelExePath names a file that does not exist. Receiving and
// sending each report this in a box with their own wording, which is why both texts are compared
// in full.
TEST_F(TunnelServiceTest, MissingProgramIsReportedAndNothingIsWritten) {
    EXPECT_FALSE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 1));
    EXPECT_EQ(BoxCount(), 1);
    EXPECT_EQ(LastBoxText(), "For an SSL connection you need to install sTunnel.\r\n\r\nPlease contact us.");
    EXPECT_FALSE(SetUpSmtpTunnel(MakeAccount(true, "pop.one.example", "995"), nullptr));
    EXPECT_EQ(BoxCount(), 2);
    EXPECT_EQ(LastBoxText(), "For an SSL connection you need to install sTunnel.\r\n\r\nPlease contact Ostra Mail Customer Service.");
    // The program is looked for before anything is written, so a refused attempt leaves no
    // configuration file and the flag stays false.
    EXPECT_FALSE(PathExists(AppPaths.StunnelConfigPath));
    EXPECT_FALSE(StunnelConfigWritten);
    // Plain accounts and removals go on without the program.
    EXPECT_TRUE(PrepareTunnelForAccount(MakeAccount(false, "pop.one.example", "110"), 2));
    RemoveTunnel();
    RemoveSmtpTunnel();
    // The count is still 2: a plain account's retry and both removals went through without a box.
    EXPECT_EQ(BoxCount(), 2);
}

// Each row has one bad value: a host with a blank that would carry a second option, port 0, a port
// with a letter, or no host. The receiving call gets it in the POP3 fields and the sending call in
// the SMTP fields, next to a valid POP3 server, so both paths have to check what they use.
TEST_F(TunnelServiceTest, ServerThatCannotGoIntoTheFileIsRefused) {
    InstallStandIn();
    struct Row {
        const char* host;
        const char* port;
    } rows[] = {{"pop.example.com exec=x", "995"}, {"pop.example.com", "0"}, {"pop.example.com", "99a"}, {"", "995"}};
    int boxes = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.host) + ":" + row.port);
        EXPECT_FALSE(PrepareTunnelForAccount(MakeAccount(true, row.host, row.port), 2));
        EXPECT_FALSE(SetUpSmtpTunnel(MakeAccount(true, "pop.example.com", "995", row.host, row.port), nullptr));
        // Each refused call shows one box, so the total goes 2, 4, 6, 8.
        boxes += 2;
        EXPECT_EQ(BoxCount(), boxes);
    }
    // Checked after the loop, this covers all rows at once: no refused server led to a switch or
    // to a file.
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_FALSE(PathExists(AppPaths.StunnelConfigPath));
}

// Ownership goes by the program path that the service is registered with. The foreign service has
// the expected name and a copy of the same program, so only its folder tells it apart.
TEST_F(TunnelServiceTest, AServiceOfAnotherProgramIsNeitherUsedNorRemoved) {
    InstallStandIn();
    // The same name, but another program's path.
    std::string other = root_ + "other\\stunnel.exe";
    ASSERT_TRUE(CreateDirectoryA((root_ + "other").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(AppPaths.StunnelExePath.c_str(), other.c_str(), FALSE));
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(manager, nullptr);
    // The path is quoted, as a service's command line needs when a folder name contains blanks.
    std::string command = "\"" + other + "\" -service";
    SC_HANDLE service = CreateServiceA(manager, TunnelServiceName.c_str(), TunnelServiceName.c_str(), SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);

    ASSERT_TRUE(TunnelServiceInstalled());
    EXPECT_FALSE(TunnelServiceIsOurs());
    // Each way of removing the tunnel is tried in turn, including a plain account's retry, and the
    // service must still be installed after all of them.
    RemoveTunnel();
    RemoveSmtpTunnel();
    RemoveTunnelService(20);
    EXPECT_TRUE(PrepareTunnelForAccount(MakeAccount(false, "pop.one.example", "110"), 2));
    EXPECT_TRUE(TunnelServiceInstalled());
    // A service that is not ours can be neither reused nor replaced, so an SSL account is refused
    // with a box before any switch is run or any file is written.
    EXPECT_FALSE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 1));
    EXPECT_EQ(BoxCount(), 1);
    EXPECT_NE(LastBoxText().find("sTunnel service"), std::string::npos);
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_FALSE(PathExists(AppPaths.StunnelConfigPath));
}

TEST_F(TunnelServiceTest, ServiceWaitsGiveUpWhenTheSwitchesHaveNoEffect) {
    InstallStandIn();
    ASSERT_TRUE(WriteBytes(system_ + "ignore-switches", ""));
    DWORD start = GetTickCount();
    // The result is true although no service came up: when the waits run out, the preparation goes
    // on and does not report a failure.
    EXPECT_TRUE(PrepareTunnelForAccount(MakeAccount(true, "pop.one.example", "995"), 2));
    DWORD took = GetTickCount() - start;
    // This is a second attempt, yet it runs no stop or uninstall, because nothing is installed
    // that could be taken down.
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{Call(kTunnelInstall), Call(kTunnelStart)}));
    EXPECT_FALSE(TunnelServiceInstalled());
    // Two waits of at most 11 tests of 100 ms each, with room for a slow machine.
    EXPECT_LT(took, 30000u);
}

}  // namespace

// ---- The configuration text in front of a real TLS server -----------------------------------
// Debian's stunnel4 (a host program) runs our stunnel.conf text, with only what a Linux host
// needs changed: the Windows-only taskbar line dropped, a free local port for 110, and staying
// in the foreground. Behind it, small TLS POP3-like servers on loopback with certificates from a
// test CA made by openssl. Wine cannot wait on host processes, so both sides poll files and ports.

const char kServerScript[] = R"(import socket, ssl, sys
port, cert, key, flag = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", port))
s.listen(5)
open(flag, "w").close()
while True:
    c, _ = s.accept()
    try:
        t = ctx.wrap_socket(c, server_side=True)
        t.sendall(b"+OK OML test server\r\n")
        line = t.makefile("rb").readline()
        t.sendall(b"+OK " + line)
        t.close()
    except Exception:
        c.close()
)";

int FreeLoopbackPort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int port = 0;
    // The port in the address is still 0, which lets the system choose a free one; getsockname()
    // then tells which it was. The socket is closed again because the server or tunnel has to bind
    // that port itself. If bind() fails, the result is 0.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        int length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    closesocket(s);
    return port;
}

bool ReceiveLine(SOCKET s, std::string& line) {
    line.clear();
    char c;
    // Reading one byte at a time takes nothing beyond the line end from the socket, so a following
    // line stays there for the next call. If the connection ends or times out first, the result is
    // false and line holds what had arrived, possibly nothing.
    while (recv(s, &c, 1, 0) == 1) {
        line += c;
        if (c == '\n') return true;
    }
    return false;
}

// Connects to the tunnel's local end (waiting for it to listen), reads the greeting and answers
// it with "USER test". Returns what came back; "" when the tunnel gave no greeting.
std::string TalkThrough(int port) {
    SOCKET s = INVALID_SOCKET;
    // The script reports that it is ready when the tunnels are launched, not when they listen, so
    // connecting is tried for up to 20 seconds. Each try uses a new socket, because one whose
    // connect() failed cannot be relied on for another.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(100)) {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<u_short>(port));
        if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
        closesocket(s);
        s = INVALID_SOCKET;
    }
    // This text differs from "", which is what a refused certificate gives. A tunnel that never
    // started can therefore not pass for one that refused its server.
    if (s == INVALID_SOCKET) return "(tunnel not listening)";
    // Winsock takes this timeout as a DWORD in milliseconds. Without it, a tunnel that stays
    // silent would block recv() and the whole test run.
    DWORD timeout = 20000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::string greeting, reply;
    if (ReceiveLine(s, greeting)) {
        // The length 11 is the nine characters of "USER test" plus CR and LF, without the closing
        // zero.
        send(s, "USER test\r\n", 11, 0);
        ReceiveLine(s, reply);
    }
    closesocket(s);
    return greeting + reply;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, and a text without a match comes back unchanged. The
    // strings in HostConfig therefore have to match the generated lines to the letter.
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs the real stunnel on the host from a Wine process. host_ and win_ name the same folder, once
// as the shell script needs it and once as the Windows calls do, since Wine shows the host's root
// as drive Z. For example, /tmp/a is Z:\tmp\a.
class HostTunnelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Z:\\bin\\sh", "Z:\\usr\\bin\\stunnel4", "Z:\\usr\\bin\\openssl", "Z:\\usr\\bin\\python3"})
            ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(program)) << program << " is missing (make test installs it)";
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        host_ = "/tmp/oml-tunnel-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
        win_ = "Z:" + host_;
        for (char& c : win_)
            if (c == '/') c = '\\';
        ASSERT_TRUE(CreateDirectoryA(win_.c_str(), nullptr));
        // Set last, so TearDown does not wait for a script or delete a folder when SetUp stopped
        // early.
        started_ = true;
    }
    void TearDown() override {
        if (!started_) return;
        // The script waits for this file, then ends its servers and tunnels and creates "stopped".
        // The folder is deleted only after that, or after 15 seconds, because those processes work
        // in it.
        WriteBytes(win_ + "\\stop", "");
        for (DWORD start = GetTickCount(); GetTickCount() - start < 15000 && !PathExists(win_ + "\\stopped"); Sleep(100)) {}
        DeleteTree(win_ + "\\");
        WSACleanup();
    }

    // Our configuration text made runnable on the host with its local end on `acceptPort`.
    std::string HostConfig(const std::string& text, int acceptPort) {
        std::string config = Replaced(text, "taskbar=no\r\n", "");
        config = Replaced(config, "accept=127.0.0.1:110\r\n", "accept=127.0.0.1:" + std::to_string(acceptPort) + "\r\n");
        // The added lines have to stand in front, since options after a section head belong to
        // that section. Staying in the foreground also keeps the process number that the script
        // notes valid for its kill at the end.
        return "foreground=yes\r\npid=\r\n" + config;
    }

    std::string host_, win_;
    bool started_ = false;
};

TEST_F(HostTunnelTest, ConnectsOnlyToAServerWhoseCertificateChecksOut) {
    // Each port gets a server of its own: one with a proper certificate, one whose certificate
    // names another host, and one whose certificate comes from a CA that the tunnels are not told
    // about.
    const int good = FreeLoopbackPort(), wrongName = FreeLoopbackPort(), untrusted = FreeLoopbackPort();
    const std::string ca = host_ + "/ca.pem";
    struct Tunnel {
        const char* name;
        TunnelKind kind;
        std::string host;
        int serverPort;
        bool connects;
        int acceptPort;
    } tunnels[] = {
        {"by-name", TunnelKind::Pop3, "localhost", good, true, 0},
        {"by-address", TunnelKind::Pop3, "127.0.0.1", good, true, 0},
        {"wrong-name", TunnelKind::Pop3, "localhost", wrongName, false, 0},
        {"untrusted-ca", TunnelKind::Pop3, "localhost", untrusted, false, 0},
        {"smtp-form", TunnelKind::Smtp, "localhost", good, true, 0},
        {"smtp-form-wrong-name", TunnelKind::Smtp, "localhost", wrongName, false, 0},
    };
    std::string startTunnels;
    for (Tunnel& t : tunnels) {
        // The loop goes by reference so that the port stays in the row; the talks further down
        // connect to it.
        t.acceptPort = FreeLoopbackPort();
        std::string text = StunnelConfigText(t.kind, t.host, std::to_string(t.serverPort), ca);
        ASSERT_TRUE(WriteBytes(win_ + "\\" + t.name + ".conf", HostConfig(text, t.acceptPort)));
        // For "by-name" this gives a line that starts stunnel4 in the background with
        // by-name.conf, sends its messages to by-name.log and adds its process number to pids. The
        // bare file names work because the script has changed to its folder by then.
        startTunnels += std::string("stunnel4 ") + t.name + ".conf 2>" + t.name + ".log & pids=\"$pids $!\"\n";
    }
    // Makes two CAs and three server certificates. The shell function cert takes the file name,
    // the common name, the alternative names and the CA that signs. "wrong" has the known CA but
    // another host's name, and "untrusted" has the right name but the rogue CA, so each fails on
    // one point only.
    const std::string certificates =
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj '/CN=OML Test CA'\n"
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout rogue.key -out rogue.pem -days 2 -subj '/CN=Rogue CA'\n"
        "cert() { openssl req -newkey rsa:2048 -nodes -keyout $1.key -out $1.csr -subj \"/CN=$2\"\n"
        "  printf 'subjectAltName=%s\\n' \"$3\" > $1.ext\n"
        "  openssl x509 -req -in $1.csr -CA $4.pem -CAkey $4.key -CAcreateserial -out $1.pem -days 2 -extfile $1.ext; }\n"
        "cert good localhost DNS:localhost,IP:127.0.0.1 ca\n"
        "cert wrong wrong.example.test DNS:wrong.example.test ca\n"
        "cert untrusted localhost DNS:localhost,IP:127.0.0.1 rogue\n";
    // All output goes to run.log, and "set --" splits an entry such as "good 4001" into the name
    // $1 and the port $2. The script waits up to about 30 seconds for the servers' .up files
    // before it starts the tunnels and creates "ready". It then waits for "stop", but no longer
    // than about 180 seconds, so nothing keeps running if the test process dies.
    const std::string script =
        "cd '" + host_ + "' || exit 1\nexec >run.log 2>&1\n" + certificates + "pids=\n" +
        "for s in 'good " + std::to_string(good) + "' 'wrong " + std::to_string(wrongName) + "' 'untrusted " +
        std::to_string(untrusted) + "'; do set -- $s\n"
        "  /usr/bin/python3 server.py $2 $1.pem $1.key $1.up & pids=\"$pids $!\"; done\n"
        "i=0; while { [ ! -e good.up ] || [ ! -e wrong.up ] || [ ! -e untrusted.up ]; } && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n" +
        startTunnels + "touch ready\n"
        "i=0; while [ ! -e stop ] && [ $i -lt 1800 ]; do sleep 0.1; i=$((i+1)); done\n"
        "kill $pids; touch stopped\n";
    ASSERT_TRUE(WriteBytes(win_ + "\\server.py", kServerScript));
    ASSERT_TRUE(WriteBytes(win_ + "\\run.sh", script));

    std::string command = "Z:\\bin\\sh " + host_ + "/run.sh";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA wants a pointer to writable text, hence data() on a string that is not const.
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Both handles can go at once: the script runs on without them, and the test follows it
    // through its files.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The 90 seconds have to cover the making of five RSA keys and the script's own wait for the
    // servers. If they are not enough, the message below shows the script's log.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 90000 && !PathExists(win_ + "\\ready"); Sleep(100)) {}
    std::string log;
    ReadBytes(win_ + "\\run.log", log);
    ASSERT_TRUE(PathExists(win_ + "\\ready")) << log;

    for (const Tunnel& t : tunnels) {
        SCOPED_TRACE(t.name);
        std::string talk = TalkThrough(t.acceptPort);
        if (t.connects) {
            // The second line is the server's echo of what was sent, so this proves that bytes
            // pass in both directions.
            EXPECT_EQ(talk, "+OK OML test server\r\n+OK USER test\r\n");
        } else {
            // The tunnel accepts the local connection before it has checked the server, so
            // connect() succeeds here too. The connection then ends without a greeting having come
            // through.
            EXPECT_EQ(talk, "");
        }
    }
}
