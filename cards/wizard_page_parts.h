#pragma once
// What the wizard's pages take from typed and stored values: only forms that cannot change the
// page's markup or script, and the pieces both page kinds share.
#include <functional>
#include <string>
#include <string_view>

#include "cards/page_scrollbar.h"
#include "cards/wizard_settings_file.h"

// The address in the pages' title and generator line.
constexpr std::string_view WizardWebAddress = "https://www.example.com/oml/";

// Everything a page is built from besides WizardSettings.
struct WizardPageInput {
    TextboxScrollbarColorSet TextboxColors;
    ScrollbarColorSet PageColors;
    std::string TextBoxFace;
    int TextBoxSize = 12;
    bool TextBoxBold = false, TextBoxItalic = false;
    std::string FrameColorText;  // the slot-0 colour field as typed
    std::function<bool(const std::string& path)> FileExists;
    // Width and height texts of a picture.
    std::function<void(const std::string& path, std::string& width, std::string& height)> PictureSize;
    // The name a page gives a file: the path itself, or a web folder's copy's name.
    std::function<std::string(const std::string& path)> Source;
};

// Empty widths and paddings become "0"; the settings keep them so.
void FillEmptyWidthsAndPaddings(WizardSettingsValues& settings);

// The text when it is whole digits (blanks around dropped), else `otherwise`.
std::string PageNumber(std::string_view text, std::string_view otherwise);
// The text when it is digits with at most one decimal point (blanks around dropped), else `otherwise`.
std::string PageSeconds(std::string_view text, std::string_view otherwise);
// Six hexadecimal digits as they stand, else `otherwise`.
std::string PageHexColor(std::string_view text, std::string_view otherwise);
// The text when it is one of the option group's texts, else "none".
std::string PageBorderStyle(std::string_view text, bool outer);
// &, <, > and " as entities.
std::string HtmlEscape(std::string_view text);
// A font name of letters, digits, blanks, "-", "_", "," and "." only: no quotes, ";", "<", ">",
// entities or escapes.
std::string PageFontFace(std::string_view face);
// The message escaped, its line breaks (CR LF, lone CR or LF) as "<br />".
std::string PageMessageLine(std::string_view message);

// The lines every wizard page starts with, its body tag included (page scroll-bar colours and
// the page border of slot 0).
void AppendWizardPageHead(std::string& page, const WizardSettingsValues& w, const WizardPageInput& in);
