#pragma once
// The seven part colours of a text box's scroll bar, as the card and wizard files keep them and
// the scroll-bar colour window edits them (colour numbers, red in the low byte).
#include <string>
#include <vector>

struct ScrollbarPartColors {
    int Arrow = 0;       // the arrow glyphs
    int Light3D = 0;     // outer top and left edge of the buttons and the thumb
    int HiLight = 0;     // inner top and left edge
    int Face = 0;        // face of the buttons and the thumb
    int Shadow = 0;      // inner bottom and right edge
    int DarkShadow = 0;  // outer bottom and right edge
    int Track = 0;       // the track between the buttons
};

// The seven script lines of a page's load handler that give the text box "omtext" these colours.
std::vector<std::string> TextBoxScrollbarScriptLines(const ScrollbarPartColors& parts);

// The seven part colours, and the transparent colour that only the wizard page uses.
struct TextboxScrollbarColorSet : ScrollbarPartColors {
    int Transparent = 0;     // 1: the parts in TransColor show transparent
    std::string TransColor;  // RRGGBB
};

// The text boxes' scroll-bar colours of the whole program: the card or wizard file read last set
// them, the scroll-bar colour window edits them, and the pages and files written take them.
extern TextboxScrollbarColorSet TextboxScrollbarColors;
