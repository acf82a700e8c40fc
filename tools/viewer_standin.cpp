// A test-only stand-in for a graphics viewer. Each start appends one line to viewer-calls.txt
// beside the program: the command line after the program path. When that holds "/convert=",
// it writes the file named after it (in quotes, or up to the closing quote or the end) as a
// small JPEG, the way the viewer's conversion leaves one.
#include <windows.h>

#include <string>

namespace {

std::string Beside(const std::string& name) {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string program(path, n);
    return program.substr(0, program.find_last_of('\\') + 1) + name;
}

// The command line without the program path (quoted or not) and the blanks after it.
std::string Arguments() {
    const std::string line = GetCommandLineA();
    size_t i = 0;
    if (!line.empty() && line[0] == '"') i = line.find('"', 1) == std::string::npos ? line.size() : line.find('"', 1) + 1;
    else i = line.find(' ') == std::string::npos ? line.size() : line.find(' ');
    while (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

void Append(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int main() {
    const std::string arguments = Arguments();
    Append(Beside("viewer-calls.txt"), arguments + "\r\n");
    const size_t at = arguments.find("/convert=");
    if (at == std::string::npos) return 0;
    size_t start = at + 9;
    if (start < arguments.size() && arguments[start] == '"') ++start;
    const size_t end = arguments.find('"', start);
    const std::string target = arguments.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // SOI, an APP0 JFIF header and EOI: enough for anything that only looks for the file.
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01,
                                         0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xD9};
    DeleteFileA(target.c_str());
    Append(target, std::string(reinterpret_cast<const char*>(jpeg), sizeof jpeg));
    return 0;
}
