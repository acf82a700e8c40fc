#pragma once
// A stand-in compose form: a real top-level window holding a control of the right kind for
// every field the compose commands read and write (rich edits 4900 and 4901, edit fields, the
// two list fields, the log check box), set as ComposeWindow. For commands tested apart from the
// compose window itself.
#include <windows.h>
#include <string>

#include "mailbox/compose_form.h"

namespace testing_support {

class ComposeFormStandIn {
public:
    ComposeFormStandIn() {
        static HMODULE richEdit = LoadLibraryA("riched32.dll");
        (void)richEdit;
        window_ = CreateWindowExA(0, "STATIC", "compose", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 800, 600,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        auto add = [&](const char* cls, int id, DWORD style, int y) {
            CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 5, y, 300, 20, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        };
        add("RICHEDIT", ComposeId::Editor, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 300);
        add("RICHEDIT", ComposeId::ScriptView, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 330);
        int y = 0;
        for (int id : {ComposeId::FromName, ComposeId::Signature, ComposeId::ToName, ComposeId::ToNick,
                       ComposeId::ToAddress, ComposeId::Subject, ComposeId::Group, ComposeId::Hello,
                       ComposeId::Re, ComposeId::Bye, ComposeId::Bcc, ComposeId::Attachments, ComposeId::TagLine,
                       ComposeId::FontField, ComposeId::StationeryField, ComposeId::MidiField,
                       ComposeId::WavField, ComposeId::MailMeField})
            add("EDIT", id, ES_AUTOHSCROLL, y += 2);
        add("COMBOBOX", ComposeId::FromAddress, CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT, 360);
        add("COMBOBOX", ComposeId::Server, CBS_DROPDOWN | CBS_AUTOHSCROLL, 390);
        add("BUTTON", ComposeId::LogCheck, BS_AUTOCHECKBOX, 420);
        previous_ = ComposeWindow;
        ComposeWindow = window_;
    }
    ~ComposeFormStandIn() {
        ComposeWindow = previous_;
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    ComposeFormStandIn(const ComposeFormStandIn&) = delete;
    ComposeFormStandIn& operator=(const ComposeFormStandIn&) = delete;

    HWND window() const { return window_; }
    std::string Text(int id) const { return ComposeFieldText(id); }
    void Set(int id, const std::string& text) const { SetComposeFieldText(id, text); }
    void SetLogChecked(bool on) const {
        SendDlgItemMessageA(window_, ComposeId::LogCheck, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }

private:
    HWND window_ = nullptr;
    HWND previous_ = nullptr;
};

}  // namespace testing_support
