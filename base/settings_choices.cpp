/*
 * Turns stored settings into the cell texts of a twelve-row grid, and a click on a cell back into
 * a changed setting. Two-valued rows go through the flag table behind PairOf, the log-size and
 * window-size rows step through lists that pair a stored value with its text, and the subject row
 * swaps two words. A click works from the text on display, not from the stored value, so the
 * caller has to pass what the cell really shows. The remaining functions parse sizes and test them
 * against a limit.
 */
#include "base/settings_choices.h"

#include <cstdlib>
#include <iterator>

#include "text/text_util.h"

namespace {

// The index is the row minus one, so the order here must match SettingsRow and the table in
// PairOf.
const char* const kQuestions[SettingsRowCount] = {
    "Do you want to see Tool Tips? Tool Tips are the text balloons that you see when you move the mouse cursor "
    "over a button.",
    "Do you want to see the most recent messages at the top of the lists?",
    "You can have the Menu's at the left or at the right side of your screen. Click to switch.",
    "Should Ostra Mail check your ACTIVE account(s) at Start Up?",
    "Automatically position the mouse cursor at default choice?",
    "Do you want the clock in 24H or AM/PM format?",
    "ZIP the Log file automatically if the file size is larger than... (click for multiple options)",
    "While extracting messages, move duplicate files\r\nfirst to the Recycle Bin, without asking for permission.",
    "Make default size smaller than monitor size. (click for multiple options)\r\nYou need to restart the Ostra Mail "
    "program...",
    "Do you want the Subject Line reminder at the start or at the end\r\nwhen you are writing a New Message?",
    "Do you want to see the Sender's photo in the Main Window?",
    "Do you want the QUOTE at the end of the message in a reply?",
};

// A stored value and the text its cell shows, in click order.
struct Step {
    const char* stored;
    const char* shown;
};
constexpr Step kZipSteps[] = {{"1", "250 KB"}, {"2", "500 KB"}, {"3", "750 KB"}, {"4", "1 MB"}, {"0", "MANUAL"}};
constexpr Step kSizeSteps[] = {
    {"A", "800x600"},   {"B", "1024x768"},  {"C", "1152x864"},  {"D", "1280x768"},  {"E", "1280x960"},
    {"F", "1280x1024"}, {"G", "1400x1050"}, {"H", "1600x1200"}, {"I", "1800x1440"}, {"J", "1920x1200"},
    {"K", "1920x1440"}, {"Z", "Custom"},
};

// Finds a stored value by exact comparison, so "a" does not match "A". Null means the value is not
// in the table, and the callers put their own fallback in its place.
template <size_t N>
const Step* StoredStep(const Step (&steps)[N], const std::string& stored) {
    for (const Step& s : steps)
        if (stored == s.stored) return &s;
    return nullptr;
}

// The step after the one whose text the cell shows; the first after a text of none.
template <size_t N>
const Step& NextStep(const Step (&steps)[N], const std::string& shown) {
    // The remainder closes the circle: in kZipSteps "1 MB" at index 3 leads to index 4, "MANUAL",
    // and from there (4 + 1) % 5 is 0, which is "250 KB".
    for (size_t i = 0; i < N; ++i)
        if (shown == steps[i].shown) return steps[(i + 1) % N];
    return steps[0];
}

// A two-valued option: the flag value and cell text of its first value, and of its second.
struct Pair {
    // Null marks a row that is not two-valued.
    int SettingsChoices::* flag;
    // Is 1 or 0. With 0 the flag says the opposite of the cell: NoAutoCursor at 0 shows "YES".
    int firstValue;
    const char* first;
    const char* second;
};

const Pair* PairOf(int row) {
    static constexpr Pair kPairs[] = {
        {&SettingsChoices::ShowToolTips, 1, "YES", "NO"},
        {&SettingsChoices::ReverseSort, 1, "YES", "NO"},
        {&SettingsChoices::ListAtLeft, 1, "RIGHT", "LEFT"},
        {&SettingsChoices::RunAtStartUp, 1, "YES", "NO"},
        {&SettingsChoices::NoAutoCursor, 0, "YES", "NO"},
        {&SettingsChoices::TIME24, 1, "24H", "AM/PM"},
        {nullptr, 0, nullptr, nullptr},
        {&SettingsChoices::MoveDuplicatesToBin, 1, "YES", "NO"},
        {nullptr, 0, nullptr, nullptr},
        {nullptr, 0, nullptr, nullptr},
        {&SettingsChoices::DoNotShowPhoto, 0, "YES", "NO"},
        {&SettingsChoices::QuoteAtEnd, 1, "YES", "NO"},
    };
    // The range test has to come first, because the flag test already indexes the table.
    if (row < 1 || row > SettingsRowCount || !kPairs[row - 1].flag) return nullptr;
    return &kPairs[row - 1];
}

}  // namespace

const char* SettingsQuestion(int row) {
    return row >= 1 && row <= SettingsRowCount ? kQuestions[row - 1] : "";
}

std::string SettingsValueText(int row, const SettingsChoices& c) {
    if (const Pair* pair = PairOf(row)) {
        // When firstValue is 1, any nonzero flag counts as the first value, so a stored 2 still
        // shows "YES".
        const bool first = pair->firstValue ? c.*pair->flag != 0 : c.*pair->flag == 0;
        return first ? pair->first : pair->second;
    }
    switch (row) {
    case SettingsRow::ZipLog: {
        // An empty or unknown ZIPLOG finds no step and shows "MANUAL", the text that belongs to
        // "0"; the next click then leads to "250 KB".
        const Step* step = StoredStep(kZipSteps, c.ZIPLOG);
        return step ? step->shown : "MANUAL";
    }
    // KnownWindowSizeLetter returns a letter of this same table, "B" for an unknown one, so the
    // lookup finds a step and the pointer can be used untested.
    case SettingsRow::WindowSize: return StoredStep(kSizeSteps, KnownWindowSizeLetter(c.OMSIZE))->shown;
    case SettingsRow::SubjectPrompt: return c.SubjectPrompt;
    }
    return "";
}

std::string SwitchSettingsChoice(int row, const std::string& shown, SettingsChoices& c) {
    if (const Pair* pair = PairOf(row)) {
        const bool toSecond = shown == pair->first;
        // Writes 0 or 1 whatever number was there before. ToolTips showing "YES" goes to its
        // second value with firstValue 1, so both sides are true and the flag becomes 0;
        // NoAutoCursor showing "YES" has firstValue 0, the sides differ and the flag becomes 1.
        c.*pair->flag = toSecond == (pair->firstValue != 0) ? 0 : 1;
        return toSecond ? pair->second : pair->first;
    }
    switch (row) {
    case SettingsRow::ZipLog: {
        const Step& next = NextStep(kZipSteps, shown);
        c.ZIPLOG = next.stored;
        return next.shown;
    }
    case SettingsRow::WindowSize: {
        const Step& next = NextStep(kSizeSteps, shown);
        c.OMSIZE = next.stored;
        return next.shown;
    }
    case SettingsRow::SubjectPrompt:
        // Any text but "Start" leads to "Start", so an empty setting gets a value with the first
        // click.
        c.SubjectPrompt = shown == "Start" ? "End" : "Start";
        return c.SubjectPrompt;
    }
    return "";
}

std::string KnownWindowSizeLetter(const std::string& letter) {
    return StoredStep(kSizeSteps, letter) ? letter : "B";
}

double SizeFieldValue(const std::string& text) {
    const std::string trimmed = ansi::Trim(text);
    // Only a plain decimal number counts: no "inf", "nan" or hexadecimal.
    size_t end = trimmed.empty() || (trimmed[0] != '-' && trimmed[0] != '+') ? 0 : 1;
    // Moves end past a run of digits, possibly an empty one. "-12.5px" is cut to "-12.5" this way,
    // and "1e3" to "1".
    const auto digits = [&] {
        while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9') ++end;
    };
    digits();
    if (end < trimmed.size() && trimmed[end] == '.') {
        ++end;
        digits();
    }
    // Without digits what is left is empty, a sign, a point or both, and strtod makes 0 of that.
    return std::strtod(trimmed.substr(0, end).c_str(), nullptr);
}

std::string CustomSizeCheckText(double customWidth, double customHeight, int workspaceWidth, int workspaceHeight) {
    std::string text;
    // A size equal to the workspace fits. When both sides are too large, the two sentences end up
    // in one text, with a blank line between them.
    if (customWidth > workspaceWidth) text = "Custom Width cannot be greater than Workspace Width.";
    if (customHeight > workspaceHeight) text += "\r\n\r\nCustom Height cannot be greater than Workspace Height.";
    return text;
}

std::string WorkspaceSizeText(int pixels) { return ansi::NumberText(pixels) + " pixels"; }

std::string DefaultPhotoSizeText(const std::string& width, const std::string& height) {
    // A side of 90 passes and 90.5 does not. A text that holds no number counts as 0 and passes
    // too.
    if (SizeFieldValue(width) <= DefaultPhotoSide && SizeFieldValue(height) <= DefaultPhotoSide) return "";
    return "Picture Width is " + width + "\r\nPicture Height is " + height +
           "\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.";
}
