#include "viewing/preview_window.h"

#include "viewing/viewer_state.h"

// Until the window is built the opening shows nothing and asks for nothing.
void OpenPreviewWindow(HWND owner) {
    ViewerRequest.PreviewUp = ViewerRequest.PreviewDown = 0;
}
