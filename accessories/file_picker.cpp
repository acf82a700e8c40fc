#include "accessories/file_picker.h"

FilePickerRequestValues FilePickerRequest;
HWND FilePickerWindow = nullptr;

// The picker window is not built yet: nothing is listed.
void ShowFilePicker(HWND) {}
