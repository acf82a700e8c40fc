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
    return RUN_ALL_TESTS();
}
