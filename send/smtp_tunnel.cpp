#include "send/smtp_tunnel.h"

#include <string>

#include "base/paths.h"
#include "receive/accounts.h"
#include "receive/pop3.h"
#include "receive/ssl_tunnel.h"
#include "base/files.h"
#include "toolkit/message_box.h"

namespace {
// The sender gives the service longer to change state than the log-in does; each test is 100 ms.
constexpr int kSmtpMaxTests = 50;
constexpr DWORD kSmtpSettleMs = 2000;
}  // namespace

bool SetUpSmtpTunnel(const AccountRecord& account, HWND owner) {
    const std::string host = AccountFieldText(account.SmtpServer);
    const std::string port = AccountFieldText(account.SmtpPort);
    // The tunnel is about to point at the SMTP server: a POP3 session through it ends cleanly
    // first, but only when the tunnel can be set up at all.
    if (Pop3SessionUsesTunnel() && FileExists(AppPaths.StunnelExePath) && TunnelHostIsValid(host) &&
        TunnelPortNumber(port) != 0)
        Pop3Quit();
    switch (PrepareTunnel(TunnelKind::Smtp, host, port, kSmtpMaxTests, kSmtpSettleMs)) {
        case TunnelPrepareResult::Ready:
            return true;
        case TunnelPrepareResult::ProgramMissing:
            ShowMessage("For an SSL connection you need to install sTunnel.\r\n\r\n"
                        "Please contact Ostra Mail Customer Service.",
                        48, ProgramTitle, owner);
            return false;
        case TunnelPrepareResult::BadServer:
            ShowMessage("The SMTP server name or port of this SSL account is not valid.\r\n"
                        "Correct it in the accounts window, please.",
                        48, "OOPS !", owner);
            return false;
        case TunnelPrepareResult::ForeignService:
            ShowMessage("Another program's sTunnel service is installed.\r\n"
                        "Remove it to use an SSL connection, please.",
                        48, "OOPS !", owner);
            return false;
        case TunnelPrepareResult::ConfigNotWritten:
            ShowMessage("The tunnel configuration could not be written:\r\n" + AppPaths.StunnelConfigPath, 48,
                        ProgramTitle, owner);
            return false;
    }
    return false;
}

void RemoveSmtpTunnel() {
    if (!FileExists(AppPaths.StunnelExePath) || Pop3SessionUsesTunnel()) return;
    RemoveTunnelService(kSmtpMaxTests);
}
