#include "base/settings.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include <gtest/gtest.h>
#include "support/program_folder.h"
#include "support/temp_folder.h"
#include "text/text_util.h"
#include <windows.h>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Folder = "C:\\OML\\";
const char* const FoundViewer = "c:\\oml\\om_data\\om_system\\iview\\i_view32.exe";

std::set<std::string>& ExistingFiles() {
    static std::set<std::string> files;
    return files;
}

bool FakeFileExists(const std::string& path) { return ExistingFiles().count(path) > 0; }

SettingsEnvironment Env() {
    SettingsEnvironment env;
    env.programFolder = Folder;
    env.imageViewerPath = FoundViewer;
    env.fileExists = FakeFileExists;
    return env;
}

// Lines joined with CR LF, the way the file is written.
std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

LoadedSettings Read(const std::string& text) { return ReadSettingsText(Crlf(text), Env()); }

std::string Written(LoadedSettings loaded) { return SettingsFileText(loaded.values, loaded.showToolTips); }

// The value of a key as the next SaveSettings would write it; "<absent>" when no line is written.
std::string WrittenValue(const std::string& text, const char* section, const char* key) {
    IniFile ini = ParseIniText(Written(Read(text)));
    for (const IniSection& s : ini)
        if (s.name == section)
            for (const IniEntry& e : s.entries)
                if (e.key == key) return e.value;
    return "<absent>";
}

// Every key with its default, in the order and letter case of the file, for the program folder
// C:\OML\ and the image viewer that start-up found.
const char* const DefaultFile = R"([Graphics]
Program=c:\oml\om_data\om_system\iview\i_view32.exe
[Colors]
MainColor=0
MainBkgColor=16775930
MainBorderColor=14442020
OtherColor=0
OtherBkgColor=14483455
FieldsColor=0
FieldsBkgColor=16777215
[Name]
YourSMTPServer=
LastSMTPServer=
YourName=
YourNick=
YourAddress=
ToNick=
YourHello=Hello
YourRe=You wrote
YourBye=Kind regards,
YourTagFile=
YourTagLine=
YourTagOption=
YourStationery=C:\OML\om_Data\om_Stationery
QuotedStationery=C:\OML\om_Data\om_Stationery
QuotedBorder=0
YourMidi=C:\OML\om_Data\om_Music
YourWAV=C:\OML\om_Data\om_Sounds
YourPicture=C:\OML\om_Data\om_Pictures
YourSmiley=C:\OML\om_Data
YourFileName=C:\OML\om_Data\om_Scripts
YourImportName=C:\OML\om_Data\om_Scripts
YourHTMLFileName=C:\OML\om_Data\om_Scripts
YourScriptFile=C:\OML\om_Data\om_Scripts
YourPlacement=3
YourPercentLeft=0
YourPercentTop=0
YourFixed=0
ViewScrollBar=1
BorderWidth=0
YourMIDIloop=1
YourWAVloop=1
YourThemeScriptFile=
ExtractFolder=C:\
GFonts=C:\OML\om_Data\om_GFonts
LogReplies=0
QuoteAtEnd=0
[Abook]
Hello=Hello
Re=You wrote
Bye=Kind regards,
Address=
Name=
Nick=
SMTPServer=
Authorize=
[Save]
MainTop=
MainLeft=
LastSaveDir=
UnpackFolder=C:\OML\om_data\om_unpacked
ExploreFolder=C:\OML\om_data
LastAttached=C:\OML\om_Data
LastGroupFile=C:\OML\om_Data\om_Groups
LastRun=C:\OML\om_Data
LastEMLFolder=C:\OML\om_Data\om_EML files
LastMHTFolder=C:\OML\om_Data\OM_MHT files
LastOMFfolder=C:\OML\om_Data\om_OMF files
LastCopyToFolder=C:\OML\om_Data\mailbox
LastSlidesFolder=C:\OML\om_Data
LastScreenCapFolder=C:\
LastScreenCapFile=
ScreenCapNumberCheck=0
ScreenCapCustPercent=
ScreenCapCustWidth=
ScreenCapCustHeight=
ScreenCapOption=
LastWebPageFolder=C:\OML\om_Data
AskBlackList=0
SubjectPrompt=Start
NoGMailWarning=0
DisableBlackList=0
HistoryMaxNumber=25
AnnotateOption=1
AnnotateFG=FFFFFF
AnnotateBG=000000
[Watch]
Sound=
WatchAnyText=0
DoNotPopUp=0
WatchPause=
WatchTop=
WatchLeft=
[Options]
RunAtStartUp=0
NoToolTips=0
ReverseSort=0
ListAtLeft=0
TIME24=0
NoAutoCursor=0
MoveDuplicatesToBin=0
DoNotShowPhoto=0
ZIPLOG=4
OMSize=F
AllInOne=0
PreviewIconsOnly=0
ScreenWidth=0
ScreenHeight=0
ForwardSelection=0
OutBoxNumber=0
[Font]
Zoom=100
Face=Comic Sans MS
Size=12
Italic=0
Bold=0
Color=0
BackgroundColor=16777215
BorderColor=8421504
QuotedFace=Comic Sans MS
QuotedSize=8
QuotedItalic=0
QuotedBold=0
QuotedColor=0
QuotedBackgroundColor=16777215
EditorUseFont=0
EditorFace=Fixedsys
EditorSize=11
EditorItalic=0
EditorBold=0
EditorColor=0
EditorBackgroundColor=16777215
TextBoxFace=Comic Sans MS
TextBoxSize=12
TextBoxItalic=0
TextBoxBold=0
TextBoxColor=0
TextBoxStartColor=16777215
TextBoxEndColor=16777215
TextBoxPadding=10
MarginLeft=0
MarginRight=0
MarginTop=0
MailToPicture=C:\OML\om_Data\om_MailMe
MailToRandom=0
SendDontAsk=0
SaveToSentFolder=0
SaveToSentFolder2=1
YourVCard=0
PushAdDown=0
[FullScreen]
FSFace=Comic Sans MS
FSSize=12
FSItalic=0
FSBold=0
FSColor=0
FSBackgroundColor=16777215
FSButtonFace=Comic Sans MS
FSButtonSize=12
FSButtonItalic=0
FSButtonBold=0
FSButtonTextColor=16777215
FSButtonColor=12632256
FSBarBaseColor=12632256
FSBarFaceColor=12632256
FSStationery=
FSOpenText=
FSOpenLeftOrRight=
FSOpenFromLeft=
FSOpenFromLeftPerc=
FSOpenTopOrBottom=
FSOpenFromTop=
FSOpenFromTopPerc=
FSCloseText=
FSCLOSELeftOrRight=
FSCLOSEFromLeft=
FSCLOSEFromLeftPerc=
FSCLOSETopOrBottom=
FSCLOSEFromTop=
FSCLOSEFromTopPerc=
[Table]
Columns=
Rows=
Width=80
WidthPerc=%
Height=auto
HeightPerc=%
BorderSize=
FromLeftOrRight=
CellPadding=
CellSpacing=
BackgroundImage=
BackgroundColor=
NoBackgroundColor=0
TextColor=
BorderLight=
BorderDark=
BorderStyle=
Opacity=100
Align=
VAlign=
[Picture]
FromTop=0
FromTopType=px
FromLeft=0
FromLeftType=px
MarginLeft=0
MarginRight=0
BorderWidth=0
ZIndex=-1
MouseOverText=
[Lightbox]
LeftRight=left
LeftRightNum=10
LeftRightSrt=%
TopBottom=top
TopBottomNum=10
TopBottomSrt=%
Position=absolute
Border=
BorderWidth=10
BorderColor=FFA500
Padding=10
PaddingColor=FFFFFF
OverlayColor=000000
Opacity=50
[Marquee]
TextColor=0
BackColor=16777215
Transparent=0
[Section]
Face=Comic Sans MS
Size=10
Italic=0
Bold=0
Color=0
ShadowColor=0
Align=Normal
Width=100
Shadow=0
Emboss=0
[View]
Face=Arial
Size=12
Italic=0
Bold=0
[Folders]
Stationery=C:\OML\om_Data\om_Stationery
QStationery=C:\OML\om_Data\om_Stationery
Midi=C:\OML\om_Data\om_Music
Wav=C:\OML\om_Data\om_Sounds
MailMe=C:\OML\om_Data\om_MailMe
CardBG=C:\OML\om_Data\om_Cards
CardPict=C:\OML\om_Data\om_Cards
[Flags]
Red=
Green=
Blue=
Yellow=
Pink=
Black=
[Help]
TextColor=004482
BGColor=F0F8FF
LinkColor=FF0000
SCRBARColor=004482
TOPBARColor=92C5F7
FontSize=12
)";

TEST(SettingsFile, MissingFileGivesEveryDefaultAndWritesAllKeysInOrder) {
    LoadedSettings loaded = ReadSettingsText("", Env());
    EXPECT_EQ(1, loaded.showToolTips);
    EXPECT_TRUE(loaded.pictureChoicesFirstRun);
    EXPECT_EQ("F", loaded.values.Options.OMSIZE);
    EXPECT_EQ(100, loaded.values.Font.Zoom);
    EXPECT_EQ(25, loaded.values.Save.HistoryMaxNumber);

    const std::string written = Written(loaded);
    EXPECT_EQ(Crlf(DefaultFile), written);
    // 252 keys: all but the two custom-size lines, which only a "Z" size writes.
    size_t lines = 0, sections = 0;
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] == '\n') ++lines;
    for (const IniSection& s : ParseIniText(written)) sections += s.name.empty() ? 0 : 1;
    EXPECT_EQ(18u, sections);
    EXPECT_EQ(250u + 18u, lines);

    // The file as written reads back into the same values.
    LoadedSettings again = ReadSettingsText(written, Env());
    EXPECT_TRUE(again.values == loaded.values);
    EXPECT_EQ(written, Written(again));
}

TEST(SettingsFile, ChangedValuesOfEveryKindSurviveWriteAndRead) {
    ExistingFiles() = {"D:\\Tools\\view.exe"};
    LoadedSettings loaded = ReadSettingsText("", Env());
    SettingsValues& s = loaded.values;
    s.Graphics.ImageViewerPath = "D:\\Tools\\view.exe";
    s.Colors.MainBkgColor = RGB(1, 2, 3);
    s.Name.YourName = "Ann O'Neil";
    s.Name.YourTagLine = "Life, \"the\" universe";
    s.Name.LogReplies = 1;
    s.Abook.Re = "Re:";
    s.Abook.Name = "Bob";  // an empty one would take YourName on reading
    s.Save.MainLeft = "120";
    s.Save.ScreenCapNumberCheck = 1;
    s.Save.SubjectPrompt = "End";
    s.Save.AnnotateFG = "ABCDEF";
    s.Watch.Sound = "C:\\OML\\mail.wav";
    s.Options.OMSIZE = "Z";
    s.Options.OMSIZEWIDTH = 1000;
    s.Options.OMSIZEHEIGHT = 700;
    s.Options.ScreenWidth = -5;
    s.Font.Color = 0xFFFFFFFF;  // held as the signed number -1 in the file
    s.Font.BackGroundColor = 255;
    s.Font.SaveToSentFolder2 = 0;
    s.Font.MarginLeft = "5";
    s.FullScreen.FSButtonSize = 14;
    s.FullScreen.FSSize = 10;
    s.Table.Height = " 50 ";
    s.Table.NoBackgroundColor = 1;
    s.Lightbox.BorderColor = "00FF00";
    s.Marquee.Transparent = 1;
    s.Section.Shadow = 1;
    s.View.Face = "Courier New";
    s.Flags.Red = "urgent";
    s.Help.SCRBARColor = "112233";
    loaded.showToolTips = 0;

    const std::string written = SettingsFileText(loaded.values, loaded.showToolTips);
    for (const char* line : {"Program=D:\\Tools\\view.exe", "MainBkgColor=197121", "YourTagLine=Life, 'the' universe",
                             "OMSize=Z\r\nOMSizeWidth=1000\r\nOMSizeHeight=700\r\n", "NoToolTips=1", "Color=-1",
                             "SubjectPrompt=End", "FSButtonSize=14", "FSSize=10", "SaveToSentFolder2=0"})
        EXPECT_NE(std::string::npos, written.find(line)) << line;

    LoadedSettings again = ReadSettingsText(written, Env());
    // A quoted text's blanks are dropped by the profile reader, as on Windows.
    EXPECT_EQ("50", again.values.Table.Height);
    again.values.Table.Height = " 50 ";
    EXPECT_TRUE(again.values == loaded.values);
    EXPECT_EQ(0, again.showToolTips);
    EXPECT_EQ(written, Written(again));
    ExistingFiles().clear();
}

TEST(SettingsFile, RulesOfSingleKeys) {
    struct Case {
        const char* what;
        const char* text;  // file contents, lines ended by \n (written as CR LF)
        const char* section;
        const char* key;
        const char* expected;  // the value as it is written back
    };
    const Case cases[] = {
        // Defaults taken from other keys.
        {"abook takes the name's values", "[Name]\nYourName=Ann\nYourHello=Hi\n", "Abook", "Name", "Ann"},
        {"abook hello from YourHello", "[Name]\nYourHello=Hi\n", "Abook", "Hello", "Hi"},
        {"abook bye from YourBye", "[Name]\nYourBye=Cheers\n", "Abook", "Bye", "Cheers"},
        {"abook smtp from YourSMTPServer", "[Name]\nYourSMTPServer=smtp.a\n", "Abook", "SMTPServer", "smtp.a"},
        {"abook re is the literal", "[Name]\nYourRe=Quoth\n", "Abook", "Re", "You wrote"},
        {"abook value of its own", "[Name]\nYourName=Ann\n[Abook]\nName=Bob\n", "Abook", "Name", "Bob"},
        {"LastSMTPServer from YourSMTPServer", "[Name]\nYourSMTPServer=smtp.a\n", "Name", "LastSMTPServer", "smtp.a"},
        {"TextBoxSize follows Size", "[Font]\nSize=14\n", "Font", "TextBoxSize", "14"},
        {"TextBoxFace follows Face", "[Font]\nFace=Verdana\n", "Font", "TextBoxFace", "Verdana"},
        {"TextBoxBold of its own", "[Font]\nBold=1\nTextBoxBold=0\n", "Font", "TextBoxBold", "0"},
        {"SCRBARColor follows TextColor", "[Help]\nTextColor=123456\n", "Help", "SCRBARColor", "123456"},
        // Numbers and their lower limits.
        {"HistoryMaxNumber 0", "[Save]\nHistoryMaxNumber=0\n", "Save", "HistoryMaxNumber", "25"},
        {"HistoryMaxNumber no number", "[Save]\nHistoryMaxNumber=many\n", "Save", "HistoryMaxNumber", "25"},
        {"HistoryMaxNumber 7", "[Save]\nHistoryMaxNumber=7\n", "Save", "HistoryMaxNumber", "7"},
        {"AnnotateOption -3", "[Save]\nAnnotateOption=-3\n", "Save", "AnnotateOption", "1"},
        {"Zoom 50", "[Font]\nZoom=50\n", "Font", "Zoom", "100"},
        {"Zoom no number", "[Font]\nZoom=big\n", "Font", "Zoom", "100"},
        {"Zoom 150", "[Font]\nZoom=150\n", "Font", "Zoom", "150"},
        {"FSSize 7", "[FullScreen]\nFSSize=7\n", "FullScreen", "FSSize", "12"},
        {"FSSize 8", "[FullScreen]\nFSSize=8\n", "FullScreen", "FSSize", "8"},
        {"FSButtonSize empty", "[FullScreen]\nFSButtonSize=\n", "FullScreen", "FSButtonSize", "12"},
        {"Size holding no number", "[Font]\nSize=big\n", "Font", "Size", "0"},
        {"Section size empty", "[Section]\nSize=\n", "Section", "Size", "10"},
        // Number texts.
        {"leading blanks inside quotes", "[Options]\nScreenWidth=\"  640\"\n", "Options", "ScreenWidth", "640"},
        {"trailing letters", "[Options]\nScreenWidth=640px\n", "Options", "ScreenWidth", "640"},
        {"plus sign", "[Options]\nScreenWidth=+640\n", "Options", "ScreenWidth", "640"},
        {"half rounds to even down", "[Options]\nScreenWidth=2.5\n", "Options", "ScreenWidth", "2"},
        {"half rounds to even up", "[Options]\nScreenWidth=3.5\n", "Options", "ScreenWidth", "4"},
        {"above half", "[Options]\nScreenWidth=2.5001\n", "Options", "ScreenWidth", "3"},
        {"below half", "[Options]\nScreenWidth=2.4999\n", "Options", "ScreenWidth", "2"},
        {"negative half", "[Options]\nScreenWidth=-2.5\n", "Options", "ScreenWidth", "-2"},
        {"negative above half", "[Options]\nScreenWidth=-2.6\n", "Options", "ScreenWidth", "-3"},
        {"fraction only", "[Options]\nScreenWidth=.7\n", "Options", "ScreenWidth", "1"},
        {"exponent is not part of the number", "[Options]\nScreenWidth=1e3\n", "Options", "ScreenWidth", "1"},
        {"blank between sign and digits", "[Options]\nScreenWidth=- 5\n", "Options", "ScreenWidth", "0"},
        {"too large", "[Options]\nScreenWidth=99999999999\n", "Options", "ScreenWidth", "2147483647"},
        {"too small", "[Options]\nScreenWidth=-99999999999\n", "Options", "ScreenWidth", "-2147483648"},
        // Colours: decimal in the colour keys, six hex digits as text in the hex keys.
        {"decimal colour", "[Font]\nColor=255\n", "Font", "Color", "255"},
        {"hex digits in a decimal colour key", "[Font]\nColor=FF0000\n", "Font", "Color", "0"},
        {"hex digits starting with a digit", "[Font]\nColor=00FF00\n", "Font", "Color", "0"},
        {"negative colour", "[Font]\nBorderColor=-1\n", "Font", "BorderColor", "-1"},
        {"scheme colour stored", "[Colors]\nMainColor=65280\n", "Colors", "MainColor", "65280"},
        {"scheme colour empty", "[Colors]\nMainColor=\n", "Colors", "MainColor", "0"},
        {"scheme colour empty gives palette", "[Colors]\nOtherBkgColor=\n", "Colors", "OtherBkgColor", "14483455"},
        {"hex colour kept as text", "[Help]\nTextColor=ff00AA\n", "Help", "TextColor", "ff00AA"},
        {"hex colour default", "[Save]\nAnnotateBG=\n", "Save", "AnnotateBG", "000000"},
        {"light-box hex colour blank", "[LightBox]\nBorderColor=\" \"\n", "Lightbox", "BorderColor", "FFA500"},
        {"white when the text colour is 0", "[Font]\nColor=0\n", "Font", "BackgroundColor", "16777215"},
        {"stored 0 is white too", "[Font]\nColor=0\nBackGroundColor=0\n", "Font", "BackgroundColor", "16777215"},
        {"0 stays with a text colour", "[Font]\nColor=255\nBackGroundColor=0\n", "Font", "BackgroundColor", "0"},
        {"quoted background", "[Font]\nQuotedColor=0\nQuotedBackGroundColor=0\n", "Font", "QuotedBackgroundColor",
         "16777215"},
        {"editor background stored 0", "[Font]\nEditorColor=0\nEditorBackGroundColor=0\n", "Font",
         "EditorBackgroundColor", "0"},
        {"editor background missing", "[Font]\nEditorColor=0\n", "Font", "EditorBackgroundColor", "16777215"},
        {"editor background missing, coloured text", "[Font]\nEditorColor=255\n", "Font", "EditorBackgroundColor",
         "0"},
        {"marquee white", "[Marquee]\nTextColor=0\n", "Marquee", "BackColor", "16777215"},
        {"marquee with coloured text", "[Marquee]\nTextColor=255\n", "Marquee", "BackColor", "0"},
        {"full-screen button colour", "[FullScreen]\nFSButtonColor=\n", "FullScreen", "FSButtonColor", "12632256"},
        // Flags.
        {"flag 1", "[Options]\nTIME24=1\n", "Options", "TIME24", "1"},
        {"flag by first character", "[Options]\nTIME24=1abc\n", "Options", "TIME24", "1"},
        {"flag 01", "[Options]\nTIME24=01\n", "Options", "TIME24", "0"},
        {"flag true", "[Options]\nTIME24=true\n", "Options", "TIME24", "0"},
        {"exact flag 1", "[Table]\nNoBackgroundColor=1\n", "Table", "NoBackgroundColor", "1"},
        {"exact flag 1x", "[Table]\nNoBackgroundColor=1x\n", "Table", "NoBackgroundColor", "0"},
        {"sent copy 0", "[Font]\nSaveToSentFolder2=0\n", "Font", "SaveToSentFolder2", "0"},
        {"sent copy 0 first", "[Font]\nSaveToSentFolder2=0x\n", "Font", "SaveToSentFolder2", "0"},
        {"sent copy empty", "[Font]\nSaveToSentFolder2=\n", "Font", "SaveToSentFolder2", "1"},
        {"sent copy other", "[Font]\nSaveToSentFolder2=no\n", "Font", "SaveToSentFolder2", "1"},
        {"tooltips hidden", "[Options]\nNoToolTips=1\n", "Options", "NoToolTips", "1"},
        {"tooltips shown", "[Options]\nNoToolTips=0\n", "Options", "NoToolTips", "0"},
        {"tooltips empty", "[Options]\nNoToolTips=\n", "Options", "NoToolTips", "0"},
        // Texts.
        {"position negative", "[Save]\nMainLeft=-20\n", "Save", "MainLeft", "1"},
        {"position no number", "[Save]\nMainLeft=left\n", "Save", "MainLeft", "left"},
        {"position -0.4 is not negative", "[Save]\nMainTop=-0.4\n", "Save", "MainTop", "-0.4"},
        {"watch position", "[Watch]\nWatchTop=-1\n", "Watch", "WatchTop", "1"},
        {"ZIPLOG empty", "[Options]\nZIPLOG=\n", "Options", "ZIPLOG", "4"},
        {"ZIPLOG 9", "[Options]\nZIPLOG=9\n", "Options", "ZIPLOG", "9"},
        {"subject prompt end", "[Save]\nSubjectPrompt=end\n", "Save", "SubjectPrompt", "Start"},
        {"subject prompt End", "[Save]\nSubjectPrompt=End\n", "Save", "SubjectPrompt", "End"},
        {"subject prompt other", "[Save]\nSubjectPrompt=Middle\n", "Save", "SubjectPrompt", "Start"},
        {"tag line quotes", "[Name]\nYourTagLine=Say \"cheese\"\n", "Name", "YourTagLine", "Say 'cheese'"},
        {"margin trimmed", "[Font]\nMarginLeft=\" 5 \"\n", "Font", "MarginLeft", "5"},
        {"padding written trimmed", "[Font]\nTextBoxPadding=\" 7 \"\n", "Font", "TextBoxPadding", "7"},
        {"table without Height", "[Table]\nWidth=60\n", "Table", "Height", "auto"},
        {"table keeps Width", "[Table]\nWidth=60\n", "Table", "Width", "60"},
        {"table without Width", "[Table]\nHeight=20\n", "Table", "Width", "80"},
        {"table Height blanks", "[Table]\nHeight=\"   \"\n", "Table", "Height", "auto"},
        {"table Height with blanks", "[Table]\nHeight=\" 50 \"\n", "Table", "Height", "50"},
        {"light box without LeftRightSrt", "[LightBox]\nLeftRight=right\n", "Lightbox", "LeftRightSrt", "%"},
        {"light box keeps LeftRight", "[LightBox]\nLeftRight=right\n", "Lightbox", "LeftRight", "right"},
        {"picture FromTopType", "[Picture]\nFromTopType=%\n", "Picture", "FromTopType", "%"},
        {"section align", "[Section]\nAlign=\n", "Section", "Align", "Normal"},
        {"extract folder", "[Name]\nExtractFolder=\n", "Name", "ExtractFolder", "C:\\"},
        {"last attached blank", "[Save]\nLastAttached=\"  \"\n", "Save", "LastAttached", "C:\\OML\\om_Data"},
        {"folder of its own", "[Folders]\nMidi=D:\\Music\n", "Folders", "Midi", "D:\\Music"},
        // The main window's size letter.
        {"size 1", "[Options]\nOMSIZE=1\n", "Options", "OMSize", "A"},
        {"size 2", "[Options]\nOMSIZE=2\n", "Options", "OMSize", "B"},
        {"size 0", "[Options]\nOMSIZE=0\n", "Options", "OMSize", "F"},
        {"size f", "[Options]\nOMSIZE=f\n", "Options", "OMSize", "F"},
        {"size K", "[Options]\nOMSIZE=K\n", "Options", "OMSize", "K"},
        {"size L", "[Options]\nOMSIZE=L\n", "Options", "OMSize", "F"},
        {"size 3", "[Options]\nOMSIZE=3\n", "Options", "OMSize", "F"},
        {"size B without width line", "[Options]\nOMSIZE=2\nOMSIZEWIDTH=900\n", "Options", "OMSizeWidth", "<absent>"},
        {"size Z width", "[Options]\nOMSIZE=Z\nOMSIZEWIDTH=1000\nOMSIZEHEIGHT=700\n", "Options", "OMSizeWidth",
         "1000"},
        {"size Z height", "[Options]\nOMSIZE=Z\nOMSIZEWIDTH=1000\nOMSIZEHEIGHT=700\n", "Options", "OMSizeHeight",
         "700"},
        {"size Z without numbers", "[Options]\nOMSIZE=Z\n", "Options", "OMSizeHeight", "0"},
        // Letter case: what SaveSettings writes and what LoadSettings asks for both read.
        {"section as written", "[Lightbox]\nOpacity=70\n", "Lightbox", "Opacity", "70"},
        {"section in capitals", "[LIGHTBOX]\nOpacity=70\n", "Lightbox", "Opacity", "70"},
        {"black list as written", "[Save]\nDisableBlackList=1\n", "Save", "DisableBlackList", "1"},
        {"black list as read", "[Save]\nDisAbleBlackList=1\n", "Save", "DisableBlackList", "1"},
        {"slides folder as read", "[Save]\nLastSlidesfolder=D:\\S\n", "Save", "LastSlidesFolder", "D:\\S"},
        {"size in written case", "[Options]\nOMSize=Z\nOMSizeWidth=9\n", "Options", "OMSizeWidth", "9"},
        {"background as written", "[Font]\nColor=5\nBackgroundColor=7\n", "Font", "BackgroundColor", "7"},
        {"editor background as written", "[Font]\nEditorBackgroundColor=7\n", "Font", "EditorBackgroundColor", "7"},
        {"lower-case key", "[font]\nzoom=120\n", "Font", "Zoom", "120"},
        // What SaveSettings never writes.
        {"unknown key", "[Options]\nZoom=150\n", "Font", "Zoom", "100"},
        {"unknown section", "[Fonts]\nZoom=150\n", "Font", "Zoom", "100"},
        {"comment", "[Font]\n;Zoom=150\n", "Font", "Zoom", "100"},
        {"repeated key", "[Font]\nZoom=150\nZoom=200\n", "Font", "Zoom", "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, WrittenValue(c.text, c.section, c.key));
    }
}

TEST(SettingsFile, UnknownKeysAndSectionsChangeNothing) {
    std::string text = std::string(DefaultFile) + "[Bogus]\nZoom=150\n[Options]\nFancy=1\n";
    EXPECT_EQ(Crlf(DefaultFile), Written(Read(text)));
}

TEST(SettingsFile, TextsAreHeldAsRead) {
    std::string tag(300, 't');
    EXPECT_EQ(std::string(255, 't'), Read("[Name]\nYourTagLine=" + tag + "\n").values.Name.YourTagLine);
    // A value that is not blank keeps its blanks; the message margins are trimmed.
    LoadedSettings loaded = Read("[Table]\nHeight=\" 50 \"\n[Font]\nMarginTop=\" 5 \"\nTextBoxPadding=\" 7 \"\n");
    EXPECT_EQ(" 50 ", loaded.values.Table.Height);
    EXPECT_EQ("5", loaded.values.Font.MarginTop);
    EXPECT_EQ(" 7 ", loaded.values.Font.TextBoxPadding);
}

TEST(SettingsFile, ValuesHeldOutsideTheFile) {
    struct Case {
        const char* what;
        const char* text;
        int showToolTips;
        bool pictureChoicesFirstRun;
    };
    const Case cases[] = {
        {"no file", "", 1, true},
        {"tooltips off", "[Options]\nNoToolTips=1\n", 0, true},
        {"tooltips 10", "[Options]\nNoToolTips=10\n", 0, true},
        {"tooltips 0", "[Options]\nNoToolTips=0\n", 1, true},
        {"picture unit stored", "[Picture]\nFromTopType=%\n", 1, false},
        {"picture unit blank", "[Picture]\nFromTopType=\" \"\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedSettings loaded = Read(c.text);
        EXPECT_EQ(c.showToolTips, loaded.showToolTips);
        EXPECT_EQ(c.pictureChoicesFirstRun, loaded.pictureChoicesFirstRun);
    }
}

TEST(SettingsFile, ImageViewerOnlyReplacedByAFullPathThatExists) {
    ExistingFiles() = {"D:\\Tools\\view.exe", "tools\\view.exe"};
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"D:\\Tools\\view.exe", "D:\\Tools\\view.exe"},
        {"tools\\view.exe", FoundViewer},  // exists, but has no drive letter
        {"E:\\missing.exe", FoundViewer},
        {"", FoundViewer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(c.expected, Read(std::string("[Graphics]\nProgram=") + c.stored + "\n").values.Graphics.ImageViewerPath);
    }
    ExistingFiles().clear();
}

TEST(SettingsFile, SchemeSlotsTakeStoredColoursOnly) {
    auto slots = [](const char* text) {
        std::vector<std::pair<int, COLORREF>> out;
        for (const SchemeSlotColor& s : Read(text).schemeSlots) out.push_back({s.slot, s.color});
        return out;
    };
    using Slots = std::vector<std::pair<int, COLORREF>>;
    // Empty colour keys keep the start-up brush; the editor slots always follow the settings.
    EXPECT_EQ((Slots{{30, 0}, {31, 16777215}}), slots(""));
    EXPECT_EQ((Slots{{27, 255}, {23, 65280}, {30, 0}, {31, 16777215}}),
              slots("[Colors]\nMainBkgColor=255\nMainColor=\nFieldsColor=65280\n"));
    // With the editor font in use the editor's own colours go to slots 30 and 31.
    EXPECT_EQ((Slots{{30, 5}, {31, 6}}),
              slots("[Font]\nColor=1\nBackGroundColor=2\nEditorUseFont=1\nEditorColor=5\nEditorBackGroundColor=6\n"));
    EXPECT_EQ((Slots{{30, 1}, {31, 2}}),
              slots("[Font]\nColor=1\nBackGroundColor=2\nEditorUseFont=0\nEditorColor=5\nEditorBackGroundColor=6\n"));
}

TEST(SettingsFile, SavingChangesTagLineAndSubjectPromptInMemoryToo) {
    LoadedSettings loaded = Read("");
    loaded.values.Name.YourTagLine = "\"Quoted\" line";
    loaded.values.Save.SubjectPrompt = "end";
    SettingsFileText(loaded.values, 1);
    EXPECT_EQ("'Quoted' line", loaded.values.Name.YourTagLine);
    EXPECT_EQ("Start", loaded.values.Save.SubjectPrompt);
}

// LoadSettings and SaveSettings on real files in a fresh program folder.
class SettingsFiles : public testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        folder_ = std::string(base) + "oml_settings_" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(GetTickCount()) + "_" + std::to_string(++serial_) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        CreateDirectoryA((folder_ + "om_data").c_str(), nullptr);
        CreateDirectoryA((folder_ + "om_data\\om_system").c_str(), nullptr);
        ProgramFolder = folder_;
        SettingsFilePath = folder_ + "om-data.ini";
        Settings = SettingsValues();
        Settings.Graphics.ImageViewerPath = "c:\\viewer.exe";
        CreateBrushTable();
    }
    void TearDown() override {
        DeleteBrushTable();
        for (const char* name : {"om-data.ini", "om.eml", "om.mht", "om_.mht", "om_data\\om_system\\om_hlink.dat"}) {
            SetFileAttributesA((folder_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((folder_ + name).c_str());
        }
        RemoveDirectoryA((folder_ + "om_data\\om_system").c_str());
        RemoveDirectoryA((folder_ + "om_data").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    static void Write(const std::string& path, const std::string& bytes) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::string folder_;
    static inline int serial_ = 0;
};

TEST_F(SettingsFiles, LoadAndSaveRoundTripThroughTheFile) {
    const std::string hlink = folder_ + "om_data\\om_system\\om_hlink.dat";
    LoadSettings();
    EXPECT_EQ("Hello", Settings.Name.YourHello);
    EXPECT_EQ(folder_ + "om_Data\\om_Stationery", Settings.Name.YourStationery);
    EXPECT_EQ("c:\\viewer.exe", Settings.Graphics.ImageViewerPath);
    EXPECT_EQ(1, ShowToolTips);
    EXPECT_TRUE(PictureChoicesFirstRun);
    EXPECT_EQ(PaletteColor(27), ColorTable[27]);
    EXPECT_EQ(StripeColorFor(PaletteColor(27)), StripeColor);
    ASSERT_TRUE(Exists(hlink));
    const std::string link = testing_support::FileOrMissing(hlink);
    EXPECT_FALSE(link.empty());

    for (const char* name : {"om.eml", "om.mht", "om_.mht"}) Write(folder_ + name, "x");
    Settings.Name.YourName = "Ann";
    Settings.Abook.Name = "Ann";
    Settings.Colors.MainBkgColor = 0x800000;
    ShowToolTips = 0;
    SaveSettings();
    for (const char* name : {"om.eml", "om.mht", "om_.mht"}) EXPECT_FALSE(Exists(folder_ + name)) << name;
    const std::string saved = testing_support::FileOrMissing(SettingsFilePath);
    EXPECT_NE(std::string::npos, saved.find("\r\nYourName=Ann\r\n"));
    EXPECT_NE(std::string::npos, saved.find("\r\nNoToolTips=1\r\n"));

    // A second run reads what the first one wrote; om_hlink.dat is never rewritten.
    Write(hlink, "kept");
    Settings = SettingsValues();
    Settings.Graphics.ImageViewerPath = "c:\\viewer.exe";
    ShowToolTips = 1;
    LoadSettings();
    EXPECT_EQ("Ann", Settings.Name.YourName);
    EXPECT_EQ(0, ShowToolTips);
    EXPECT_FALSE(PictureChoicesFirstRun);
    EXPECT_EQ(COLORREF(0x800000), ColorTable[27]);
    EXPECT_EQ(COLORREF(0x6FEFF0), StripeColor);
    EXPECT_EQ("kept", testing_support::FileOrMissing(hlink));
    SaveSettings();
    EXPECT_EQ(saved, testing_support::FileOrMissing(SettingsFilePath));
}

TEST_F(SettingsFiles, AFileThatCannotBeReplacedStaysAsItWas) {
    const std::string old = "[Name]\r\nYourName=Old\r\n";
    Write(SettingsFilePath, old);
    SetFileAttributesA(SettingsFilePath.c_str(), FILE_ATTRIBUTE_READONLY);
    SettingsValues values = ReadSettingsText("", Env()).values;
    values.Name.YourName = "New";
    EXPECT_FALSE(WriteSettingsFile(SettingsFilePath, values, 1));
    EXPECT_EQ(old, testing_support::FileOrMissing(SettingsFilePath));
    EXPECT_FALSE(WriteSettingsFile(folder_ + "missing\\om-data.ini", values, 1));

    SetFileAttributesA(SettingsFilePath.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(WriteSettingsFile(SettingsFilePath, values, 1));
    EXPECT_EQ(SettingsFileText(values, 1), testing_support::FileOrMissing(SettingsFilePath));
}

}  // namespace

TEST(SettingsDefaults, StartUpFillsWhatDependsOnTheProgramFolder) {
    TempFolder folder;
    const std::string root = folder.Path();
    CreateDirectoryA((root + "om_data").c_str(), nullptr);
    CreateDirectoryA((root + "om_data\\om_system").c_str(), nullptr);
    CreateDirectoryA((root + "om_data\\om_system\\i_view").c_str(), nullptr);
    folder.Write("om_data\\om_system\\i_view\\I_View32.exe", "");
    folder.Write("Mail.wav", "");
    const SettingsValues before = Settings;

    Settings.Graphics.ImageViewerPath = "";
    DefaultImageViewer(root);
    EXPECT_EQ(Settings.Graphics.ImageViewerPath, ansi::Lower(root) + "om_data\\om_system\\i_view\\i_view32.exe");

    struct {
        std::string sound, expected;
    } sounds[] = {
        {"", ansi::Lower(root) + "mail.wav"},
        {root + "gone.wav", ansi::Lower(root) + "mail.wav"},
        {root + "Mail.wav", root + "Mail.wav"},  // an existing sound stays as written
    };
    for (const auto& row : sounds) {
        Settings.Watch.Sound = row.sound;
        DefaultNewMailSound(root);
        EXPECT_EQ(Settings.Watch.Sound, row.expected) << row.sound;
    }

    Settings.Save.LastAttached = "  ";
    Settings.Save.UnpackFolder = "D:\\mine";
    Settings.Save.ExploreFolder = "";
    FillFolderDefaults(root);
    EXPECT_EQ(Settings.Save.LastAttached, root + "om_Data");
    EXPECT_EQ(Settings.Save.UnpackFolder, "D:\\mine");
    EXPECT_EQ(Settings.Save.ExploreFolder, root + "om_data");

    SetLastSaveFolder("C:\\kept");
    EXPECT_EQ(Settings.Save.LastSaveDir, "C:\\kept");
    EXPECT_EQ(Settings.Save.ExploreFolder, "C:\\kept");
    Settings = before;
}
