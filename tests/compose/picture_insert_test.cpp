// The Picture and Smiley commands in the real compose window: the picker answered through its
// seam with pictures made here, the PICTURE PROPERTIES and LIGHTBOX PROPERTIES dialogs driven.
#include "compose/picture_insert.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "compose/compose_formatting.h"
#include "compose/popup_picture.h"
#include "support/box_answers.h"
#include "support/modal_driver.h"
#include "support/open_compose_window.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/rich_edit.h"

namespace {

std::vector<std::string> g_picks;  // what the picker answers, in turn ("" cancels, "?" chooses without a path)
std::vector<FilePickerRequest> g_requests;  // what it was asked

// Keeps the request before anything else, so a call with no answer left is still counted; it then
// gets a default outcome. "?" gives Selected with an empty path, a state that the import of a
// picture has to survive.
FilePickerOutcome AnswerPicker(HWND, const FilePickerRequest& request) {
    g_requests.push_back(request);
    FilePickerOutcome out;
    if (g_picks.empty()) return out;
    out.Path = g_picks.front() == "?" ? "" : g_picks.front();
    out.Selected = !g_picks.front().empty();
    g_picks.erase(g_picks.begin());
    return out;
}

using testing_support::Press;
// CheckDlgButton changes only the mark and tells the dialog nothing, so the click has to follow.
// The order matters, as the dialog looks at the mark when the click arrives.
void Check(HWND dlg, int id) {
    CheckDlgButton(dlg, id, BST_CHECKED);
    Press(dlg, id);
}
// CB_SELECTSTRING does not send CBN_SELCHANGE, so the dialog is told by hand; without it, fields
// that depend on the choice, such as the margins of a placement, would not follow.
void ChooseItem(HWND dlg, int id, const char* item) {
    HWND list = GetDlgItem(dlg, id);
    SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
using testing_support::EditorText;
using testing_support::SaveTestPicture;

// Runs the Picture and Smiley commands in a real compose window, with AnswerPicker in place of the
// file dialog. A test queues paths in g_picks, opens the window through Compose and works inside
// its callback. What it needs from a dialog has to be copied out there, because the dialog is gone
// by the time the checks run.
class PictureInsertTest : public testing_support::OpenComposeWindowTest {
public:
    void SetUp() override {
        // The base comes first, since the pictures below are written into the program folder it
        // provides.
        OpenComposeWindowTest::SetUp();
        // The dialogs take their start values from these records and write back to them, so a
        // choice made in one test would otherwise appear in the next.
        PictureProperties = PicturePropertiesRecord{};
        LightboxProperties = LightboxPropertiesRecord{};
        CurrentTheme.FullScreenFlag = 0;
        // The wide picture is 640 by 480 and gets a smaller thumbnail; the narrow one is 80 by 600
        // and keeps its size.
        wide = program.Path() + "wide.bmp";
        narrow = program.Path() + "narrow.bmp";
        ASSERT_TRUE(testing_support::WriteBytes(wide, testing_support::BitmapFileBytes(640, 480, RGB(0, 90, 200), RGB(255, 255, 0))));
        ASSERT_TRUE(testing_support::WriteBytes(narrow, testing_support::BitmapFileBytes(80, 600, RGB(200, 0, 0), RGB(0, 0, 0))));
        g_picks.clear();
        g_requests.clear();
        FilePicker = FilePickerState{};
        SetPicturePicker(AnswerPicker);
    }
    void TearDown() override {
        // Undone in the opposite order of SetUp: first the hook, then the window's surroundings.
        SetPicturePicker(nullptr);
        OpenComposeWindowTest::TearDown();
    }
    // Runs the Picture command on the editor's text, the dialog answered by `dialog`.
    std::string Insert(HWND d, const std::string& text, const std::function<void(HWND)>& dialog) {
        // Replaces all of the editor's text and puts the caret behind it, so the element is
        // expected after `text`. The driver must exist before Press, because the command returns
        // only when its dialogs are done. When the picker is cancelled no dialog opens and
        // `dialog` is never called. The result is the whole text, not just what was inserted.
        HWND editor = GetDlgItem(d, ComposeId::Editor);
        SetWindowTextA(editor, text.c_str());
        SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
        ModalDriver driver(PictureId::Ok, dialog, 8000);
        Press(d, ComposeId::Picture);
        return EditorText(d);
    }
    std::string wide, narrow;
};

// Shows the element that the start values give: the picture's own size, no border and a relative
// position. The clipboard is filled before the command and read right after it, so an insertion
// that went through the clipboard would be noticed.
TEST_F(PictureInsertTest, TheElementOfA640By480PictureWithTheStartValuesLeavesTheClipboardAlone) {
    g_picks = {wide};
    std::string text, clipboard, fileName, widthField;
    SetClipboardText("the user's words");
    Compose({[&](HWND d) {
        text = Insert(d, "", [&](HWND w) {
            // Copied while the dialog is open; the name is shown without its folder although the
            // element carries the full path.
            fileName = ControlText(w, PictureId::FileName);
            widthField = ControlText(w, PictureId::Width);
            SaveTestPicture(w, "picture_dialog.bmp");
            ModalDriver::Click(w, PictureId::Ok);
        });
        GetClipboardText(clipboard);
    }});
    EXPECT_EQ(text, "<img src=\"" + wide + "\" width=640px height=480px border=0 alt=\"\" style=\" left:0px; top:0px;"
                    " position:relative; z-index:-1\">");
    EXPECT_EQ(fileName, "wide.bmp");
    EXPECT_EQ(widthField, "640");
    EXPECT_EQ(clipboard, "the user's words");
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].Filter, ".png.gif.jpg.jpe.wmf.bmp");
    EXPECT_EQ(Settings.Name.YourPicture, wide);
}

// Absolute together with a placement brings a question each time OK is pressed. The answer No
// returns to the dialog with the choices kept, and Yes on the second OK inserts the element with
// both float:left and position:absolute.
TEST_F(PictureInsertTest, AbsoluteWithAPlacementAsksAndNoKeepsTheDialogWithItsFields) {
    g_picks = {wide};
    BoxAnswers boxes({"No", "Yes"});
    std::string text, placementAfterNo, marginsAfterNo;
    bool openAfterNo = false;
    Compose({[&](HWND d) {
        text = Insert(d, "x", [&](HWND w) {
            ChooseItem(w, PictureId::Position, "Absolute");
            ChooseItem(w, PictureId::Placement, "Left");
            Press(w, PictureId::Ok);
            openAfterNo = IsWindowVisible(w);
            char buffer[32] = {};
            GetDlgItemTextA(w, PictureId::Placement, buffer, sizeof buffer);
            placementAfterNo = buffer;
            // Choosing Left has set the margins to 0 on the left and 20 on the right; the same
            // numbers appear in the style of the element below.
            marginsAfterNo = ControlText(w, PictureId::MarginLeft) + "/" + ControlText(w, PictureId::MarginRight);
            Press(w, PictureId::Ok);
        });
    }});
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(placementAfterNo, "Left");
    EXPECT_EQ(marginsAfterNo, "0/20");
    ASSERT_EQ(boxes.Texts().size(), 2u);
    // rfind with position 0 matches only at the very start, so this compares the beginning of the
    // box's text and leaves the rest open.
    EXPECT_EQ(boxes.Texts()[0].rfind("You have selected:\r\n\r\nPosition = Absolute\r\nand\r\nPlacement = Left\r\n\r\n", 0), 0u);
    EXPECT_EQ(text, "x<img src=\"" + wide + "\" width=640px height=480px border=0 alt=\"\" style=\" float:left;"
                    " margin-left:0px; margin-right:20px; top:0px; left:0px; position:absolute; z-index:-1\">");
}

TEST_F(PictureInsertTest, AFullScreenThemeDropsTheTransitionWithANotice) {
    g_picks = {wide};
    BoxAnswers boxes;
    std::string text;
    Compose({[&](HWND d) {
        CurrentTheme.FullScreenFlag = 1;  // the window loads its theme as it opens
        text = Insert(d, "", [&](HWND w) {
            ChooseItem(w, PictureId::Transition, "  0  Box IN");
            ModalDriver::Click(w, PictureId::Ok);
        });
    }});
    // The transition is not merely left out of the element: the record goes back to "No
    // Transition" as well, as the last check shows.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{NoTransitionWithFullScreenText});
    EXPECT_EQ(text.find("filter"), std::string::npos) << text;
    EXPECT_EQ(PictureProperties.Transition, "No Transition");
}

// Ticking Thumbnail finishes the dialog by itself, without OK. The element goes in at the caret
// and its script at the end of the text. The small size of the wide picture is 64 by 48, a tenth
// of 640 by 480, and the script switches it to the full size.
TEST_F(PictureInsertTest, ThumbnailsAreNumberedWithTheCaretBehindAndTheScriptAtTheEnd) {
    g_picks = {wide, narrow};
    std::string first, second;
    CHARRANGE caret{};
    Compose({[&](HWND d) {
        first = Insert(d, "Hello ", [](HWND w) { Check(w, PictureId::Thumbnail); });
        second = Insert(d, "Top ", [](HWND w) { Check(w, PictureId::Thumbnail); });
        SendDlgItemMessageA(d, ComposeId::Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    }});
    const std::string element1 = "<img id=\"om_thumb01\" onclick=om_thumbnail01() src=\"" + wide +
                                 "\" alt=\"Click me\" style=\"width:64px; height:48px; border:0px solid black; left:0px;"
                                 " top:0px; position:relative; z-index:+1\" />";
    ASSERT_EQ(first.rfind("Hello " + element1 + "\r\n\r\n<!-- OM Thumbnail Script -->\r\n<script language=vbscript>", 0), 0u)
        << first;
    EXPECT_NE(first.find(" om_thumb01.style.width=\"640px\"\r\n om_thumb01.style.height=\"480px\""), std::string::npos);
    // "</script>" and CR LF make 11 characters, so the script is the last thing in the text.
    EXPECT_EQ(first.substr(first.size() - 11), "</script>\r\n");
    // A narrow picture keeps its size small and large; a text without a thumbnail starts at 01 again.
    EXPECT_EQ(second.rfind("Top <img id=\"om_thumb01\"", 0), 0u);
    EXPECT_NE(second.find("width:80px; height:600px;"), std::string::npos);
    EXPECT_NE(second.find(" om_thumb01.style.width=\"80px\"\r\n om_thumb01.style.height=\"600px\""), std::string::npos);
    EXPECT_EQ(caret.cpMin, caret.cpMax);
    // The caret belongs right after the element's " />", which is 3 characters long. The string
    // offset can be compared with the editor's position because no line break comes before it.
    EXPECT_EQ(static_cast<size_t>(caret.cpMin), second.find(" />") + 3);
}

// The number comes from what the text already holds: with om_thumb01 present the next one is 02.
// Its script joins the first one, so the comment line is not written twice.
TEST_F(PictureInsertTest, ASecondThumbnailInTheSameTextGetsTwoWithoutTheCommentLine) {
    g_picks = {wide, narrow};
    std::string text;
    Compose({[&](HWND d) {
        Insert(d, "", [](HWND w) { Check(w, PictureId::Thumbnail); });
        HWND editor = GetDlgItem(d, ComposeId::Editor);
        // Insert would put the caret at the end of the text, so the command is run by hand here.
        // With the caret at 0 the second element lands before the first, while its script still
        // follows the older one.
        SendMessageA(editor, EM_SETSEL, 0, 0);
        ModalDriver driver(PictureId::Ok, [](HWND w) { Check(w, PictureId::Thumbnail); }, 8000);
        Press(d, ComposeId::Picture);
        text = EditorText(d);
    }});
    EXPECT_EQ(text.rfind("<img id=\"om_thumb02\" onclick=om_thumbnail02()", 0), 0u) << text;
    EXPECT_NE(text.find("om_thumb01"), std::string::npos);
    size_t comments = 0;
    // Starts again one character further on after each find, which counts every occurrence and
    // ends at npos.
    for (size_t at = text.find("<!-- OM Thumbnail Script -->"); at != std::string::npos;
         at = text.find("<!-- OM Thumbnail Script -->", at + 1))
        ++comments;
    EXPECT_EQ(comments, 1u);
    EXPECT_NE(text.find("dim om_thumbswitch02\r\n"), std::string::npos);
    EXPECT_GT(text.find("dim om_thumbswitch02"), text.find("dim om_thumbswitch01"));
}

// Each run goes through two dialogs: ticking Lightbox in the picture dialog closes it and opens
// the pop-up dialog. The second run starts from the text of the first and must number its parts
// 02; the third is cancelled and must give back its text unchanged.
TEST_F(PictureInsertTest, PopUpPicturesGetDistinctNumbersAndCancelInsertsNothing) {
    g_picks = {wide, wide, wide};
    std::string text, afterCancel, colorField;
    BoxAnswers boxes({"OK"});
    const auto throughLightbox = [&](int button, bool checkColors) {
        return [&, button, checkColors](HWND w) {
            // This driver has to be waiting before Check closes the picture dialog, or the pop-up
            // dialog would find no one to answer it.
            ModalDriver lightbox(LightboxId::Ok, [&, button, checkColors](HWND b) {
                if (checkColors) {
                    SaveTestPicture(b, "lightbox_dialog.bmp");
                    // The field is tidied when it loses the focus: "#abc" loses its "#", turns to
                    // capitals and is filled up with zeros to ABC000. Setting the text moves no
                    // focus, so EN_KILLFOCUS is sent by hand.
                    SetDlgItemTextA(b, LightboxId::BorderColor, "#abc");
                    SendMessageA(b, WM_COMMAND, MAKEWPARAM(LightboxId::BorderColor, EN_KILLFOCUS),
                                 reinterpret_cast<LPARAM>(GetDlgItem(b, LightboxId::BorderColor)));
                    // G is not a hexadecimal digit, so this brings the "Incorrect Color code..."
                    // box and the field keeps what was typed.
                    SetDlgItemTextA(b, LightboxId::OverlayColor, "12G");
                    SendMessageA(b, WM_COMMAND, MAKEWPARAM(LightboxId::OverlayColor, EN_KILLFOCUS),
                                 reinterpret_cast<LPARAM>(GetDlgItem(b, LightboxId::OverlayColor)));
                    colorField = ControlText(b, LightboxId::BorderColor) + " " + ControlText(b, LightboxId::OverlayColor);
                    // A valid code again, so that the button pressed next meets no wrong colour.
                    SetDlgItemTextA(b, LightboxId::OverlayColor, "000000");
                }
                Press(b, button);
            }, 8000);
            Check(w, PictureId::Lightbox);
            // The pop-up dialog opens once the picture dialog has gone.
            for (int i = 0; i < 400 && !lightbox.Seen(); ++i) Sleep(20);
        };
    };
    Compose({[&](HWND d) {
        Insert(d, "", throughLightbox(LightboxId::Ok, true));
        text = Insert(d, EditorText(d), throughLightbox(LightboxId::Ok, false));
        afterCancel = Insert(d, text, throughLightbox(LightboxId::Cancel, false));
    }});
    EXPECT_EQ(colorField, "ABC000 12G");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Incorrect Color code..."});
    for (const char* id : {"id=\"light01\"", "id=\"fade01\"", "id=\"light02\"", "id=\"fade02\"", "<!-- End of Lightbox02 -->"})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    EXPECT_NE(text.find(" border: 10px solid #ABC000;"), std::string::npos);
    EXPECT_NE(text.find(">View</span></button>"), std::string::npos);
    EXPECT_EQ(afterCancel, text);
}

// With the Plain Text theme both commands ask before they open the picker. After No the text stays
// "a" and no request is made, so the queued path is still there for the Smiley command in the
// second half.
TEST_F(PictureInsertTest, ThePlainTextQuestionAndTheSmiley) {
    CurrentThemeName = "Plain Text";
    g_picks = {wide};
    std::string refused, smiley;
    {
        BoxAnswers boxes({"No"});
        Compose({[&](HWND d) {
            SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "a");
            Press(d, ComposeId::Smiley);
            Press(d, ComposeId::Picture);
            refused = EditorText(d);
        }});
        ASSERT_EQ(boxes.Texts().size(), 2u);
        EXPECT_EQ(boxes.Texts()[0],
                  "The PLAIN TEXT THEME was designed for times when it IS important TO NOT have embedded pictures "
                  "in a message.\r\n\r\nAre you sure you want to insert a picture?");
    }
    EXPECT_EQ(refused, "a");
    EXPECT_TRUE(g_requests.empty());

    CurrentThemeName = "Default";
    // The picker has to start from the last smiley, and the setting then changes to the new
    // choice.
    Settings.Name.YourSmiley = program.Path() + "last.gif";
    Compose({[&](HWND d) {
        SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "a");
        // The caret stands before the "a", so the smiley must come out in front of it.
        SendDlgItemMessageA(d, ComposeId::Editor, EM_SETSEL, 0, 0);
        Press(d, ComposeId::Smiley);
        smiley = EditorText(d);
    }});
    EXPECT_EQ(smiley, "<img src=\"" + wide + "\" border=\"0\" alt=\"\" align=\"top\">a");
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].Path, program.Path() + "last.gif");
    EXPECT_EQ(Settings.Name.YourSmiley, wide);
}

// Collects the ways in which a command ends without inserting. Each case opens its own window and
// must give back exactly the text it started with, together with the boxes listed.
TEST_F(PictureInsertTest, NothingGoesInWhenCancelledWithoutAPathOrPastNumber99) {
    std::string thumbs, popups;
    for (int n = 1; n <= 99; ++n) {
        // Marks all the two-digit numbers as used: thumbnails are counted by their ids, pop-ups by
        // their start comments. The next of either kind would be 100, which is refused with a box.
        thumbs += "<img id=\"om_thumb" + TwoDigits(n) + "\">";
        popups += "<!-- Start of Lightbox" + TwoDigits(n) + " -->";
    }
    struct Case {
        const char* name;
        std::string pick;  // what the picker answers: "" nothing chosen
        std::string text;
        std::function<void(HWND)> dialog;
        std::vector<std::string> boxes;
    };
    // Goes on to the pop-up dialog and presses the given button there. The button is captured by
    // value, since the callback runs after this call has returned.
    const auto lightboxThen = [](int button) {
        return [button](HWND w) {
            ModalDriver lightbox(LightboxId::Ok, [button](HWND b) { Press(b, button); }, 8000);
            Check(w, PictureId::Lightbox);
            for (int i = 0; i < 400 && !lightbox.Seen(); ++i) Sleep(20);
        };
    };
    const std::vector<Case> cases = {
        {"picker cancelled", "", "a", [](HWND w) { Press(w, PictureId::Ok); }, {}},
        {"chosen without a path", "?", "a", [](HWND w) { Press(w, PictureId::Ok); }, {}},
        {"Cancel", wide, "a", [](HWND w) { Press(w, PictureId::Cancel); }, {}},
        {"Esc", wide, "a", [](HWND w) { PostMessageA(w, WM_COMMAND, CmdClose, 0); }, {}},
        {"pop-up dialog cancelled", wide, "a", lightboxThen(LightboxId::Cancel), {}},
        {"thumbnail 100", wide, thumbs, [](HWND w) { Check(w, PictureId::Thumbnail); }, {NoMoreThumbnailsText}},
        {"pop-up 100", wide, popups, lightboxThen(LightboxId::Ok), {NoMorePopupsText}},
    };
    for (const Case& c : cases) {
        g_picks = {c.pick};
        BoxAnswers boxes;
        std::string text;
        Compose({[&](HWND d) { text = Insert(d, c.text, c.dialog); }});
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(boxes.Texts(), c.boxes) << c.name;
    }
}

// Clearing the Lightbox box in the pop-up dialog opens the picture dialog again for the same
// picture, and g_picks holds only the one path. The driver in Insert answers the first picture
// dialog; the second is found and answered inside that same callback.
TEST_F(PictureInsertTest, ThePopUpDialogsLightboxBoxLeadsBackToThePictureDialog) {
    g_picks = {wide};
    int pictureDialogs = 0;
    std::string text;
    Compose({[&](HWND d) {
        text = Insert(d, "", [&](HWND w) {
            ++pictureDialogs;
            ModalDriver lightbox(LightboxId::Ok, [](HWND b) {
                // The mark is cleared before the press, because the dialog acts on the state it
                // finds when the click arrives.
                CheckDlgButton(b, LightboxId::Lightbox, BST_UNCHECKED);
                Press(b, LightboxId::Lightbox);
            }, 8000);
            Check(w, PictureId::Lightbox);
            for (int i = 0; i < 400 && !lightbox.Seen(); ++i) Sleep(20);
            // Back in the picture dialog: this time as an element.
            HWND again = nullptr;
            // Looks for the new dialog for at most 8 seconds. If it never comes, the callback
            // returns and the count stays at 1, which fails the check at the end.
            for (int i = 0; i < 400 && !(again = ModalDriver::Find(PictureId::Ok)); ++i) Sleep(20);
            if (!again) return;
            ++pictureDialogs;
            // Cleared so that OK inserts a plain element and does not lead to the pop-up dialog
            // again.
            CheckDlgButton(again, PictureId::Lightbox, BST_UNCHECKED);
            Press(again, PictureId::Ok);
        });
    }});
    EXPECT_EQ(pictureDialogs, 2);
    EXPECT_EQ(text.rfind("<img src=\"" + wide + "\" width=640px height=480px", 0), 0u) << text;
}

}  // namespace
