/*
 * Turns a window's tables into controls and into its Ctrl+L search. AddControls creates controls
 * row by row, so the order of the table is the tab order. RunCommandSearch turns the number chosen
 * in the search back into a row and leaves the running to RunCommand, which keeps the check for
 * disabled rows in one place.
 */
#include "toolkit/window_tables.h"

#include "toolkit/command_filter.h"
#include "toolkit/xpbutton.h"

HICON SmallIcon(int iconId) {
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 16, 16, LR_SHARED));
}

void AddControls(HWND dlg, std::span<const ControlRow> rows, UINT iconPlacement) {
    for (const ControlRow& r : rows) {
        const std::string caption = r.caption ? r.caption : "";
        HWND control = nullptr;
        switch (r.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            control = AddButton(dlg, r.id, caption, r.x, r.y, r.w, r.h, r.kind == ControlKind::DefaultButton);
            // The bits are added to those AddButton set, so a row can extend a button's style but
            // not take anything away.
            if (control && r.style) SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) | r.style);
            if (control && r.icon) {
                // SetXPButtonIcon marks the icon as shared, so the button never destroys this
                // cached handle.
                SetXPButtonIcon(control, SmallIcon(r.icon), XPImageNormal, FALSE);
                if (iconPlacement) SetXPButtonImagePlacement(control, iconPlacement, FALSE);
            }
            break;
        case ControlKind::Label:
            control = AddLabel(dlg, r.id, caption, r.x, r.y, r.w, r.h, r.style ? r.style : SS_LEFT);
            break;
        case ControlKind::Edit: control = AddEdit(dlg, r.id, caption, r.style, r.x, r.y, r.w, r.h); break;
        case ControlKind::CheckBox:
            control = AddCheckBox(dlg, r.id, caption, r.x, r.y, r.w, r.h, false, WS_TABSTOP | r.style);
            break;
        case ControlKind::Grid: control = AddGrid(dlg, r.id, caption, r.style, r.x, r.y, r.w, r.h); break;
        case ControlKind::Other:
            control = AddControl(dlg, r.className ? r.className : "Static", caption, r.style, r.x, r.y, r.w, r.h, r.id,
                                 r.exStyle);
            break;
        }
        if (control && r.hidden) ShowWindow(control, SW_HIDE);
    }
}

CommandSearchRequest CommandSearchListOf(std::span<const CommandRow> rows) {
    CommandSearchRequest request;
    for (const CommandRow& row : rows) {
        if (!row.caption) continue;
        request.CommandNames.push_back(row.caption);
        // An empty key keeps both lists the same length, so an index means the same command in
        // each.
        request.CommandKeys.push_back(row.keyName ? row.keyName : "");
    }
    return request;
}

void RunCommandSearch(HWND window, std::span<const CommandRow> rows) {
    CommandSearchRequest request = CommandSearchListOf(rows);
    const int choice = ShowCommandSearch(window, request);
    if (!choice) return;
    // choice is the number carried by the caption, not a table index; if two captions share it,
    // the first row runs.
    for (const CommandRow& row : rows)
        if (row.caption && CommandNumberOf(row.caption) == choice) {
            RunCommand(window, row.id);
            return;
        }
}
