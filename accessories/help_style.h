#pragma once
// om-info.css, the style sheet every help page shares, from the [Help] colours and font size;
// and the rules the help colours window applies to what the user types.
#include <string>

struct HelpStyleValues {
    std::string TextColor, BGColor, LinkColor, SCRBARColor, TOPBARColor;  // RRGGBB
    std::string FontSize;                                                 // points
};

// The small set is written while the help colours window shows the page in its narrow pane; the
// large set is what the help pages use otherwise.
enum class HelpSizeSet { Large, Small };

// The whole sheet, CR LF after every line. The font size is taken as the number it reads as.
std::string HelpStyleSheet(const HelpStyleValues& values, HelpSizeSet set);

// The number a font-size text begins with ("10.5pt" reads as 10.5, "abc" as 0).
double FontSizeNumber(const std::string& text);
// A size as the sheet and the settings write it: "12", "8.5".
std::string FontSizeText(double points);
// A typed font size as it is stored: "12" when blank, else the number it reads as, within 9 to 24.
std::string TidyHelpFontSize(const std::string& typed);

// The five colours the help colours window's Default button sets; FontSize is not among them.
HelpStyleValues DefaultHelpColors(const std::string& fontSize);
