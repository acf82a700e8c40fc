// A test-only stand-in for stunnel.exe. Each start appends one line to stunnel-calls.txt beside
// the program: the switches it was given (the command line after the program path), "|", and its
// current folder. The switches act on a real service of the system's service manager, named as
// the first line of service-name.txt beside the program says ("stunnel" without it):
//   -install    registers the service with this program and " -service" as its command line
//   -uninstall  deletes it
//   -start      starts it; the running service copies the stunnel.conf beside the program into
//               conf-at-start.txt, so a test can see which configuration the service started with
//   -stop       stops it
// A file "ignore-switches" beside the program makes it record and do nothing else (a tunnel
// program that has no rights to manage services).
#include <windows.h>

#include <string>

namespace {

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, n);
}

std::string Beside(const std::string& name) {
    std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1) + name;
}

bool ReadFileText(const std::string& path, std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD got = 0;
    text.clear();
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return true;
}

void WriteFileText(const std::string& path, const std::string& text, bool append) {
    // Another start may hold the file for a moment.
    for (int tries = 0; tries < 100; ++tries) {
        HANDLE file = CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            CloseHandle(file);
            return;
        }
        Sleep(10);
    }
}

std::string ServiceName() {
    std::string name;
    if (ReadFileText(Beside("service-name.txt"), name)) {
        name = name.substr(0, name.find_first_of("\r\n"));
        if (!name.empty()) return name;
    }
    return "stunnel";
}

// The command line after the program path, as given.
std::string Switches() {
    std::string line = GetCommandLineA();
    size_t end;
    if (!line.empty() && line[0] == '"') {
        end = line.find('"', 1);
        end = end == std::string::npos ? line.size() : end + 1;
    } else {
        end = line.find(' ');
        if (end == std::string::npos) end = line.size();
    }
    return line.substr(end);
}

SERVICE_STATUS_HANDLE StatusHandle = nullptr;
HANDLE StopEvent = nullptr;

void Report(DWORD state) {
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(StatusHandle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN) {
        Report(SERVICE_STOP_PENDING);
        SetEvent(StopEvent);
    }
    return NO_ERROR;
}

void WINAPI ServiceMain(DWORD, char**) {
    static std::string name = ServiceName();
    StatusHandle = RegisterServiceCtrlHandlerExA(name.c_str(), Control, nullptr);
    if (!StatusHandle) return;
    StopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::string config;
    if (!ReadFileText(Beside("stunnel.conf"), config)) config = "(no stunnel.conf)";
    WriteFileText(Beside("conf-at-start.txt"), config, false);
    Report(SERVICE_RUNNING);
    WaitForSingleObject(StopEvent, INFINITE);
    Report(SERVICE_STOPPED);
}

int RunService() {
    static std::string name = ServiceName();
    SERVICE_TABLE_ENTRYA table[] = {{name.data(), ServiceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}

int Manage(const std::string& switches) {
    const std::string name = ServiceName();
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return 2;
    int rc = 0;
    if (switches.find("-install") != std::string::npos) {
        std::string command = "\"" + ProgramPath() + "\" -service";
        SC_HANDLE service = CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                           SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                           command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        rc = service ? 0 : 3;
        if (service) CloseServiceHandle(service);
    } else if (SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS)) {
        if (switches.find("-uninstall") != std::string::npos) {
            rc = DeleteService(service) ? 0 : 4;
        } else if (switches.find("-start") != std::string::npos) {
            rc = StartServiceA(service, 0, nullptr) ? 0 : 5;
        } else if (switches.find("-stop") != std::string::npos) {
            SERVICE_STATUS status{};
            rc = ControlService(service, SERVICE_CONTROL_STOP, &status) ? 0 : 6;
        }
        CloseServiceHandle(service);
    } else {
        rc = 7;
    }
    CloseServiceHandle(manager);
    return rc;
}

}  // namespace

int main() {
    const std::string switches = Switches();
    if (switches == " -service") return RunService();
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    WriteFileText(Beside("stunnel-calls.txt"), switches + "|" + folder + "\r\n", true);
    if (GetFileAttributesA(Beside("ignore-switches").c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    return Manage(switches);
}
