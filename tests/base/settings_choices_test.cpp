// The settings window's options without a window: the questions, the shown values, a click's
// next value, and the checks of the custom window size and of a default photo.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "base/settings_choices.h"

// The texts are compared byte for byte, so a lone line feed would fail. Rows count from 1 and the
// array from 0, hence row - 1; the array needs at least SettingsRowCount entries. Rows 0 and 13,
// just outside the range, give an empty string and not a null pointer.
TEST(SettingsChoices, TheTwelveQuestionsBreakTheirLinesWithCrLf) {
    const char* const questions[] = {
        "Do you want to see Tool Tips? Tool Tips are the text balloons that you see when you move the mouse cursor "
        "over a button.",
        "Do you want to see the most recent messages at the top of the lists?",
        "You can have the Menu's at the left or at the right side of your screen. Click to switch.",
        "Should Ostra Mail check your ACTIVE account(s) at Start Up?",
        "Automatically position the mouse cursor at default choice?",
        "Do you want the clock in 24H or AM/PM format?",
        "ZIP the Log file automatically if the file size is larger than... (click for multiple options)",
        "While extracting messages, move duplicate files\r\nfirst to the Recycle Bin, without asking for permission.",
        "Make default size smaller than monitor size. (click for multiple options)\r\nYou need to restart the Ostra "
        "Mail program...",
        "Do you want the Subject Line reminder at the start or at the end\r\nwhen you are writing a New Message?",
        "Do you want to see the Sender's photo in the Main Window?",
        "Do you want the QUOTE at the end of the message in a reply?",
    };
    for (int row = 1; row <= SettingsRowCount; ++row) EXPECT_STREQ(SettingsQuestion(row), questions[row - 1]) << row;
    EXPECT_STREQ(SettingsQuestion(0), "");
    EXPECT_STREQ(SettingsQuestion(13), "");
}

// Each two-valued row: the flag that shows its first value, a click there and back again.
TEST(SettingsChoices, TwoValuedRowsSwitchTheirFlagBothWaysAndSomeAreHeldInverted) {
    // The member pointer lets one loop test every int flag. Rows 7, 9 and 10 are absent because
    // their options are stored as text and have tests of their own. flagForFirst is 0 where the
    // flag means the opposite of the question: NoAutoCursor at 0 shows "YES". ListAtLeft at 1
    // shows "RIGHT".
    struct Case {
        int row;
        int SettingsChoices::* flag;
        int flagForFirst;
        const char* first;
        const char* second;
    } cases[] = {
        {1, &SettingsChoices::ShowToolTips, 1, "YES", "NO"},
        {2, &SettingsChoices::ReverseSort, 1, "YES", "NO"},
        {3, &SettingsChoices::ListAtLeft, 1, "RIGHT", "LEFT"},
        {4, &SettingsChoices::RunAtStartUp, 1, "YES", "NO"},
        {5, &SettingsChoices::NoAutoCursor, 0, "YES", "NO"},
        {6, &SettingsChoices::TIME24, 1, "24H", "AM/PM"},
        {8, &SettingsChoices::MoveDuplicatesToBin, 1, "YES", "NO"},
        {11, &SettingsChoices::DoNotShowPhoto, 0, "YES", "NO"},
        {12, &SettingsChoices::QuoteAtEnd, 1, "YES", "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SettingsChoices choices;
        choices.*c.flag = c.flagForFirst;
        // The copy is taken after the flag is set, so comparing with it after two clicks proves
        // that the flag came back and the rest stayed put.
        const SettingsChoices before = choices;
        ASSERT_EQ(SettingsValueText(c.row, choices), c.first);
        // The next value follows from the text passed in, the one the cell shows. For row 6, "24H"
        // with TIME24 at 1 gives "AM/PM" and 0.
        EXPECT_EQ(SwitchSettingsChoice(c.row, c.first, choices), c.second);
        EXPECT_EQ(choices.*c.flag, 1 - c.flagForFirst);
        EXPECT_EQ(SettingsValueText(c.row, choices), c.second);
        EXPECT_EQ(SwitchSettingsChoice(c.row, c.second, choices), c.first);
        EXPECT_EQ(choices, before);  // no other option moved
        // A cell showing anything else gives the first value.
        EXPECT_EQ(SwitchSettingsChoice(c.row, "", choices), c.first);
        EXPECT_EQ(choices.*c.flag, c.flagForFirst);
    }
}

// ZIPLOG is stored as a digit in text form: "1" is 250 KB, "4" is 1 MB and "0" is MANUAL. From "1"
// the clicks store 2, 3, 4, 0 and 1 again, so five clicks close the circle.
TEST(SettingsChoices, ZipLogCyclesThroughFiveValuesAndAnUnknownOneShowsManual) {
    SettingsChoices c;
    c.ZIPLOG = "1";
    std::string shown = SettingsValueText(SettingsRow::ZipLog, c);
    EXPECT_EQ(shown, "250 KB");
    std::vector<std::string> texts, stored;
    for (int click = 0; click < 5; ++click) {
        shown = SwitchSettingsChoice(SettingsRow::ZipLog, shown, c);
        texts.push_back(shown);
        stored.push_back(c.ZIPLOG);
        // The text returned by the click must match what a fresh read of the stored value shows.
        EXPECT_EQ(SettingsValueText(SettingsRow::ZipLog, c), shown);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"500 KB", "750 KB", "1 MB", "MANUAL", "250 KB"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"2", "3", "4", "0", "1"}));
    // The stored value is matched as text, not as a number: "01" is not taken for "1". Unknown
    // values show MANUAL, and a click from there goes on to 250 KB just as it does from "0", which
    // also replaces the odd value.
    for (const char* odd : {"7", "", "01"}) {
        c.ZIPLOG = odd;
        EXPECT_EQ(SettingsValueText(SettingsRow::ZipLog, c), "MANUAL") << odd;
        EXPECT_EQ(SwitchSettingsChoice(SettingsRow::ZipLog, "MANUAL", c), "250 KB");
        EXPECT_EQ(c.ZIPLOG, "1");
    }
}

// There are twelve sizes: the letters A to K, then Z for Custom, with nothing between K and Z.
// Both lists start with the value before the first click, so twelve clicks give thirteen entries
// and the last equals the first. Entries at the same position belong together: C, the third, is
// 1152x864.
TEST(SettingsChoices, WindowSizeCyclesThroughEveryLetterAndCustom) {
    SettingsChoices c;
    c.OMSIZE = "A";
    std::string shown = SettingsValueText(SettingsRow::WindowSize, c);
    std::vector<std::string> texts{shown}, letters{c.OMSIZE};
    for (int click = 0; click < 12; ++click) {
        shown = SwitchSettingsChoice(SettingsRow::WindowSize, shown, c);
        texts.push_back(shown);
        letters.push_back(c.OMSIZE);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"800x600", "1024x768", "1152x864", "1280x768", "1280x960", "1280x1024",
                                               "1400x1050", "1600x1200", "1800x1440", "1920x1200", "1920x1440",
                                               "Custom", "800x600"}));
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "Z", "A"}));

    // A letter that is not known falls back to B, which shows 1024x768. The match is exact, so
    // lower-case "a" and the longer "AB" fall back too, as does an empty value.
    struct Letter {
        const char* stored;
        const char* known;
    } letterCases[] = {{"Q", "B"}, {"", "B"}, {"a", "B"}, {"AB", "B"}, {"K", "K"}, {"Z", "Z"}, {"A", "A"}};
    for (const Letter& l : letterCases) {
        EXPECT_EQ(KnownWindowSizeLetter(l.stored), l.known) << l.stored;
        SettingsChoices known;
        known.OMSIZE = l.known;
        // The display must apply the same fallback as KnownWindowSizeLetter: a stored "Q" has to
        // show the text of "B".
        c.OMSIZE = l.stored;
        EXPECT_EQ(SettingsValueText(SettingsRow::WindowSize, c), SettingsValueText(SettingsRow::WindowSize, known))
            << l.stored;
    }
}

// Unlike the zip and size rows, this one shows an unknown stored text as it is, with no fallback.
// A click turns only an exact "Start" into "End"; the other texts here, including lower-case
// "start", become "Start".
TEST(SettingsChoices, SubjectPromptShowsTheStoredTextAndSwitchesBetweenStartAndEnd) {
    SettingsChoices c;
    struct Case {
        const char* stored;
        const char* next;
    } cases[] = {{"Start", "End"}, {"End", "Start"}, {"start", "Start"}, {"", "Start"}};
    for (const Case& k : cases) {
        c.SubjectPrompt = k.stored;
        const std::string shown = SettingsValueText(SettingsRow::SubjectPrompt, c);
        EXPECT_EQ(shown, k.stored);
        EXPECT_EQ(SwitchSettingsChoice(SettingsRow::SubjectPrompt, shown, c), k.next);
        EXPECT_EQ(c.SubjectPrompt, k.next);
    }
}

TEST(SettingsChoices, RowsOutsideTheGridChangeNothing) {
    SettingsChoices c;
    // "YES" is a valid cell text for many rows, so it is the row number alone that must stop the
    // switch. The choices have to stay equal to a default set.
    for (int row : {0, 13, -1}) {
        EXPECT_EQ(SettingsValueText(row, c), "");
        EXPECT_EQ(SwitchSettingsChoice(row, "YES", c), "");
        EXPECT_EQ(c, SettingsChoices{});
    }
}

// The workspace is 1024 by 738. A size is refused only when it is greater, so 1024 fits while
// 1024.5 does not: fractions are compared without rounding. The height message brings its own
// blank line in front, even when the width is fine, so 800 x 739 gives a text that begins with two
// line breaks.
TEST(SettingsChoices, CustomSizeMessagesNameWhatIsTooLarge) {
    const std::string width = "Custom Width cannot be greater than Workspace Width.";
    const std::string height = "Custom Height cannot be greater than Workspace Height.";
    struct Case {
        double w, h;
        std::string text;
    } cases[] = {
        {800, 700, ""},
        {1024, 738, ""},  // the workspace itself fits
        {1100, 700, width},
        {1024.5, 700, width},
        {800, 739, "\r\n\r\n" + height},
        {1100, 900, width + "\r\n\r\n" + height},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomSizeCheckText(c.w, c.h, 1024, 738), c.text) << c.w << " x " << c.h;
    // The leading space is part of the text.
    EXPECT_EQ(WorkspaceSizeText(1024), " 1024 pixels");
}

// Leading blanks are skipped and reading stops at the first character that does not fit, so "12px"
// gives 12 and text without a number gives 0. Only decimal notation counts: "0x400" stops after
// its 0, and "inf" and "nan" give 0, whereas the C function strtod would accept all three. A
// negative number passes through unchanged.
TEST(SettingsChoices, SizeFieldsReadTheirLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"800", 800}, {"  800 ", 800}, {"800.6", 800.6}, {"12px", 12}, {"", 0}, {"abc", 0},
                 {"-5", -5},   {"0x400", 0},   {"inf", 0},       {"nan", 0}, {".5", 0.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(SizeFieldValue(c.text), c.value) << c.text;
}

// An empty result means the photo is accepted. Exactly 90 is still allowed, and a height of 0 is
// not refused.
TEST(SettingsChoices, ADefaultPhotoLargerThanNinetyIsRefusedWithItsSize) {
    EXPECT_EQ(DefaultPhotoSizeText("90", "90"), "");
    EXPECT_EQ(DefaultPhotoSizeText("16", "0"), "");
    // One side over the limit is enough: 90 x 91 fails on its height alone, yet the message gives
    // both sizes.
    EXPECT_EQ(DefaultPhotoSizeText("90", "91"),
              "Picture Width is 90\r\nPicture Height is 91\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.");
    EXPECT_EQ(DefaultPhotoSizeText("120", "40"),
              "Picture Width is 120\r\nPicture Height is 40\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.");
}
