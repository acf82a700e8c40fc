/*
 * Shows three modal dialogs: text alignment, the look of a blockquote, and the type of a list.
 * Their procedures build the controls at WM_INITDIALOG, and the command tables lead each button to
 * a worker that stores the answer and closes the window. The alignment comes back as a number; the
 * other two write straight into the caller's record through a pointer in their state. In those
 * records OkFlag or Chosen tells whether the answer counts, since other fields can hold values
 * after a cancel as well.
 */
#include "compose/format_dialogs.h"

#include "base/paths.h"
#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"

BlockquoteStyleRecord BlockquoteStyle;
ListStyleRecord ListStyle;
const char* const IncorrectColorCodeText = "Incorrect Color code...";

namespace {

constexpr DWORD kPopupStyle = WS_POPUP | DS_MODALFRAME;

// ---- ALIGN TEXT SECTION ----

struct AlignState {
    // 0 also means Cancel, so a run in which no worker stored anything reads as cancelled.
    int choice = 0;
};

// The answer is a template argument, which gives each table row its own function: 1 left, 2 right,
// 3 center, 4 justify, 5 reformat, 0 cancel.
template <int Choice>
void Align(HWND dlg) {
    WindowState<AlignState>(dlg)->choice = Choice;
    CloseWindowFromTable(dlg, Choice);
}

constexpr CommandRow kAlignCommands[] = {
    {.id = AlignDialogId::Left, .run = Align<1>},     {.id = AlignDialogId::Right, .run = Align<2>},
    {.id = AlignDialogId::Center, .run = Align<3>},   {.id = AlignDialogId::Justify, .run = Align<4>},
    {.id = AlignDialogId::Reformat, .run = Align<5>}, {.id = AlignDialogId::Cancel, .run = Align<0>},
    {.id = CmdClose, .run = Align<0>},
};

constexpr ControlRow kAlignControls[] = {
    {AlignDialogId::Heading, ControlKind::Label, "ALIGN TEXT SECTION", 5, 6, 90, 9, SS_CENTER},
    {AlignDialogId::Left, ControlKind::Button, "Align left", 15, 20, 70, 13},
    {AlignDialogId::Right, ControlKind::Button, "Align right", 15, 36, 70, 13},
    {AlignDialogId::Center, ControlKind::Button, "Center", 15, 52, 70, 13},
    {AlignDialogId::Justify, ControlKind::Button, "Justify", 15, 68, 70, 13},
    {AlignDialogId::Reformat, ControlKind::Button, "F7: Reformat", 15, 84, 70, 13},
    {AlignDialogId::Cancel, ControlKind::Button, "Cancel", 15, 105, 70, 13},
};

INT_PTR CALLBACK AlignProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    if (msg != WM_INITDIALOG) return FALSE;
    AddControls(dlg, kAlignControls);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 58, 62, 1);
    SetFocus(GetDlgItem(dlg, AlignDialogId::Center));
    // FALSE leaves the focus on Center, where it was just put.
    return FALSE;
}

// ---- BLOCKQUOTE ----

struct BlockquoteState {
    BlockquoteStyleRecord* style = nullptr;
};

// The order is that of the drop-down list. A stored style has to match one of these texts exactly,
// capitals included, to be selected again.
const char* const kBorderStyles[] = {"Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "Solid"};

BlockquoteStyleRecord& StyleOf(HWND dlg) { return *WindowState<BlockquoteState>(dlg)->style; }

// Takes both texts as they stand in the controls. OK and Cancel both call it, so width and style
// stay in the caller's record even after a cancel.
void CollectBlockquoteStyle(HWND dlg) {
    BlockquoteStyleRecord& style = StyleOf(dlg);
    style.Width = ControlText(dlg, BlockquoteId::Width);
    style.Style = ControlText(dlg, BlockquoteId::Style);
}

// Checks the color before it touches the record: on a wrong code the window stays open with the
// focus in the color field and nothing is stored.
void Apply(HWND dlg, int border) {
    const std::string typed = ControlText(dlg, BlockquoteId::Color);
    // A single character outside HexColorChars is enough to refuse the text. An empty field has
    // none and passes.
    if (typed.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        SetFocus(GetDlgItem(dlg, BlockquoteId::Color));
        return;
    }
    const std::string code = TidyColorCode(typed);
    SetDlgItemTextA(dlg, BlockquoteId::Color, code.c_str());
    BlockquoteStyleRecord& style = StyleOf(dlg);
    style.Color = HexToColor(code);
    CollectBlockquoteStyle(dlg);
    style.OkFlag = 1;
    // Tells the two OK buttons apart; apart from this they do the same.
    style.BorderFlag = border;
    CloseWindowFromTable(dlg, 1);
}
void ApplyWithBorder(HWND dlg) { Apply(dlg, 1); }
void ApplyWithoutBorder(HWND dlg) { Apply(dlg, 0); }

// A color that was only typed is dropped here. One picked with the color button is already in the
// record and stays there.
void CancelBlockquote(HWND dlg) {
    CollectBlockquoteStyle(dlg);
    StyleOf(dlg).OkFlag = 0;
    CloseWindowFromTable(dlg, 0);
}

void ChooseBlockquoteColor(HWND dlg) {
    BlockquoteStyleRecord& style = StyleOf(dlg);
    // The dialog works on a copy, so a cancelled pick leaves the record as it was.
    COLORREF color = style.Color;
    if (!ChooseColorFrom(dlg, color)) return;
    style.Color = color;
    // The field has to follow the pick, because Apply takes the color from the field and would
    // otherwise put the old one back.
    SetDlgItemTextA(dlg, BlockquoteId::Color, ColorToHex(color).c_str());
}

constexpr CommandRow kBlockquoteCommands[] = {
    {.id = BlockquoteId::WithBorder, .tooltip = "With border", .run = ApplyWithBorder},
    {.id = BlockquoteId::WithoutBorder, .tooltip = "Without border", .run = ApplyWithoutBorder},
    {.id = BlockquoteId::Cancel, .tooltip = "Cancel", .run = CancelBlockquote},
    {.id = BlockquoteId::ColorButton, .run = ChooseBlockquoteColor},
    {.id = CmdClose, .run = CancelBlockquote},
};

void BuildBlockquote(HWND dlg) {
    const BlockquoteStyleRecord& style = StyleOf(dlg);
    // The rows below hold bare pointers into this string and into style.Width, so both must stay
    // unchanged until AddControls has run.
    const std::string color = ColorToHex(style.Color);
    // The letter is the caption only when there is no icon 103 to draw.
    const char* colorIcon = SmallIcon(103) ? "" : "C";
    const ControlRow rows[] = {
        {BlockquoteId::Heading, ControlKind::Label, "INDENTATION PROPERTIES", 7, 5, 261, 9, SS_CENTER},
        {BlockquoteId::Frame, ControlKind::Other, "Border", 7, 17, 261, 70, BS_GROUPBOX, 0, false, "Button"},
        {7603, ControlKind::Label, "Color", 14, 32, 30, 9},
        {BlockquoteId::Color, ControlKind::Edit, color.c_str(), 46, 30, 40, 12, ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP},
        {BlockquoteId::ColorButton, ControlKind::Button, colorIcon, 89, 29, 15, 14, 0, 103},
        {7606, ControlKind::Label, "Width", 14, 49, 30, 9},
        {BlockquoteId::Width, ControlKind::Edit, style.Width.c_str(), 46, 47, 25, 12,
         ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP},
        {7612, ControlKind::Label, "px", 74, 49, 12, 9},
        {7613, ControlKind::Label, "Style", 14, 66, 30, 9},
        DropDownListRow(BlockquoteId::Style, 46, 64, 58),
        {7614, ControlKind::Label, "Apply with border", 118, 32, 80, 9},
        {BlockquoteId::WithBorder, ControlKind::DefaultButton, "OK", 205, 30, 50, 13},
        {7615, ControlKind::Label, "Apply without border", 118, 49, 80, 9},
        {BlockquoteId::WithoutBorder, ControlKind::Button, "OK", 205, 47, 50, 13},
        {BlockquoteId::Cancel, ControlKind::Button, "Cancel", 205, 64, 50, 13},
    };
    AddControls(dlg, rows);
    HWND list = GetDlgItem(dlg, BlockquoteId::Style);
    // A style that matches none of the texts selects entry 0, Outset.
    int chosen = 0;
    // The 8 is the length of kBorderStyles and has to change with it.
    for (int i = 0; i < 8; ++i) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kBorderStyles[i]));
        if (style.Style == kBorderStyles[i]) chosen = i;
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    CenterWindow(dlg, 1);
    // Enter then applies the style with a border, as this is also the default button.
    SetFocus(GetDlgItem(dlg, BlockquoteId::WithBorder));
    MoveCursorToButton(dlg, 240, 70, 1);
}

INT_PTR CALLBACK BlockquoteProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    if (msg != WM_INITDIALOG) return FALSE;
    BuildBlockquote(dlg);
    return FALSE;
}

// ---- the list style ----

struct ListButton {
    int id;
    const char* caption;
    // The value of the type attribute, such as disc or 1. The text area row keeps its closing
    // marker here.
    const char* type;
    // What goes before that value, or the opening marker in the text area row.
    const char* opening;
};
// PickList in kListCommands refers to these rows by index, so moving a row means renumbering the
// commands. BuildList also relies on the order: it puts a heading before the Numbers and the
// TextArea row.
constexpr ListButton kListButtons[] = {
    {ListDialogId::Disc, "Disc", "disc", "<ul type="},
    {ListDialogId::Square, "Square", "square", "<ul type="},
    {ListDialogId::Circle, "Circle", "circle", "<ul type="},
    {ListDialogId::Numbers, "1 2 3", "1", "<ol type="},
    {ListDialogId::UpperLetters, "A B C", "A", "<ol type="},
    {ListDialogId::LowerLetters, "a b c", "a", "<ol type="},
    {ListDialogId::UpperRoman, "I II III", "I", "<ol type="},
    {ListDialogId::LowerRoman, "i ii iii", "i", "<ol type="},
    {ListDialogId::TextArea, "text area", "[/CODE]", "[CODE]"},
};

struct ListState {
    ListStyleRecord* style = nullptr;
};

// One click is the whole answer: it stores both texts of the row and closes the window, with no OK
// button.
template <int Index>
void PickList(HWND dlg) {
    ListStyleRecord& style = *WindowState<ListState>(dlg)->style;
    style.Chosen = 1;
    style.Type = kListButtons[Index].type;
    style.Opening = kListButtons[Index].opening;
    CloseWindowFromTable(dlg, 1);
}
// Type and Opening keep what an earlier pick stored, so only Chosen shows the cancel.
void CancelList(HWND dlg) {
    WindowState<ListState>(dlg)->style->Chosen = 0;
    CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kListCommands[] = {
    {.id = ListDialogId::Disc, .run = PickList<0>},         {.id = ListDialogId::Square, .run = PickList<1>},
    {.id = ListDialogId::Circle, .run = PickList<2>},       {.id = ListDialogId::Numbers, .run = PickList<3>},
    {.id = ListDialogId::UpperLetters, .run = PickList<4>}, {.id = ListDialogId::LowerLetters, .run = PickList<5>},
    {.id = ListDialogId::UpperRoman, .run = PickList<6>},   {.id = ListDialogId::LowerRoman, .run = PickList<7>},
    {.id = ListDialogId::TextArea, .run = PickList<8>},     {.id = ListDialogId::Cancel, .run = CancelList},
    {.id = CmdClose, .run = CancelList},
};

void BuildList(HWND dlg) {
    const ListStyleRecord& style = *WindowState<ListState>(dlg)->style;
    AddLabel(dlg, ListDialogId::Unordered, "UNORDERED LIST", 5, 5, 90, 9, SS_CENTER);
    int y = 17;
    // Disc stays checked when the record's Type matches no row, as when it is empty.
    int checked = ListDialogId::Disc;
    for (size_t i = 0; i < std::size(kListButtons); ++i) {
        const ListButton& b = kListButtons[i];
        // A heading takes 15 units of its own. The three unordered buttons stand at 17, 32 and 47,
        // the heading at 65 and Numbers at 77; the text area button ends up at 167, above Cancel
        // at 189.
        if (b.id == ListDialogId::Numbers) {
            AddLabel(dlg, ListDialogId::Ordered, "ORDERED LIST", 5, y + 3, 90, 9, SS_CENTER);
            y += 15;
        } else if (b.id == ListDialogId::TextArea) {
            AddLabel(dlg, ListDialogId::Code, "[CODE] ... [/CODE]", 5, y + 3, 90, 9, SS_CENTER);
            y += 15;
        }
        // Only the first button opens a group; the others belong to it, so checking one clears the
        // rest and the arrow keys move among them.
        const DWORD group = i == 0 ? WS_GROUP : 0;
        AddControl(dlg, "Button", b.caption, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP | group, 25, y, 50, 13, b.id);
        // The comparison is by exact text, which keeps "A" and "a" or "I" and "i" apart.
        if (style.Type == b.type) checked = b.id;
        y += 15;
    }
    CheckRadioButton(dlg, ListDialogId::Disc, ListDialogId::TextArea, checked);
    AddButton(dlg, ListDialogId::Cancel, "Cancel", 25, 189, 50, 13);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 66, 191, 1);
    SetFocus(GetDlgItem(dlg, checked));
}

INT_PTR CALLBACK ListProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    if (msg != WM_INITDIALOG) return FALSE;
    BuildList(dlg);
    return FALSE;
}

}  // namespace

int ShowAlignTextDialog(HWND owner) {
    const WindowShape shape{{"", 0, 0, 100, 124, kPopupStyle, 0, true}, AlignProc, kAlignCommands};
    AlignState state;
    RunModalWindow(owner, shape, state);
    return state.choice;
}

void ShowBlockquoteDialog(HWND owner, BlockquoteStyleRecord& style) {
    // Defaults go only into empty fields, so a record used before opens with its last values.
    if (style.Width.empty()) style.Width = "1";
    if (style.Style.empty()) style.Style = "Dotted";
    // Both flags are cleared before the run, so an answer from an earlier one cannot be taken for
    // this one's.
    style.OkFlag = 0;
    style.BorderFlag = 0;
    const WindowShape shape{{"BLOCKQUOTE", 0, 0, 275, 92, kPopupStyle, WS_EX_CLIENTEDGE, true}, BlockquoteProc,
                            kBlockquoteCommands};
    BlockquoteState state{&style};
    RunModalWindow(owner, shape, state);
}

void ShowListDialog(HWND owner, ListStyleRecord& style) {
    const WindowShape shape{{"", 0, 0, 100, 210, kPopupStyle, 0, true}, ListProc, kListCommands};
    // Holds only a pointer, so the caller's record has to last until the modal run has ended. The
    // Type in it decides which button BuildList shows as checked.
    ListState state{&style};
    RunModalWindow(owner, shape, state);
}
