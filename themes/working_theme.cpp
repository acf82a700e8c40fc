#include "themes/working_theme.h"

#include <windows.h>

#include "base/paths.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

namespace {

constexpr char Break254 = '\xFE';
constexpr char Quote255 = '\xFF';

std::string QuotesAs(std::string_view text, char replacement) {
    std::string out(text);
    for (char& c : out)
        if (c == '"') c = replacement;
    return out;
}

std::string QuotesBack(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == Quote255) c = '"';
    return out;
}

// Both writers end here: field 41 as "1" or "0", the line through a temporary file.
void WriteWorkingTheme(const std::string& subject, const std::string& text, const std::string& tagLine) {
    ThemeRecord theme = CurrentThemeRecord();
    theme[TfMailToRandom] = CurrentTheme.MailToRandom != 0 ? "1" : "0";
    WriteFileReplacing(AppPaths.WorkingThemePath, WorkingThemeLine(theme, subject, text, tagLine) + "\r\n");
}

// What both writers change in CurrentTheme itself before writing it.
void MarkThemeForLine() {
    // This changes the live theme itself. WorkingThemeLine makes the same replacement again on its
    // copy, which is harmless because no double quote is left by then.
    CurrentTheme.YourHomePage = QuotesAs(CurrentTheme.YourHomePage, Quote255);
    if (CurrentTheme.Category.empty()) CurrentTheme.Category = "General";
}

void (*g_themeRestoredFollower)() = nullptr;

}  // namespace

// For example, a"b CR LF c becomes a, 255, b, 254, 254, c. A CR LF pair keeps its length while a
// lone CR or LF grows by one, which is what the extra 16 bytes reserved are for; a longer result
// still fits, as the string grows.
std::string WorkingThemeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A lone CR or LF is a line break too; the line must stay one line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += Break254;
            out += Break254;
        } else {
            out += c == '"' ? Quote255 : c;
        }
    }
    return out;
}

std::string WorkingThemeLine(ThemeRecord theme, std::string_view subject, std::string_view text,
                             std::string_view tagLine) {
    if (theme[TfCategory].empty()) theme[TfCategory] = "General";
    theme[TfHomePage] = QuotesAs(theme[TfHomePage], Quote255);
    std::vector<std::string> fields = std::move(theme.field);
    fields.push_back(QuotesAs(subject, Quote255));
    fields.push_back(WorkingThemeText(text));
    fields.push_back(QuotesAs(tagLine, '\''));
    // The kinds string needs one more letter for each of the three fields appended above, in the
    // same order.
    return WriteRecordLine(fields, std::string(ThemeFieldKinds) + "TTT");
}

std::string ThemeRollbackLine(ThemeRecord theme) {
    theme[TfHomePage] = QuotesAs(theme[TfHomePage], Quote255);
    return WriteThemeLine(theme);
}

// Only the first line counts. It is read into a local record, so `theme` is assigned only on
// success and a failed read leaves it unchanged.
bool ReadThemeRollback(std::string_view bytes, ThemeRecord& theme) {
    const std::vector<std::string> lines = RecordLines(bytes);
    ThemeRecord read;
    if (lines.empty() || !ReadThemeLine(lines.front(), read)) return false;
    read[TfHomePage] = QuotesBack(read[TfHomePage]);
    theme = std::move(read);
    return true;
}

void SaveWorkingTheme(const WorkingThemeForm& form, std::string& messageTagLine) {
    // A text of nothing but spaces and line breaks returns before CurrentTheme or the tag line is
    // touched.
    if (ansi::Strip(form.text, "\r\n ").empty()) return;
    MarkThemeForLine();
    messageTagLine = QuotesAs(messageTagLine, '\'');
    WriteWorkingTheme(form.subject, form.text, messageTagLine);
}

void SaveWorkingThemeAndSender(const WorkingThemeForm& form, std::string& messageTagLine) {
    // LogReplies is stored even when the text is blank; the sender fields below are taken over
    // only when there is a text.
    Settings.Name.LogReplies = form.logChecked ? 1 : 0;
    if (ansi::Trim(form.text).empty()) {
        DeleteFileA(AppPaths.WorkingThemePath.c_str());
        return;
    }
    NameKeys& name = Settings.Name;
    name.YourName = form.fromName;
    name.YourNick = form.signature;
    name.YourAddress = ansi::Lower(form.fromAddress);
    name.ToNick = form.toNick;
    name.YourSMTPServer = form.server;
    name.YourHello = form.hello;
    name.YourRe = form.re;
    name.YourBye = form.bye;
    // The tag line comes from the form here, and the caller's copy is overwritten with it,
    // apostrophes included.
    messageTagLine = QuotesAs(form.tagLine, '\'');
    MarkThemeForLine();
    WriteWorkingTheme(form.subject, form.text, messageTagLine);
}

void SetThemeRestoredFollower(void (*follower)()) { g_themeRestoredFollower = follower; }

void SaveThemeRollback() {
    ThemeRecord theme = CurrentThemeRecord();
    // The number is written as it stands, whereas the working theme file gets only "1" or "0". On
    // restoring, "1" gives 1 and any other text gives 0.
    theme[TfMailToRandom] = std::to_string(CurrentTheme.MailToRandom);
    WriteFileReplacing(AppPaths.ThemeRollbackPath, ThemeRollbackLine(theme) + "\r\n");
    // A home page left with 255s by a working-theme save comes back with its double quotes.
    CurrentTheme.YourHomePage = QuotesBack(CurrentTheme.YourHomePage);
}

void RestoreThemeRollback() {
    std::string bytes;
    ThemeRecord theme;
    if (ReadWholeFile(AppPaths.ThemeRollbackPath, bytes) && ReadThemeRollback(bytes, theme)) {
        PutThemeRecord(theme);
        CurrentThemeName = theme[TfName];
        CurrentTheme.NoAdLine = static_cast<int>(RecordNumber(theme[TfNoAdLine]));
        CurrentTheme.MailToRandom = theme[TfMailToRandom] == "1" ? 1 : 0;
    }
    // From here on everything also runs when the file could not be read, so Cancel still closes
    // the editor. The follower comes after the theme is put back because it shows the restored
    // values.
    if (g_themeRestoredFollower) g_themeRestoredFollower();
    LoadThemeScrollbarColors();
    if (ThemeEditor.ThemeEditorWindow) {
        DestroyWindow(ThemeEditor.ThemeEditorWindow);
        ThemeEditor.ThemeEditorWindow = nullptr;
    }
}

// Face Arial, size 10, bold and not italic gives "Arial,  10pt Bold ", with two spaces after the
// comma and one at the end.
std::string MessageFontDescription() {
    return CurrentTheme.Face + ",  " + std::to_string(CurrentTheme.Size) + "pt " +
           (CurrentTheme.Bold ? "Bold " : "Normal ") + (CurrentTheme.Italic ? "Italic " : "");
}
