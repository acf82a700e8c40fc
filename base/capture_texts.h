#pragma once
// The screen capture's own texts and decisions, without a window: the capture file's name and
// number, the checks of the capture dialog's OK, the viewer's command lines, the wait for the
// converted file, and the list of graphics programs (om_capt.dat).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The file name as the capture uses it: trimmed and cut before its first ".".
std::string CaptureBaseName(std::string_view name);
// True when no character of the name is one a file name may not hold (\ / : * ? " < > |).
bool IsPlainFileName(std::string_view name);

// The first free capture number of folder + name + "_nnnn.jpg" (1 to 9999) as `exists` sees the
// files; 0 when no number goes into the name (addNumber off or an empty name), -1 when all are
// taken.
constexpr int LastCaptureNumber = 9999;
int NextCaptureNumber(bool addNumber, const std::string& folder, const std::string& name,
                      const std::function<bool(const std::string& path)>& exists);
// "_0003" for 3; "" for 0 and -1.
std::string CaptureNumberText(int number);
// The folder with a backslash at its end (none added to an empty folder).
std::string WithTrailingBackslash(const std::string& folder);
// The converted capture: folder + "\" + name + number text + ".jpg".
std::string CaptureJpegPath(const std::string& folder, const std::string& name, const std::string& numberText);

// The size choices of ScreenCapOption.
namespace CaptureOption {
constexpr char Full = '1', ThreeQuarters = '2', Half = '3', Quarter = '4', Percent = '5', Size = '6',
               Clipboard = '7', ViewerOnly = '8';
}
// The option the setting selects; any other value is 100%.
char CaptureOptionOf(std::string_view setting);

// What the capture dialog holds when OK is pressed.
struct CaptureChoice {
    std::string name{};       // the file name box as typed
    bool addNumber = false;
    bool numberLeft = true;   // false when NextCaptureNumber found every number taken
    char option = CaptureOption::Full;
    std::string percent{}, width{}, height{};  // the custom boxes
    bool keepAspect = true;
};
// The leading whole number of a box's text (blanks before it skipped), 0 when none.
int BoxNumber(std::string_view text);
// The text OK answers with, "" when the choice may go ahead.
std::string CaptureChoiceProblem(const CaptureChoice& choice);

// The viewer's switches for the choice's size, from " /silent" to "/convert=".
std::string ConversionSwitches(const CaptureChoice& choice);
// What follows the viewer's path: the bitmap, the switches and the JPEG in one pair of quotes.
std::string ConversionParameters(const std::string& bitmap, const CaptureChoice& choice, const std::string& jpeg);
// A path as one parameter: in double quotes when it holds a blank, else as it is.
std::string PathParameter(const std::string& path);
// The two parameters of Save Clipboard: the paste into J, then J alone.
std::string ClipboardPasteParameters(const std::string& jpeg);

// The wait for the converted file is over once it exists, 20 seconds have passed, or the clock
// went past midnight (the second of the day is below the one the wait started at).
constexpr unsigned CaptureWaitLimitMs = 20000;
bool CaptureWaitOver(bool jpegExists, unsigned elapsedMs, int startSecondOfDay, int nowSecondOfDay);

// om_capt.dat: one program path a line. The lines in order, blanks and a CR trimmed, empty ones
// left out.
std::vector<std::string> ProgramListLines(std::string_view text);
std::string ProgramListText(const std::vector<std::string>& programs);
// True when the list holds the path, letter case ignored.
bool ProgramListed(const std::vector<std::string>& programs, const std::string& path);
