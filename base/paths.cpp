/*
 * Keeps the program's global paths and builds them from the folder it runs in. ProgramFolderOf
 * turns the module path into a folder ending in a backslash, and the SetPathGroup functions and
 * SetHelpPaths put their relative names straight behind such a prefix, so it must end that way.
 * They fill an AppPathSet passed in and may run in any order. RelocateDataPath and FolderOfPath
 * read the global ProgramFolder instead, which has to be set before they are called.
 */
#include "base/paths.h"
#include "base/files.h"
#include "text/text_util.h"
#include "toolkit/path_parts.h"

std::string CommandLine;
std::string ProgramTitle = "Ostra Mail VOVU";
HINSTANCE AppInstance = nullptr;
std::string ProgramFolder;
std::string WindowsFolder;
ScreenMetricsValues ScreenMetrics;
std::string BrowserProgId;
int UtcOffsetMinutes = 0;
std::string UtcOffsetText = "+0000";
DialogFontSpec DefaultDialogFont;
AppPathSet AppPaths;

// Relative to the program folder, with parents listed before their subfolders, so that creating
// them from top to bottom works. DataFolderCount must match the list: a count too high leaves null
// pointers at the end. Letter case varies, which Windows ignores in file names.
const char* const DataFolders[DataFolderCount] = {
    "OM_Data",
    "OM_Data\\MAILBOX",
    "OM_Data\\MAILBOX\\Inbox",
    "OM_Data\\MAILBOX\\Inbox\\[OstraCafe]",
    "OM_Data\\MAILBOX\\Inbox\\[_News]",
    "OM_Data\\MAILBOX\\Outbox",
    "OM_Data\\MAILBOX\\Outbox\\ZAD",
    "OM_Data\\MAILBOX\\Outbox\\Forward",
    "OM_Data\\MAILBOX\\Sent",
    "OM_Data\\Attached",
    "OM_Data\\OM_EML files",
    "OM_Data\\OM_OMF files",
    "OM_Data\\OM_MHT files",
    "OM_Data\\OM_LogFiles",
    "OM_Data\\OM_MailMe",
    "OM_Data\\OM_Music",
    "OM_Data\\OM_Pictures",
    "OM_Data\\OM_Scripts",
    "OM_Data\\OM_ThemeScripts",
    "OM_Data\\OM_Smileys",
    "OM_Data\\OM_Sounds",
    "OM_Data\\OM_Stationery",
    "OM_Data\\OM_System",
    "OM_Data\\OM_System\\OM_Help",
    "OM_Data\\OM_System\\OM_Temp",
    "OM_Data\\OM_System\\OMF_Temp",
    "OM_Data\\OM_System\\IView",
    "OM_Data\\OM_System\\ThemePics",
    "OM_Data\\OM_Taglines",
    "OM_Data\\OM_Unpacked",
    "OM_Data\\OM_Groups",
    "OM_Data\\OM_Photos",
    "OM_Data\\OM_GFonts",
    "OM_Data\\OM_SigFiles",
    "om_Data\\OM_Cards",
};

const char* const MakerWebAddress = "https://www.ostramail.example/";
const char* const OnlineHelpAddress = "https://www.ostramail.example/help/om_help90.htm";

// "C:\Mail\om.exe" gives "C:\Mail\". A path without a backslash is kept whole and gets one
// appended.
std::string ProgramFolderOf(const std::string& modulePath) {
    size_t cut = modulePath.find_last_of('\\');
    if (cut == std::string::npos) return modulePath + "\\";
    return modulePath.substr(0, cut + 1);
}

std::string LowerTrimmed(const std::string& text) { return ansi::Lower(ansi::Trim(text)); }

// Looks for the text anywhere in the path and in any letter case, so "C:\Mail\OM_Data\" matches,
// and so does a folder named "om_database".
bool IsWrongInstallFolder(const std::string& programFolder) {
    return LowerTrimmed(programFolder).find("om_data") != std::string::npos;
}

// Skips the program name and returns the rest in lower case: "C:\My Mail\om.exe" in quotes
// followed by /X gives "/x". Quotes are needed to carry a name with blanks; without them the name
// ends at the first blank or tab. A quote that is never closed makes the whole text the name, and
// the result is empty.
std::string CommandLineArguments(const std::string& fullCommandLine) {
    size_t pos = fullCommandLine.find_first_not_of(" \t");
    if (pos == std::string::npos) return std::string();
    if (fullCommandLine[pos] == '"') {
        size_t close = fullCommandLine.find('"', pos + 1);
        pos = close == std::string::npos ? fullCommandLine.size() : close + 1;
    } else {
        pos = fullCommandLine.find_first_of(" \t", pos);
        if (pos == std::string::npos) pos = fullCommandLine.size();
    }
    std::string rest = fullCommandLine.substr(pos);
    // Tabs between arguments become blanks too, so callers have one separator to look for.
    for (char& c : rest)
        if (c == '\t') c = ' ';
    return LowerTrimmed(rest);
}

void SetPathGroup1(AppPathSet& p, const std::string& f) {
    p.PhotoFolder = f + "OM_Data\\OM_Photos\\";
    // Built from the field set just above, so the two lines must keep their order.
    p.NoPhotoPicturePath = p.PhotoFolder + "om-no_photo.jpg";
    p.SignatureFolder = f + "OM_Data\\OM_SigFiles\\";
    p.StunnelExePath = f + "om_data\\om_system\\stunnel.exe";
    p.StunnelConfigPath = f + "om_data\\om_system\\stunnel.conf";
    p.AddressBookPath = f + "om-abook.dat";
    p.TempBitmapPath = f + "OM_Data\\OM_System\\OM_Temp\\om.bmp";
    p.RunListPath = f + "OM_Data\\OM_System\\om_progs.dat";
    p.ThemeFilePath = f + "om-theme.dat";
    p.ThemeHistoryPath = f + "om-hist.dat";
    p.WorkingThemePath = f + "om-theme.tmp";
    p.ThemePicsFolder = f + "om_data\\om_system\\ThemePics\\";
    p.WorkHtmlPath = f + "om.htm";
    p.ThumbnailPagePath = f + "om-thumb.htm";
    p.ObsoleteScrollbarPath = f + "OM_Data\\OM_System\\om_scroll.dat";
    p.ThemeScrollbarPath = f + "OM_Data\\OM_System\\om_sbar.dat";
    p.PageScrollbarPath = f + "OM_Data\\OM_System\\om_mbar.dat";
    p.ScrollbarPreviewPath = f + "OM_Data\\OM_System\\om_scroll.htm";
}

void SetPathGroup2(AppPathSet& p, const std::string& f) {
    p.MostUsedFoldersPath = f + "OM_Data\\OM_System\\om_pfolders.dat";
    p.MostUsedMailboxesPath = f + "OM_Data\\OM_System\\om_ifolders.dat";
    p.WizardSettingsPath = f + "OM_Data\\OM_System\\om-wizard.ini";
    p.SlideListPath = f + "OM_Data\\OM_System\\om_slides.dat";
    p.CaptureProgramsPath = f + "OM_Data\\OM_System\\om_capt.dat";
    p.GreetingCardPath = f + "OM_Data\\OM_System\\om_gcard.ini";
    p.CardPagePath = f + "om_data\\om_system\\gcard.htm";
}

void SetPathGroup3(AppPathSet& p, const std::string& f) {
    static const char* const smileys[8] = {"cry", "kiss", "laugh", "oh", "sad", "think", "tongue", "wink"};
    p.BackgroundPicturePath = f + "om.bmp";
    p.LogoPicturePath = f + "om_data\\om_system\\omlogo.jpg";
    p.RecPicturePath = f + "om_data\\om_system\\om-rec.jpg";
    // The position in the name list is the index into SmileyPicturePaths: index 0 is
    // "om-smileycry.gif". Reordering the names would change which picture an index means.
    for (int i = 0; i < 8; ++i) p.SmileyPicturePaths[i] = f + "om_data\\om_system\\om-smiley" + smileys[i] + ".gif";
    // This and PackageTempFolder end without a backslash, unlike ThemePicsFolder, so a file name
    // needs one put before it.
    p.TempFolder = f + "om_data\\om_system\\om_temp";
    p.PackageTempFolder = f + "om_data\\om_system\\omf_temp";
    std::string chart = LowerTrimmed(f + "om_data\\om_system\\colorchart.htm");
    // An empty path means that the file was not there at this moment. One that appears later is
    // noticed only when this function runs again; cabarc.exe is handled the same way.
    p.ColorChartPath = FileExists(chart) ? chart : std::string();
    std::string cabarc = LowerTrimmed(f + "cabarc.exe");
    p.CabarcPath = FileExists(cabarc) ? cabarc : std::string();
    // The editor and its library are not looked for here, so a path in these fields does not prove
    // that the file exists.
    p.WysiwygEditorPath = LowerTrimmed(f + "ome.exe");
    p.WysiwygLibraryPath = LowerTrimmed(f + "ome.dll");
    p.WysiwygDataPath = f + "om_data\\om_system\\ome.dat";
}

void SetPathGroup4(AppPathSet& p, const std::string& f) {
    p.ThemeRollbackPath = f + "om-theme.rbk";
    p.WebArchivePath = f + "om.mht";
    p.WebArchiveTempPath = f + "om_.mht";
    p.MessageCopyPath = f + "om.eml";
    // The same value as in SetPathGroup1; a change has to be made in both places.
    p.ThemePicsFolder = f + "om_data\\om_system\\ThemePics\\";
    p.LogFilePath = f + "om-log.txt";
    p.BlackListPath = f + "om-black.dat";
    p.WhiteListPath = f + "om-white.dat";
    p.BlockedDomainsPath = f + "om-dom.dat";
    p.StoredColorSchemePath = f + "om-color.txt";
    p.NotesFilePath = f + "om-notes.txt";
    p.CalendarProgramPath = f + "calendar\\kalender.exe";
    // Only the starting value: the inbox.
    p.CurrentMailboxFolder = f + "om_data\\mailbox\\inbox\\";
    p.RulesPath = f + "om_data\\om_system\\om_rules.txt";
}

// HelpIndexPath ends up as either a local file or a web address, so whoever opens it must cope
// with both. The style sheet path stays local in both cases.
void SetHelpPaths(AppPathSet& p, const std::string& f) {
    std::string local = f + "om_data\\om_system\\om_help\\om_help90.htm";
    p.HelpIndexPath = FileExists(local) ? local : std::string(OnlineHelpAddress);
    p.HelpStylePath = f + "om_data\\om_system\\om_help\\om-info.css";
}

// Finds a stored path again after the program folder has moved. With ProgramFolder "C:\Mail\", a
// missing "D:\Old\OM_Data\OM_Photos\a.jpg" is cut at "\OM_Data\" and becomes
// "C:\Mail\OM_Data\OM_Photos\a.jpg", returned only if that file exists. An empty result means that
// nothing was found.
std::string RelocateDataPath(const std::string& path) {
    std::string trimmed = ansi::Trim(path);
    if (trimmed.empty()) return "";
    // A path without a dot is taken for a folder: it is returned if it exists, but not looked for
    // under the program folder.
    if (trimmed.find('.') == std::string::npos) return FolderExists(trimmed) ? trimmed : "";
    if (FileExists(trimmed)) return trimmed;
    size_t at = ansi::FindNoCase(trimmed, "\\om_data\\");
    if (at == ansi::npos) return "";
    std::string rest = trimmed.substr(at);
    // The cut text starts with a backslash, which would be doubled behind a folder that already
    // ends in one.
    if (!ProgramFolder.empty() && ProgramFolder.back() == '\\') rest.erase(0, 1);
    std::string moved = ProgramFolder + rest;
    return FileExists(moved) ? moved : "";
}

std::string FolderOfPath(const std::string& path) {
    // The third argument is the data folder without a closing backslash, for example
    // "C:\Mail\OM_Data".
    return FolderPartOf(path, FileExists(path), ProgramFolder + "OM_Data");
}
