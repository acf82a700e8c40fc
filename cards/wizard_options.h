#pragma once
// The texts of the table wizard's drop-down lists: one fixed table in six groups. A choice is
// stored as the very text of its entry, blanks included, and the pages recognise it by that text.
#include <array>
#include <span>
#include <string_view>

enum class WizardOptionGroup : int {
    Placements,          // "Pos."
    ScrollDirections,    // "Scroll" of every slot row
    BorderStyles,        // "Style" of the text box and frames 1 to 9
    OuterBorderStyles,   // "Style" of the outer background
    RevealTransitions,   // "Transition" of a one-image page
    SlideTransitions,    // "Transition" of a slide show
};
constexpr int WizardOptionGroupCount = 6;

extern const std::array<std::string_view, 87> WizardOptionTable;

// The entries of one group, in list order.
std::span<const std::string_view> WizardOptions(WizardOptionGroup group);

// The entry of the group a stored text selects: the equal one (for slide transitions, equal once
// both are trimmed of blanks), else 0.
int WizardOptionIndex(WizardOptionGroup group, std::string_view stored);

// The reveal transition a stored `Style` 12 names: the number 0 to 23 it starts with, or -1 for
// none (two leading blanks, or anything that is not such a number).
int RevealTransitionNumber(std::string_view stored);
