/*
 * Packs typed arguments into window messages for ctlpack controls and hands back the raw answer;
 * pad setters find their target from a dialog and id, folder setters take the handle directly.
 */
#include "toolkit/ctlpack_calls.h"
#include "ctlpack.h"
#include <cmath>

namespace {

HWND Target(HWND dlg, int id) { return id > 0 ? GetDlgItem(dlg, id) : dlg; }

}  // namespace

LRESULT SetRichPadText(HWND dlg, int id, const std::string& richText) {
    return SendMessageA(Target(dlg, id), CPM_SETTEXT, 0, reinterpret_cast<LPARAM>(richText.c_str()));
}

LRESULT SetRichPadFontName(HWND dlg, int id, const std::string& faceName) {
    return SendMessageA(Target(dlg, id), CPM_SETFONTNAME, 0, reinterpret_cast<LPARAM>(faceName.c_str()));
}

LRESULT SetRichPadFontSize(HWND dlg, int id, double points) {
    // Tenths of a point fit an integer argument; lround rounds halves away from zero, so 9.25
    // sends 93.
    return SendMessageA(Target(dlg, id), CPM_SETFONTSIZE, static_cast<WPARAM>(std::lround(points * 10)), 0);
}

LRESULT SetRichPadOption(HWND dlg, int id, int option) {
    return SendMessageA(Target(dlg, id), CPM_SETOPTION, static_cast<WPARAM>(option), 0);
}

LRESULT SetFolderBrowserPath(HWND control, const std::string& path) {
    if (!control) return 0;
    // The size passed counts the terminating null as well.
    return SendMessageA(control, CPM_PATH, path.size() + 1, reinterpret_cast<LPARAM>(path.c_str()));
}

LRESULT SetFolderBrowserRoot(HWND control, const std::string& folder) {
    if (!control) return 0;
    return SendMessageA(control, CPM_ROOT, folder.size() + 1, reinterpret_cast<LPARAM>(folder.c_str()));
}
