#include "toolkit/done_box.h"

// Until the box is built finished work is not confirmed.
void ShowDoneBox(HWND owner) {}
