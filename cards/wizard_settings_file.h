#pragma once
// The table wizard's settings (om-wizard.ini): a "Message=" line ahead of the sections, the
// text box's scroll-bar colours under [Scrollbar], the page and its thirteen slots under
// [Wizard]. Pure: text in, text out; the disk is in cards/wizard_settings.h.
#include <array>
#include <string>
#include <string_view>

#include "cards/scrollbar_parts.h"

constexpr int WizardSlots = 13;
// Slots 0 to 9 are the nested frames (0 the outermost), 10 the text and picture boxes, 11 the
// background sound, 12 the main picture; Style[12] holds the transition's option text.
constexpr int TextBoxSlot = 10, SoundSlot = 11, MainPictureSlot = 12;

// The six per-slot arrays.
struct WizardSlotArrays {
    std::array<std::string, WizardSlots> File;     // full path, or empty
    std::array<int, WizardSlots> Color{};          // border colour, red in the low byte
    std::array<std::string, WizardSlots> Width;    // border width, as typed
    std::array<std::string, WizardSlots> Padding;  // cell padding, as typed
    std::array<std::string, WizardSlots> Style;    // border style option text
    std::array<std::string, WizardSlots> Scroll;   // scroll direction option text
};

struct WizardSettingsValues : WizardSlotArrays {
    std::string Message;       // line breaks are CR LF
    std::string MessageColor;  // RRGGBB
    std::string Placement;     // a placement option text
    std::string Opacity;       // percent
    std::string TTime;         // transition seconds
    std::string VTime;         // seconds each slide stays
    std::string SlideShow;     // "1" slide show, "0" one image
    std::string WEBPage;       // "1": the page gets its own copies of its files
    std::string WEBPageDir;
};

// The file text, 98 lines with CR LF endings.
std::string WriteWizardText(const WizardSettingsValues& wizard, const TextboxScrollbarColorSet& scrollbar);

// Reads the file text with the file's defaults. A text without a "Message=" line keeps the
// message as it was.
void ReadWizardText(std::string_view text, WizardSettingsValues& wizard, TextboxScrollbarColorSet& scrollbar);

// What a missing file gives: the seven part colours' defaults, nothing else touched.
void ApplyMissingWizardFile(TextboxScrollbarColorSet& scrollbar);
