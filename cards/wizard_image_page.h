#pragma once
// The pages of the table wizard. The one-image page: up to ten nested picture frames filling the window,
// a text box and a picture box placed side by side or one above the other, a background sound
// and a reveal transition that brings the picture in.
#include <functional>
#include <string>
#include <vector>

#include "cards/wizard_page_parts.h"

// The whole page, lines ended by CR LF. Files that do not exist are left out.
std::string BuildImagePage(const WizardSettingsValues& settings, const WizardPageInput& input);

// The slide show: the same frames and text box, with a box of the slides (full paths, trimmed)
// shown one after another at slide 1's size through the transition named by Style 12. `coin`
// draws the random wipe style and motion of "Wipe - Gradient" (true: 1 and "reverse").
std::string BuildSlideShowPage(const WizardSettingsValues& settings, const WizardPageInput& input,
                               const std::vector<std::string>& slides, const std::function<bool()>& coin);
