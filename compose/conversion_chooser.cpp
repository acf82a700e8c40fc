/*
 * Runs a modal chooser of unit conversions and puts the converted text into the compose editor.
 * InsertConversion takes the selected number, ChooseConversion seeds a ChooserState with it and
 * runs the window, and the button workers write their answer into that state before they close it.
 * Only a conversion button checks the value; Money, World Time and Cancel leave without looking at
 * it. The caller therefore reads DialogConfirmed first, and DialogChoice alone only when that is
 * 0.
 */
#include "compose/conversion_chooser.h"

#include <array>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/shell.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/unit_conversion.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/rich_edit.h"

namespace {

using namespace ConversionId;

const char* const NumbersOnlyText = "Only numbers and a decimal point are allowed.";

struct ChooserState {
    ConversionChoice choice;
    std::string value;
    HWND boxOwner = nullptr;
};

ChooserState& StateOf(HWND dlg) { return *WindowState<ChooserState>(dlg); }

// Keeps the tidied value even when it is refused, and clears DialogConfirmed before the checks so
// that a failed try cannot leave it set. An empty field is refused without a word, other bad input
// with a box over boxOwner.
bool CheckConversionValue(HWND dlg) {
    ChooserState& s = StateOf(dlg);
    s.choice.ConversionValue = CleanConversionValue(ControlText(dlg, Value));
    s.choice.DialogConfirmed = 0;
    if (s.choice.ConversionValue.empty()) return false;
    if (!IsConversionValue(s.choice.ConversionValue)) {
        ShowMessage(NumbersOnlyText, MB_ICONINFORMATION, ProgramTitle, s.boxOwner);
        return false;
    }
    s.choice.DialogConfirmed = 1;
    return true;
}

void Leave(HWND dlg, const char* choice) {
    ChooserState& s = StateOf(dlg);
    // With this at 0 InsertConversion pastes nothing and looks only at DialogChoice.
    s.choice.DialogConfirmed = 0;
    s.choice.DialogChoice = choice;
    CloseWindowFromTable(dlg, 0);
}
void MoneyButton(HWND dlg) { Leave(dlg, "MONEY"); }
void WorldTimeButton(HWND dlg) { Leave(dlg, "TIME"); }
void CancelButton(HWND dlg) { Leave(dlg, ""); }

// The calculator by its path in the system folder, not by a bare name the search path resolves.
void StartCalculator(HWND dlg) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    ShellOpen(dlg, std::string(folder) + "\\calc.exe");
}

// One worker per conversion button: the code is its row's.
template <int Index>
void ConvertWith(HWND dlg) {
    // A refused value returns before the window closes, so the user can correct it in place.
    if (!CheckConversionValue(dlg)) return;
    StateOf(dlg).choice.DialogChoice = ConversionRows[Index].code;
    CloseWindowFromTable(dlg, 1);
}

template <int... I>
auto ConversionCommands(std::integer_sequence<int, I...>) {
    // The 5 counts the fixed rows behind the conversions, so 20 indices give 25 rows. A further
    // fixed row does not compile until this number is raised.
    return std::array<CommandRow, sizeof...(I) + 5>{CommandRow{.id = ConversionRows[I].id, .run = ConvertWith<I>}...,
                                                    CommandRow{.id = Money, .run = MoneyButton},
                                                    CommandRow{.id = WorldTime, .run = WorldTimeButton},
                                                    CommandRow{.id = Calculator, .run = StartCalculator},
                                                    CommandRow{.id = Cancel, .run = CancelButton},
                                                    CommandRow{.id = CmdClose, .run = CancelButton}};
}

std::vector<ControlRow> Controls() {
    // The rows stand in pairs: 13 apart within a pair, which is the button height, and 18 from one
    // pair to the next.
    static const int rowsY[10] = {20, 33, 51, 64, 82, 95, 113, 126, 144, 157};
    std::vector<ControlRow> rows = {{Title, ControlKind::Label, "CONVERSION", 10, 5, 180, 12, SS_CENTER}};
    // Rows 0 to 9 fill the left column and 10 to 19 the right one at the same heights: row 13
    // lands at x 100, y 64.
    for (int i = 0; i < 20; ++i)
        rows.push_back({ConversionRows[i].id, ControlKind::Button, ConversionRows[i].caption, i < 10 ? 10 : 100, rowsY[i % 10], 90, 13});
    rows.push_back({ValueLabel, ControlKind::Label, "Value", 10, 177, 40, 12});
    rows.push_back({Value, ControlKind::Edit, "", 50, 177, 140, 12, ES_AUTOHSCROLL | WS_TABSTOP});
    rows.push_back({Money, ControlKind::Button, "Money", 10, 192, 58, 13});
    rows.push_back({WorldTime, ControlKind::Button, "World Time", 71, 192, 58, 13});
    rows.push_back({Calculator, ControlKind::Button, "Calculator", 132, 192, 58, 13});
    rows.push_back({Cancel, ControlKind::Button, "Cancel", 10, 210, 180, 13});
    return rows;
}

INT_PTR CALLBACK ChooserProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{Value, Value, FieldText, FieldBack}});
    if (msg != WM_INITDIALOG) return FALSE;
    const std::vector<ControlRow> rows = Controls();
    AddControls(dlg, rows);
    SetDlgItemTextA(dlg, Value, reinterpret_cast<ChooserState*>(lParam)->value.c_str());
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 100, 105, 1);
    SetFocus(GetDlgItem(dlg, Value));
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
}

}  // namespace

ConversionChoice ChooseConversion(HWND owner, const std::string& value, HWND boxOwner) {
    static const auto commands = ConversionCommands(std::make_integer_sequence<int, 20>{});
    ChooserState state;
    state.value = value;
    state.boxOwner = boxOwner;
    const WindowShape shape{{"", 0, 0, 200, 230, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW, true},
                            ChooserProc, commands};
    // The workers write into this local state while the modal run lasts, so it is complete when
    // the call returns.
    RunModalWindow(owner, shape, state);
    return state.choice;
}

// The money and world-time pages are outside sites this program names none of; until an address
// is set the buttons say so.
const char* const ConversionPageMissingText = "No address is set for this page.";

void InsertConversion(HWND dlg) {
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // One byte more than the selection for the null that EM_GETSELTEXT writes: a selection from 3
    // to 6 needs 4. Counting a reversed range as 0 keeps a negative difference from becoming a
    // huge size.
    std::string value(static_cast<size_t>(range.cpMax > range.cpMin ? range.cpMax - range.cpMin : 0) + 1, '\0');
    value.resize(static_cast<size_t>(SendMessageA(editor, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(value.data()))));
    // No selection is fine and opens the chooser with an empty field. Selected text that is not a
    // number stops here, before a paste could replace it.
    if (!value.empty() && !IsConversionSelection(value)) {
        ShowMessage(NumbersOnlyText, MB_ICONINFORMATION, ProgramTitle, dlg);
        SetFocus(editor);
        return;
    }
    const ConversionChoice choice = ChooseConversion(dlg, CleanConversionValue(value), dlg);
    if (choice.DialogConfirmed) {
        PasteTextIntoControl(editor, ConversionText(choice.DialogChoice, choice.ConversionValue));
    } else if (choice.DialogChoice == "MONEY" || choice.DialogChoice == "TIME") {
        ShowMessage(ConversionPageMissingText, MB_ICONINFORMATION, ProgramTitle, dlg);
    }
    SetFocus(editor);
}
