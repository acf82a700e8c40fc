#include "toolkit/rich_edit.h"

// Until the callback is built the control keeps its own behaviour.
LRESULT InstallRichEditOleCallback(HWND richEdit) { return 0; }
