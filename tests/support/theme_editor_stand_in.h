/*
 * Builds a hidden editor window and a temporary program folder before each test and takes both
 * down afterwards. The fixture points the program's global paths, theme names and editor handle at
 * them, so theme code under test works on these controls and files. StandInProc creates the
 * controls while the window is being made, which is why the grid class is registered first. Tests
 * then read the results back through the fixture's text and check-box helpers, and build records
 * from the default theme.
 */
#pragma once
// A stand-in theme editor for the tests of the theme lists, applying and saving: a hidden window
// holding the editor's controls that those fill and read, over a temporary program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "support/dialog_fixture.h"
#include "support/program_folder.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

namespace theme_stand_in {
namespace Id = ThemeEditorId;

// The editor's controls that the themes fill, on a plain window of their own.
inline INT_PTR CALLBACK StandInProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    // Only the creation message is handled; the controls therefore exist by the time the fixture
    // stores the window's handle.
    if (msg != WM_INITDIALOG) return FALSE;
    const int edits[] = {Id::CategoryBox,      Id::NameBox,         Id::StationeryDisplay, Id::PercentLeftBox,
                         Id::PercentTopBox,    Id::MarginLeftBox,   Id::MarginRightBox,    Id::MarginTopBox,
                         Id::BorderWidthBox,   Id::BorderColorBox,  Id::MessageFontBox,    Id::TextColorBox,
                         Id::BackColorBox,     Id::QuotedFontBox,   Id::QuotedTextColorBox, Id::QuotedBackColorBox,
                         Id::QuotedPictureBox, Id::QuotedBorderBox, Id::MidiBox,           Id::MidiLoopBox,
                         Id::WavBox,           Id::WavLoopBox,      Id::MailMeBox,         Id::HomePageBox,
                         Id::TagFileBox,       Id::ScriptBox};
    // One counter runs through both loops, giving each control its own strip two units high: the
    // 26 edits take 0 to 50 and the first check box starts at 52.
    int y = 0;
    for (int id : edits) AddEdit(dlg, id, "", ES_AUTOHSCROLL, 0, y++ * 2, 100, 2);
    const int checks[] = {Id::PlaceVert,  Id::PlaceHor,     Id::PlaceBoth,   Id::PlaceNone,  Id::MoveUp,
                          Id::MoveDown,   Id::MoveLeft,     Id::MoveRight,   Id::Fixed,      Id::Scroll,
                          Id::ScrollBarYes, Id::ScrollBarNo, Id::MailMeRandom, Id::VCardCheck, Id::PushAdCheck,
                          Id::NoAdCheck};
    for (int id : checks) AddCheckBox(dlg, id, "", 120, y++ * 2, 20, 2);
    HWND list = AddControl(dlg, "COMBOBOX", "", CBS_DROPDOWNLIST, 150, 0, 40, 60, Id::MailMePosition);
    // The list has no sorting style, so the entries keep this order: Left is index 0, Center 1 and
    // Right 2.
    for (const char* entry : {"Left", "Center", "Right"}) SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)entry);
    for (int id : {Id::CategoryGrid, Id::ThemeGrid}) {
        HWND grid = AddGrid(dlg, id, "1, 1", WS_BORDER, 200, id == Id::CategoryGrid ? 0 : 100, 150, 90);
        GridSetColumns(grid, {{20, ""}, {120, ""}});
    }
    return FALSE;
}

// A theme record as one line of file text, with the CR LF that ends it.
inline std::string Line(ThemeRecord r) { return WriteThemeLine(r) + "\r\n"; }

class ThemeEditorStandIn : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        folder = testing_support::NewTempFolderPath("thapply");
        // CreateDirectory makes one level at a time, so each parent comes before its children. The
        // last path differs in letter case and relies on Windows file names ignoring it.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\OM_System\\OM_Temp", folder + "om_data\\om_system\\ThemePics"})
            CreateDirectoryA(f.c_str(), nullptr);
        ProgramFolder = folder;
        // Starts from an empty set so that no path from an earlier test survives in the groups not
        // filled here.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup4(AppPaths, folder);
        ProgramTitle = "Ostra Mail";
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
        ThemeEditor.SelectedThemeCategory = "show all";
        const WindowShape shape{{"", 0, 0, 400, 200, WS_POPUP, 0}, StandInProc};
        editor = CreateModelessWindow(nullptr, shape, dummy);
        ASSERT_TRUE(editor);
        ThemeEditor.ThemeEditorWindow = editor;
    }
    void TearDown() override {
        // Cleared before the window is destroyed, so that code running during the destruction does
        // not find a dying handle.
        ThemeEditor.ThemeEditorWindow = nullptr;
        DestroyWindow(editor);
        testing_support::DeleteTree(folder);
    }
    std::string Text(int id) const { return ControlText(editor, id); }
    bool Checked(int id) const { return IsDlgButtonChecked(editor, id) == BST_CHECKED; }
    // The default theme under another name and category; the record is only returned, so a test
    // must store or write it itself.
    ThemeRecord Theme(const std::string& name, const std::string& category = "General") const {
        ThemeRecord r = DefaultThemeRecord(folder);
        r[TfName] = name;
        r[TfCategory] = category;
        return r;
    }

    std::string folder;
    HWND editor = nullptr;
    int dummy = 0;
};

}  // namespace theme_stand_in
