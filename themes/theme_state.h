#pragma once
// What the theme subsystem keeps for the run: the theme in use and its scroll-bar colours.
#include <windows.h>
#include <string>

#include "base/settings.h"
#include "cards/page_scrollbar.h"

// The theme messages are written with; "Default" until one is chosen.
extern std::string CurrentThemeName;
// 1 when every theme of the theme file has its thumbnail picture, else 0.
extern int ThemePicturesComplete;
// The theme editor as the rest of the program sees it.
struct ThemeEditorState {
    // 1 once the theme editor has been opened in this run: loading a theme then keeps the
    // scroll-bar colours the editor shows.
    int ThemeEditorUsed = 0;
    // The theme editor window while it is open, else null.
    HWND ThemeEditorWindow = nullptr;
    // The category chosen in the editor's category grid, shown in its title; "Show all" once the
    // editor has opened with none.
    std::string SelectedThemeCategory;
    // 1 while the editor's View builds and shows its sample page: a second View does nothing.
    int ThemePreviewBusy = 0;
};
extern ThemeEditorState ThemeEditor;

// The scroll-bar colours of the theme in use; start-up values until a theme is loaded. Its
// reserved values are ScrollbarSpares, shared with the page record.
extern ScrollbarColorSet ThemeScrollbarColors;

// The theme in use. Fields that are settings of om-data.ini are those settings themselves.
struct CurrentThemeFields {
    std::string& Name = CurrentThemeName;
    std::string Category = "General";
    std::string& YourStationery = Settings.Name.YourStationery;
    std::string& YourPlacement = Settings.Name.YourPlacement;  // "1" vertical, "2" horizontal, "3" both, "4" once
    std::string& YourPercentLeft = Settings.Name.YourPercentLeft;
    std::string& YourPercentTop = Settings.Name.YourPercentTop;
    std::string& MarginLeft = Settings.Font.MarginLeft;
    std::string& MarginRight = Settings.Font.MarginRight;
    std::string& MarginTop = Settings.Font.MarginTop;
    std::string& YourFixed = Settings.Name.YourFixed;
    std::string& Face = Settings.Font.Face;
    COLORREF& Color = Settings.Font.Color;
    COLORREF& BackGroundColor = Settings.Font.BackGroundColor;
    std::string& QuotedFace = Settings.Font.QuotedFace;
    COLORREF& QuotedColor = Settings.Font.QuotedColor;
    COLORREF& QuotedBackGroundColor = Settings.Font.QuotedBackGroundColor;
    std::string& QuotedStationery = Settings.Name.QuotedStationery;
    std::string& QuotedBorder = Settings.Name.QuotedBorder;
    std::string& YourMidi = Settings.Name.YourMidi;
    std::string& YourMIDIloop = Settings.Name.YourMIDIloop;
    std::string& YourWAV = Settings.Name.YourWAV;
    std::string& YourWAVloop = Settings.Name.YourWAVloop;
    std::string& MailToPicture = Settings.Font.MailToPicture;
    std::string YourHomePage;  // may hold the character 255 for each double quote
    std::string ThemeTagFile;
    int& YourVCard = Settings.Font.YourVCard;
    int& PushAdDown = Settings.Font.PushAdDown;
    std::string& ViewScrollBar = Settings.Name.ViewScrollBar;
    int MoveVertical = 0;    // 0 none, 1 up, 2 down
    int MoveHorizontal = 0;  // 0 none, 1 left, 2 right
    int FullScreenFlag = 0;
    COLORREF& FSBarBaseColor = Settings.FullScreen.FSBarBaseColor;
    COLORREF& FSBarFaceColor = Settings.FullScreen.FSBarFaceColor;
    COLORREF& BorderColor = Settings.Font.BorderColor;
    int& Size = Settings.Font.Size;
    int FontStyle = 0;  // 0 normal, 1 bold, 2 italic, 3 both
    int& QuotedSize = Settings.Font.QuotedSize;
    int QuotedFontStyle = 2;
    std::string& BorderWidth = Settings.Name.BorderWidth;
    std::string MailToPosition;  // "L", "C" or "R"
    int& MailToRandom = Settings.Font.MailToRandom;
    int NoAdLine = 0;
    std::string& YourThemeScriptFile = Settings.Name.YourThemeScriptFile;
    // Derived from FontStyle and QuotedFontStyle whenever a record is read.
    int& Bold = Settings.Font.Bold;
    int& Italic = Settings.Font.Italic;
    int& QuotedBold = Settings.Font.QuotedBold;
    int& QuotedItalic = Settings.Font.QuotedItalic;
};
extern CurrentThemeFields CurrentTheme;
