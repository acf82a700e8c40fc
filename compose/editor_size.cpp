// The editor enlarged over the address area (Size Full) and back to the window's layout (Size
// Normal).
#include <vector>

#include "compose/compose_commands.h"
#include "compose/compose_form.h"

namespace {
using namespace ComposeId;

// The address, subject and media rows the enlarged editor covers.
std::vector<int> CoveredControls() {
    std::vector<int> ids;
    // Takes in every id between both ends, so the result depends on the numbering in ComposeId.
    // Ids without a control do no harm, since EnlargeEditor skips them.
    auto range = [&](int from, int to) {
        for (int id = from; id <= to; ++id) ids.push_back(id);
    };
    range(FromLabel, FontLabel);
    range(FromName, Group);
    ids.push_back(AddressBook);
    ids.push_back(Done);
    range(BccButton, Info);
    range(LogCheck, WavField);
    return ids;
}

HWND EditorInUse(HWND dlg) { return GetDlgItem(dlg, ComposeOf(dlg).LineNumberedView ? ScriptView : Editor); }

// Changes only the top edge. GetWindowRect answers in screen coordinates, while a child is placed
// in those of its parent's client area, hence the mapping.
void MoveTo(HWND dlg, int id, int y) {
    HWND control = GetDlgItem(dlg, id);
    if (!control) return;
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, r.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Show(HWND dlg, int id, bool shown) {
    if (HWND control = GetDlgItem(dlg, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// Measures without the side frames: 1016 pixels with frames of 8 leave exactly 1000, which is not
// yet wide.
bool WideWindow(HWND dlg) {
    RECT r{};
    GetWindowRect(dlg, &r);
    return (r.right - r.left) - 2 * GetSystemMetrics(SM_CXFRAME) > 1000;
}

// The size comes from the layout box and not from the present window, so extraHeight cannot add up
// over several calls. The left edge stays.
void PlaceEditor(HWND dlg, int y, int extraHeight) {
    const ComposeBox normal = ComposeBoxOf(ComposeOf(dlg).boxes, Editor);
    HWND editor = EditorInUse(dlg);
    RECT r{};
    GetWindowRect(editor, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(editor, nullptr, r.left, y, normal.w, normal.h + extraHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void EnlargeEditor(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    // A second run would clear the list and find the covered controls already hidden, leaving
    // RestoreEditorSize nothing to show.
    if (s.EditorEnlarged) return;
    std::vector<int>& hidden = s.hiddenWhileEnlarged;
    hidden.clear();
    // The photos are not put on the list; RestoreEditorSize picks one of them by
    // ComposePhotoShown.
    for (int id : {int(DefaultPhoto), int(Photo)}) {
        Show(dlg, id, false);
        Sleep(100);
    }
    std::vector<int> covered = CoveredControls();
    covered.push_back(Clock);
    for (int id : covered) {
        HWND control = GetDlgItem(dlg, id);
        // Only visible controls are noted, so that what was hidden before stays hidden after the
        // restore.
        if (!control || !IsWindowVisible(control)) continue;
        hidden.push_back(id);
        ShowWindow(control, SW_HIDE);
    }
    for (int id = Align; id <= Calendar; ++id) MoveTo(dlg, id, 10);
    for (int id : {int(SmallTheme), int(SmallPicture), int(SmallSmiley)}) Show(dlg, id, true);
    // The clock was hidden with the rest and comes back only where the row has room for it.
    if (WideWindow(dlg)) {
        MoveTo(dlg, Clock, 8);
        Show(dlg, Clock, true);
    }
    PlaceEditor(dlg, 36, 176);
    Show(dlg, Enlarge, false);
    Show(dlg, NormalSize, true);
    SetFocus(EditorInUse(dlg));
    s.EditorEnlarged = 1;
}

void RestoreEditorSize(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    Show(dlg, s.ComposePhotoShown.empty() ? DefaultPhoto : Photo, true);
    Sleep(100);
    for (int id : s.hiddenWhileEnlarged) Show(dlg, id, true);
    s.hiddenWhileEnlarged.clear();
    // Back where the window's layout puts them.
    for (int id = Align; id <= Calendar; ++id) {
        const ComposeBox b = ComposeBoxOf(s.boxes, id);
        // A box with id 0 holds no layout position, so that control stays where it is.
        if (b.id) MoveTo(dlg, id, b.y);
    }
    const ComposeBox clock = ComposeBoxOf(s.boxes, Clock);
    if (clock.id) MoveTo(dlg, Clock, clock.y);
    Show(dlg, Clock, true);
    for (int id : {int(SmallTheme), int(SmallPicture), int(SmallSmiley)}) Show(dlg, id, false);
    PlaceEditor(dlg, ComposeBoxOf(s.boxes, Editor).y, 0);
    Show(dlg, NormalSize, false);
    Show(dlg, Enlarge, true);
    SetFocus(EditorInUse(dlg));
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    s.EditorEnlarged = 0;
}
