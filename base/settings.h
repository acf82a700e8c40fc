#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "base/settings_choices.h"

// om-data.ini: 252 values in 18 sections, read once at start-up with a default for every key and
// written back whole at exit and from the settings window. Each section is one member of
// `Settings`, each key one field named by the key, so a key that stands in several sections is
// told by its section: Settings.Font.Face, Settings.View.Face.
// Kinds: texts and paths are std::string, numbers and flags int, colours COLORREF (decimal
// red + 256 x green + 65536 x blue in the file); the hex colours of [Save], [Lightbox] and [Help]
// are six-hex-digit texts.

struct GraphicsKeys {
    std::string ImageViewerPath;  // key Program; start-up fills it first, the file may replace it
    bool operator==(const GraphicsKeys&) const = default;
};

struct ColorsKeys {  // the window colours of the colour scheme, slots 23 to 29
    COLORREF MainColor = 0, MainBkgColor = 0, MainBorderColor = 0, OtherColor = 0, OtherBkgColor = 0,
             FieldsColor = 0, FieldsBkgColor = 0;
    bool operator==(const ColorsKeys&) const = default;
};

struct NameKeys {  // the sender's identity, greeting words and the theme in use
    std::string YourSMTPServer, LastSMTPServer, YourName, YourNick, YourAddress, ToNick, YourHello, YourRe,
        YourBye, YourTagFile, YourTagLine, YourTagOption, YourStationery, QuotedStationery, QuotedBorder,
        YourMidi, YourWAV, YourPicture, YourSmiley, YourFileName, YourImportName, YourHTMLFileName,
        YourScriptFile, YourPlacement, YourPercentLeft, YourPercentTop, YourFixed, ViewScrollBar, BorderWidth,
        YourMIDIloop, YourWAVloop, YourThemeScriptFile, ExtractFolder, GFonts;
    int LogReplies = 0, QuoteAtEnd = 0;
    bool operator==(const NameKeys&) const = default;
};

struct AbookKeys {  // what a new address book entry starts with
    std::string Hello, Re, Bye, Address, Name, Nick, SMTPServer, Authorize;
    bool operator==(const AbookKeys&) const = default;
};

struct SaveKeys {  // last-used folders, screen capture, black list, window position
    std::string MainTop, MainLeft, LastSaveDir, UnpackFolder, ExploreFolder, LastAttached, LastGroupFile,
        LastRun, LastEMLFolder, LastMHTFolder, LastOMFfolder, LastCopyToFolder, LastSlidesFolder,
        LastScreenCapFolder, LastScreenCapFile;
    int ScreenCapNumberCheck = 0;
    std::string ScreenCapCustPercent, ScreenCapCustWidth, ScreenCapCustHeight, ScreenCapOption,
        LastWebPageFolder;
    int AskBlackList = 0;
    std::string SubjectPrompt;  // "Start" or "End"
    int NoGMailWarning = 0, DisableBlackList = 0, HistoryMaxNumber = 0, AnnotateOption = 0;
    std::string AnnotateFG, AnnotateBG;  // hex colours
    bool operator==(const SaveKeys&) const = default;
};

struct WatchKeys {  // the mail watch
    std::string Sound;
    int WatchAnyText = 0, DoNotPopUp = 0;
    std::string WatchPause, WatchTop, WatchLeft;
    bool operator==(const WatchKeys&) const = default;
};

struct OptionsKeys {  // NoToolTips is held inverted as ShowToolTips
    int RunAtStartUp = 0, ReverseSort = 0, ListAtLeft = 0, TIME24 = 0, NoAutoCursor = 0,
        MoveDuplicatesToBin = 0, DoNotShowPhoto = 0;
    std::string ZIPLOG;
    std::string OMSIZE;  // window-size letter "A" to "K", or "Z" for OMSIZEWIDTH x OMSIZEHEIGHT
    int OMSIZEWIDTH = 0, OMSIZEHEIGHT = 0;
    int AllInOne = 0, PreviewIconsOnly = 0, ScreenWidth = 0, ScreenHeight = 0, ForwardSelection = 0,
        OutBoxNumber = 0;
    bool operator==(const OptionsKeys&) const = default;
};

struct FontKeys {  // message, quoted part, compose editor and text box fonts; send options
    int Zoom = 0;
    std::string Face;
    int Size = 0, Italic = 0, Bold = 0;
    COLORREF Color = 0, BackGroundColor = 0, BorderColor = 0;
    std::string QuotedFace;
    int QuotedSize = 0, QuotedItalic = 0, QuotedBold = 0;
    COLORREF QuotedColor = 0, QuotedBackGroundColor = 0;
    int EditorUseFont = 0;
    std::string EditorFace;
    int EditorSize = 0, EditorItalic = 0, EditorBold = 0;
    COLORREF EditorColor = 0, EditorBackGroundColor = 0;
    std::string TextBoxFace;
    int TextBoxSize = 0, TextBoxItalic = 0, TextBoxBold = 0;
    COLORREF TextBoxColor = 0, TextBoxStartColor = 0, TextBoxEndColor = 0;
    std::string TextBoxPadding, MarginLeft, MarginRight, MarginTop, MailToPicture;
    int MailToRandom = 0, SendDontAsk = 0, SaveToSentFolder = 0, SaveToSentFolder2 = 0, YourVCard = 0,
        PushAdDown = 0;
    bool operator==(const FontKeys&) const = default;
};

struct FullScreenKeys {  // the full-screen view of a sent message
    std::string FSFace;
    int FSSize = 0, FSItalic = 0, FSBold = 0;
    COLORREF FSColor = 0, FSBackgroundColor = 0;
    std::string FSButtonFace;
    int FSButtonSize = 0, FSButtonItalic = 0, FSButtonBold = 0;
    COLORREF FSButtonTextColor = 0, FSButtonColor = 0, FSBarBaseColor = 0, FSBarFaceColor = 0;
    std::string FSStationery, FSOpenText, FSOpenLeftOrRight, FSOpenFromLeft, FSOpenFromLeftPerc,
        FSOpenTopOrBottom, FSOpenFromTop, FSOpenFromTopPerc, FSCloseText, FSCLOSELeftOrRight, FSCLOSEFromLeft,
        FSCLOSEFromLeftPerc, FSCLOSETopOrBottom, FSCLOSEFromTop, FSCLOSEFromTopPerc;
    bool operator==(const FullScreenKeys&) const = default;
};

struct TableKeys {  // a table to be inserted into a message
    std::string Columns, Rows, Width, WidthPerc, Height, HeightPerc, BorderSize, FromLeftOrRight, CellPadding,
        CellSpacing, BackgroundImage, BackgroundColor;
    int NoBackgroundColor = 0;
    std::string TextColor, BorderLight, BorderDark, BorderStyle, Opacity, Align, VAlign;
    bool operator==(const TableKeys&) const = default;
};

struct PictureKeys {  // the editor's picture dialogs
    std::string FromTop, FromTopType, FromLeft, FromLeftType, MarginLeft, MarginRight, BorderWidth, ZIndex,
        MouseOverText;
    bool operator==(const PictureKeys&) const = default;
};

struct LightboxKeys {  // the light-box dialog; the colours are hex colours
    std::string LeftRight, LeftRightNum, LeftRightSrt, TopBottom, TopBottomNum, TopBottomSrt, Position, Border,
        BorderWidth, BorderColor, Padding, PaddingColor, OverlayColor, Opacity;
    bool operator==(const LightboxKeys&) const = default;
};

struct MarqueeKeys {  // scrolling text
    COLORREF TextColor = 0, BackColor = 0;
    int Transparent = 0;
    bool operator==(const MarqueeKeys&) const = default;
};

struct SectionKeys {  // a section heading
    std::string Face;
    int Size = 0, Italic = 0, Bold = 0;
    COLORREF Color = 0, ShadowColor = 0;
    std::string Align, Width;
    int Shadow = 0, Emboss = 0;
    bool operator==(const SectionKeys&) const = default;
};

struct ViewKeys {  // the plain-text message view
    std::string Face;
    int Size = 0, Italic = 0, Bold = 0;
    bool operator==(const ViewKeys&) const = default;
};

struct FoldersKeys {  // start folders of the file choosers
    std::string Stationery, QStationery, Midi, Wav, MailMe, CardBG, CardPict;
    bool operator==(const FoldersKeys&) const = default;
};

struct FlagsKeys {  // the user's descriptions of the six message flags
    std::string Red, Green, Blue, Yellow, Pink, Black;
    bool operator==(const FlagsKeys&) const = default;
};

struct HelpKeys {  // the help pages; colours are hex colours
    std::string TextColor, BGColor, LinkColor, SCRBARColor, TOPBARColor, FontSize;
    bool operator==(const HelpKeys&) const = default;
};

struct SettingsValues {
    GraphicsKeys Graphics;
    ColorsKeys Colors;
    NameKeys Name;
    AbookKeys Abook;
    SaveKeys Save;
    WatchKeys Watch;
    OptionsKeys Options;
    FontKeys Font;
    FullScreenKeys FullScreen;
    TableKeys Table;
    PictureKeys Picture;
    LightboxKeys Lightbox;
    MarqueeKeys Marquee;
    SectionKeys Section;
    ViewKeys View;
    FoldersKeys Folders;
    FlagsKeys Flags;
    HelpKeys Help;
    bool operator==(const SettingsValues&) const = default;
};

extern SettingsValues Settings;
// Full path of om-data.ini for this run; start-up sets it before LoadSettings.
extern std::string SettingsFilePath;
// True when the last LoadSettings found [Picture] FromTopType blank (a first run): the picture
// dialog then starts with its first choices "top", "Default" and "Relative".
extern bool PictureChoicesFirstRun;

// Reads SettingsFilePath into Settings (a missing file or key gives its default), sets
// ShowToolTips (toolkit/dialog.h) and PictureChoicesFirstRun, and writes om_hlink.dat when it
// is missing.
void LoadSettings();
// Writes Settings back as the whole of SettingsFilePath, through a temporary file so that the old
// file survives a failed write; a failure is reported to the user.
void SaveSettings();

// Other subsystems change settings only through these; SaveSettings keeps them for the next run.
// Start-up's defaults that depend on the program folder (with its trailing backslash): the image
// viewer found beside the program (lower-cased), ...
void DefaultImageViewer(const std::string& programFolder);
// ... a new-mail sound naming a missing file replaced by the mail.wav there, when there is one, ...
void DefaultNewMailSound(const std::string& programFolder);
// ... and the folder settings left blank set to their places in the data folder.
void FillFolderDefaults(const std::string& programFolder);
// The main window's size letter (OMSIZE) and its place (MainTop, MainLeft).
void SetMainWindowSize(const std::string& letter);
void SetMainWindowPlace(const std::string& top, const std::string& left);
// The settings window's twelve options as Settings (and the tooltips' and the auto cursor's
// switches of toolkit/dialog.h) hold them; setting them switches tooltips and the cursor at once.
SettingsChoices CurrentSettingsChoices();
void SetSettingsChoices(const SettingsChoices& choices);
// The Custom Window Size dialog's size for the next start: OMSIZE becomes "Z".
void SetCustomWindowSize(int width, int height);
// The graphics viewer the screen capture and the settings window use ([Graphics] Program).
void SetImageViewerPath(const std::string& path);
// The capture dialog's values ([Save] LastScreenCapFolder to ScreenCapOption).
struct ScreenCaptureValues {
    std::string folder, file;
    int numberCheck = 0;
    std::string percent, width, height, option;
};
void SetScreenCaptureValues(const ScreenCaptureValues& values);
// The zoom of the main window's lists, in percent.
void SetZoom(int percent);
// The send-options box's "Store a copy in the SENT folder".
void SetSaveToSentFolder(int on);
// The black-list options: ask before black-listing ([Save] AskBlackList) and the black list
// switched off ([Save] DisableBlackList); non-zero is on.
void SetBlackListChoices(int askBeforeBlacklisting, int blackListDisabled);
// The folder a message was last stored in: the next save and the explorer start there.
void SetLastSaveFolder(const std::string& folder);
// The six flag descriptions the flag chooser keeps.
void SetFlagDescriptions(const FlagsKeys& flags);
// The last destination of the mailbox list's Copy and Move.
void SetLastCopyFolder(const std::string& folder);
// The file the RUN list's browse button chose last.
void SetLastRun(const std::string& path);
// The help pages' colours and font size, as the help colours window leaves them.
void SetHelpValues(const HelpKeys& help);
// A new address book record's greetings and own fields ([Abook] Hello to SMTPServer; Authorize
// is kept), the server last chosen for a sender added from a header ([Name] LastSMTPServer) and
// the group file last chosen ([Save] LastGroupFile).
void SetAddressBookDefaults(const AbookKeys& defaults);
void SetLastSMTPServer(const std::string& server);
void SetLastGroupFile(const std::string& path);
// The folder Extract stored parts in: the next Extract, unpacking and the explorer start there.
void SetExtractFolder(const std::string& folder);

// What reading settings text depends on besides the text.
struct SettingsEnvironment {
    std::string programFolder;    // with its trailing backslash
    std::string imageViewerPath;  // the viewer start-up found; kept unless the file names a better one
    bool (*fileExists)(const std::string& path) = nullptr;
};

// A colour-scheme slot of the brush and colour tables and the colour the settings give it.
struct SchemeSlotColor {
    int slot;
    COLORREF color;
};

struct LoadedSettings {
    SettingsValues values;
    int showToolTips = 1;
    bool pictureChoicesFirstRun = false;
    // The slots whose colour the settings decide: 23 to 29 only where [Colors] held a value (the
    // others keep their start-up brush), 30 and 31 always.
    std::vector<SchemeSlotColor> schemeSlots;
};

// The whole reading of om-data.ini text, every rule included, without touching the disk.
LoadedSettings ReadSettingsText(const std::string& iniText, const SettingsEnvironment& env);
// The whole file as SaveSettings writes it. Like SaveSettings it first turns the double quotes of
// YourTagLine into apostrophes and a SubjectPrompt other than "End" into "Start", in `values` too.
std::string SettingsFileText(SettingsValues& values, int showToolTips);
// Writes the file through WriteFileReplacing; false when it could not be written.
bool WriteSettingsFile(const std::string& path, SettingsValues& values, int showToolTips);

