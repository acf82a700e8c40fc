#pragma once
// The settings window's twelve options without a window: each row's question, the value its
// cell shows for the settings, and what a click on that value makes of them; the checks of the
// custom window size and of a default photo's size.
#include <string>

// The options the grid shows, as the settings hold them.
struct SettingsChoices {
    int ShowToolTips = 1;  // NoToolTips held inverted
    int ReverseSort = 0, ListAtLeft = 0, RunAtStartUp = 0, NoAutoCursor = 0, TIME24 = 0;
    std::string ZIPLOG;
    int MoveDuplicatesToBin = 0;
    std::string OMSIZE;
    std::string SubjectPrompt;
    int DoNotShowPhoto = 0, QuoteAtEnd = 0;
    bool operator==(const SettingsChoices&) const = default;
};

// The grid's rows, 1 to 12.
namespace SettingsRow {
enum : int {
    ToolTips = 1, ReverseSort, MenuSide, CheckAtStart, AutoCursor, Clock, ZipLog, Duplicates, WindowSize,
    SubjectPrompt, SenderPhoto, QuoteAtEnd,
};
}
constexpr int SettingsRowCount = 12;

// The row's question, its line breaks CR LF; "" outside 1 to 12.
const char* SettingsQuestion(int row);
// The text the row's value cell shows for the choices; "" outside 1 to 12.
std::string SettingsValueText(int row, const SettingsChoices& choices);
// A click on the row's value cell, which shows `shown`: the option gets its next value (a
// two-valued one its second when the cell shows its first, else its first) and the text the
// cell shows afterwards is returned. Outside 1 to 12 nothing changes and "" is returned.
std::string SwitchSettingsChoice(int row, const std::string& shown, SettingsChoices& choices);

// The window-size letters "A" to "K" and "Z" stay; any other becomes "B".
std::string KnownWindowSizeLetter(const std::string& letter);

// The number a size field's text begins with (blanks before it skipped); 0 when none.
double SizeFieldValue(const std::string& text);
// The Custom Window Size check: "" when the custom size fits the workspace, else the message
// naming what is too large.
std::string CustomSizeCheckText(double customWidth, double customHeight, int workspaceWidth, int workspaceHeight);
// The workspace measures as the dialog shows them: " 1024 pixels".
std::string WorkspaceSizeText(int pixels);

// A default photo may be at most 90 x 90 pixels.
constexpr int DefaultPhotoSide = 90;
// "" when a picture of this width and height (decimal texts as the picture reader gives them)
// may be the default photo, else the message that refuses it.
std::string DefaultPhotoSizeText(const std::string& width, const std::string& height);
