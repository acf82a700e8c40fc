/*
 * Builds and runs the program's own message box, with or without send options. RunBox passes a
 * BoxState through the modal window; BuildBox creates the controls from the request's flags when
 * the dialog starts, and the command table turns a button press into CloseBox, which saves the
 * options and ends the box with a result code. The same code serves both kinds of box: a null
 * options pointer leaves out the extra controls and the copying back.
 */
#include "toolkit/message_box.h"
#include "toolkit/dialog.h"
#include "text/text_util.h"

namespace {
using namespace MessageBoxId;

// Holds borrowed pointers: request and options belong to the caller and must live until RunBox
// returns, which the modal run ensures.
struct BoxState {
    const MessageRequest* request = nullptr;
    SendOptions* options = nullptr;  // null for an ordinary box
};

BoxState& StateOf(HWND box) { return *WindowState<BoxState>(box); }

struct ButtonSpot {
    int id;
    const char* caption;
    int x;
};

// Counts "\r\n" pairs; a lone "\n" is not a break here. Three lines of text give 2.
size_t CountLineBreaks(const std::string& text) {
    size_t n = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
    return n;
}

// Short texts of up to three lines under 60 characters each sit centred in the middle of the
// frame; longer ones start at the top left, with a scroll bar beyond eight lines.
void AddMessageText(HWND box, std::string text, bool heading) {
    DWORD style = ES_MULTILINE | ES_READONLY | WS_GROUP;
    bool centre = false;
    int prefix = 0;
    const size_t n = CountLineBreaks(text), len = text.size();
    // A heading is tested first, so it is centred whatever its length and gets no scroll bar.
    if (heading) {
        centre = true;
        prefix = 2;
    } else if (n > 7) {
        style |= WS_VSCROLL;
    } else if (n == 0) {
        if (len < 60) centre = true, prefix = 2;
    } else if (n == 1) {
        // For "Hi\r\nBye" d is 3 and the length 7, so the two parts compared with 60 are 3 and 4;
        // each includes one character of the line break.
        const size_t d = text.find("\r\n") + 1;  // 1-based, as the limits count
        if (d < 60 && len - d < 60) centre = true, prefix = 2;
    } else if (n == 2) {
        const size_t d = text.find("\r\n") + 1;
        // The search starts at the character after the first break, so an empty middle line is
        // found too: "A\r\n\r\nC" gives d = 2 and e = 4.
        const size_t e = text.find("\r\n", d + 1) + 1;
        if (d < 60 && e - d < 60 && len - e < 60) centre = true, prefix = 1;
    }
    if (centre) style |= ES_CENTER;
    // Blank lines in front push the text towards the middle: two for one or two lines of text, one
    // for three.
    for (int i = 0; i < prefix; ++i) text.insert(0, "\r\n");
    AddEdit(box, Text, text, style, 10, 10, 180, 60, 0);
}

void AddSendOptionControls(HWND box, const SendOptions& options) {
    AddCheckBox(box, StoreCopy, "", 21, 70, 8, 8, options.saveToSentFolder != 0);
    AddLabel(box, StoreLabel, "Store a copy of this message in the SENT folder", 30, 70, 163, 12);
    AddEdit(box, PriorityLabel, "Priority:", ES_READONLY, 30, 84, 25, 12, 0);
    const DWORD radio = BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    // WS_GROUP on High opens the radio group that Normal and Low belong to, so checking one clears
    // the others.
    AddControl(box, "Button", "High", radio | WS_GROUP | WS_TABSTOP, 60, 84, 40, 13, High);
    AddControl(box, "Button", "Normal", radio, 100, 84, 40, 13, Normal);
    AddControl(box, "Button", "Low", radio, 140, 84, 40, 13, Low);
    // Takes the ids from High to Low as one range, so the three must stay consecutive. Normal
    // starts checked whatever priority the options came in with.
    CheckRadioButton(box, High, Low, Normal);
}

void AddReplyToField(HWND box, SendOptions& options) {
    AddEdit(box, ReplyLabel, "OPTIONAL: Addressee must reply to...", ES_READONLY | ES_CENTER, 10, 105, 180, 10, 0);
    // The height of 200 includes the list that drops down, and CBS_SORT shows the history
    // alphabetically instead of in its stored order.
    HWND combo = AddControl(box, "ComboBox", "", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                            10, 116, 180, 200, ReplyTo);
    for (const std::string& entry : options.replyToHistory)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    options.replyTo.clear();
}

void BuildBox(HWND box, BoxState& state) {
    const MessageRequest& req = *state.request;
    SendOptions* options = state.options;
    const UINT flags = req.flags;
    const bool secondDefault = (flags & MB_DEFBUTTON2) != 0;
    // Buttons in creation order; the default one (or none) and the cursor's target.
    std::vector<ButtonSpot> buttons;
    int defaultId = 0, targetX = 0;
    // The order of these tests matters, since the button codes share bits: Yes/No is 4,
    // Yes/No/Cancel is 3 and OK/Cancel is 1, so 3 must be tested before the single bit 1.
    if (flags & 4) {
        // The default button is created first, which puts it first in the tab order, but the
        // places stay: Yes at 69 and No at 100 in both cases.
        if (secondDefault) buttons = {{No, "No", 100}, {Yes, "Yes", 69}}, defaultId = No;
        else buttons = {{Yes, "Yes", 69}, {No, "No", 100}}, defaultId = Yes;
    } else if ((flags & 3) == 3) {
        buttons = {{Yes, "Yes", 54}, {No, "No", 85}, {Cancel, "Cancel", 116}};
        // No default here: defaultId stays 0, which matches no button, so the cursor's target has
        // to be set by hand to Yes.
        targetX = 54;
    } else if (flags & 1) {
        if (secondDefault) buttons = {{Cancel, "Cancel", 100}, {Ok, "OK", 69}}, defaultId = Cancel;
        else buttons = {{Ok, "OK", 69}, {Cancel, "Cancel", 100}}, defaultId = Ok;
    } else {
        buttons = {{Ok, "OK", 85}};
        defaultId = Ok;
    }

    // The reply-to field comes first in the tab order; the buttons move below the options.
    if (options) AddReplyToField(box, *options);
    const int y = options ? 135 : 85;
    HWND focus = nullptr;
    for (const ButtonSpot& b : buttons) {
        HWND button = AddButton(box, b.id, b.caption, b.x, y, 30, 12, b.id == defaultId);
        if (b.id == defaultId) {
            focus = button;
            targetX = b.x;
        }
    }
    if (focus) {
        SetFocus(focus);
        SetForegroundWindow(box);
    }

    AddControl(box, "Button", "", BS_GROUPBOX, 5, 0, 190, options ? 100 : 80, Frame);
    if (options) AddSendOptionControls(box, *options);
    AddMessageText(box, req.text, req.CenterNextMessage != 0);

    if (req.owner) {
        CenterWindow(box, 1);
        // 15 is half a button's width and 6 half its height: a single OK at 85, 85 puts the cursor
        // at 100, 91.
        MoveCursorToButton(box, targetX + 15, (options ? 138 : 85) + 6, 1);
    }
}

// Copies the choices of a send-options box into its options; nothing for an ordinary box.
void ReadSendOptions(HWND box, SendOptions* options) {
    if (!options) return;
    options->replyTo = ansi::Trim(ControlText(box, ReplyTo));
    options->saveToSentFolder = IsDlgButtonChecked(box, StoreCopy) == BST_CHECKED ? 1 : 0;
    // With none of the three checked, priority keeps its value.
    if (IsDlgButtonChecked(box, High) == BST_CHECKED) options->priority = 1;
    else if (IsDlgButtonChecked(box, Normal) == BST_CHECKED) options->priority = 3;
    else if (IsDlgButtonChecked(box, Low) == BST_CHECKED) options->priority = 5;
}

void CloseBox(HWND box, int result) {
    // Must come before the close, while the controls still exist to be read. Each button and Esc
    // passes through here.
    ReadSendOptions(box, StateOf(box).options);
    CloseWindowFromTable(box, result);
}

void PressOk(HWND box) { CloseBox(box, IDOK); }
void PressYes(HWND box) { CloseBox(box, IDYES); }
void PressNo(HWND box) { CloseBox(box, IDNO); }
void PressCancel(HWND box) { CloseBox(box, IDCANCEL); }

constexpr CommandRow kCommands[] = {
    {.id = Ok, .run = PressOk},
    {.id = Yes, .run = PressYes},
    {.id = No, .run = PressNo},
    {.id = Cancel, .run = PressCancel},
    {.id = CmdClose, .run = PressCancel},  // Esc, and the dialog manager's Cancel and close
};

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildBox(box, *reinterpret_cast<BoxState*>(lParam));
        return FALSE;  // the focus is set
    case WM_COMMAND: {
        const int code = HIWORD(wParam);
        // For these notifications lParam is the control's window; it is repainted whole when the
        // focus enters or leaves it.
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, TRUE);
        return FALSE;
    }
    case WM_NOTIFY:
        return FALSE;  // the box has no tooltips and no tabs
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8300, 8309, LabelText, LabelBack}, {8310, 8312, FieldText, FieldBack}});
    return FALSE;
}

// Runs the box; options null for an ordinary one.
int RunBox(const MessageRequest& request, SendOptions* options) {
    // Tooltips are switched off program-wide while the box is up; the old setting has to be put
    // back before either return below.
    const int savedTips = ShowToolTips;
    ShowToolTips = 0;
    const WindowShape shape{{"", 0, 0, 200, options ? 150 : 100,
                           WS_POPUP | DS_MODALFRAME | (request.owner ? 0u : static_cast<DWORD>(DS_CENTER)),
                           WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          MessageBoxProc, kCommands};
    BoxState state{&request, options};
    INT_PTR ended = RunModalWindow(request.owner, shape, state);
    ShowToolTips = savedTips;
    // A box that could not open answers like the system's (0); one closed by other means, Cancel.
    if (ended < 0) return 0;
    return ended > 0 ? static_cast<int>(ended) : IDCANCEL;
}
}  // namespace

int ShowMessage(const MessageRequest& request) { return RunBox(request, nullptr); }

int ShowMessage(const std::string& text, UINT flags, const std::string& caption, HWND owner) {
    // The values fill MessageRequest in the order of its fields, so reordering that struct changes
    // what is passed here. CenterNextMessage keeps its 0.
    return RunBox({text, flags, caption, owner}, nullptr);
}

int ShowSendOptions(HWND owner, const std::string& text, UINT flags, SendOptions& options) {
    std::string shown = text;
    // Takes off one "~" at most: "Sent~~" shows as "Sent~".
    if (!shown.empty() && shown.back() == '~') shown.pop_back();
    return RunBox({shown, flags, "", owner}, &options);
}
