#include "toolkit/message_box.h"
#include "toolkit/dialog.h"
#include <algorithm>
#include <fstream>
#include <vector>

int CenterNextMessage = 0;
SendOptions MessageSendOptions;

namespace {
enum : int {
    IdFrame = 8301, IdText = 8302, IdStoreLabel = 8303, IdPriorityLabel = 8304, IdReplyLabel = 8305,
    IdHigh = 8306, IdNormal = 8307, IdLow = 8308, IdReplyTo = 8311,
    IdOk = 8313, IdYes = 8314, IdNo = 8315, IdCancel = 8316, IdStoreCopy = 8317,
};

constexpr int kAddressRecordSize = 768;
constexpr int kSenderAddressOffset = 320;  // the address the user sends from to that addressee
constexpr int kSenderAddressSize = 64;

HWND g_box = nullptr;
bool g_sendOptions = false;

struct BoxRequest {
    std::string text;
    UINT flags;
    HWND owner;
};

struct ButtonSpot {
    int id;
    const char* caption;
    int x;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Lower(std::string s) {
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// "sender name" <address> for every record with a sender address, once each, sorted.
std::vector<std::string> ReplyToHistory(const std::string& path, const std::string& senderName) {
    std::vector<std::string> entries, keys;
    if (path.empty()) return entries;
    std::ifstream file(path, std::ios::binary);
    std::string record(kAddressRecordSize, '\0');
    const std::string name = Trim(senderName);
    while (file.read(record.data(), kAddressRecordSize)) {
        std::string address = Trim(record.substr(kSenderAddressOffset, kSenderAddressSize));
        if (address.empty()) continue;
        std::string entry = "\"" + name + "\" <" + Lower(address) + ">";
        std::string key = Lower(entry);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

size_t CountLineBreaks(const std::string& text) {
    size_t n = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
    return n;
}

// Short texts of up to three lines under 60 characters each sit centred in the middle of the
// frame; longer ones start at the top left, with a scroll bar beyond eight lines.
void AddMessageText(HWND box, std::string text) {
    DWORD style = ES_MULTILINE | ES_READONLY | WS_GROUP;
    bool centre = false;
    int prefix = 0;
    const size_t n = CountLineBreaks(text), len = text.size();
    if (CenterNextMessage) {
        centre = true;
        prefix = 2;
        CenterNextMessage = 0;
    } else if (n > 7) {
        style |= WS_VSCROLL;
    } else if (n == 0) {
        if (len < 60) centre = true, prefix = 2;
    } else if (n == 1) {
        const size_t d = text.find("\r\n") + 1;  // 1-based, as the limits count
        if (d < 60 && len - d < 60) centre = true, prefix = 2;
    } else if (n == 2) {
        const size_t d = text.find("\r\n") + 1;
        const size_t e = text.find("\r\n", d + 1) + 1;
        if (d < 60 && e - d < 60 && len - e < 60) centre = true, prefix = 1;
    }
    if (centre) style |= ES_CENTER;
    for (int i = 0; i < prefix; ++i) text.insert(0, "\r\n");
    AddEdit(box, IdText, text, style, 10, 10, 180, 60, 0);
}

void AddSendOptionControls(HWND box) {
    AddCheckBox(box, IdStoreCopy, "", 21, 70, 8, 8, MessageSendOptions.saveToSentFolder != 0);
    AddLabel(box, IdStoreLabel, "Store a copy of this message in the SENT folder", 30, 70, 163, 12);
    AddEdit(box, IdPriorityLabel, "Priority:", ES_READONLY, 30, 84, 25, 12, 0);
    const DWORD radio = BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    AddControl(box, "Button", "High", radio | WS_GROUP | WS_TABSTOP, 60, 84, 40, 13, IdHigh);
    AddControl(box, "Button", "Normal", radio, 100, 84, 40, 13, IdNormal);
    AddControl(box, "Button", "Low", radio, 140, 84, 40, 13, IdLow);
    CheckRadioButton(box, IdHigh, IdLow, IdNormal);
}

void AddReplyToField(HWND box) {
    AddEdit(box, IdReplyLabel, "OPTIONAL: Addressee must reply to...", ES_READONLY | ES_CENTER, 10, 105, 180, 10, 0);
    HWND combo = AddControl(box, "ComboBox", "", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                            10, 116, 180, 200, IdReplyTo);
    for (const std::string& entry : ReplyToHistory(MessageSendOptions.addressBookPath, MessageSendOptions.senderName))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    MessageSendOptions.replyTo.clear();
}

void BuildBox(HWND box, const BoxRequest& req) {
    g_box = box;
    const UINT flags = req.flags;
    const bool secondDefault = (flags & MB_DEFBUTTON2) != 0;
    // Buttons in creation order; the default one (or none) and the cursor's target.
    std::vector<ButtonSpot> buttons;
    int defaultId = 0, targetX = 0;
    if (flags & 4) {
        if (secondDefault) buttons = {{IdNo, "No", 100}, {IdYes, "Yes", 69}}, defaultId = IdNo;
        else buttons = {{IdYes, "Yes", 69}, {IdNo, "No", 100}}, defaultId = IdYes;
    } else if ((flags & 3) == 3) {
        buttons = {{IdYes, "Yes", 54}, {IdNo, "No", 85}, {IdCancel, "Cancel", 116}};
        targetX = 54;
    } else if (flags & 1) {
        if (secondDefault) buttons = {{IdCancel, "Cancel", 100}, {IdOk, "OK", 69}}, defaultId = IdCancel;
        else buttons = {{IdOk, "OK", 69}, {IdCancel, "Cancel", 100}}, defaultId = IdOk;
    } else {
        buttons = {{IdOk, "OK", 85}};
        defaultId = IdOk;
    }

    // The reply-to field comes first in the tab order; the buttons move below the options.
    if (g_sendOptions) AddReplyToField(box);
    const int y = g_sendOptions ? 135 : 85;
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

    AddControl(box, "Button", "", BS_GROUPBOX, 5, 0, 190, g_sendOptions ? 100 : 80, IdFrame);
    if (g_sendOptions) AddSendOptionControls(box);
    AddMessageText(box, req.text);

    if (req.owner) {
        CenterWindow(box, 1);
        MoveCursorToButton(box, targetX + 15, (g_sendOptions ? 138 : 85) + 6, 1);
    }
    SetDialogKeys(box, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
}

void CloseBox(HWND box, int result) {
    ReadSendOptions();
    EndDialog(box, result);
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildBox(box, *reinterpret_cast<const BoxRequest*>(lParam));
        return FALSE;  // the focus is set
    case WM_DESTROY:
        if (g_box == box) g_box = nullptr;
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, TRUE);
        switch (id) {
        case CmdScreenCapture:
            CaptureDialog(box);
            return TRUE;
        case CmdClose:
        case IDCANCEL:  // the dialog manager's Esc, and WM_CLOSE
            CloseBox(box, IDCANCEL);
            return TRUE;
        }
        if (code != BN_CLICKED) return FALSE;
        switch (id) {
        case IdOk: CloseBox(box, IDOK); return TRUE;
        case IdYes: CloseBox(box, IDYES); return TRUE;
        case IdNo: CloseBox(box, IDNO); return TRUE;
        case IdCancel: CloseBox(box, IDCANCEL); return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY:
        return FALSE;  // the box has no tooltips and no tabs
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{8300, 8309, LabelText, LabelBack}, {8310, 8312, FieldText, FieldBack}});
    return FALSE;
}
}  // namespace

int ShowMessage(const std::string& text, UINT flags, const std::string& /*caption*/, HWND owner) {
    const int savedTips = ShowToolTips;
    ShowToolTips = 0;
    g_sendOptions = false;
    BoxRequest req{text, flags, owner};
    if (req.text.size() >= 3 && req.text.compare(req.text.size() - 3, 3, "KB~") == 0) {
        req.text.pop_back();
        g_sendOptions = true;
    }
    DialogFrame frame{"", 0, 0, 200, g_sendOptions ? 150 : 100,
                      WS_POPUP | DS_MODALFRAME | (owner ? 0u : static_cast<DWORD>(DS_CENTER)),
                      WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    INT_PTR ended = RunModalDialog(owner, frame, MessageBoxProc, reinterpret_cast<LPARAM>(&req));
    ShowToolTips = savedTips;
    // A box that could not open answers like the system's (0); one closed by other means, Cancel.
    if (ended < 0) return 0;
    return ended > 0 ? static_cast<int>(ended) : IDCANCEL;
}

void ReadSendOptions() {
    if (!g_sendOptions || !g_box) return;
    MessageSendOptions.replyTo = Trim(ControlText(g_box, IdReplyTo));
    MessageSendOptions.saveToSentFolder = IsDlgButtonChecked(g_box, IdStoreCopy) == BST_CHECKED ? 1 : 0;
    if (IsDlgButtonChecked(g_box, IdHigh) == BST_CHECKED) MessageSendOptions.priority = 1;
    else if (IsDlgButtonChecked(g_box, IdNormal) == BST_CHECKED) MessageSendOptions.priority = 3;
    else if (IsDlgButtonChecked(g_box, IdLow) == BST_CHECKED) MessageSendOptions.priority = 5;
}
