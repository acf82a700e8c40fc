// Test entry: binary stdout so ctest reads plain LF lines from the Windows test programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The test runner's watchdog finds this process by the id written here (scripts/wine-run).
    if (const char* pidFile = std::getenv("OML_PID_FILE")) {
        if (FILE* f = std::fopen(pidFile, "w")) {
            std::fprintf(f, "%lu\n", static_cast<unsigned long>(GetCurrentProcessId()));
            std::fclose(f);
        }
    }
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The process ends here, without its exit work: under load Wine's process exit now and then
    // waited on something a test had left behind, long after the test had passed.
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
