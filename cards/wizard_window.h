#pragma once
// The "TABLE WIZARD" window: picture frames, a text box, a main picture or a slide show, music
// and scroll-bar colours, all kept in WizardSettings; Test shows the page it makes, OK makes it
// (in a web-page folder of its own with copies of its files when asked).
#include <windows.h>
#include <string>

struct TableWizardRequest {};

struct TableWizardOutcome {
    int WizardResult = 0;      // 1 after OK, 0 after Cancel or Esc
    int WebPageMode = 0;       // 1: the page was written into its web folder
    std::string PageFile;      // that page's file (EnteredFileName) in web-page mode
    std::string WizardPageText;  // the page OK made
};

// Modal over the owner, centred over MainWindow. Loads om-wizard.ini when it opens; Cancel and OK
// both save it and the page scroll-bar colours (as "Test"). No command of the program opens it.
TableWizardOutcome ShowTableWizard(HWND owner, const TableWizardRequest& request = {});

// The name a name box shows: the path's last element, "" when the file does not exist.
std::string FileNameOfPath(const std::string& path);

namespace WizardId {
// Per slot k (0 outer background, 1 to 9 frames, 10 text background): colour code FirstColorCode
// + 5k, width + 5k + 1, style list + 5k + 2, scroll list + 5k + 3, matting + 5k + 4; colour button
// FirstColorButton + k. Name boxes: NameBox(k), choose buttons: ChooseButton(k), for slots 0 to 12.
enum : int {
    Title = 9401, MusicLabel = 9408, ImageLabel = 9442, TransitionLabel = 9443, OneImage = 9444, SlideShow = 9445,
    FontLabel = 9446, ColorLabel = 9447, PosLabel = 9448, OpacityLabel = 9449, PercentLabel = 9450, TextLabel = 9451,
    TTimeLabel = 9452, TSeconds = 9453, VTimeLabel = 9454, VSeconds = 9455, WebPage = 9456, WebPageLabel = 9457,
    FirstColorCode = 9473,
    RevealTransitions = 9528, SlideTransitions = 9529, Placement = 9530, FontText = 9531, MessageColor = 9532,
    Opacity = 9533, Message = 9534, TTime = 9535, VTime = 9536,
    Reset = 9538, FirstColorButton = 9551,
    TableScrollbar = 9563, MainScrollbar = 9564, Font = 9565, PickMessageColor = 9566, ColorChart = 9567,
    Repeat = 9568, Test = 9569, Ok = 9570, Cancel = 9571,
    CmdTest = 1002,
};
constexpr int NameBox(int slot) { return slot == 11 ? 9460 : slot == 12 ? 9461 : slot == 10 ? 9462 : 9463 + slot; }
constexpr int ChooseButton(int slot) {
    return slot == 11 ? 9539 : slot == 12 ? 9562 : slot == 10 ? 9550 : 9540 + slot;
}
constexpr int ColorCode(int slot) { return FirstColorCode + 5 * slot; }
constexpr int WidthBox(int slot) { return FirstColorCode + 5 * slot + 1; }
constexpr int StyleList(int slot) { return FirstColorCode + 5 * slot + 2; }
constexpr int ScrollList(int slot) { return FirstColorCode + 5 * slot + 3; }
constexpr int MattingBox(int slot) { return FirstColorCode + 5 * slot + 4; }
}  // namespace WizardId
