#pragma once
// The greeting card maker "Greeting Card Maker": a preview pane of the card beside the fields
// that make it. Every change goes into CardSettings at once and the preview is written again.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

#include "base/font_choice.h"

struct GreetingCardMakerRequest {};

struct GreetingCardMakerOutcome {
    int CardMakerResult = 0;  // 1 after Done; 0 after Cancel, Esc or the close box
};

// Runs the window modally over the owner. It starts a new card that keeps the last card's text
// box; CardSettings and om_gcard.ini hold the card as it stood when the window closed (after
// Cancel as the last refresh wrote it).
GreetingCardMakerOutcome ShowGreetingCardMaker(HWND owner, const GreetingCardMakerRequest& request);

// The window while it is open, else null; its pane's browser while it is open.
extern HWND CardMakerWindow;
extern IDispatch* CardBrowserObject;

namespace CardMakerId {
enum : int {
    // Background area.
    BGLine = 8501, BGWidth = 8502, BGHeight = 8503, BGLeft = 8504, BGTop = 8505,
    FirstColor = 8506, SecondColor = 8507, Gradient = 8508, MoveStep = 8509,
    BorderWidth = 8510, BorderColor = 8511,
    // Sound and link area.
    MidiLine = 8512, MidiLoop = 8513, WavLine = 8514, WavLoop = 8515,
    URL = 8516, URLFG = 8517, URLBG = 8518,
    // Text box area.
    Editor = 8519, FontLine = 8520, TextColor = 8521, TextBG = 8522, TextWidth = 8523, TextHeight = 8524,
    Align = 8525, FromRight = 8526, HorPos = 8527, FromBottom = 8528, VertPos = 8529,
    Opacity = 8530, Padding = 8531,
    // Selection panel.
    ObjectName = 8532, ZIndex = 8533, FrameWidth = 8534, FrameColor = 8535, FrameStyle = 8536,
    PanelFromRight = 8537, PanelHorPos = 8538, PanelFromBottom = 8539, PanelVertPos = 8540,
    Marquee = 8541, Behavior = 8542, Direction = 8543, Amount = 8544, Delay = 8545, MarqueeWidth = 8546,
    MarqueeWidthLabel = 8589,
    // Buttons.
    Open = 8593, Save = 8594, Test = 8595, Cancel = 8596, OpenLast = 8597, Done = 8598,
    ChooseBackground = 8599, WidthPlus = 8600,  // 8600 to 8607: "+" and "-" of 8502 to 8505
    FirstColorPick = 8608, SecondColorPick = 8609, Remove = 8610, Add = 8611,
    CompassUp = 8612, CompassUpRight = 8613, CompassRight = 8614, CompassDownRight = 8615, CompassDown = 8616,
    CompassDownLeft = 8617, CompassLeft = 8618, CompassUpLeft = 8619, StepMinus = 8620, StepPlus = 8621,
    FrameColorPick = 8622, BorderColorPick = 8623, ChooseMidi = 8624, ChooseWav = 8625,
    URLFGPick = 8626, URLBGPick = 8627, Play = 8628, Mute = 8629,
    FontPick = 8630, TextColorPick = 8631, TextBGPick = 8632,
    TextWidthPlus = 8633, TextWidthMinus = 8634, TextHeightPlus = 8635, TextHeightMinus = 8636,
    ScrollbarColors = 8637, EnterText = 8638, EditorDone = 8639,
    ZIndexPlus = 8640, ZIndexMinus = 8641, AmountPlus = 8642, AmountMinus = 8643,
    DelayPlus = 8644, DelayMinus = 8645, MarqueeWidthPlus = 8646, MarqueeWidthMinus = 8647,
    Pane = 8649, ObjectList = 8650,
};
constexpr WORD CmdHelp = 1001, CmdTest = 1002, CmdScreenColor = 1015;
}  // namespace CardMakerId

// The browser control of the pane, reached through the browser host that start-up installs:
// `bind` gives the pane's control as an object to call by name (null without one); `call` calls
// its method with a text argument, none when `argument` is empty, also with a null object.
struct CardPaneBrowser {
    IDispatch* (*bind)(HWND pane) = nullptr;
    void (*call)(IDispatch* browser, const wchar_t* method, const std::string& argument) = nullptr;
};
void SetCardPaneBrowser(CardPaneBrowser browser);

// The system dialogs the window opens, for tests to answer; an empty member opens the real one.
struct CardMakerDialogs {
    // The save dialog: the chosen name, "" for Cancel.
    std::function<std::string(HWND owner, const std::string& startFolder, const std::string& proposed)> saveName;
    // The colour dialog: true with the chosen colour in `color`.
    std::function<bool(HWND owner, COLORREF& color)> chooseColor;
    // The font dialog: its result, with the choice in `font`.
    std::function<int(HWND owner, FontChoice& font)> chooseFont;
};
void SetCardMakerDialogs(CardMakerDialogs dialogs);
