/*
 * Shows a fixed rich-text message in a read-only pad inside a modal window. The window procedure
 * creates the pad on WM_INITDIALOG and posts a message to itself, and the text is loaded when that
 * message arrives. Each change of size passes the new client area to the pad. The state record is
 * empty, since nothing has to be remembered between messages.
 */
#include "accessories/credits_window.h"

#include <richedit.h>

#include "ctlpack.h"
#include "toolkit/ctlpack_calls.h"
#include "toolkit/dialog.h"
#include "toolkit/process.h"

// Sizes after fs count half points, so fs22 is 11 points and fs40 is 20. The colour table opens
// with an empty entry 0, the default colour, which makes cf1 the first colour written out.
const char* const CreditsText =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fscript\\fcharset0 Comic Sans MS;}}"
    "{\\colortbl ;\\red0\\green68\\blue130;\\red192\\green0\\blue0;\\red64\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\qc\\cf1\\f1\\fs40 THANK YOU !\\par"
    "\\pard\\qc\\cf3\\f0\\fs20\\par"
    "\\pard\\cf1\\f1\\fs28 To everyone who uses this program\\par"
    "\\cf3\\f0\\fs22 Thank you for choosing Ostra Mail VOVU for your mail. Every message you decide to read on "
    "the server, every sender you black-list before a single byte of theirs is downloaded, and every letter you "
    "dress in a theme of your own makes the work on this program worth it.\\par\\par"
    "\\cf1\\f1\\fs28 To those who wrote in\\par"
    "\\cf3\\f0\\fs22 Many of the features you find here began as a note from a user: the known-senders list, the "
    "RUN list, the help colours and the greeting cards. Thank you for every idea, every report of a fault and "
    "every kind word.\\par\\par"
    "\\cf1\\f1\\fs28 To those who tested\\par"
    "\\cf3\\f0\\fs22 Thank you for trying each new version on your own mail before anyone else, and for telling "
    "us plainly what did not work.\\par\\par"
    "\\pard\\qc\\cf2\\f1\\fs24 Happy mailing!\\par"
    "}";

namespace {

using namespace CreditsId;

struct CreditsState {};

// The rectangle is a local, so it must go by SendMessage, which returns only after the pad has
// read it; a posted message would carry a dead pointer. Before the pad exists, GetDlgItem gives
// null and the send does nothing.
void FitPad(HWND dlg) {
    RECT client;
    GetClientRect(dlg, &client);
    SendMessageA(GetDlgItem(dlg, Pad), CPM_GETLENGTH, 0, reinterpret_cast<LPARAM>(&client));
}

void LoadCredits(HWND dlg) {
    SetRichPadText(dlg, Pad, CreditsText);
    SetRichPadFontName(dlg, Pad, "Arial");
    SetRichPadOption(dlg, Pad, CPO_READONLY | CPO_SHOWLINKS);
    SetRichPadFontSize(dlg, Pad, 11);
}

constexpr CommandRow kCommands[] = {
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

INT_PTR CALLBACK CreditsProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowIcon(dlg, 1024);
        HWND pad = AddControl(dlg, CTLPACK_RICHPAD_CLASS, "", 0, 2, 2, 386, 270, Pad, WS_EX_CLIENTEDGE);
        SendMessageA(pad, EM_SETEVENTMASK, 0, ENM_CHANGE);
        // The window shows first; the text follows.
        PostMessageA(dlg, LoadTextMessage, 0, 0);
        return TRUE;
    }
    // Comes through the queue after WM_INITDIALOG has returned, so the pad is already there to
    // receive the text.
    case LoadTextMessage:
        LoadCredits(dlg);
        return TRUE;
    case WM_SIZE:
        FitPad(dlg);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowCreditsWindow(HWND owner) {
    const WindowShape shape{{"THANK YOU !", 0, 0, 400, 262, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, true},
                            CreditsProc, kCommands};
    // Lives on the stack, which works because the modal run returns only after the window has
    // closed.
    CreditsState state;
    RunModalWindow(owner, shape, state);
}
