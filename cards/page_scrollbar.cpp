/*
 * Converts a scroll-bar colour record between its text line and memory, and loads or saves the
 * page's own record through the two globals defined here. Loading goes from file bytes to lines to
 * fields to local copies, which reach the globals only once the whole line has been read. Saving
 * takes both globals as they stand, so the spare values go out with whatever record set them last.
 */
#include "cards/page_scrollbar.h"

#include <vector>

#include "base/paths.h"
#include "base/record_line.h"
#include "base/safe_write.h"

ScrollbarSpareValues ScrollbarSpares;
ScrollbarColorSet PageScrollbarColors;

namespace {
// One letter for each field in file order: the name, thirteen numbers, three texts. The fixed
// field indexes used below rest on this order.
constexpr std::string_view ScrollbarKinds = "TNNNNNNNNNNNNNTTT";
}

ScrollbarPartColors PartColorsOf(const ScrollbarColorSet& c) {
    return {c.Arrow, c.Light3D, c.HiLight, c.Face, c.Shadow, c.DarkShadow, c.Track};
}

void SetPartColors(ScrollbarColorSet& c, const ScrollbarPartColors& p) {
    c.Arrow = p.Arrow, c.Light3D = p.Light3D, c.HiLight = p.HiLight, c.Face = p.Face;
    c.Shadow = p.Shadow, c.DarkShadow = p.DarkShadow, c.Track = p.Track;
}

void RestoreScrollbarColors(ScrollbarColorSet& c, const ScrollbarColorSet& saved) {
    c.Quick = saved.Quick;
    c.QuickBase = saved.QuickBase;
    c.QuickFace = saved.QuickFace;
    SetPartColors(c, PartColorsOf(saved));
}

bool ReadScrollbarLine(std::string_view line, ScrollbarColorSet& c, ScrollbarSpareValues& spares) {
    std::vector<std::string> f;
    if (!ReadRecordLine(line, ScrollbarKinds, f)) return false;
    // Pointer i takes field 1 + i, so Quick comes from field 1 and Track from field 10; the spares
    // follow at 11 to 13 and 14 to 16. WriteScrollbarLine must list the values in this same order.
    int* numbers[10] = {&c.Quick, &c.QuickBase, &c.QuickFace, &c.Arrow, &c.Light3D,
                        &c.HiLight, &c.Face,      &c.Shadow,    &c.DarkShadow, &c.Track};
    c.Name = f[0];
    for (int i = 0; i < 10; ++i) *numbers[i] = static_cast<int>(RecordNumber(f[1 + i]));
    for (int i = 0; i < 3; ++i) {
        spares.Spare[i] = static_cast<int>(RecordNumber(f[11 + i]));
        spares.SpareText[i] = f[14 + i];
    }
    return true;
}

std::string WriteScrollbarLine(const ScrollbarColorSet& c, const ScrollbarSpareValues& spares) {
    std::vector<std::string> f = {c.Name};
    for (int n : {c.Quick, c.QuickBase, c.QuickFace, c.Arrow, c.Light3D, c.HiLight, c.Face, c.Shadow, c.DarkShadow,
                  c.Track, spares.Spare[0], spares.Spare[1], spares.Spare[2]})
        f.push_back(std::to_string(n));
    for (const std::string& t : spares.SpareText) f.push_back(t);
    return WriteRecordLine(f, ScrollbarKinds);
}

int LoadPageScrollbarColors() {
    std::string bytes;
    if (!ReadWholeFile(AppPaths.PageScrollbarPath, bytes)) return 0;
    std::vector<std::string> lines = RecordLines(bytes);
    if (lines.empty()) return 0;
    ScrollbarColorSet colors;
    ScrollbarSpareValues spares;
    if (!ReadScrollbarLine(lines[0], colors, spares)) return 0;
    PageScrollbarColors = colors;
    ScrollbarSpares = spares;
    return 1;
}

bool SavePageScrollbarColors(const std::string& name) {
    PageScrollbarColors.Name = name;
    // The file is replaced by this single record, so further lines of an older file are not kept.
    return WriteFileReplacing(AppPaths.PageScrollbarPath, WriteScrollbarLine(PageScrollbarColors, ScrollbarSpares) + "\r\n");
}
