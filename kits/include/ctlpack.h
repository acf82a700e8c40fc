#pragma once
// The control kit (ctlpack.dll): while loaded it registers two global window classes, driven by
// the private messages below. Texts travel as addresses of zero-terminated ANSI characters.
//
// "RichPad": a rich-text pad (a rich edit inside). Rich-edit messages (EM_*) and WM_SETTEXT,
// WM_GETTEXT and WM_GETTEXTLENGTH sent to the pad go to the rich edit; its WM_COMMAND
// notifications reach the pad's parent as the pad's own, its WM_NOTIFY records unchanged.
//
// "BrowseForFolder": a folder tree of the drives, or of one root folder and the folders below it
// (CPM_ROOT). When its selection changes, by the user or by a path set with CPM_PATH, it sends
// its parent WM_COMMAND with its id and the notification code CPN_SELCHANGE, and the control's
// window as lParam. Its path reads back without a trailing backslash, except for a drive root
// ("C:\").
#include <windows.h>
#include <cstdint>

#define CTLPACK_RICHPAD_CLASS "RichPad"
#define CTLPACK_FOLDER_CLASS "BrowseForFolder"

enum : UINT {
    // RichPad (0, text): sets the contents, read as rich text when it begins with "{\rtf",
    // else as plain text. Returns 1, 0 on failure.
    CPM_SETTEXT = 11027,
    // BrowseForFolder (length with the terminating zero, path): selects that folder, or the
    // deepest existing folder on the way to it. Returns 1 when the whole path was found.
    // Both controls (0, 0): the length of the text or path; RichPad (buffer size, buffer): as
    // CPM_GETTEXT.
    CPM_PATH = 11028,
    // Both (buffer size with room for the zero, buffer): copies the text or path, cut to fit,
    // and returns the number of characters copied. A size of -1 or 0 copies nothing.
    CPM_GETTEXT = 11029,
    // Both (0, 0): the length of the text or path. RichPad (0, RECT*): moves the pad to the
    // rectangle (parent's client coordinates) and returns 1.
    CPM_GETLENGTH = 11030,
    // BrowseForFolder (1, 0): reads the drives and folders afresh, keeping the selected path.
    CPM_REFRESH = 11031,
    // BrowseForFolder (length with the terminating zero, folder): the tree shows that folder
    // under its own name, with the folders below it, and nothing above; paths outside it are
    // not found. An empty text or a drive gives the tree of the drives again. Keeps the
    // selected path when it lies in the new tree, without a change report. Returns 1, 0 when
    // the folder does not exist.
    CPM_ROOT = 11032,
    // RichPad (option flags, 0): returns the flags before. See CPO_*.
    CPM_SETOPTION = 11036,
    // RichPad (0, face name): the face of the plain text and of text typed later. Returns 1.
    CPM_SETFONTNAME = 11038,
    // RichPad (0, 0): the address of the face name, valid while the pad lives.
    CPM_GETFONTNAME = 11039,
    // RichPad (size in points x 10, 0): the size of the plain text and of text typed later.
    CPM_SETFONTSIZE = 11042,
    // RichPad (0, 0): the size in points x 10.
    CPM_GETFONTSIZE = 11043,
    // RichPad (colour, 0): the background colour; returns the colour before.
    CPM_SETBKCOLOR = 2024,
    // RichPad (colour, -1 or 0): the text colour of the whole text (-1) or of text typed later
    // only (0). Returns 1.
    CPM_SETTEXTCOLOR = 2025,
    // RichPad (0, CtlPackFind*): finds and selects a text; returns its position, or -1.
    CPM_FIND = 2037,
};

// Notification code of a BrowseForFolder's selection change (high word of WM_COMMAND's wParam).
constexpr WORD CPN_SELCHANGE = 2;

// CPM_SETOPTION flags.
enum : int {
    CPO_NOWORDWRAP = 1,  // long lines scroll sideways instead of wrapping
    CPO_READONLY = 2,    // the user cannot change the text
    CPO_SHOWLINKS = 4,   // web addresses are shown as links
};

// The record of CPM_FIND.
struct CtlPackFind {
    int32_t flags;     // 1: match the letter case; 2: whole words only
    const char* text;  // the text to find
    int32_t start;     // first character position searched (0-based)
    int32_t end;       // position after the last one searched; -1: to the end
};
