#pragma once
// The settings window's two small dialogs: the custom main-window size and the default contact
// photo.
#include <windows.h>

// Custom Window Size: the work area beside two fields for the main window's size at the next
// start. Done stores a size that fits (OMSIZE "Z"); Esc leaves the settings as they were.
struct CustomWindowSizeRequest {};
struct CustomWindowSizeOutcome {
    int CustomSizeStored = 0;  // 1 when Done stored the size
};
CustomWindowSizeOutcome ShowCustomWindowSize(HWND owner, const CustomWindowSizeRequest& request = {});

namespace CustomWindowSizeId {
enum : int {
    WorkspaceWidthLabel = 8930,
    WorkspaceWidth = 8931,  // " 1024 pixels"
    WorkspaceHeightLabel = 8932,
    WorkspaceHeight = 8933,
    CustomWidthLabel = 8934,
    CustomHeightLabel = 8935,
    CustomWidth = 8936,
    CustomHeight = 8937,
    Done = 8938,
};
}

// Select Default Photo: a picture of at most 90 x 90 pixels chosen with ". ." becomes the photo
// of contacts without one (om-no_photo.jpg) at once; Default puts the built-in one back.
struct SelectDefaultPhotoRequest {};
struct SelectDefaultPhotoOutcome {
    int DefaultPhotoChanged = 0;  // 1 when the default photo file was replaced
};
SelectDefaultPhotoOutcome ShowSelectDefaultPhoto(HWND owner, const SelectDefaultPhotoRequest& request = {});

namespace DefaultPhotoId {
enum : int { Label = 8940, Path = 8941, Choose = 8942, Default = 8943, Apply = 8944 };
}

// The file beside the default photo that keeps the built-in picture for the user to find again.
constexpr const char* OriginalDefaultPhotoName = "om-no_photo_original.jpg";
