#include "app/startup.h"
#include <windows.h>

void ProgramMain() {
    MessageBoxA(nullptr, "Ostra Mail VOVU", "Ostra Mail VOVU", MB_OK);
}
