#pragma once
// The one-image page of the table wizard: up to ten nested picture frames filling the window,
// a text box and a picture box placed side by side or one above the other, a background sound
// and a reveal transition that brings the picture in.
#include <string>

#include "cards/wizard_page_parts.h"

// The whole page, lines ended by CR LF. Files that do not exist are left out.
std::string BuildImagePage(const WizardSettingsValues& settings, const WizardPageInput& input);
