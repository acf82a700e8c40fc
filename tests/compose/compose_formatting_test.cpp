// The formatting commands and their three dialogs, in the real compose window.
#include "compose/compose_formatting.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_window.h"
#include "compose/format_dialogs.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/open_compose_window.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/rich_edit.h"
#include "egrid32pro.h"

namespace {

using testing_support::Press;

// The editor's text with the range selected.
void Select(HWND dlg, const std::string& text, int start, int end) {
    // The text goes in first because replacing it resets the selection; EM_SETSEL then applies to
    // the new contents. Equal start and end give a bare caret, and 0 with -1 selects everything.
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    SetWindowTextA(editor, text.c_str());
    SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(start), end);
}
void SelectAll(HWND dlg, const std::string& text) { Select(dlg, text, 0, -1); }
using testing_support::EditorText;

using testing_support::SaveTestPicture;

using ComposeFormattingTest = testing_support::OpenComposeWindowTest;

// Each row loads its own text, so the markup left by one command can't reach the next row. The
// offsets are zero-based with an exclusive end: 4 to 6 in "say hi now" is "hi", and 1 to 4 in "a b
// c" is " b ", which the no-break space replaces instead of wrapping.
TEST_F(ComposeFormattingTest, TheButtonsPutTheirMarkupInPlaceOfTheSelection) {
    struct Case {
        const char* name;
        int button;
        std::string text;
        int start, end;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"bold over two lines", ComposeId::Bold, "one\r\ntwo", 0, -1, "<b>one\r\ntwo</b>"},
        {"italic of a word", ComposeId::Italic, "say hi now", 4, 6, "say <i>hi</i> now"},
        {"underline", ComposeId::Underline, "x", 0, 1, "<u>x</u>"},
        {"no-break space over a selection", ComposeId::NoBreak, "a b c", 1, 4, "a&nbsp;c"},
        {"line break at the caret", ComposeId::LineBreak, "ab", 1, 1, "a<br />b"},
        {"ruler at the caret", ComposeId::Ruler, "ab", 2, 2, "ab<hr>"},
    };
    // Results are gathered while the window is up and compared once Compose has returned. The size
    // check must come first, since the loop after it indexes results by case number.
    std::vector<std::string> results;
    Compose({[&](HWND d) {
        for (const Case& c : cases) {
            Select(d, c.text, c.start, c.end);
            Press(d, c.button);
            results.push_back(EditorText(d));
        }
    }});
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(results[i], cases[i].expected) << cases[i].name;
}

// Bold, indent, list and F7 are each run with only a caret set. The text must stay as it was, and
// each command must raise one question box.
TEST_F(ComposeFormattingTest, CommandsNeedingASelectionAskForOneAndChangeNothing) {
    BoxAnswers boxes;
    std::vector<std::string> after;
    bool dialogSeen = false;
    Compose({[&](HWND d) {
        // This callback is a guard: if the align dialog did appear, it would be recorded and
        // cancelled, so the test could report the failure instead of waiting on a modal window.
        ModalDriver align(AlignDialogId::Center, [&](HWND w) { dialogSeen = true; ModalDriver::Click(w, AlignDialogId::Cancel); },
                          1500);
        for (int id : {ComposeId::Bold, ComposeId::Indent, ComposeId::List}) {
            Select(d, "text", 2, 2);
            Press(d, id);
            after.push_back(EditorText(d));
        }
        // F7 reformats without its dialog: with nothing selected only the question comes.
        Select(d, "a\r\nb", 1, 1);
        // A high word of 1 in WM_COMMAND marks an accelerator, so the command arrives as a key
        // press would send it, not as a button click.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(1008, 1), 0);
        after.push_back(EditorText(d));
        EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
    }});
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(after, (std::vector<std::string>{"text", "text", "text", "a\r\nb"}));
    // Four boxes are expected: three from the loop over the buttons and one from the reformat
    // command.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(4, SelectSomeTextText));
}

// Spaces next to a line break must merge with it into one space: "one \r\ntwo" becomes "one two"
// and "two\r\n three" becomes "two three", while a break with no space beside it still separates
// the words.
TEST_F(ComposeFormattingTest, F7ReformatsTheSelectionWithoutTheDialog) {
    std::string result;
    bool dialogSeen = false;
    Compose({[&](HWND d) {
        ModalDriver align(AlignDialogId::Center, [&](HWND w) { dialogSeen = true; ModalDriver::Click(w, AlignDialogId::Cancel); },
                          1500);
        SelectAll(d, "one \r\ntwo\r\n three\r\nfour");
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(1008, 1), 0);
        result = EditorText(d);
    }});
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(result, "one two three four");
}

TEST_F(ComposeFormattingTest, EachAlignChoiceAndCancel) {
    struct Case {
        int button;
        std::string expected;
    };
    // The alignments keep the line break inside their markup, while Reformat joins the lines and
    // adds no tags. Cancel and the close command both have to leave the selection untouched.
    const std::vector<Case> cases = {
        {AlignDialogId::Left, "<div align=\"left\">a\r\nb</div>"},
        {AlignDialogId::Right, "<div align=\"right\">a\r\nb</div>"},
        {AlignDialogId::Center, "<center>a\r\nb</center>"},
        {AlignDialogId::Justify, "<div align=\"justify\">a\r\nb</div>"},
        {AlignDialogId::Reformat, "a b"},
        {AlignDialogId::Cancel, "a\r\nb"},
        {CmdClose, "a\r\nb"},
    };
    std::vector<std::string> results;
    Compose({[&](HWND d) {
        for (const Case& c : cases) {
            SelectAll(d, "a\r\nb");
            // The driver has to exist before the button is pressed, because the press opens a
            // modal dialog and the test can't go on until something closes it.
            ModalDriver driver(AlignDialogId::Center, [&](HWND w) {
                if (c.button == AlignDialogId::Left) SaveTestPicture(w, "align_dialog.bmp");
                // Closing has no button to click, so the command itself is posted; it is handled
                // after this callback has returned.
                if (c.button == CmdClose) PostMessageA(w, WM_COMMAND, CmdClose, 0);
                else ModalDriver::Click(w, c.button);
            });
            Press(d, ComposeId::Align);
            // Without this check the Cancel and close rows would also pass if no dialog had
            // opened, since their expected text equals the input.
            EXPECT_TRUE(driver.Seen());
            results.push_back(EditorText(d));
        }
    }});
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(results[i], cases[i].expected) << cases[i].button;
}

TEST_F(ComposeFormattingTest, TheBlockquoteDialogChecksTheColourAndKeepsTheWidthButNotAColourOnCancel) {
    // The style is shared state that outlives a dialog, so it is reset here; otherwise the first
    // row would open with whatever an earlier test had left.
    BlockquoteStyle = BlockquoteStyleRecord{};
    struct Case {
        const char* name;
        std::string color, width;
        int button;
        std::string expected;  // the editor afterwards
    };
    // The prefix ends with the "#" of the border colour, so each bordered row adds just six
    // digits, the width and the rest of the tag.
    const std::string head = "<blockquote style=\"margin-left: 50px; margin-right: 50px; padding: 20px; border: #";
    // The rows run in order and depend on each other through the remembered style. A short colour
    // is upper-cased and filled with zeros on the right, so "#ff" gives FF0000, and an empty one
    // gives 000000. The blank space and line breaks around "q" are dropped when it is wrapped, but
    // survive a cancel.
    const std::vector<Case> cases = {
        {"empty colour field", "", "", BlockquoteId::WithBorder, head + "000000 1px Dotted\">q</blockquote>"},
        {"#ff", "#ff", "2", BlockquoteId::WithBorder, head + "FF0000 2px Dotted\">q</blockquote>"},
        {"#12a without border", "#12a", "", BlockquoteId::WithoutBorder, "<blockquote>q</blockquote>"},
        // Cancel keeps the typed width for the next time, not the typed colour.
        {"cancel", "00FF00", "7", BlockquoteId::Cancel, " \r\nq\r\n"},
        {"after the cancel", "", "", BlockquoteId::WithBorder, head + "000000 7px Dotted\">q</blockquote>"},
    };
    std::vector<std::string> results, colors, widths;
    Compose({[&](HWND d) {
        for (const Case& c : cases) {
            SelectAll(d, " \r\nq\r\n");
            ModalDriver driver(BlockquoteId::Color, [&](HWND w) {
                // Both fields are read before anything is typed, so these lists hold what the
                // dialog offered on opening.
                widths.push_back(ControlText(w, BlockquoteId::Width));
                colors.push_back(ControlText(w, BlockquoteId::Color));
                SendDlgItemMessageA(w, BlockquoteId::Color, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.color.c_str()));
                // An empty width in a row means the field is left alone and the offered value is
                // used, whereas the colour is overwritten even with an empty string. That is how
                // the last row gets 7px without typing it.
                if (!c.width.empty()) SendDlgItemMessageA(w, BlockquoteId::Width, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.width.c_str()));
                if (c.button == BlockquoteId::WithBorder && c.color == "#ff") SaveTestPicture(w, "blockquote_dialog.bmp");
                SendMessageA(w, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, c.button)));
            });
            Press(d, ComposeId::Indent);
            EXPECT_TRUE(driver.Seen());
            results.push_back(EditorText(d));
        }
    }});
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(results[i], cases[i].expected) << cases[i].name;
    }
    // Values on opening lag one row behind: the 2 typed in the second row shows in the third,
    // stays for the fourth, and the cancelled 7 shows in the fifth.
    EXPECT_EQ(widths, (std::vector<std::string>{"1", "1", "2", "2", "7"}));
    // 12A000 was entered with the borderless button and is still remembered. It shows again in the
    // last row because the cancelled 00FF00 was not stored.
    EXPECT_EQ(colors, (std::vector<std::string>{"000000", "000000", "FF0000", "12A000", "12A000"}));
}

TEST_F(ComposeFormattingTest, AnIncorrectColourCodeKeepsTheBlockquoteDialogOpen) {
    BlockquoteStyle = BlockquoteStyleRecord{};
    std::string result, field;
    bool stillOpen = false;
    HWND focused = nullptr, colorField = nullptr;
    BoxAnswers boxes({"OK"});
    Compose({[&](HWND d) {
        SelectAll(d, "q");
        ModalDriver driver(BlockquoteId::Color, [&](HWND w) {
            // "G" is not a hexadecimal digit, so this code is refused although its length is
            // right.
            SendDlgItemMessageA(w, BlockquoteId::Color, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12G456"));
            // The click is sent, not posted, so the message box has been raised and answered
            // before the dialog's state is read below.
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(BlockquoteId::WithBorder, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(w, BlockquoteId::WithBorder)));
            stillOpen = IsWindow(w) && IsWindowVisible(w);
            field = ControlText(w, BlockquoteId::Color);
            colorField = GetDlgItem(w, BlockquoteId::Color);
            // GetFocus reports only the calling thread's focus, so the query names the thread that
            // owns the dialog. The structure's size must be filled in before the call.
            GUITHREADINFO info{sizeof info};
            GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info);
            focused = info.hwndFocus;
            // The dialog is still open at this point and has to be closed, or the press that
            // opened it would not return.
            PostMessageA(w, WM_COMMAND, CmdClose, 0);
        });
        Press(d, ComposeId::Indent);
        result = EditorText(d);
    }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(field, "12G456");
    EXPECT_EQ(focused, colorField);
    EXPECT_EQ(result, "q");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{IncorrectColorCodeText});
}

TEST_F(ComposeFormattingTest, TheListDialogWritesEachStyleAndCheckThelastOneNextTime) {
    // The remembered list style is reset so that the first opening starts from the default, Disc.
    ListStyle = ListStyleRecord{};
    struct Case {
        int button;
        std::string expected;
    };
    // Lines become items, with the closing list tag directly after the last one. The text area
    // choice writes no items and puts its code markers on lines of their own.
    const std::vector<Case> cases = {
        {ListDialogId::Disc, "<ul type=\"disc\">\r\n<li>a</li>\r\n<li>b</li></ul>"},
        {ListDialogId::LowerLetters, "<ol type=\"a\">\r\n<li>a</li>\r\n<li>b</li></ol>"},
        {ListDialogId::UpperRoman, "<ol type=\"I\">\r\n<li>a</li>\r\n<li>b</li></ol>"},
        {ListDialogId::TextArea, "[code]\r\na\r\nb\r\n[/code]"},
        {ListDialogId::Cancel, "a\r\nb"},
    };
    std::vector<std::string> results;
    std::vector<int> checkedAtOpening;
    Compose({[&](HWND d) {
        for (const Case& c : cases) {
            SelectAll(d, "a\r\nb");
            ModalDriver driver(ListDialogId::Cancel, [&](HWND w) {
                // The walk relies on the style buttons having consecutive ids from Disc to
                // TextArea. Each checked button is recorded, so two checked at once would make the
                // list too long and fail the comparison.
                for (int id = ListDialogId::Disc; id <= ListDialogId::TextArea; ++id)
                    if (IsDlgButtonChecked(w, id) == BST_CHECKED) checkedAtOpening.push_back(id);
                if (c.button == ListDialogId::Disc) SaveTestPicture(w, "list_dialog.bmp");
                ModalDriver::Click(w, c.button);
            });
            Press(d, ComposeId::List);
            results.push_back(EditorText(d));
        }
    }});
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(results[i], cases[i].expected) << cases[i].button;
    // "Disc" at first; after "a b c" that one, not "A B C"; the cancelled opening changes nothing.
    EXPECT_EQ(checkedAtOpening, (std::vector<int>{ListDialogId::Disc, ListDialogId::Disc, ListDialogId::LowerLetters,
                                                  ListDialogId::UpperRoman, ListDialogId::TextArea}));
}

}  // namespace
