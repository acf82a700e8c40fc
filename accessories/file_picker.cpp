#include "accessories/file_picker.h"

FilePickerState FilePicker;

// The picker window is not built yet: nothing is listed.
void ShowFilePicker(HWND) {}
