#pragma once
// The scroll-bar colours of the page wizard's page (om_mbar.dat), the line form they share with
// the theme scroll-bar records, and the six spare values both records carry.
#include <string>
#include <string_view>

#include "cards/scrollbar_parts.h"

// Carried from file to file, never interpreted: one storage for the page record and the theme
// scroll-bar records, so that loading either sets them and saving either writes them.
struct ScrollbarSpareValues {
    int Spare[3] = {0, 0, 0};
    std::string SpareText[3];
};
extern ScrollbarSpareValues ScrollbarSpares;

// The colours of one scroll-bar record (COLORREF numbers, red in the low byte).
struct ScrollbarColorSet {
    std::string Name;
    int Quick = 1;  // 1: QuickBase and QuickFace apply; 0: the seven part colours
    int QuickBase = 12632256, QuickFace = 12632256;
    int Arrow = 0, Light3D = 13423316, HiLight = 16777215, Face = 13423316, Shadow = 8684164,
        DarkShadow = 4473412, Track = 14474972;
};

// The seven part colours of a record, and the record's parts set from seven.
ScrollbarPartColors PartColorsOf(const ScrollbarColorSet& colors);
void SetPartColors(ScrollbarColorSet& colors, const ScrollbarPartColors& parts);
// The ten colour values (Quick, the two quick colours, the seven parts) put back from `saved`, as
// a window's Cancel does; the name stays.
void RestoreScrollbarColors(ScrollbarColorSet& colors, const ScrollbarColorSet& saved);

// The seventeen-field line: name, Quick, QuickBase, QuickFace, the seven parts, three spare
// numbers and three spare texts. Reading sets `spares` only for a whole line.
bool ReadScrollbarLine(std::string_view line, ScrollbarColorSet& colors, ScrollbarSpareValues& spares);
std::string WriteScrollbarLine(const ScrollbarColorSet& colors, const ScrollbarSpareValues& spares);

extern ScrollbarColorSet PageScrollbarColors;
// The first record of om_mbar.dat into PageScrollbarColors and ScrollbarSpares: 1; 0 and
// nothing changed when the file is missing, empty or damaged.
int LoadPageScrollbarColors();
// Names the record and writes om_mbar.dat anew with it; false when the file cannot be written.
bool SavePageScrollbarColors(const std::string& name);
