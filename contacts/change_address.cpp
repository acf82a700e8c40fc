/*
 * Exchanges one own address for another throughout the address book file, asking for both in a
 * modal dialog. ChangeOwnAddressEverywhere builds the window from the tables below and waits until
 * it closes. Start reads the whole file, has ReplaceOwnAddressInRecords edit the bytes in memory,
 * and writes them back when at least one record changed. The count returns to the caller through
 * ChangeAddressState.
 */
#include "contacts/change_address.h"

#include <cstddef>

#include "base/paths.h"
#include "base/safe_write.h"
#include "contacts/address_book.h"
#include "contacts/own_address.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

// own_address.h states the record layout as plain numbers, so a change that moves or resizes
// SenderAddress must stop the build here; otherwise the replacement would write over a
// neighbouring field.
static_assert(offsetof(AddressRecord, SenderAddress) == OwnAddressOffset &&
              sizeof(AddressRecord::SenderAddress) == OwnAddressWidth && AddressRecordSize == OwnAddressRecordSize);

namespace {

enum : int {
    IdFromLabel = 4401,
    IdToLabel = 4402,
    IdOld = 4405,
    IdNew = 4406,
    IdCancel = 4409,
    IdStart = 4410,
};

struct ChangeAddressState {
    int changed = 0;
};

// Start: the old own address replaced by the new one in every record of the address book file.
void ReplaceOwnAddress(HWND dlg) {
    const std::string typedOld = ControlText(dlg, IdOld);
    const std::string newAddress = ansi::Trim(ControlText(dlg, IdNew));
    if (ansi::Trim(typedOld).empty() || newAddress.empty()) return;  // stays open for correction

    std::string bytes;
    int changed = 0;
    if (ReadWholeFile(AppPaths.AddressBookPath, bytes)) {
        changed = ReplaceOwnAddressInRecords(bytes, typedOld, newAddress);
        // A failed write leaves the dialog open and the state's count at 0, so closing it
        // afterwards reports no change.
        if (changed > 0 && !WriteFileReplacing(AppPaths.AddressBookPath, bytes)) {
            ShowMessage("The address book " + AppPaths.AddressBookPath + " could not be written.", MB_ICONEXCLAMATION,
                        "ERROR", dlg);
            return;
        }
    }
    if (changed > 0)
        ShowMessage(ansi::NumberText(changed) + " records changed.", MB_ICONINFORMATION, "Done!", dlg);
    else
        ShowMessage("No " + typedOld + " found...", MB_ICONINFORMATION, "OOPS !", dlg);
    WindowState<ChangeAddressState>(dlg)->changed = changed;
    CloseWindowFromTable(dlg, changed);
}

void Cancel(HWND dlg) { CloseWindowFromTable(dlg, 0); }

constexpr CommandRow kCommands[] = {
    {.id = IdStart, .run = ReplaceOwnAddress},
    {.id = IdCancel, .run = Cancel},
    {.id = CmdClose, .run = Cancel},
};

constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;

constexpr ControlRow kControls[] = {
    {IdFromLabel, ControlKind::Label, "Change Your E-Mail address from:", 6, 10, 190, 10},
    {IdOld, ControlKind::Edit, "", 6, 20, 148, 13, kField},
    {IdToLabel, ControlKind::Label, "To:", 6, 35, 190, 10},
    {IdNew, ControlKind::Edit, "", 6, 45, 148, 13, kField},
    {IdCancel, ControlKind::Button, "Cancel", 6, 65, 31, 13},
    {IdStart, ControlKind::Button, "Start", 123, 65, 31, 13},
};

INT_PTR CALLBACK ChangeAddressProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The colours go by id range: labels 4401 and 4402 lie within 4400 to 4403, edit fields 4405
    // and 4406 within 4404 to 4407. A new label or field needs an id inside its range.
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{4400, 4403, LabelText, LabelBack}, {4404, 4407, FieldText, FieldBack}});
    if (msg != WM_INITDIALOG) return FALSE;
    AddControls(dlg, kControls);
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, IdOld));
    // FALSE keeps the focus just set on the old address; TRUE would let Windows give it to its
    // default control.
    return FALSE;
}

}  // namespace

int ChangeOwnAddressEverywhere(HWND addressBookWindow) {
    const WindowShape shape{{" Change in all records...", 0, 0, 160, 85, WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                             WS_EX_DLGMODALFRAME, true},
                            ChangeAddressProc, kCommands};
    ChangeAddressState state;
    RunModalWindow(addressBookWindow, shape, state);
    return state.changed;
}
