#pragma once
// The "Select Slides" window: builds the slide list of a slide-show page (add, remove, move up
// and down, empty) with each picture's size beside it and a preview pane sized to the picture.
#include <windows.h>

struct SlideSelectionRequest {};

struct SlideSelectionOutcome {
    int Slides = 0;  // the slides listed when the window closed
};

// Modal over the owner, centred over MainWindow; the slide list file is what it changes.
SlideSelectionOutcome ShowSlideSelection(HWND owner, const SlideSelectionRequest& request = {});

namespace SlidesId {
enum : int {
    Title = 9901, Paths = 9904, Widths = 9905, Heights = 9906, Preview = 9907,
    Reset = 9909, Up = 9910, Down = 9911, Remove = 9912, Add = 9913, Done = 9914,
};
}
