/*
 * Keeps the texts of all six lists in one flat array and cuts it into views by group, so the
 * array's order, the group sizes and the enum must agree. Lookups go the other way, from a stored
 * text to its position within a group, or to a transition number through its first two characters.
 * The views point into the static table and own nothing.
 */
#include "cards/wizard_options.h"

namespace {

// Entries per group, in the enum's order; they add up to the table's 87. Adding an entry means
// raising its group's size here and the array length, or the later groups shift.
constexpr int kGroupSizes[WizardOptionGroupCount] = {4, 9, 9, 3, 25, 37};

constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

const std::array<std::string_view, 87> WizardOptionTable = {
    // Placements
    "Vertical - Image Top", "Vertical - Image Bottom", "Horizontal - Image Left", "Horizontal - Image Right",
    // Scroll directions
    "No scroll", "Up", "Down", "Left", "Right", "Up-Left", "Up-Right", "Down-Left", "Down-Right",
    // Border styles
    "none", "Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "Solid",
    // Outer border styles
    "none", "Ridge", "Solid",
    // Reveal transitions: the browser's transition number, right-aligned in two places
    "    No Transition", " 0  Box IN", " 1  Box OUT", " 2  Circle IN", " 3  Circle OUT", " 4  Wipe Up",
    " 5  Wipe Down", " 6  Wipe RIGHT", " 7  Wipe LEFT", " 8  Vertical Blinds", " 9  Horizontal Blinds",
    "10  Checkerboard Across", "11  Checkerboard Down", "12  Random Dissolve", "13  Split Vertical IN",
    "14  Split Vertical OUT", "15  Split Horizontal IN", "16  Split Horizontal OUT", "17  Strips LEFT Down",
    "18  Strips LEFT Up", "19  Strips RIGHT Down", "20  Strips RIGHT Up", "21  Random Bars Horizontal",
    "22  Random Bars Vertical", "23  Completely Random",
    // Slide transitions
    "  Wipe - Gradient", "  Wipe - Clock", "  Wipe - Wedge", "  Wipe - Radial", "  Pixelate", "  Wheel",
    "  Barn - Vertical In", "  Barn - Vertical Out", "  Barn - Horizontal In", "  Barn - Horizontal Out",
    "  Bars - Vertical", "  Bars - Horizontal", "  Blinds - Horizontal", "  Blinds - Vertical",
    "  Checkerboard - Horizontal", "  Checkerboard - Vertical", "  Fade", "  Inset", "  Iris - Diamond",
    "  Iris - Circle", "  Iris - Cross", "  Iris - Plus", "  Iris - Square", "  Iris - Star", "  Slide - Hide",
    "  Slide - Push", "  Slide - Swap", "  Random Dissolve", "  Spiral", "  Stretch - Push", "  Stretch - Spin",
    "  Stretch - Hide", "  Strips - LeftDown", "  Strips - LeftUp", "  Strips - RightDown", "  Strips - RightUp",
    "  ZigZag",
};

std::span<const std::string_view> WizardOptions(WizardOptionGroup group) {
    size_t start = 0;
    const int g = static_cast<int>(group);
    // Skips the groups before this one: for BorderStyles 4 + 9 = 13, so the view covers entries 13
    // to 21.
    for (int i = 0; i < g; ++i) start += kGroupSizes[i];
    return std::span<const std::string_view>(WizardOptionTable).subspan(start, kGroupSizes[g]);
}

int WizardOptionIndex(WizardOptionGroup group, std::string_view stored) {
    const bool trimmed = group == WizardOptionGroup::SlideTransitions;
    // The search stays inside one group because texts such as "none" and "Ridge" occur in two of
    // them.
    const auto options = WizardOptions(group);
    for (size_t i = 0; i < options.size(); ++i) {
        if (trimmed ? TrimBlanks(options[i]) == TrimBlanks(stored) : options[i] == stored)
            return static_cast<int>(i);
    }
    // An unknown or empty text gives the same result as a match on the first entry.
    return 0;
}

int RevealTransitionNumber(std::string_view stored) {
    // Two characters suffice because the table right-aligns its numbers: " 7  Wipe LEFT" gives "
    // 7", trimmed to "7", hence 7.
    std::string_view head = stored.substr(0, 2);
    if (head == "  ") return -1;
    head = TrimBlanks(head);
    if (head.empty()) return -1;
    int n = 0;
    for (char c : head) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    // Two digits can reach 99, so numbers past the last transition are turned away here.
    return n <= 23 ? n : -1;
}
