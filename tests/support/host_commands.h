#pragma once
// Host (Unix) programs started from a Windows program under Wine. Wine cannot wait on a host
// process, so such a program writes a file last and the caller polls for it.
#include <windows.h>
#include <string>

namespace testing_support {

// The host path of a Windows path; "" when there is none.
std::string HostPathOf(const std::string& windowsPath);
// Starts a command line such as "Z:\\bin\\sh /tmp/x/start.sh" and returns at once; false (with
// GetLastError()) when it could not be started.
bool StartHostCommand(std::string command);
// Waits until the file exists; false when it does not within timeoutMs.
bool WaitForFile(const std::string& path, DWORD timeoutMs);
// Starts the command and waits for `doneFile` (a Windows path), the file it writes last.
bool RunHostCommand(const std::string& command, const std::string& doneFile, DWORD timeoutMs);

}  // namespace testing_support
