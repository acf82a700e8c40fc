/*
 * Turns the text of the settings file into the Settings structure and back, both ways driven by
 * one table of keys. ReadSettingsText walks the table from top to bottom, gives a value its
 * default, stores it by kind and then corrects it; SettingsFileText walks the same table to write.
 * LoadSettings replaces the shared Settings with the result and hands colours, tooltips and the
 * cursor option on to the toolkit. The setters at the end change values in memory, and
 * SaveSettings brings them to disk. DefaultImageViewer has to run before LoadSettings for its
 * result to serve as the fallback viewer.
 */
#include "base/settings.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "base/safe_write.h"
#include <algorithm>
#include <cstdint>
#include <variant>

// The one shared copy of the values. LoadSettings replaces it as a whole, so a change not yet
// saved is lost by loading again.
SettingsValues Settings;
// Has to be set before LoadSettings or SaveSettings runs; the functions here only read it.
std::string SettingsFilePath;
// Set from [Picture] FromTopType being blank on loading. A save writes the "px" filled in for it,
// so the next load gives false again.
bool PictureChoicesFirstRun = false;

namespace {

// How a value is held and how its text is read and written.
enum class Kind {
    Text,       // as read, as held
    Trimmed,    // as read; written without blanks around it
    Number,     // leading decimal number, rounded half to even; written as decimal digits
    Colour,     // as Number
    Flag,       // 1 when the text starts with "1"; written 1 or 0
    // Differs from Flag for longer texts: "10" reads as 1 under Flag and as 0 here.
    ExactFlag,  // 1 only for the text "1"; written as Number
    Hex,        // six hexadecimal digits, as text
    Path,       // as text
    ToolTips,   // NoToolTips, held inverted in ShowToolTips
};

// The default or correction a key gets on reading, on top of its kind.
enum class Rule {
    None,
    // A value of blanks alone is not empty and is kept, unlike under BlankDefault.
    EmptyDefault,        // `text` when the value is empty
    BlankDefault,        // `text` when the value is blank; a non-blank value keeps its blanks
    EmptyUnderProgram,   // ProgramFolder + `text` when empty
    BlankUnderProgram,   // ProgramFolder + `text` when blank
    EmptyFromKey,        // the value the key `from` received, when empty
    TrimmedEmptyDefault, // `text` when empty, else the value without its blanks
    // The text itself is kept otherwise, so an empty position stays empty. The number is rounded
    // first: "-5" becomes "1", but "-0.4" rounds to 0 and stays as it is.
    Position,            // a text whose leading number is negative becomes "1"
    AtLeast,             // a number below `arg` becomes the number in `text`
    // Applies to a written "0" as well as to an empty value, so black text on a black background
    // cannot be read from the file.
    ZeroWhite,           // a colour of 0 becomes white when the colour `from` is 0 too
    // Unlike ZeroWhite, a written "0" is respected here: black on black stays when the file says
    // so.
    EmptyWhite,          // an empty colour becomes white when the colour `from` is 0
    // An empty or missing value therefore reads as 1, where a plain Flag would give 0.
    FlagUnlessZero,      // flag that reads 0 only for a text starting with "0"
    SubjectPrompt,       // "End" stays, anything else is "Start"
    SizeLetter,          // the main window's size letter
    CustomSize,          // read and written only when the size letter is "Z"
    ImageViewer,         // only a full path of an existing file replaces the viewer found
    SchemeColor,         // palette colour of slot `arg` when empty, else the slot takes it
    FromTopType,         // as BlankDefault; blank also means a first run of the picture dialog
};

using Field = std::variant<std::string*, int*, COLORREF*>;
using FieldOf = Field (*)(SettingsValues&);

// Describes one key for both reading and writing. The kind has to fit the type behind the field:
// text kinds need a string, while numbers, colours and flags need an int or a COLORREF. A text
// kind on a number field would throw from std::get, and a number kind on a string field would
// store nothing.
struct KeyRow {
    const char* section;  // as written
    const char* key;      // as written
    const char* readAs;   // the letter case the reader asks for, when it differs
    Kind kind;
    // Null only for the ToolTips row, whose value lives outside SettingsValues; the loops handle
    // that kind before they call this.
    FieldOf field;
    Rule rule = Rule::None;
    // Never null, because the rules build strings from it; rows without a default keep the empty
    // text.
    const char* text = "";
    // Has to name a key that stands higher in the table, as its value is taken while the table is
    // being walked. A row moved above its source would receive the value the structure started
    // with instead of the one in the file.
    FieldOf from = nullptr;
    // The palette slot for SchemeColor and the lowest accepted number for AtLeast; other rules
    // ignore it.
    int arg = 0;
};

// Makes a lambda without captures, which converts to a plain function pointer. The rows thus name
// a member without being tied to the shared Settings, and the reader can fill a fresh structure
// with the same table that later writes the live one.
#define F(member) [](SettingsValues& s) -> Field { return &s.member; }

using K = Kind;
using R = Rule;

// Every key in the order and letter case of the file.
const KeyRow Keys[] = {
    {"Graphics", "Program", nullptr, K::Path, F(Graphics.ImageViewerPath), R::ImageViewer},

    {"Colors", "MainColor", nullptr, K::Colour, F(Colors.MainColor), R::SchemeColor, "", nullptr, 26},
    {"Colors", "MainBkgColor", nullptr, K::Colour, F(Colors.MainBkgColor), R::SchemeColor, "", nullptr, 27},
    {"Colors", "MainBorderColor", nullptr, K::Colour, F(Colors.MainBorderColor), R::SchemeColor, "", nullptr, 25},
    {"Colors", "OtherColor", nullptr, K::Colour, F(Colors.OtherColor), R::SchemeColor, "", nullptr, 28},
    {"Colors", "OtherBkgColor", nullptr, K::Colour, F(Colors.OtherBkgColor), R::SchemeColor, "", nullptr, 29},
    {"Colors", "FieldsColor", nullptr, K::Colour, F(Colors.FieldsColor), R::SchemeColor, "", nullptr, 23},
    {"Colors", "FieldsBkgColor", nullptr, K::Colour, F(Colors.FieldsBkgColor), R::SchemeColor, "", nullptr, 24},

    {"Name", "YourSMTPServer", nullptr, K::Text, F(Name.YourSMTPServer)},
    {"Name", "LastSMTPServer", nullptr, K::Text, F(Name.LastSMTPServer), R::EmptyFromKey, "", F(Name.YourSMTPServer)},
    {"Name", "YourName", nullptr, K::Text, F(Name.YourName)},
    {"Name", "YourNick", nullptr, K::Text, F(Name.YourNick)},
    {"Name", "YourAddress", nullptr, K::Text, F(Name.YourAddress)},
    {"Name", "ToNick", nullptr, K::Text, F(Name.ToNick)},
    {"Name", "YourHello", nullptr, K::Text, F(Name.YourHello), R::EmptyDefault, "Hello"},
    {"Name", "YourRe", nullptr, K::Text, F(Name.YourRe), R::EmptyDefault, "You wrote"},
    {"Name", "YourBye", nullptr, K::Text, F(Name.YourBye), R::EmptyDefault, "Kind regards,"},
    {"Name", "YourTagFile", nullptr, K::Path, F(Name.YourTagFile)},
    {"Name", "YourTagLine", nullptr, K::Text, F(Name.YourTagLine)},
    {"Name", "YourTagOption", nullptr, K::Text, F(Name.YourTagOption)},
    {"Name", "YourStationery", nullptr, K::Path, F(Name.YourStationery), R::EmptyUnderProgram, "om_Data\\om_Stationery"},
    {"Name", "QuotedStationery", nullptr, K::Path, F(Name.QuotedStationery), R::EmptyUnderProgram, "om_Data\\om_Stationery"},
    {"Name", "QuotedBorder", nullptr, K::Text, F(Name.QuotedBorder), R::EmptyDefault, "0"},
    {"Name", "YourMidi", nullptr, K::Path, F(Name.YourMidi), R::EmptyUnderProgram, "om_Data\\om_Music"},
    {"Name", "YourWAV", nullptr, K::Path, F(Name.YourWAV), R::EmptyUnderProgram, "om_Data\\om_Sounds"},
    {"Name", "YourPicture", nullptr, K::Path, F(Name.YourPicture), R::EmptyUnderProgram, "om_Data\\om_Pictures"},
    {"Name", "YourSmiley", nullptr, K::Path, F(Name.YourSmiley), R::EmptyUnderProgram, "om_Data"},
    {"Name", "YourFileName", nullptr, K::Path, F(Name.YourFileName), R::EmptyUnderProgram, "om_Data\\om_Scripts"},
    {"Name", "YourImportName", nullptr, K::Path, F(Name.YourImportName), R::EmptyUnderProgram, "om_Data\\om_Scripts"},
    {"Name", "YourHTMLFileName", nullptr, K::Path, F(Name.YourHTMLFileName), R::EmptyUnderProgram, "om_Data\\om_Scripts"},
    {"Name", "YourScriptFile", nullptr, K::Path, F(Name.YourScriptFile), R::EmptyUnderProgram, "om_Data\\om_Scripts"},
    {"Name", "YourPlacement", nullptr, K::Text, F(Name.YourPlacement), R::EmptyDefault, "3"},
    {"Name", "YourPercentLeft", nullptr, K::Text, F(Name.YourPercentLeft), R::EmptyDefault, "0"},
    {"Name", "YourPercentTop", nullptr, K::Text, F(Name.YourPercentTop), R::EmptyDefault, "0"},
    {"Name", "YourFixed", nullptr, K::Text, F(Name.YourFixed), R::EmptyDefault, "0"},
    {"Name", "ViewScrollBar", nullptr, K::Text, F(Name.ViewScrollBar), R::EmptyDefault, "1"},
    {"Name", "BorderWidth", nullptr, K::Text, F(Name.BorderWidth), R::EmptyDefault, "0"},
    {"Name", "YourMIDIloop", nullptr, K::Text, F(Name.YourMIDIloop), R::EmptyDefault, "1"},
    {"Name", "YourWAVloop", nullptr, K::Text, F(Name.YourWAVloop), R::EmptyDefault, "1"},
    {"Name", "YourThemeScriptFile", nullptr, K::Path, F(Name.YourThemeScriptFile)},
    {"Name", "ExtractFolder", nullptr, K::Path, F(Name.ExtractFolder), R::EmptyDefault, "C:\\"},
    {"Name", "GFonts", nullptr, K::Path, F(Name.GFonts), R::EmptyUnderProgram, "om_Data\\om_GFonts"},
    {"Name", "LogReplies", nullptr, K::Flag, F(Name.LogReplies)},
    {"Name", "QuoteAtEnd", nullptr, K::Flag, F(Name.QuoteAtEnd)},

    {"Abook", "Hello", nullptr, K::Text, F(Abook.Hello), R::EmptyFromKey, "", F(Name.YourHello)},
    {"Abook", "Re", nullptr, K::Text, F(Abook.Re), R::EmptyDefault, "You wrote"},
    {"Abook", "Bye", nullptr, K::Text, F(Abook.Bye), R::EmptyFromKey, "", F(Name.YourBye)},
    {"Abook", "Address", nullptr, K::Text, F(Abook.Address), R::EmptyFromKey, "", F(Name.YourAddress)},
    {"Abook", "Name", nullptr, K::Text, F(Abook.Name), R::EmptyFromKey, "", F(Name.YourName)},
    {"Abook", "Nick", nullptr, K::Text, F(Abook.Nick), R::EmptyFromKey, "", F(Name.YourNick)},
    {"Abook", "SMTPServer", nullptr, K::Text, F(Abook.SMTPServer), R::EmptyFromKey, "", F(Name.YourSMTPServer)},
    {"Abook", "Authorize", nullptr, K::Text, F(Abook.Authorize)},

    {"Save", "MainTop", nullptr, K::Text, F(Save.MainTop), R::Position},
    {"Save", "MainLeft", nullptr, K::Text, F(Save.MainLeft), R::Position},
    {"Save", "LastSaveDir", nullptr, K::Path, F(Save.LastSaveDir)},
    {"Save", "UnpackFolder", nullptr, K::Path, F(Save.UnpackFolder), R::EmptyUnderProgram, "om_data\\om_unpacked"},
    {"Save", "ExploreFolder", nullptr, K::Path, F(Save.ExploreFolder), R::EmptyUnderProgram, "om_data"},
    {"Save", "LastAttached", nullptr, K::Path, F(Save.LastAttached), R::BlankUnderProgram, "om_Data"},
    {"Save", "LastGroupFile", nullptr, K::Path, F(Save.LastGroupFile), R::EmptyUnderProgram, "om_Data\\om_Groups"},
    {"Save", "LastRun", nullptr, K::Path, F(Save.LastRun), R::EmptyUnderProgram, "om_Data"},
    {"Save", "LastEMLFolder", nullptr, K::Path, F(Save.LastEMLFolder), R::EmptyUnderProgram, "om_Data\\om_EML files"},
    {"Save", "LastMHTFolder", nullptr, K::Path, F(Save.LastMHTFolder), R::EmptyUnderProgram, "om_Data\\OM_MHT files"},
    {"Save", "LastOMFfolder", nullptr, K::Path, F(Save.LastOMFfolder), R::EmptyUnderProgram, "om_Data\\om_OMF files"},
    {"Save", "LastCopyToFolder", nullptr, K::Path, F(Save.LastCopyToFolder), R::EmptyUnderProgram, "om_Data\\mailbox"},
    {"Save", "LastSlidesFolder", "LastSlidesfolder", K::Path, F(Save.LastSlidesFolder), R::EmptyUnderProgram, "om_Data"},
    {"Save", "LastScreenCapFolder", nullptr, K::Path, F(Save.LastScreenCapFolder), R::EmptyDefault, "C:\\"},
    {"Save", "LastScreenCapFile", nullptr, K::Text, F(Save.LastScreenCapFile)},
    {"Save", "ScreenCapNumberCheck", nullptr, K::ExactFlag, F(Save.ScreenCapNumberCheck)},
    {"Save", "ScreenCapCustPercent", nullptr, K::Text, F(Save.ScreenCapCustPercent)},
    {"Save", "ScreenCapCustWidth", nullptr, K::Text, F(Save.ScreenCapCustWidth)},
    {"Save", "ScreenCapCustHeight", nullptr, K::Text, F(Save.ScreenCapCustHeight)},
    {"Save", "ScreenCapOption", nullptr, K::Text, F(Save.ScreenCapOption)},
    {"Save", "LastWebPageFolder", nullptr, K::Path, F(Save.LastWebPageFolder), R::EmptyUnderProgram, "om_Data"},
    {"Save", "AskBlackList", nullptr, K::Flag, F(Save.AskBlackList)},
    {"Save", "SubjectPrompt", nullptr, K::Text, F(Save.SubjectPrompt), R::SubjectPrompt},
    {"Save", "NoGMailWarning", nullptr, K::Flag, F(Save.NoGMailWarning)},
    {"Save", "DisableBlackList", "DisAbleBlackList", K::Flag, F(Save.DisableBlackList)},
    {"Save", "HistoryMaxNumber", nullptr, K::Number, F(Save.HistoryMaxNumber), R::AtLeast, "25", nullptr, 1},
    {"Save", "AnnotateOption", nullptr, K::Number, F(Save.AnnotateOption), R::AtLeast, "1", nullptr, 1},
    {"Save", "AnnotateFG", nullptr, K::Hex, F(Save.AnnotateFG), R::EmptyDefault, "FFFFFF"},
    {"Save", "AnnotateBG", nullptr, K::Hex, F(Save.AnnotateBG), R::EmptyDefault, "000000"},

    {"Watch", "Sound", nullptr, K::Path, F(Watch.Sound)},
    {"Watch", "WatchAnyText", nullptr, K::Flag, F(Watch.WatchAnyText)},
    {"Watch", "DoNotPopUp", nullptr, K::Flag, F(Watch.DoNotPopUp)},
    {"Watch", "WatchPause", nullptr, K::Text, F(Watch.WatchPause)},
    {"Watch", "WatchTop", nullptr, K::Text, F(Watch.WatchTop), R::Position},
    {"Watch", "WatchLeft", nullptr, K::Text, F(Watch.WatchLeft), R::Position},

    {"Options", "RunAtStartUp", nullptr, K::Flag, F(Options.RunAtStartUp)},
    {"Options", "NoToolTips", nullptr, K::ToolTips, nullptr},
    {"Options", "ReverseSort", nullptr, K::Flag, F(Options.ReverseSort)},
    {"Options", "ListAtLeft", nullptr, K::Flag, F(Options.ListAtLeft)},
    {"Options", "TIME24", nullptr, K::Flag, F(Options.TIME24)},
    {"Options", "NoAutoCursor", nullptr, K::Flag, F(Options.NoAutoCursor)},
    {"Options", "MoveDuplicatesToBin", nullptr, K::Flag, F(Options.MoveDuplicatesToBin)},
    {"Options", "DoNotShowPhoto", nullptr, K::Flag, F(Options.DoNotShowPhoto)},
    {"Options", "ZIPLOG", nullptr, K::Text, F(Options.ZIPLOG), R::BlankDefault, "4"},
    {"Options", "OMSize", "OMSIZE", K::Text, F(Options.OMSIZE), R::SizeLetter},
    {"Options", "OMSizeWidth", "OMSIZEWIDTH", K::Number, F(Options.OMSIZEWIDTH), R::CustomSize},
    {"Options", "OMSizeHeight", "OMSIZEHEIGHT", K::Number, F(Options.OMSIZEHEIGHT), R::CustomSize},
    {"Options", "AllInOne", nullptr, K::Flag, F(Options.AllInOne)},
    {"Options", "PreviewIconsOnly", nullptr, K::Flag, F(Options.PreviewIconsOnly)},
    {"Options", "ScreenWidth", nullptr, K::Number, F(Options.ScreenWidth)},
    {"Options", "ScreenHeight", nullptr, K::Number, F(Options.ScreenHeight)},
    {"Options", "ForwardSelection", nullptr, K::Number, F(Options.ForwardSelection)},
    {"Options", "OutBoxNumber", nullptr, K::Number, F(Options.OutBoxNumber)},

    {"Font", "Zoom", nullptr, K::Number, F(Font.Zoom), R::AtLeast, "100", nullptr, 100},
    {"Font", "Face", nullptr, K::Text, F(Font.Face), R::EmptyDefault, "Comic Sans MS"},
    {"Font", "Size", nullptr, K::Number, F(Font.Size), R::EmptyDefault, "12"},
    {"Font", "Italic", nullptr, K::Number, F(Font.Italic)},
    {"Font", "Bold", nullptr, K::Number, F(Font.Bold)},
    {"Font", "Color", nullptr, K::Colour, F(Font.Color)},
    {"Font", "BackgroundColor", "BackGroundColor", K::Colour, F(Font.BackGroundColor), R::ZeroWhite, "", F(Font.Color)},
    {"Font", "BorderColor", nullptr, K::Colour, F(Font.BorderColor), R::EmptyDefault, "8421504"},
    {"Font", "QuotedFace", nullptr, K::Text, F(Font.QuotedFace), R::EmptyDefault, "Comic Sans MS"},
    {"Font", "QuotedSize", nullptr, K::Number, F(Font.QuotedSize), R::EmptyDefault, "8"},
    {"Font", "QuotedItalic", nullptr, K::Number, F(Font.QuotedItalic)},
    {"Font", "QuotedBold", nullptr, K::Number, F(Font.QuotedBold)},
    {"Font", "QuotedColor", nullptr, K::Colour, F(Font.QuotedColor)},
    {"Font", "QuotedBackgroundColor", "QuotedBackGroundColor", K::Colour, F(Font.QuotedBackGroundColor), R::ZeroWhite, "", F(Font.QuotedColor)},
    {"Font", "EditorUseFont", nullptr, K::Flag, F(Font.EditorUseFont)},
    {"Font", "EditorFace", nullptr, K::Text, F(Font.EditorFace), R::EmptyDefault, "Fixedsys"},
    {"Font", "EditorSize", nullptr, K::Number, F(Font.EditorSize), R::EmptyDefault, "11"},
    {"Font", "EditorItalic", nullptr, K::Number, F(Font.EditorItalic)},
    {"Font", "EditorBold", nullptr, K::Number, F(Font.EditorBold)},
    {"Font", "EditorColor", nullptr, K::Colour, F(Font.EditorColor)},
    {"Font", "EditorBackgroundColor", "EditorBackGroundColor", K::Colour, F(Font.EditorBackGroundColor), R::EmptyWhite, "", F(Font.EditorColor)},
    {"Font", "TextBoxFace", nullptr, K::Text, F(Font.TextBoxFace), R::EmptyFromKey, "", F(Font.Face)},
    {"Font", "TextBoxSize", nullptr, K::Number, F(Font.TextBoxSize), R::EmptyFromKey, "", F(Font.Size)},
    {"Font", "TextBoxItalic", nullptr, K::Number, F(Font.TextBoxItalic), R::EmptyFromKey, "", F(Font.Italic)},
    {"Font", "TextBoxBold", nullptr, K::Number, F(Font.TextBoxBold), R::EmptyFromKey, "", F(Font.Bold)},
    {"Font", "TextBoxColor", nullptr, K::Colour, F(Font.TextBoxColor)},
    {"Font", "TextBoxStartColor", nullptr, K::Colour, F(Font.TextBoxStartColor), R::EmptyDefault, "16777215"},
    {"Font", "TextBoxEndColor", nullptr, K::Colour, F(Font.TextBoxEndColor), R::EmptyDefault, "16777215"},
    {"Font", "TextBoxPadding", nullptr, K::Trimmed, F(Font.TextBoxPadding), R::EmptyDefault, "10"},
    {"Font", "MarginLeft", nullptr, K::Trimmed, F(Font.MarginLeft), R::TrimmedEmptyDefault, "0"},
    {"Font", "MarginRight", nullptr, K::Trimmed, F(Font.MarginRight), R::TrimmedEmptyDefault, "0"},
    {"Font", "MarginTop", nullptr, K::Trimmed, F(Font.MarginTop), R::TrimmedEmptyDefault, "0"},
    {"Font", "MailToPicture", nullptr, K::Trimmed, F(Font.MailToPicture), R::EmptyUnderProgram, "om_Data\\om_MailMe"},
    {"Font", "MailToRandom", nullptr, K::Flag, F(Font.MailToRandom)},
    {"Font", "SendDontAsk", nullptr, K::Flag, F(Font.SendDontAsk)},
    {"Font", "SaveToSentFolder", nullptr, K::Flag, F(Font.SaveToSentFolder)},
    {"Font", "SaveToSentFolder2", nullptr, K::Flag, F(Font.SaveToSentFolder2), R::FlagUnlessZero},
    {"Font", "YourVCard", nullptr, K::Flag, F(Font.YourVCard)},
    {"Font", "PushAdDown", nullptr, K::Flag, F(Font.PushAdDown)},

    {"FullScreen", "FSFace", nullptr, K::Text, F(FullScreen.FSFace), R::EmptyDefault, "Comic Sans MS"},
    {"FullScreen", "FSSize", nullptr, K::Number, F(FullScreen.FSSize), R::AtLeast, "12", nullptr, 8},
    {"FullScreen", "FSItalic", nullptr, K::Number, F(FullScreen.FSItalic)},
    {"FullScreen", "FSBold", nullptr, K::Number, F(FullScreen.FSBold)},
    {"FullScreen", "FSColor", nullptr, K::Colour, F(FullScreen.FSColor)},
    {"FullScreen", "FSBackgroundColor", nullptr, K::Colour, F(FullScreen.FSBackgroundColor), R::EmptyDefault, "16777215"},
    {"FullScreen", "FSButtonFace", nullptr, K::Text, F(FullScreen.FSButtonFace), R::EmptyDefault, "Comic Sans MS"},
    {"FullScreen", "FSButtonSize", nullptr, K::Number, F(FullScreen.FSButtonSize), R::AtLeast, "12", nullptr, 8},
    {"FullScreen", "FSButtonItalic", nullptr, K::Number, F(FullScreen.FSButtonItalic)},
    {"FullScreen", "FSButtonBold", nullptr, K::Number, F(FullScreen.FSButtonBold)},
    {"FullScreen", "FSButtonTextColor", nullptr, K::Colour, F(FullScreen.FSButtonTextColor), R::EmptyDefault, "16777215"},
    {"FullScreen", "FSButtonColor", nullptr, K::Colour, F(FullScreen.FSButtonColor), R::EmptyDefault, "12632256"},
    {"FullScreen", "FSBarBaseColor", nullptr, K::Colour, F(FullScreen.FSBarBaseColor), R::EmptyDefault, "12632256"},
    {"FullScreen", "FSBarFaceColor", nullptr, K::Colour, F(FullScreen.FSBarFaceColor), R::EmptyDefault, "12632256"},
    {"FullScreen", "FSStationery", nullptr, K::Path, F(FullScreen.FSStationery)},
    {"FullScreen", "FSOpenText", nullptr, K::Text, F(FullScreen.FSOpenText)},
    {"FullScreen", "FSOpenLeftOrRight", nullptr, K::Text, F(FullScreen.FSOpenLeftOrRight)},
    {"FullScreen", "FSOpenFromLeft", nullptr, K::Text, F(FullScreen.FSOpenFromLeft)},
    {"FullScreen", "FSOpenFromLeftPerc", nullptr, K::Text, F(FullScreen.FSOpenFromLeftPerc)},
    {"FullScreen", "FSOpenTopOrBottom", nullptr, K::Text, F(FullScreen.FSOpenTopOrBottom)},
    {"FullScreen", "FSOpenFromTop", nullptr, K::Text, F(FullScreen.FSOpenFromTop)},
    {"FullScreen", "FSOpenFromTopPerc", nullptr, K::Text, F(FullScreen.FSOpenFromTopPerc)},
    {"FullScreen", "FSCloseText", nullptr, K::Text, F(FullScreen.FSCloseText)},
    {"FullScreen", "FSCLOSELeftOrRight", nullptr, K::Text, F(FullScreen.FSCLOSELeftOrRight)},
    {"FullScreen", "FSCLOSEFromLeft", nullptr, K::Text, F(FullScreen.FSCLOSEFromLeft)},
    {"FullScreen", "FSCLOSEFromLeftPerc", nullptr, K::Text, F(FullScreen.FSCLOSEFromLeftPerc)},
    {"FullScreen", "FSCLOSETopOrBottom", nullptr, K::Text, F(FullScreen.FSCLOSETopOrBottom)},
    {"FullScreen", "FSCLOSEFromTop", nullptr, K::Text, F(FullScreen.FSCLOSEFromTop)},
    {"FullScreen", "FSCLOSEFromTopPerc", nullptr, K::Text, F(FullScreen.FSCLOSEFromTopPerc)},

    {"Table", "Columns", nullptr, K::Text, F(Table.Columns)},
    {"Table", "Rows", nullptr, K::Text, F(Table.Rows)},
    {"Table", "Width", nullptr, K::Text, F(Table.Width), R::BlankDefault, "80"},
    {"Table", "WidthPerc", nullptr, K::Text, F(Table.WidthPerc), R::BlankDefault, "%"},
    {"Table", "Height", nullptr, K::Text, F(Table.Height), R::BlankDefault, "auto"},
    {"Table", "HeightPerc", nullptr, K::Text, F(Table.HeightPerc), R::BlankDefault, "%"},
    {"Table", "BorderSize", nullptr, K::Text, F(Table.BorderSize)},
    {"Table", "FromLeftOrRight", nullptr, K::Text, F(Table.FromLeftOrRight)},
    {"Table", "CellPadding", nullptr, K::Text, F(Table.CellPadding)},
    {"Table", "CellSpacing", nullptr, K::Text, F(Table.CellSpacing)},
    {"Table", "BackgroundImage", nullptr, K::Path, F(Table.BackgroundImage)},
    {"Table", "BackgroundColor", nullptr, K::Text, F(Table.BackgroundColor)},
    {"Table", "NoBackgroundColor", nullptr, K::ExactFlag, F(Table.NoBackgroundColor)},
    {"Table", "TextColor", nullptr, K::Text, F(Table.TextColor)},
    {"Table", "BorderLight", nullptr, K::Text, F(Table.BorderLight)},
    {"Table", "BorderDark", nullptr, K::Text, F(Table.BorderDark)},
    {"Table", "BorderStyle", nullptr, K::Text, F(Table.BorderStyle)},
    {"Table", "Opacity", nullptr, K::Text, F(Table.Opacity), R::BlankDefault, "100"},
    {"Table", "Align", nullptr, K::Text, F(Table.Align)},
    {"Table", "VAlign", nullptr, K::Text, F(Table.VAlign)},

    {"Picture", "FromTop", nullptr, K::Text, F(Picture.FromTop), R::BlankDefault, "0"},
    {"Picture", "FromTopType", nullptr, K::Text, F(Picture.FromTopType), R::FromTopType, "px"},
    {"Picture", "FromLeft", nullptr, K::Text, F(Picture.FromLeft), R::BlankDefault, "0"},
    {"Picture", "FromLeftType", nullptr, K::Text, F(Picture.FromLeftType), R::BlankDefault, "px"},
    {"Picture", "MarginLeft", nullptr, K::Text, F(Picture.MarginLeft), R::BlankDefault, "0"},
    {"Picture", "MarginRight", nullptr, K::Text, F(Picture.MarginRight), R::BlankDefault, "0"},
    {"Picture", "BorderWidth", nullptr, K::Text, F(Picture.BorderWidth), R::BlankDefault, "0"},
    {"Picture", "ZIndex", nullptr, K::Text, F(Picture.ZIndex), R::BlankDefault, "-1"},
    {"Picture", "MouseOverText", nullptr, K::Text, F(Picture.MouseOverText)},

    {"Lightbox", "LeftRight", nullptr, K::Text, F(Lightbox.LeftRight), R::BlankDefault, "left"},
    {"Lightbox", "LeftRightNum", nullptr, K::Text, F(Lightbox.LeftRightNum), R::BlankDefault, "10"},
    {"Lightbox", "LeftRightSrt", nullptr, K::Text, F(Lightbox.LeftRightSrt), R::BlankDefault, "%"},
    {"Lightbox", "TopBottom", nullptr, K::Text, F(Lightbox.TopBottom), R::BlankDefault, "top"},
    {"Lightbox", "TopBottomNum", nullptr, K::Text, F(Lightbox.TopBottomNum), R::BlankDefault, "10"},
    {"Lightbox", "TopBottomSrt", nullptr, K::Text, F(Lightbox.TopBottomSrt), R::BlankDefault, "%"},
    {"Lightbox", "Position", nullptr, K::Text, F(Lightbox.Position), R::BlankDefault, "absolute"},
    {"Lightbox", "Border", nullptr, K::Text, F(Lightbox.Border)},
    {"Lightbox", "BorderWidth", nullptr, K::Text, F(Lightbox.BorderWidth), R::BlankDefault, "10"},
    {"Lightbox", "BorderColor", nullptr, K::Hex, F(Lightbox.BorderColor), R::BlankDefault, "FFA500"},
    {"Lightbox", "Padding", nullptr, K::Text, F(Lightbox.Padding), R::BlankDefault, "10"},
    {"Lightbox", "PaddingColor", nullptr, K::Hex, F(Lightbox.PaddingColor), R::BlankDefault, "FFFFFF"},
    {"Lightbox", "OverlayColor", nullptr, K::Hex, F(Lightbox.OverlayColor), R::BlankDefault, "000000"},
    {"Lightbox", "Opacity", nullptr, K::Text, F(Lightbox.Opacity), R::BlankDefault, "50"},

    {"Marquee", "TextColor", nullptr, K::Colour, F(Marquee.TextColor)},
    {"Marquee", "BackColor", nullptr, K::Colour, F(Marquee.BackColor), R::ZeroWhite, "", F(Marquee.TextColor)},
    {"Marquee", "Transparent", nullptr, K::ExactFlag, F(Marquee.Transparent)},

    {"Section", "Face", nullptr, K::Text, F(Section.Face), R::EmptyDefault, "Comic Sans MS"},
    {"Section", "Size", nullptr, K::Number, F(Section.Size), R::EmptyDefault, "10"},
    {"Section", "Italic", nullptr, K::Number, F(Section.Italic)},
    {"Section", "Bold", nullptr, K::Number, F(Section.Bold)},
    {"Section", "Color", nullptr, K::Colour, F(Section.Color)},
    {"Section", "ShadowColor", nullptr, K::Colour, F(Section.ShadowColor)},
    {"Section", "Align", nullptr, K::Text, F(Section.Align), R::EmptyDefault, "Normal"},
    {"Section", "Width", nullptr, K::Text, F(Section.Width), R::EmptyDefault, "100"},
    {"Section", "Shadow", nullptr, K::Flag, F(Section.Shadow)},
    {"Section", "Emboss", nullptr, K::Flag, F(Section.Emboss)},

    {"View", "Face", nullptr, K::Text, F(View.Face), R::EmptyDefault, "Arial"},
    {"View", "Size", nullptr, K::Number, F(View.Size), R::EmptyDefault, "12"},
    {"View", "Italic", nullptr, K::Number, F(View.Italic)},
    {"View", "Bold", nullptr, K::Number, F(View.Bold)},

    {"Folders", "Stationery", nullptr, K::Path, F(Folders.Stationery), R::EmptyUnderProgram, "om_Data\\om_Stationery"},
    {"Folders", "QStationery", nullptr, K::Path, F(Folders.QStationery), R::EmptyUnderProgram, "om_Data\\om_Stationery"},
    {"Folders", "Midi", nullptr, K::Path, F(Folders.Midi), R::EmptyUnderProgram, "om_Data\\om_Music"},
    {"Folders", "Wav", nullptr, K::Path, F(Folders.Wav), R::EmptyUnderProgram, "om_Data\\om_Sounds"},
    {"Folders", "MailMe", nullptr, K::Path, F(Folders.MailMe), R::EmptyUnderProgram, "om_Data\\om_MailMe"},
    {"Folders", "CardBG", nullptr, K::Path, F(Folders.CardBG), R::EmptyUnderProgram, "om_Data\\om_Cards"},
    {"Folders", "CardPict", nullptr, K::Path, F(Folders.CardPict), R::EmptyUnderProgram, "om_Data\\om_Cards"},

    {"Flags", "Red", nullptr, K::Text, F(Flags.Red)},
    {"Flags", "Green", nullptr, K::Text, F(Flags.Green)},
    {"Flags", "Blue", nullptr, K::Text, F(Flags.Blue)},
    {"Flags", "Yellow", nullptr, K::Text, F(Flags.Yellow)},
    {"Flags", "Pink", nullptr, K::Text, F(Flags.Pink)},
    {"Flags", "Black", nullptr, K::Text, F(Flags.Black)},

    {"Help", "TextColor", nullptr, K::Hex, F(Help.TextColor), R::EmptyDefault, "004482"},
    {"Help", "BGColor", nullptr, K::Hex, F(Help.BGColor), R::EmptyDefault, "F0F8FF"},
    {"Help", "LinkColor", nullptr, K::Hex, F(Help.LinkColor), R::EmptyDefault, "FF0000"},
    {"Help", "SCRBARColor", nullptr, K::Hex, F(Help.SCRBARColor), R::EmptyFromKey, "", F(Help.TextColor)},
    {"Help", "TOPBARColor", nullptr, K::Hex, F(Help.TOPBARColor), R::EmptyDefault, "92C5F7"},
    {"Help", "FontSize", nullptr, K::Text, F(Help.FontSize), R::EmptyDefault, "12"},
};

#undef F

// Adding or removing a row stops the build until this count is changed too, so a key cannot drop
// out of the file unnoticed.
static_assert(sizeof(Keys) / sizeof(Keys[0]) == 252);

// Equals 0xFFFFFF, with red, green and blue all at 255.
constexpr COLORREF White = 16777215;

// The leading decimal number of a text, blanks before it skipped, rounded to the nearest
// integer with halves going to the even neighbour; 0 without a number, clamped to 32 bits.
int ReadNumber(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    // Empty text and text of blanks alone count as 0, which the AtLeast rule then raises to its
    // default.
    if (i == std::string::npos) return 0;
    bool negative = false;
    // The sign is stepped over whichever it is, and only "-" sets negative. A sign with no digits
    // after it ends as 0.
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    // This is 2147483648, the size of INT32_MIN without its sign and one more than INT32_MAX.
    // Working in 64 bits leaves room for both ends of the range.
    const int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t whole = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Stops growing at 2147483649, so a text of any length cannot overflow the 64-bit value,
        // while the result is still large enough for the final clamp to see that it was out of
        // range. "99999999999" ends as 2147483647, and with a minus sign as -2147483648.
        whole = std::min<int64_t>(whole * 10 + (text[i] - '0'), limit + 1);
        ++i;
    }
    // The fraction only decides the rounding: below, at or above one half.
    int fraction = 0;  // -1 below a half, 0 exactly a half, 1 above
    // Needed because fraction is 0 both for an exact half and for no fraction at all. Without it
    // "3" would be taken for 3.5 and rounded to 4.
    bool hasFraction = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            hasFraction = true;
            // The first digit settles it unless it is 5. For "2.5" the fraction stays at exactly a
            // half; for "2.51" the loop below finds a digit other than 0 and makes it above a
            // half.
            fraction = text[i] > '5' ? 1 : text[i] < '5' ? -1 : 0;
            for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                if (fraction == 0 && text[i] != '0') fraction = 1;
        }
    }
    // An exact half moves up only from an odd number: "3.5" gives 4 and "2.5" stays 2. The
    // rounding works on the size without the sign, so "-2.5" gives -2 and "-3.5" gives -4.
    if (hasFraction && (fraction > 0 || (fraction == 0 && whole % 2 == 1))) ++whole;
    int64_t value = negative ? -whole : whole;
    // Texts beyond the int range end at its nearest limit instead of wrapping round to the other
    // sign.
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Gives the text in a form ReadNumber can take back. A colour is printed as a signed number
// because ReadNumber stops at INT32_MAX: 0xFFFFFFFF is written as "-1" and returns to the same
// bits, whereas "4294967295" would be cut to 2147483647.
std::string FieldValueText(const Field& field) {
    if (auto s = std::get_if<std::string*>(&field)) return **s;
    if (auto n = std::get_if<int*>(&field)) return std::to_string(**n);
    return std::to_string(static_cast<int32_t>(*std::get<COLORREF*>(field)));
}

// Lets the rules compare fields of different types. A string is parsed again at each call and
// counts as 0 when it holds no number.
int FieldNumber(const Field& field) {
    if (auto n = std::get_if<int*>(&field)) return **n;
    if (auto c = std::get_if<COLORREF*>(&field)) return static_cast<int32_t>(**c);
    return ReadNumber(*std::get<std::string*>(field));
}

// Handles int and colour fields; for a string field it leaves the value untouched and reports
// nothing. A negative value keeps its bits when stored as a colour.
void StoreNumber(const Field& field, int value) {
    if (auto n = std::get_if<int*>(&field)) **n = value;
    else if (auto c = std::get_if<COLORREF*>(&field)) **c = static_cast<COLORREF>(value);
}

// Earlier versions stored the size as a digit; anything else outside "A" to "K" and "Z" is the
// default "F". The comparison is on the whole text, byte by byte.
std::string SizeLetter(const std::string& value) {
    // The digits are translated before the range test, since they sort below "A" and "1" would
    // otherwise come out as "F". An empty text and "3" also sort below "A" and give "F", as does a
    // small "a", which sorts above "K".
    if (value == "1") return "A";
    if (value == "2") return "B";
    if (value == "0") return "F";
    if (value == "Z") return value;
    if (value < "A" || value > "K") return "F";
    return value;
}

// The reader asks for this section in another letter case than the table holds, while the writer
// uses the table's. It does for the section name what readAs does for a key.
const char* SectionAsRead(const char* section) {
    return std::string_view(section) == "Lightbox" ? "LightBox" : section;
}

}  // namespace

// Works on a structure of its own and leaves Settings and the palette unchanged; what has to be
// applied outside comes back in the result. The palette is consulted, though, for scheme colours
// the text lacks. An empty text is valid input and gives the defaults throughout.
LoadedSettings ReadSettingsText(const std::string& iniText, const SettingsEnvironment& env) {
    const IniFile ini = ParseIniText(iniText);
    LoadedSettings result;
    SettingsValues& values = result.values;

    // The order of the rows matters here, because a default may come from a key read a moment
    // earlier. With both keys empty, [Name] YourHello first becomes "Hello", and [Abook] Hello
    // then takes that "Hello" over.
    for (const KeyRow& row : Keys) {
        // The size letter stands above its width and height in the table, so it is already read
        // and corrected here. With any other letter the two numbers keep their starting values,
        // whatever the file says.
        if (row.rule == Rule::CustomSize && values.Options.OMSIZE != "Z") continue;
        std::string raw = IniValue(ini, SectionAsRead(row.section), row.readAs ? row.readAs : row.key);

        // Handled before the field is asked for, as this row has none. The key says "no tooltips",
        // so "1" turns them off and a missing key leaves them on.
        if (row.kind == Kind::ToolTips) {
            result.showToolTips = raw.starts_with('1') ? 0 : 1;
            continue;
        }
        const Field field = row.field(values);
        // Both are taken from the text as read, before a default replaces it. The later
        // corrections for EmptyWhite and SchemeColor still need to know whether the file had a
        // value.
        const bool empty = raw.empty();
        const bool blank = ansi::Trim(raw).empty();

        // Defaults that replace the text before the kind reads it.
        switch (row.rule) {
        case Rule::EmptyDefault: if (empty) raw = row.text; break;
        case Rule::BlankDefault: if (blank) raw = row.text; break;
        case Rule::EmptyUnderProgram: if (empty) raw = env.programFolder + row.text; break;
        case Rule::BlankUnderProgram: if (blank) raw = env.programFolder + row.text; break;
        // The other value travels as text and is then read by this row's own kind. With
        // TextBoxSize empty and Size at 12, "12" is stored as 12.
        case Rule::EmptyFromKey: if (empty) raw = FieldValueText(row.from(values)); break;
        case Rule::TrimmedEmptyDefault: raw = empty ? std::string(row.text) : ansi::Trim(raw); break;
        case Rule::FromTopType:
            if (blank) {
                raw = row.text;
                // Set only on this blank branch, so a file that already holds a type counts as a
                // later run.
                result.pictureChoicesFirstRun = true;
            }
            break;
        case Rule::SchemeColor:
            // The slot's present colour goes through decimal text, so that the normal colour step
            // below stores it like one from the file. The signed form keeps it within the range
            // ReadNumber accepts.
            if (empty) raw = std::to_string(static_cast<int32_t>(PaletteColor(row.arg)));
            break;
        default: break;
        }

        // Stores the text, with its default in place, as the kind demands. Trimmed values are
        // stored with their blanks here, since that kind only trims on writing.
        switch (row.kind) {
        case Kind::Number:
        case Kind::Colour: StoreNumber(field, ReadNumber(raw)); break;
        case Kind::Flag: StoreNumber(field, raw.starts_with('1') ? 1 : 0); break;
        case Kind::ExactFlag: StoreNumber(field, raw == "1" ? 1 : 0); break;
        default: *std::get<std::string*>(field) = raw; break;
        }

        // Corrections made on the value read.
        switch (row.rule) {
        case Rule::Position:
            // Compares the rounded number but replaces the text, because window positions are held
            // as strings.
            if (ReadNumber(raw) < 0) *std::get<std::string*>(field) = "1";
            break;
        case Rule::AtLeast:
            // Also serves as the default for a missing key, which reads as 0. For FSSize an empty
            // value and "5" both become 12, while "8" is kept.
            if (FieldNumber(field) < row.arg) StoreNumber(field, ReadNumber(row.text));
            break;
        case Rule::ZeroWhite:
            // Needs the text colour to be read already. With Color 0 a background of 0 turns into
            // 16777215; with Color 255 it stays black.
            if (FieldNumber(field) == 0 && FieldNumber(row.from(values)) == 0) StoreNumber(field, White);
            break;
        case Rule::EmptyWhite:
            if (empty && FieldNumber(row.from(values)) == 0) StoreNumber(field, White);
            break;
        // Overrides the 0 that the Flag step has just stored for an empty text.
        case Rule::FlagUnlessZero: StoreNumber(field, raw.starts_with('0') ? 0 : 1); break;
        case Rule::SubjectPrompt: *std::get<std::string*>(field) = raw == "End" ? "End" : "Start"; break;
        case Rule::SizeLetter: *std::get<std::string*>(field) = SizeLetter(raw); break;
        case Rule::ImageViewer: {
            // Demands a drive letter's colon as the second character and an existing file. A bare
            // "i_view32.exe" or a network path beginning with two backslashes falls back to the
            // viewer in env, and so does every path when env has no fileExists function.
            bool fullPath = raw.size() > 1 && raw[1] == ':' && env.fileExists && env.fileExists(raw);
            *std::get<std::string*>(field) = fullPath ? raw : env.imageViewerPath;
            break;
        }
        case Rule::SchemeColor:
            // Only colours the file really gives are passed on. For an empty key the value was
            // taken from the slot itself, so there is nothing to replace.
            if (!empty) result.schemeSlots.push_back({row.arg, static_cast<COLORREF>(FieldNumber(field))});
            break;
        default: break;
        }
    }

    // The editor panes take the editor's own colours only when the editor font is in use.
    const FontKeys& font = values.Font;
    // Runs after the loop because it needs the font and editor keys in their corrected form. The
    // two entries are added on every read, so slots 30 and 31 follow the settings even when the
    // file is empty.
    result.schemeSlots.push_back({30, font.EditorUseFont == 1 ? font.EditorColor : font.Color});
    result.schemeSlots.push_back({31, font.EditorUseFont == 1 ? font.EditorBackGroundColor : font.BackGroundColor});
    return result;
}

// Changes the values it is given as well as writing them: double quotes in the tag line become
// apostrophes, and a subject prompt other than "End" becomes "Start". After a save, memory and
// file therefore agree on both.
std::string SettingsFileText(SettingsValues& values, int showToolTips) {
    // A tag line wholly in double quotes would lose them to the profile reader.
    for (char& c : values.Name.YourTagLine)
        if (c == '"') c = '\'';
    if (values.Save.SubjectPrompt != "End") values.Save.SubjectPrompt = "Start";

    std::string out;
    out.reserve(8192);
    const char* section = "";
    for (const KeyRow& row : Keys) {
        // Width and height are left out under any other size letter, so saving with "F" drops an
        // earlier custom size from the file.
        if (row.rule == Rule::CustomSize && values.Options.OMSIZE != "Z") continue;
        // A heading is written whenever the name differs from the row before. Rows of one section
        // must stay together in the table; a [Font] row placed after [View] would open a second
        // [Font] section.
        if (std::string_view(row.section) != section) {
            section = row.section;
            AppendIniSection(out, section);
        }
        if (row.kind == Kind::ToolTips) {
            // Turned round again, the counterpart of the reading side: tooltips shown are written
            // as "0".
            AppendIniKey(out, row.key, showToolTips != 0 ? "0" : "1");
            continue;
        }
        const Field field = row.field(values);
        switch (row.kind) {
        case Kind::Trimmed: AppendIniKey(out, row.key, ansi::Trim(FieldValueText(field))); break;
        // Any value other than 0 is written as "1", so a flag held as 2 or -1 still reads back as
        // set.
        case Kind::Flag: AppendIniKey(out, row.key, FieldNumber(field) != 0 ? "1" : "0"); break;
        // Text goes out exactly as held, including blanks at its ends, and numbers as decimal
        // digits. ExactFlag values come through here too and keep their number.
        default: AppendIniKey(out, row.key, FieldValueText(field)); break;
        }
    }
    return out;
}

// The text is built before the file is touched, so the changes SettingsFileText makes to values
// remain even when writing fails and the result is false.
bool WriteSettingsFile(const std::string& path, SettingsValues& values, int showToolTips) {
    return WriteFileReplacing(path, SettingsFileText(values, showToolTips));
}


// Expects ProgramFolder to end with a backslash, as file names are appended to it directly. It
// also creates the link file with the default address when that is missing, and an existing one is
// left alone.
void LoadSettings() {
    const std::string hlink = ProgramFolder + "om_data\\om_system\\om_hlink.dat";
    if (!FileExists(hlink)) WriteFileReplacing(hlink, std::string(MakerWebAddress) + "\r\n");

    SettingsEnvironment env;
    env.programFolder = ProgramFolder;
    // Read before Settings is replaced below. It carries the viewer found by DefaultImageViewer
    // into the rule that falls back on it.
    env.imageViewerPath = Settings.Graphics.ImageViewerPath;
    env.fileExists = FileExists;
    std::string bytes;
    ReadWholeFile(SettingsFilePath, bytes);  // a missing file gives every default
    LoadedSettings loaded = ReadSettingsText(bytes, env);

    // The whole structure is exchanged at once, so from here on the calls below see the new
    // values.
    Settings = std::move(loaded.values);
    ShowToolTips = loaded.showToolTips;
    PictureChoicesFirstRun = loaded.pictureChoicesFirstRun;
    // Palette slots change only now, after reading has finished, because empty colour keys were
    // filled from the old slots.
    for (const SchemeSlotColor& slot : loaded.schemeSlots) ReplaceSchemeSlot(slot.slot, slot.color);
    UpdateStripeColor(Settings.Colors.MainBkgColor);
    // The option is worded as "no", so the cursor movement is enabled for every value except 1.
    SetAutoCursorEnabled(Settings.Options.NoAutoCursor != 1);
}

void SaveSettings() {
    // Removes these three files from the program folder at each save. A file that cannot be
    // deleted is passed over and does not stop the settings from being written.
    for (const char* name : {"om.eml", "om.mht", "om_.mht"}) {
        const std::string path = ProgramFolder + name;
        if (FileExists(path)) DeleteFileA(path.c_str());
    }
    if (!WriteSettingsFile(SettingsFilePath, Settings, ShowToolTips)) {
        // Fetched before the message is put together, since later calls could replace the error
        // number.
        DWORD error = GetLastError();
        ShowMessage("The settings could not be saved in" "\r\n" + SettingsFilePath + "\r\n\r\n" + SystemErrorText(error),
                    MB_OK | MB_ICONEXCLAMATION, ProgramTitle, nullptr);
    }
    Sleep(10);
}

// Tries the two folders in this order and stops at the first program that exists. With neither
// present, the viewer path keeps the value it had. The folder passed in has to end with a
// backslash.
void DefaultImageViewer(const std::string& programFolder) {
    for (const char* relative : {"om_data\\om_system\\iview\\i_view32.exe", "om_data\\om_system\\i_view\\i_view32.exe"}) {
        if (FileExists(programFolder + relative)) {
            Settings.Graphics.ImageViewerPath = LowerTrimmed(programFolder + relative);
            return;
        }
    }
}

// Belongs after LoadSettings, which would overwrite the sound again. A sound file that exists is
// kept, and without mail.wav the value stays as it is, even when it names a missing file.
void DefaultNewMailSound(const std::string& programFolder) {
    if (!FileExists(Settings.Watch.Sound) && FileExists(programFolder + "mail.wav"))
        Settings.Watch.Sound = LowerTrimmed(programFolder + "mail.wav");
}

// Catches what the reading rules let through: an UnpackFolder or ExploreFolder of spaces alone is
// not empty and so gets no default there. Only the space character counts as blank here, so a tab
// makes a value count as filled.
void FillFolderDefaults(const std::string& programFolder) {
    auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
    if (blank(Settings.Save.LastAttached)) Settings.Save.LastAttached = programFolder + "om_Data";
    if (blank(Settings.Save.UnpackFolder)) Settings.Save.UnpackFolder = programFolder + "om_data\\om_unpacked";
    if (blank(Settings.Save.ExploreFolder)) Settings.Save.ExploreFolder = programFolder + "om_data";
}

// Takes the letter unchecked; SizeLetter corrects it only at the next load. A letter other than
// "Z" leaves the custom width and height in memory but keeps them out of the next saved file.
void SetMainWindowSize(const std::string& letter) { Settings.Options.OMSIZE = letter; }

// Accepts any text. A negative number is held and saved as given, and becomes "1" when the file is
// next read.
void SetMainWindowPlace(const std::string& top, const std::string& left) {
    Settings.Save.MainTop = top;
    Settings.Save.MainLeft = left;
}

// Gathers the values from three sections and from ShowToolTips, which is not part of Settings.
// SetSettingsChoices is its mirror, so a choice added here has to be added there as well or its
// change would be lost.
SettingsChoices CurrentSettingsChoices() {
    const OptionsKeys& o = Settings.Options;
    SettingsChoices c;
    c.ShowToolTips = ShowToolTips;
    c.ReverseSort = o.ReverseSort;
    c.ListAtLeft = o.ListAtLeft;
    c.RunAtStartUp = o.RunAtStartUp;
    c.NoAutoCursor = o.NoAutoCursor;
    c.TIME24 = o.TIME24;
    c.ZIPLOG = o.ZIPLOG;
    c.MoveDuplicatesToBin = o.MoveDuplicatesToBin;
    c.OMSIZE = o.OMSIZE;
    c.SubjectPrompt = Settings.Save.SubjectPrompt;
    c.DoNotShowPhoto = o.DoNotShowPhoto;
    c.QuoteAtEnd = Settings.Name.QuoteAtEnd;
    return c;
}

// Puts back everything CurrentSettingsChoices collected, so the caller should start from that
// copy: a member left unfilled would overwrite a good value. Only memory changes until
// SaveSettings runs.
void SetSettingsChoices(const SettingsChoices& c) {
    OptionsKeys& o = Settings.Options;
    ShowToolTips = c.ShowToolTips;
    o.ReverseSort = c.ReverseSort;
    o.ListAtLeft = c.ListAtLeft;
    o.RunAtStartUp = c.RunAtStartUp;
    o.NoAutoCursor = c.NoAutoCursor;
    o.TIME24 = c.TIME24;
    o.ZIPLOG = c.ZIPLOG;
    o.MoveDuplicatesToBin = c.MoveDuplicatesToBin;
    o.OMSIZE = c.OMSIZE;
    Settings.Save.SubjectPrompt = c.SubjectPrompt;
    o.DoNotShowPhoto = c.DoNotShowPhoto;
    Settings.Name.QuoteAtEnd = c.QuoteAtEnd;
    // The cursor option has to be passed on, as the toolkit keeps its own switch; storing the
    // value alone would have no effect until the next load.
    SetAutoCursorEnabled(o.NoAutoCursor != 1);
}

// Sets the letter together with the numbers, because width and height are saved and read only
// under "Z".
void SetCustomWindowSize(int width, int height) {
    Settings.Options.OMSIZEWIDTH = width;
    Settings.Options.OMSIZEHEIGHT = height;
    Settings.Options.OMSIZE = "Z";
}

// Stores the path without checking it. On the next load it survives only as a drive path to an
// existing file; otherwise the default viewer returns.
void SetImageViewerPath(const std::string& path) { Settings.Graphics.ImageViewerPath = path; }

// Copies the dialog's values as they are. An empty folder comes back as "C:\" on the next load,
// and numberCheck has to be exactly 1 to be read back as set.
void SetScreenCaptureValues(const ScreenCaptureValues& v) {
    SaveKeys& save = Settings.Save;
    save.LastScreenCapFolder = v.folder;
    save.LastScreenCapFile = v.file;
    save.ScreenCapNumberCheck = v.numberCheck;
    save.ScreenCapCustPercent = v.percent;
    save.ScreenCapCustWidth = v.width;
    save.ScreenCapCustHeight = v.height;
    save.ScreenCapOption = v.option;
}

// A percentage below 100 is held for this run and saved, but the next load raises it to 100.
void SetZoom(int percent) { Settings.Font.Zoom = percent; }

// Leaves SaveToSentFolder2 alone, which is a separate key with a default of its own.
void SetSaveToSentFolder(int on) { Settings.Font.SaveToSentFolder = on; }

// Reduces both to 1 or 0 at once, so code that compares with 1 works before the next save and load
// too.
void SetBlackListChoices(int askBeforeBlacklisting, int blackListDisabled) {
    Settings.Save.AskBlackList = askBeforeBlacklisting ? 1 : 0;
    Settings.Save.DisableBlackList = blackListDisabled ? 1 : 0;
}

// Moves the explore folder along with the save folder. SetExtractFolder writes ExploreFolder as
// well, so the later of the two calls decides it.
void SetLastSaveFolder(const std::string& folder) { Settings.Save.LastSaveDir = Settings.Save.ExploreFolder = folder; }

// Replaces all the descriptions together, so the caller has to fill in those that should stay the
// same.
void SetFlagDescriptions(const FlagsKeys& flags) { Settings.Flags = flags; }

// An empty folder is replaced on the next load by the mailbox folder below the program folder.
void SetLastCopyFolder(const std::string& folder) { Settings.Save.LastCopyToFolder = folder; }

void SetLastRun(const std::string& path) { Settings.Save.LastRun = path; }

// Replaces the whole group. An empty colour gets its default only when the file is read again;
// SCRBARColor then takes the text colour.
void SetHelpValues(const HelpKeys& help) { Settings.Help = help; }

// Sets three folders in two sections to the same path, so the unpack and explore folders no longer
// keep their own earlier places.
void SetExtractFolder(const std::string& folder) {
    Settings.Name.ExtractFolder = Settings.Save.UnpackFolder = Settings.Save.ExploreFolder = folder;
}

void SetAddressBookDefaults(const AbookKeys& defaults) {
    // Kept aside because the assignment below overwrites the whole group, and Authorize must not
    // be taken from the defaults passed in.
    const std::string authorize = Settings.Abook.Authorize;
    Settings.Abook = defaults;
    Settings.Abook.Authorize = authorize;
}

// Passing an empty name makes the next load take YourSMTPServer instead.
void SetLastSMTPServer(const std::string& server) { Settings.Name.LastSMTPServer = server; }

// An empty path becomes the om_Groups folder below the program folder on the next load.
void SetLastGroupFile(const std::string& path) { Settings.Save.LastGroupFile = path; }
