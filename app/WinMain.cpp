// The program's entry point; everything else lives in the core library.
#include <windows.h>
#include "app/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ProgramMain();
    return 0;
}
