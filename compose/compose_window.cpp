#include "compose/compose_window.h"

int ComposeMode = 1;
int StationeryMode = 0;

// The editor is not built yet: there is nothing to open.
void OpenComposeWindow(HWND) {}
