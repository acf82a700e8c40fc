/*
 * Keeps no slide list in memory: each operation reads the file's bytes afresh, and a change works
 * out the new bytes and replaces the file with them. A place number therefore holds only until the
 * next change. The picture choice is separate and shares just the last chosen path in Settings.
 */
#include "cards/slides.h"

#include "base/file_pick.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "cards/slides_file.h"

namespace {

std::string ListBytes() {
    std::string bytes;
    // A missing file reads as an empty list, which lets AddSlide start a new one.
    if (FileExists(AppPaths.SlideListPath)) ReadWholeFile(AppPaths.SlideListPath, bytes);
    return bytes;
}

bool Rewrite(const std::string& bytes) { return WriteFileReplacing(AppPaths.SlideListPath, bytes); }

}  // namespace

int SlideCount() { return SlideCountOf(ListBytes()); }

std::vector<std::string> ReadSlides() { return SlidePaths(ListBytes()); }

bool AddSlide(const std::string& path) { return Rewrite(WithSlideAdded(ListBytes(), path)); }

bool SwapSlides(int a, int b) {
    const std::string bytes = ListBytes();
    const std::string swapped = WithSlidesSwapped(bytes, a, b);
    // A swap that changes nothing succeeds without a write.
    return swapped == bytes || Rewrite(swapped);
}

bool RemoveSlide(int index) {
    const std::string bytes = ListBytes();
    if (index < 0 || index >= SlideCountOf(bytes)) return false;
    if (SlideCountOf(bytes) == 1) {
        DeleteSlideList();
        return true;
    }
    return Rewrite(WithSlideRemoved(bytes, index));
}

void DeleteSlideList() { DeleteFileA(AppPaths.SlideListPath.c_str()); }

std::string ChoosePicture(HWND owner, const std::string& current) {
    const std::string start = current.empty() ? Settings.Table.BackgroundImage : current;
    const FilePicked picked = PickFile(owner, {start, ".png.gif.jpg.jpe.wmf.bmp"});
    // A cancelled choice leaves the remembered picture as it was.
    if (!picked.selected || picked.path.empty()) return "";
    Settings.Table.BackgroundImage = picked.path;
    return picked.path;
}
