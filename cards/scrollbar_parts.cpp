/*
 * Holds the text boxes' shared scroll-bar colours and turns seven part colours into script
 * assignments, one line for each part.
 */
#include "cards/scrollbar_parts.h"

#include <utility>

#include "toolkit/color_text.h"

TextboxScrollbarColorSet TextboxScrollbarColors;

std::vector<std::string> TextBoxScrollbarScriptLines(const ScrollbarPartColors& p) {
    // Each name is the middle of a style property: "arrow" becomes
    // omtext.style.scrollbararrowcolor.
    const std::pair<const char*, int> parts[] = {{"arrow", p.Arrow},  {"3dlight", p.Light3D}, {"highlight", p.HiLight},
                                                 {"shadow", p.Shadow}, {"track", p.Track},     {"face", p.Face},
                                                 {"darkshadow", p.DarkShadow}};
    std::vector<std::string> lines;
    for (const auto& [name, color] : parts)
        lines.push_back(std::string("omtext.style.scrollbar") + name + "color=\"" + ColorToHex(color) + "\"");
    return lines;
}
