/*
 * Gives the editor's controls, keys and command-list entries the numbers by which the window and
 * its commands find each other. Most numbers only have to be unique, but several groups are used
 * as ranges: CheckOption loops from a first to a last id, and the placement commands add an offset
 * to PlaceVert. Those groups must stay consecutive and in their present order.
 */
#pragma once
// Control ids of the theme editor window. The editor's commands and ApplyTheme address its
// controls by these.

namespace ThemeEditorId {

// Name and category
constexpr int CategoryBox = 5859;
constexpr int NameBox = 5860;
constexpr int SaveButton = 5883;
constexpr int RemoveButton = 5884;

// Stationery and its placement
constexpr int StationeryLabel = 5816;
constexpr int StationeryDisplay = 5801;
constexpr int StationeryFile = 5885;
constexpr int StationeryClear = 5886;
constexpr int PlacementList = 5802;
// The order of these four ids matches the placement values "1" to "4": the commands compute
// PlaceVert plus the digit minus one, so "2" gives 5804, PlaceHor.
constexpr int PlaceVert = 5803;
constexpr int PlaceHor = 5804;
constexpr int PlaceBoth = 5805;
constexpr int PlaceNone = 5806;
constexpr int PercentLeftLabel = 5807;
constexpr int PercentLeftBox = 5864;
constexpr int PercentTopLabel = 5808;
constexpr int PercentTopBox = 5865;

// Margins
constexpr int MarginsLabel = 5841;
constexpr int MarginLeftLabel = 5842;
constexpr int MarginLeftBox = 5861;
constexpr int MarginRightLabel = 5843;
constexpr int MarginRightBox = 5862;
constexpr int MarginTopLabel = 5844;
constexpr int MarginTopBox = 5863;
// Fixed and Scroll form one CheckOption range and must stay neighbours, with Fixed first.
constexpr int Fixed = 5809;
constexpr int Scroll = 5810;

// Moving background
constexpr int MoveLabel = 5818;
// ClearMoveButtons loops from MoveUp to MoveRight, so these four must stay consecutive; an id
// placed between them would be unticked too.
constexpr int MoveUp = 5909;
constexpr int MoveDown = 5910;
constexpr int MoveLeft = 5911;
constexpr int MoveRight = 5912;
// Follows the four directions directly but is not part of their loop.
constexpr int MoveNone = 5913;

// Page scroll bar
constexpr int ScrollBarLabel = 5830;
// Another CheckOption range: Yes first, No directly after it.
constexpr int ScrollBarYes = 5811;
constexpr int ScrollBarNo = 5812;
constexpr int ScrollBarMode = 5834;
constexpr int ScrollBarSettings = 5887;

// Border
constexpr int BorderLabel = 5835;
constexpr int BorderWidthLabel = 5813;  // also the "pixels" label after the box
constexpr int BorderWidthBox = 5866;
constexpr int BorderColorLabel = 5814;
constexpr int BorderColorBox = 5867;
constexpr int BorderColorButton = 5888;

// Message font and colours
constexpr int MessageFontLabel = 5817;
constexpr int MessageFontBox = 5815;
constexpr int MessageFontButton = 5889;
constexpr int MessageColorLabel = 5831;
constexpr int TextColorLabel = 5832;
constexpr int TextColorBox = 5868;
constexpr int TextColorButton = 5890;
constexpr int BackColorLabel = 5833;
constexpr int BackColorBox = 5869;
constexpr int BackColorButton = 5891;

// Quoted text
constexpr int QuotedFontLabel = 5836;
constexpr int QuotedFontBox = 5819;
constexpr int QuotedFontButton = 5892;
constexpr int QuotedColorLabel = 5838;
constexpr int QuotedTextColorLabel = 5839;
constexpr int QuotedTextColorBox = 5870;
constexpr int QuotedTextColorButton = 5893;
constexpr int QuotedBackColorLabel = 5840;
constexpr int QuotedBackColorBox = 5871;
constexpr int QuotedBackColorButton = 5894;
constexpr int QuotedPictureLabel = 5845;
constexpr int QuotedPictureBox = 5820;
constexpr int QuotedBorderBox = 5872;
constexpr int QuotedPictureFile = 5895;
constexpr int QuotedPictureClear = 5896;

// Music and sound
constexpr int MidiLabel = 5846;
constexpr int MidiBox = 5821;
constexpr int MidiLoopBox = 5873;
constexpr int MidiFile = 5897;
constexpr int MidiClear = 5898;
constexpr int WavLabel = 5847;
constexpr int WavBox = 5822;
constexpr int WavLoopBox = 5874;
constexpr int WavFile = 5899;
constexpr int WavClear = 5900;

// Mail-Me picture
constexpr int MailMeLabel = 5848;
// Shows only the file name; the full path is kept in CurrentTheme.MailToPicture.
constexpr int MailMeBox = 5823;
// A combo box, filled by matching the stored text against its entries and read back as text, so
// the order of its entries is not stored in a theme.
constexpr int MailMePosition = 5824;
constexpr int MailMeRandom = 5825;
constexpr int MailMeFile = 5901;
constexpr int MailMeClear = 5902;

// Tag line file, script file, home page
constexpr int TagFileLabel = 5850;
constexpr int TagFileBox = 5876;
constexpr int TagFileFile = 5903;
constexpr int TagFileClear = 5904;
constexpr int ScriptLabel = 5851;
constexpr int ScriptBox = 5877;
constexpr int ScriptFile = 5905;
constexpr int ScriptClear = 5906;
constexpr int HomePageLabel = 5849;
constexpr int HomePageBox = 5875;

// Bottom row
constexpr int CancelButton = 5914;
constexpr int VCardLabel = 5852;
constexpr int VCardCheck = 5826;
constexpr int PushAdLabel = 5853;
constexpr int PushAdCheck = 5827;
constexpr int NoAdLabel = 5854;
constexpr int NoAdCheck = 5828;
constexpr int ViewButton = 5907;
constexpr int OkButton = 5908;

// The two grids
constexpr int CategoryGrid = 5878;
constexpr int ThemeGrid = 5879;

// Keys
constexpr int HelpKey = 1001;       // F1
// The key ids lie far below the control ids, which start at 5801, so a command id cannot mean both
// a key and a control.
constexpr int ViewKey = 1002;       // F2
constexpr int CaptureKey = 1012;    // F10
constexpr int EscapeKey = 1013;     // Escape
constexpr int CommandListKey = 1022;  // Ctrl+L

// Command-list entries with no button of their own.
enum : int {
    // The values count up by one from 5951 to 5975, EntryVCard, and so stay above the highest
    // control id, 5914. An entry inserted in the middle shifts the ones after it. The four Repeat
    // entries run Both, Hor, None, Vert, unlike the placement options, so a placement cannot be
    // computed from them by the same offset.
    EntryFixed = 5951, EntryMoveDown, EntryMoveLeft, EntryMoveRight, EntryMoveUp, EntryScroll, EntryBorderWidth,
    EntryCategoryList, EntryHomePage, EntryMarginLeft, EntryMarginRight, EntryMarginTop, EntryNoAd, EntryPercentLeft,
    EntryPercentTop, EntryPlacement, EntryPushAd, EntryRepeatBoth, EntryRepeatHor, EntryRepeatNone, EntryRepeatVert,
    EntryScrollBarYes, EntryScrollBarNo, EntryThemesList, EntryVCard,
};

}  // namespace ThemeEditorId
