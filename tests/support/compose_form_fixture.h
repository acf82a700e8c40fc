#pragma once
// A stand-in compose form: a window made with its tables, carrying a ComposeState and a control of
// the right kind for every field the compose commands read and write (rich edits 4900 and 4901,
// edit fields, the two list fields, the log check box), named as the open compose window. For
// commands tested apart from the compose window itself.
#include <windows.h>
#include <string>
#include <vector>

#include "compose/compose_form.h"
#include "compose/compose_window.h"
#include "toolkit/dialog.h"
#include "toolkit/xpbutton.h"

namespace testing_support {

class ComposeFormStandIn {
public:
    explicit ComposeFormStandIn(const ComposeOpening& opening = {}) {
        static HMODULE richEdit = LoadLibraryA("riched32.dll");
        (void)richEdit;
        RegisterXPButtonClass();  // as at the program's start: its boxes' buttons are XP buttons
        state_.opening = opening;
        WindowShape shape;
        shape.frame = {"compose", 10, 10, 800, 600, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0};
        shape.proc = Proc;
        window_ = CreateModelessWindow(nullptr, shape, state_);
        previous_ = ComposeShown.window;
        ComposeShown.window = window_;
    }
    ~ComposeFormStandIn() {
        ComposeShown.window = previous_;
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    ComposeFormStandIn(const ComposeFormStandIn&) = delete;
    ComposeFormStandIn& operator=(const ComposeFormStandIn&) = delete;

    HWND window() const { return window_; }
    ComposeState& state() { return state_; }
    std::string Text(int id) const { return ComposeFieldText(window_, id); }
    void Set(int id, const std::string& text) const { SetComposeFieldText(window_, id, text); }
    void SetLogChecked(bool on) const {
        SendDlgItemMessageA(window_, ComposeId::LogCheck, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }

private:
    static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
        if (msg != WM_INITDIALOG) return FALSE;
        reinterpret_cast<ComposeState*>(lParam)->window = dlg;
        auto other = [](int id, const char* cls, DWORD style, int y) {
            return ControlRow{id, ControlKind::Other, "", 5, y, 300, 20, style, 0, false, cls};
        };
        std::vector<ControlRow> rows = {
            other(ComposeId::Editor, "RICHEDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 300),
            other(ComposeId::ScriptView, "RICHEDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 330),
        };
        int y = 0;
        for (int id : {ComposeId::FromName, ComposeId::Signature, ComposeId::ToName, ComposeId::ToNick,
                       ComposeId::ToAddress, ComposeId::Subject, ComposeId::Group, ComposeId::Hello,
                       ComposeId::Re, ComposeId::Bye, ComposeId::Bcc, ComposeId::Attachments, ComposeId::TagLine,
                       ComposeId::FontField, ComposeId::StationeryField, ComposeId::MidiField,
                       ComposeId::WavField, ComposeId::MailMeField})
            rows.push_back(other(id, "EDIT", ES_AUTOHSCROLL, y += 2));
        rows.push_back(other(ComposeId::FromAddress, "COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT, 360));
        rows.push_back(other(ComposeId::Server, "COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL, 390));
        rows.push_back(other(ComposeId::LogCheck, "BUTTON", BS_AUTOCHECKBOX, 420));
        AddControls(dlg, rows);
        return FALSE;
    }

    ComposeState state_;
    HWND window_ = nullptr;
    HWND previous_ = nullptr;
};

}  // namespace testing_support
