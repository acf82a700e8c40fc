#pragma once
// The sender's side of the TLS tunnel (receive/ssl_tunnel.h): before an SSL send the tunnel is
// pointed at the account's SMTP server; after every send it is taken down again.
#include <windows.h>

struct AccountRecord;

// Writes stunnel.conf in its "[ssmtp]" form for the account's SMTP server and port, reinstalls
// and starts the tunnel service and waits 2 seconds; the sender then talks plain SMTP to
// 127.0.0.1 port 110. An open POP3 session that runs through the tunnel is ended first (the
// tunnel is about to point elsewhere). False, after telling the user over `owner`, when
// stunnel.exe is missing, when the SMTP server or port cannot go into the configuration, when a
// "stunnel" service of another program is installed, or when the file cannot be written; the
// send then ends without the "SMTP Error" box.
bool SetUpSmtpTunnel(const AccountRecord& account, HWND owner);

// After every send and every written file, for any account: takes our tunnel service down when
// stunnel.exe exists, except while a POP3 session runs through it.
void RemoveSmtpTunnel();
