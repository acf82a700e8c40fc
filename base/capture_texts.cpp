/*
 * Turns the choices of a screen capture into file names, a problem message and the command-line
 * parameters for an outside image viewer, and keeps a list of programs as text. Nothing here
 * touches the disk or starts a program: whether a file exists comes in as a callback or a flag,
 * and results go back as plain values. A choice should pass CaptureChoiceProblem before
 * ConversionParameters uses it, since the switch builders put 0 for an empty box instead of
 * refusing it.
 */
#include "base/capture_texts.h"
#include <cstdio>
#include "text/text_util.h"

// Cuts at the first dot, not the last: "trip.old.jpg" gives "trip", and ".jpg" gives an empty
// name, which callers treat as no name.
std::string CaptureBaseName(std::string_view name) {
    std::string trimmed = ansi::Trim(name);
    return trimmed.substr(0, trimmed.find('.'));
}

bool IsPlainFileName(std::string_view name) { return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos; }

std::string WithTrailingBackslash(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\') return folder;
    return folder + "\\";
}

std::string CaptureNumberText(int number) {
    if (number < 1) return "";
    char text[16];
    // The remainder keeps the text at four digits: 7 gives "_0007", but 10000 would wrap to
    // "_0000".
    std::snprintf(text, sizeof text, "_%04d", number % 10000);
    return text;
}

std::string CaptureJpegPath(const std::string& folder, const std::string& name, const std::string& numberText) {
    return WithTrailingBackslash(folder) + name + numberText + ".jpg";
}

// Returns the lowest free number, so gaps left by deleted files are filled again. 0 means no
// number is wanted or the name is empty, and CaptureNumberText turns it into no suffix; -1 means
// every number is taken.
int NextCaptureNumber(bool addNumber, const std::string& folder, const std::string& name,
                      const std::function<bool(const std::string&)>& exists) {
    const std::string base = CaptureBaseName(name);
    if (!addNumber || base.empty()) return 0;
    for (int n = 1; n <= LastCaptureNumber; ++n)
        if (!exists(CaptureJpegPath(folder, base, CaptureNumberText(n)))) return n;
    return -1;
}

char CaptureOptionOf(std::string_view setting) {
    const std::string value = ansi::Trim(setting);
    // The range test relies on the option letters running without a gap from Full to ViewerOnly.
    if (value.size() == 1 && value[0] >= CaptureOption::Full && value[0] <= CaptureOption::ViewerOnly) return value[0];
    return CaptureOption::Full;
}

// Reads leading digits only: " 12px" gives 12, while "px" and an empty box give 0. The cap is
// tested after each digit, so a long row of digits can't overflow.
int BoxNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if ((value = value * 10 + (text[i] - '0')) > 1000000000) return 1000000000;
    return static_cast<int>(value);
}

std::string CaptureChoiceProblem(const CaptureChoice& c) {
    const std::string base = CaptureBaseName(c.name);
    if (base.empty() || !IsPlainFileName(base)) return "Enter a file name (without .JPG extension).";
    if (c.addNumber && !c.numberLeft)
        return "Every number from _0001 to _9999 is taken for this file name: enter another name.";
    // The clipboard choice still needs a valid name and number, but no size, so it leaves before
    // the box checks.
    if (c.option == CaptureOption::Clipboard) return "";
    if (c.option == CaptureOption::Percent && BoxNumber(c.percent) < 1) return "Enter custom Percentage, please.";
    if (c.option == CaptureOption::Size) {
        const int width = BoxNumber(c.width), height = BoxNumber(c.height);
        // With the aspect ratio kept, one side is enough; the empty one reaches the viewer as 0.
        if (width < 1 && height < 1) return "Enter custom Width and/or Height, please.";
        if (!c.keepAspect && width < 1) return "Enter custom Width, please.";
        if (!c.keepAspect && height < 1) return "Enter custom Height, please.";
    }
    return "";
}

namespace {
// The box's digits, "0" when it has none: what goes between the viewer's quotes is a plain number.
std::string Digits(std::string_view text, const char* empty) {
    std::string digits;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? empty : digits;
}

std::string ResizeSwitches(const std::string& resize, bool aspect) {
    // The leading blank separates the switches from the bitmap path, and "/convert=" must stay
    // last because the JPEG path is appended directly to it.
    return " /silent /one /resize=(" + resize + ") /resample" + (aspect ? " /aspectratio" : "") +
           " /killmesoftly /convert=";
}
}  // namespace

std::string ConversionSwitches(const CaptureChoice& c) {
    switch (c.option) {
    case CaptureOption::ThreeQuarters: return ResizeSwitches("75p,75p", false);
    case CaptureOption::Half: return ResizeSwitches("50p,50p", false);
    case CaptureOption::Quarter: return ResizeSwitches("25p,25p", false);
    case CaptureOption::Percent: {
        const std::string p = Digits(ansi::Trim(c.percent), "0");
        return ResizeSwitches(p + "p," + p + "p", false);
    }
    case CaptureOption::Size:
        return ResizeSwitches(Digits(c.width, "0") + "," + Digits(c.height, "0"), c.keepAspect);
    default: return ResizeSwitches("100p,100p", false);
    }
}

std::string ConversionParameters(const std::string& bitmap, const CaptureChoice& choice, const std::string& jpeg) {
    return "\"" + bitmap + ConversionSwitches(choice) + jpeg + "\"";
}

std::string PathParameter(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

std::string ClipboardPasteParameters(const std::string& jpeg) { return "/clippaste /convert=" + PathParameter(jpeg); }

// The clock test ends a wait that runs past midnight, when the second of the day falls from 86399
// to 0.
bool CaptureWaitOver(bool jpegExists, unsigned elapsedMs, int startSecondOfDay, int nowSecondOfDay) {
    return jpegExists || elapsedMs >= CaptureWaitLimitMs || nowSecondOfDay < startSecondOfDay;
}

std::vector<std::string> ProgramListLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t next = 0;
    for (size_t pos = 0; pos < text.size(); pos = next) {
        const size_t end = ansi::LineEnd(text, pos, &next);
        std::string line = ansi::Trim(ansi::Strip(text.substr(pos, end - pos), "\r"));
        if (!line.empty()) lines.push_back(line);
        // Ends the loop if the line search did not move forward, which would otherwise repeat the
        // same line forever.
        if (next <= pos) break;
    }
    return lines;
}

std::string ProgramListText(const std::vector<std::string>& programs) {
    std::string text;
    for (const std::string& p : programs) text += p + "\r\n";
    return text;
}

// Ignores case because Windows paths differing only in case normally name the same file.
bool ProgramListed(const std::vector<std::string>& programs, const std::string& path) {
    for (const std::string& p : programs)
        if (ansi::EqualsNoCase(p, path)) return true;
    return false;
}
