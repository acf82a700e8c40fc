#pragma once
// The slide list on disk (AppPaths.SlideListPath) and the picture choice the wizard and the
// slide window share. Every call opens, works on and closes the file; rewrites replace it whole.
#include <windows.h>
#include <string>
#include <vector>

// The number of whole records; 0 when the file is missing.
int SlideCount();
// The slide paths in order, trimmed.
std::vector<std::string> ReadSlides();
// Appends one record, creating the file when it is missing.
bool AddSlide(const std::string& path);
// Exchanges the slides at the two zero-based places.
bool SwapSlides(int a, int b);
// Removes the slide at the zero-based place; the file goes with the last slide.
bool RemoveSlide(int index);
// Deletes the file when it exists.
void DeleteSlideList();

// The file picker over the owner for a picture, starting at `current` or else at the last picture
// chosen ([Table] BackgroundImage, which a choice updates). The chosen path, or "" when cancelled.
std::string ChoosePicture(HWND owner, const std::string& current);
