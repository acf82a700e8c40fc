#pragma once
// The TLS tunnel for SSL accounts: the outside program stunnel (om_data\om_system\stunnel.exe),
// run as the Windows service "stunnel", forwards the local plain port 127.0.0.1:110 to the
// account's server over TLS and checks the server's certificate. One tunnel exists at a time;
// the POP3 client and the SMTP sender (send/smtp_tunnel.h) both drive it through this file.
#include <windows.h>
#include <string>

struct AccountRecord;

// Set once an SSL log-in has written the tunnel configuration and started the tunnel service;
// shut-down then stops and removes the service.
extern bool StunnelConfigWritten;

// The service's name, "stunnel". Tests point it at a name of their own so that they can run side
// by side in one Wine prefix.
extern std::string TunnelServiceName;

// ---- Configuration text --------------------------------------------------------------------

enum class TunnelKind { Pop3, Smtp };  // service section "[pop3s]" or "[ssmtp]"

// True for a host name or address the tunnel may be pointed at: letters, digits, "-" and "."
// only, no empty label, no label starting or ending with "-", at most 253 characters; a name of
// digits and dots only must be a dotted IPv4 address (four numbers 0 to 255).
bool TunnelHostIsValid(const std::string& host);
// True when the host is a dotted IPv4 address (then the certificate must name that address).
bool TunnelHostIsAddress(const std::string& host);
// The port text with blanks removed at both ends as a number 1 to 65535; 0 when it is anything
// else (empty, a sign, other characters, out of range).
int TunnelPortNumber(const std::string& portText);

// The trusted certificates the tunnel checks the server against: ca-certs.pem beside
// stunnel.exe in om_data\om_system. Returns that path, or "" when the file is not there (the
// tunnel then has only its own defaults and refuses servers it cannot verify).
std::string TunnelCaFilePath();

// The whole stunnel.conf text, CR LF after every line, no blank line. The host and port are
// used trimmed and must have passed TunnelHostIsValid / TunnelPortNumber. After the "connect="
// line come the certificate checks: "verifyChain=yes", "CAfile=" + caFile (only when caFile is
// not empty), then "checkHost=" + host, or "checkIP=" + host for an address. The POP3 form ends
// with "TIMEOUTclose=0"; the SMTP form has no such line.
std::string StunnelConfigText(TunnelKind kind, const std::string& host, const std::string& port,
                              const std::string& caFile);

// ---- Service switches ----------------------------------------------------------------------

extern const char kTunnelStop[];       // " -stop -quiet"
extern const char kTunnelUninstall[];  // " -uninstall -quiet"
extern const char kTunnelInstall[];    // " -install -quiet"
extern const char kTunnelStart[];      // " -start -quiet"

// The command line that runs the tunnel program with one switch: the quoted program path
// directly followed by the switch text (which begins with a blank).
std::string TunnelSwitchCommandLine(const std::string& exePath, const char* switchText);
// Starts the tunnel program with the switch, its current folder being the program's own
// folder (om_data\om_system, where its stunnel.conf lies); window shown normally, not waited
// for. False when it could not be started.
bool RunTunnelSwitch(const char* switchText);

// Service state as the Service Control Manager reports it for TunnelServiceName.
bool TunnelServiceRunning();
bool TunnelServiceInstalled();
// True when the installed service runs our own stunnel.exe (AppPaths.StunnelExePath, letter case
// and short or long path forms ignored). A service of that name that runs another program is not
// ours and is never stopped, removed or used.
bool TunnelServiceIsOurs();

// ---- Operations ----------------------------------------------------------------------------

// Takes our tunnel service down: stops it when it runs, then uninstalls it when it is installed,
// after each switch testing the state every 100 ms, at most maxTests times. Leaves a service
// that is not ours alone. Start-up passes 11, shut-down 21.
void RemoveTunnelService(int maxTests);

// The tunnel step of a POP3 log-in, called before each attempt (attempt 1, 2 or 3):
// - an SSL account: false, after telling the user, when stunnel.exe is missing ("For an SSL
//   connection you need to install sTunnel."), when the POP3 server or port cannot go into the
//   configuration, or when a "stunnel" service of another program is installed. Otherwise the
//   tunnel is prepared for this account (stunnel.conf written, the service reinstalled and
//   started) on every retry (attempt 2 and 3) and, on attempt 1, whenever the tunnel last
//   prepared was for another target or no longer runs; true.
// - any other account: on a retry (attempt 2 and 3), our tunnel service is taken down; true.
// Messages are owned by MainWindow.
bool PrepareTunnelForAccount(const AccountRecord& account, int attempt = 1);

// The tunnel step after the last failed attempt of an SSL POP3 log-in: takes our service down.
void RemoveTunnel();

// True while the tunnel last prepared, and not yet taken down, is a POP3 log-in's. The POP3
// session (Pop3SessionUsesTunnel in receive/pop3.h) adds whether its connection is open.
bool PreparedTunnelServesPop3();

// ---- Shared by the POP3 and SMTP faces -----------------------------------------------------

enum class TunnelPrepareResult {
    Ready,            // configuration written (or already in place) and the service brought up
    ProgramMissing,   // stunnel.exe is not there
    BadServer,        // the host or port cannot go into the configuration
    ForeignService,   // a service "stunnel" of another program is installed
    ConfigNotWritten, // stunnel.conf could not be written
};
// Writes stunnel.conf for the kind and server and brings the service up freshly; waits
// `settleMs` after the start. Shows nothing; the faces turn the result into their messages.
TunnelPrepareResult PrepareTunnel(TunnelKind kind, const std::string& host, const std::string& port,
                                  int maxTests, DWORD settleMs);
// The configuration text last written by PrepareTunnel and not yet taken down; "" when none.
const std::string& PreparedTunnelConfig();
