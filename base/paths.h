#pragma once
// Process-wide values set once at start-up and read everywhere: the program folder, the
// fixed paths of the data folder tree and a few start values.
#include <windows.h>
#include <string>

// The process's command line without the program's own name, trimmed and lower-cased: the path
// of a letter package when the program was started through one of its file types.
extern std::string CommandLine;
// "Ostra Mail VOVU": the caption most callers give ShowMessage and the start of the main caption.
extern std::string ProgramTitle;
extern HINSTANCE AppInstance;
// The folder of the program file, with its trailing backslash.
extern std::string ProgramFolder;
// The Windows folder, without a trailing backslash; only the data file upgrade reads it.
extern std::string WindowsFolder;

struct ScreenMetricsValues {
    int CaptionHeight = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};
extern ScreenMetricsValues ScreenMetrics;

// The ProgID of the hosted web browser control.
extern std::string BrowserProgId;
// Local time minus UTC in minutes, and the same as "+hhmm"/"-hhmm", taken once at start-up.
extern int UtcOffsetMinutes;
extern std::string UtcOffsetText;

// The font every dialog starts with.
struct DialogFontSpec {
    std::string Face = "MS Sans Serif";
    int PointSize = 8;
    bool Bold = false;
    bool Italic = false;
};
extern DialogFontSpec DefaultDialogFont;

// Every fixed path under the program folder. Folder paths end in a backslash only where the
// name says Folder and the value shows one (TempFolder and PackageTempFolder have none).
struct AppPathSet {
    // Set right after the data folders exist.
    std::string PhotoFolder;
    std::string NoPhotoPicturePath;
    std::string SignatureFolder;
    std::string StunnelExePath;
    std::string StunnelConfigPath;
    std::string AddressBookPath;  // the address book lookups may point it at another om-abook file
    std::string TempBitmapPath;
    std::string RunListPath;
    std::string ThemeFilePath;
    std::string ThemeHistoryPath;
    std::string WorkingThemePath;
    std::string ThemePicsFolder;
    std::string WorkHtmlPath;
    std::string ThumbnailPagePath;
    std::string ObsoleteScrollbarPath;  // deleted at start-up when an earlier version left it
    std::string ThemeScrollbarPath;
    std::string PageScrollbarPath;
    std::string ScrollbarPreviewPath;

    // Set after the settings are read.
    std::string MostUsedFoldersPath;
    std::string MostUsedMailboxesPath;
    std::string WizardSettingsPath;
    std::string SlideListPath;
    std::string CaptureProgramsPath;
    std::string GreetingCardPath;
    std::string CardPagePath;

    // Pictures, temporary folders and outside programs.
    std::string BackgroundPicturePath;
    std::string LogoPicturePath;
    std::string RecPicturePath;
    std::string SmileyPicturePaths[8];
    std::string TempFolder;
    std::string PackageTempFolder;
    std::string ColorChartPath;  // empty when the file is not there
    std::string CabarcPath;      // empty when the program is not there
    std::string WysiwygEditorPath;
    std::string WysiwygLibraryPath;
    std::string WysiwygDataPath;

    // Set after the accounts are loaded.
    std::string ThemeRollbackPath;
    std::string WebArchivePath;
    std::string WebArchiveTempPath;
    std::string MessageCopyPath;
    std::string LogFilePath;
    std::string BlackListPath;
    std::string WhiteListPath;
    std::string BlockedDomainsPath;
    std::string StoredColorSchemePath;
    std::string NotesFilePath;
    std::string CalendarProgramPath;
    std::string CurrentMailboxFolder;  // the mailbox window lists this folder; main window commands change it
    std::string RulesPath;

    // Help.
    std::string HelpIndexPath;  // the local start page, else the online one
    std::string HelpStylePath;
};
extern AppPathSet AppPaths;

// The data folders under the program folder, in the order start-up creates them.
constexpr int DataFolderCount = 35;
extern const char* const DataFolders[DataFolderCount];

// The start page of the online help, used when the local help pages are not installed.
// The maker's web site, and the help start page there used when the local help is missing.
extern const char* const MakerWebAddress;
extern const char* const OnlineHelpAddress;

// The folder part of the program file's path, with its backslash; a path without any
// backslash gets one appended.
std::string ProgramFolderOf(const std::string& modulePath);
// True when the program lies somewhere inside a data folder ("om_data" in any case).
bool IsWrongInstallFolder(const std::string& programFolder);
// The arguments of a full command line: the program name (quoted or not) and the blanks after
// it removed, the rest trimmed and lower-cased.
std::string CommandLineArguments(const std::string& fullCommandLine);
// Lower-cased with the system's ANSI rules, and trimmed of blanks at both ends.
std::string LowerTrimmed(const std::string& text);

// A stored file or folder path made usable here: the path itself when it exists; a path into
// another installation's om_data folder moved to this program's; else "".
std::string RelocateDataPath(const std::string& path);
// The folder of a path: the data folder (ProgramFolder + "OM_Data") for a blank path; the part
// before the last "\" for an existing file or a path that looks like a file; else the path without
// trailing backslashes.
std::string FolderOfPath(const std::string& path);

// The four groups of fixed paths and the help paths, each computed from the program folder
// alone; only ColorChartPath, CabarcPath and HelpIndexPath look at which files exist.
void SetPathGroup1(AppPathSet& paths, const std::string& programFolder);
void SetPathGroup2(AppPathSet& paths, const std::string& programFolder);
void SetPathGroup3(AppPathSet& paths, const std::string& programFolder);
void SetPathGroup4(AppPathSet& paths, const std::string& programFolder);
void SetHelpPaths(AppPathSet& paths, const std::string& programFolder);
