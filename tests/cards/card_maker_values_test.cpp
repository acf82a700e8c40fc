/*
 * Checks the card editor's value helpers as plain calls: typed texts go in, and the corrected
 * text, an empty optional or a changed CardSettingsValues is compared with a literal. Table-driven
 * tests cover the text rules for colours, percentages, loop counts and padding. The later tests
 * build a card in memory and pass it through the functions that reset it, list its objects, add or
 * remove pictures, and copy it to and from CardMakerFields. Some of those steps depend on earlier
 * ones, because they go on changing the same card or the same step value.
 */
#include "cards/card_maker_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps a refusal apart from an accepted empty text: an empty optional prints as "(none)", an
// optional holding "" prints as "". The expected columns below depend on that difference.
std::string Shown(const std::optional<std::string>& value) { return value ? *value : "(none)"; }

CardImageRecord Picture(const std::string& path, int zIndex = 0) {
    CardImageRecord r;
    r.Image = path;
    r.ZIndex = zIndex;
    return r;
}

}  // namespace

// A leading # is dropped, then the digits are filled with zeros on the right or cut to six: "#abc"
// gives "ABC000" and "1234567" gives "123456". The flag matters for an empty text, which becomes
// black without it and stays empty with it. Spaces are not trimmed, so " 12" is refused just like
// the non-hex "12G".
TEST(CardMakerValues, ColorCodesAreFilledUpperCasedOrRefused) {
    struct Case {
        const char* typed;
        bool mayBeEmpty;
        const char* expected;
    } cases[] = {
        {"12", false, "120000"},     {"ff", false, "FF0000"},     {"", false, "000000"},
        {"", true, ""},              {"#abc", false, "ABC000"},   {"1234567", false, "123456"},
        {"12G", false, "(none)"},    {"12G", true, "(none)"},     {" 12", false, "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(CheckedColorCode(c.typed, c.mayBeEmpty)), c.expected) << c.typed << " " << c.mayBeEmpty;
}

TEST(CardMakerValues, AppliedValueMemoryRefreshesOnlyOnAChange) {
    AppliedValueMemory memory;
    EXPECT_FALSE(memory.Differs(8530, ""));  // a field never applied is left empty: no refresh
    EXPECT_TRUE(memory.Differs(8530, "100"));
    // Remember sets the text that Differs compares with for this id. From here "100" counts as
    // applied, while "99" still asks for a refresh.
    memory.Remember(8530, "100");
    EXPECT_FALSE(memory.Differs(8530, "100"));
    EXPECT_TRUE(memory.Differs(8531, "100"));  // each field remembers its own text
    EXPECT_TRUE(memory.Differs(8530, "99"));
}

// Text that is empty or no number steps from 0, so "x" plus 1 gives "1". A result below zero is
// refused. The upper limit is inclusive and holds for the way up: 100 goes to 101, 101 is refused,
// yet 150 may step down to 149 although that is still above 101.
TEST(CardMakerValues, StepsAndCorrectedValues) {
    struct Case {
        const char* text;
        int delta;
        std::optional<double> upTo;
        const char* expected;
    } steps[] = {
        {"7", 1, {}, "8"},          {"", 1, {}, "1"},          {"2.5", 1, {}, "3.5"},   {"x", 1, {}, "1"},
        {"0", -1, {}, "(none)"},    {"-3", -1, {}, "(none)"},  {"1", -1, {}, "0"},      {"250", 1, {}, "251"},
        {"100", 1, 101, "101"},     {"101", 1, 101, "(none)"}, {"150", 1, 101, "(none)"}, {"150", -1, 101, "149"},
    };
    for (const auto& c : steps)
        EXPECT_EQ(Shown(SteppedPercent(c.text, c.delta, c.upTo)), c.expected) << c.text << " " << c.delta;

    // Runs the same text through three correctors with different fallbacks. Loop count and padding
    // always give a text, falling back to "1" and "20" for 0, negative or unreadable input.
    // CorrectedOpacity gives a text only where it clamps, 120 to "100" and -5 to "0"; "(none)"
    // means there is nothing to replace, also for "x".
    struct Fix {
        const char* text;
        const char* loop;
        const char* opacity;
        const char* padding;
    } fixes[] = {
        {"0", "1", "(none)", "20"},  {"x", "1", "(none)", "20"}, {"3", "3", "(none)", "3"},
        {"120", "120", "100", "120"}, {"-5", "1", "0", "20"},    {"100", "100", "(none)", "100"},
    };
    for (const auto& c : fixes) {
        EXPECT_EQ(LoopCountText(c.text), c.loop) << c.text;
        EXPECT_EQ(Shown(CorrectedOpacity(c.text)), c.opacity) << c.text;
        EXPECT_EQ(PaddingText(c.text), c.padding) << c.text;
    }
}

// The ending is compared without regard to case and only at the very end of the name, so
// "Card.OMC" keeps its spelling while "card.omc.txt" still gets ".omc" added.
TEST(CardMakerValues, SaveNamesEndInOmcOnce) {
    EXPECT_EQ(CardSaveName("C:\\c\\card"), "C:\\c\\card.omc");
    EXPECT_EQ(CardSaveName("C:\\c\\Card.OMC"), "C:\\c\\Card.OMC");
    EXPECT_EQ(CardSaveName("C:\\c\\card.omc.txt"), "C:\\c\\card.omc.txt.omc");
}

// The compass step runs .1 ... .9, 1.0, 2.0 and back, kept in tenths so that it never drifts.
TEST(CardMakerValues, MoveStepRunsInTenthsWithoutDrift) {
    std::vector<std::string> up;
    int step = MoveStepTenths("0.1");
    for (int i = 0; i < 11; ++i) {
        // The text is taken before the step moves, so the list starts at .1 and the step has
        // already reached 3.0 when the loop ends. That is why the way down below begins with 2.0.
        up.push_back(MoveStepText(step));
        step = NextMoveStep(step, true);
    }
    EXPECT_EQ(up, (std::vector<std::string>{".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9", "1.0", "2.0"}));
    std::vector<std::string> down;
    // Eleven steps lead from 3.0 down to .1; the twelfth shows that .1 is the floor and is
    // repeated instead of reaching zero.
    for (int i = 0; i < 12; ++i) {
        step = NextMoveStep(step, false);
        down.push_back(MoveStepText(step));
    }
    EXPECT_EQ(down, (std::vector<std::string>{"2.0", "1.0", ".9", ".8", ".7", ".6", ".5", ".4", ".3", ".2", ".1",
                                              ".1"}));
    // Nine steps go from .1 to 1.0 and the other 991 add one each, which makes 992.0. The way back
    // takes exactly the same 1000 steps, so any rounding error would show in the last text.
    for (int i = 0; i < 1000; ++i) step = NextMoveStep(step, true);
    EXPECT_EQ(MoveStepText(step), "992.0");
    for (int i = 0; i < 1000; ++i) step = NextMoveStep(step, false);
    EXPECT_EQ(MoveStepText(step), ".1");
    EXPECT_EQ(MoveStepTenths("1"), 10);
    // Unreadable text gives 0, a value below the smallest step of one tenth.
    EXPECT_EQ(MoveStepTenths("x"), 0);
}

TEST(CardMakerValues, ANewCardKeepsOnlyTheTextBox) {
    // Fields from both groups, those that are reset and those that are kept, get values of their
    // own first, so that a reset or a lost setting shows up after StartNewCard.
    CardSettingsValues card;
    card.BGFile = "C:\\p\\bg.jpg";
    card.WPerc = "50";
    card.LPerc = "4";
    card.FirstColorHex = "FF0000";
    card.FirstColor = 255;
    card.Midi = "a.mid";
    card.WAVLoop = "3";
    card.URL = "http://x/a.mp3";
    card.Message = "Hello";
    card.BorderWidth = "5";
    card.BorderColor = "00FF00";
    card.Number = "2";
    card.Images = {Picture("a.jpg"), Picture("b.jpg")};
    card.FontFace = "Verdana";
    card.FontSize = 14;
    card.FontColor = 255;
    card.MessageWidth = "40";
    card.HorPerc = 12.5f;
    card.FrameWidth = "3";
    card.IsMarquee = 1;
    card.Scrollbar.Face = 77;
    StartNewCard(card);
    EXPECT_EQ(card.BGFile, "");
    // The four texts are joined in the order width, height, left, top, so one comparison covers
    // them all. The next joined check works the same way: it is empty only if each part is.
    EXPECT_EQ(card.WPerc + card.HPerc + card.LPerc + card.TPerc, "10310700");
    EXPECT_EQ(card.FirstColorHex, "");
    EXPECT_EQ(card.Midi + card.WAVLoop + card.URL + card.Message + card.BorderColor, "");
    EXPECT_EQ(card.BorderWidth, "0");
    EXPECT_EQ(CardPictureCount(card), 0);
    // No rows means more than no pictures: a URL or a message left behind would add a row of its
    // own.
    EXPECT_TRUE(CardObjectRows(card).empty());
    EXPECT_EQ(card.FontFace, "Verdana");
    EXPECT_EQ(card.FontSize, 14);
    EXPECT_EQ(card.FontColor, 255);
    EXPECT_EQ(card.MessageWidth, "40");
    EXPECT_EQ(card.HorPerc, 12.5f);
    EXPECT_EQ(card.FrameWidth, "3");
    EXPECT_EQ(card.IsMarquee, 1);
    EXPECT_EQ(card.Scrollbar.Face, 77);
}

TEST(CardMakerValues, LinesOfThePictureAndTheFont) {
    // Only the part after the last backslash is shown; a name without a folder passes unchanged.
    EXPECT_EQ(BackgroundLine("800", "600", "C:\\Pics\\beach.jpg"), "800x600 beach.jpg");
    EXPECT_EQ(BackgroundLine("1", "2", "beach.jpg"), "1x2 beach.jpg");
    struct Case {
        int bold, italic;
        const char* expected;
    } cases[] = {{0, 0, "Arial,  14pt Normal "}, {1, 0, "Arial,  14pt Bold "}, {0, 1, "Arial,  14pt Italic "},
                 {1, 1, "Arial,  14pt Bold Italic "}};
    CardSettingsValues card;
    card.FontFace = "Arial";
    card.FontSize = 14;
    // One card serves all cases, so both flags are set each time and nothing carries over. The
    // expected lines end in a space, which belongs to the text.
    for (const Case& c : cases) {
        card.FontBold = c.bold;
        card.FontItalic = c.italic;
        EXPECT_EQ(CardFontLine(card), c.expected);
    }
}

TEST(CardMakerValues, ObjectRowsAndWhatTheyAre) {
    CardSettingsValues card;
    // Number decides how many pictures count, not the length of Images: the third record stays in
    // the list but gets no row.
    card.Number = "2";
    card.Images = {Picture("C:\\p\\one.jpg"), Picture("C:\\p\\two.gif"), Picture("C:\\p\\extra.png")};
    card.URL = "http://example.com/s.mp3";
    card.Message = "Hi";
    EXPECT_EQ(CardObjectRows(card), (std::vector<std::string>{"one.jpg", "two.gif", "Link to URL", "Textbox"}));
    // Rows count from 1, in the order pictures, link, text box. With two pictures the link is row
    // 3 and the text box row 4; rows 0 and 5 lie outside and match nothing.
    EXPECT_EQ(CardObjectAt(card, 2).picture, 2);
    EXPECT_TRUE(CardObjectAt(card, 3).link);
    EXPECT_TRUE(CardObjectAt(card, 4).textBox);
    EXPECT_FALSE(CardObjectAt(card, 5).textBox);
    EXPECT_EQ(CardObjectAt(card, 0).picture, 0);
    // Without a link the text box moves up from row 4 to row 3, so a row number is valid only for
    // the card's present contents.
    card.URL.clear();
    EXPECT_TRUE(CardObjectAt(card, 3).textBox);
}

TEST(CardMakerValues, RemovingAndAddingPictures) {
    CardSettingsValues card;
    card.Number = "3";
    card.Images = {Picture("1.jpg", 5), Picture("2.jpg", 6), Picture("3.jpg", 7)};
    ASSERT_TRUE(RemoveCardPicture(card, 1));
    EXPECT_EQ(card.Number, "2");
    EXPECT_EQ(CardObjectRows(card), (std::vector<std::string>{"2.jpg", "3.jpg"}));

    // Marks the record that is about to be removed. The new picture takes the same place, so a
    // leftover 1 or 9 would break the zero sum checked below.
    card.Images[1].IsMarquee = 1;
    card.Images[1].MarqueeDelay = 9;
    // Picture numbers count from 1 while Images counts from 0: this removes Images[1], and the
    // picture added next becomes Images[1] again.
    ASSERT_TRUE(RemoveCardPicture(card, 2));
    ASSERT_TRUE(AddCardPictureRecord(card, "C:\\p\\new.png", 640, 480, 1234));
    EXPECT_EQ(card.Number, "2");
    const CardImageRecord& added = card.Images[1];
    EXPECT_EQ(added.Image, "C:\\p\\new.png");
    EXPECT_EQ(added.Width, 640);
    EXPECT_EQ(added.Size, 1234);
    EXPECT_EQ(added.TopPerc, 50);
    EXPECT_EQ(added.LeftPerc, 50);
    EXPECT_EQ(added.LeftRight + added.TopBottom, 2);
    EXPECT_EQ(added.FrameColor, -1);
    EXPECT_EQ(added.FrameStyle, 9);
    EXPECT_EQ(added.MarqueeBehavior, 1);
    EXPECT_EQ(added.ZIndex + added.IsMarquee + added.MarqueeDelay + added.MarqueeAmount + added.MarqueeWidth, 0);

    CardSettingsValues empty;
    EXPECT_FALSE(RemoveCardPicture(empty, 1));
    CardSettingsValues full;
    // At 9999 a further picture is refused and the count text stays as it was.
    full.Number = "9999";
    EXPECT_FALSE(AddCardPictureRecord(full, "x.jpg", 1, 1, 1));
    EXPECT_EQ(full.Number, "9999");
}

// What the fields show comes back unchanged when they are taken again.
TEST(CardMakerValues, FieldsShowTheCardAndTakeItBack) {
    CardSettingsValues card;
    card.WPerc = "90";
    card.HPerc = "95";
    card.LPerc = "2";
    card.TPerc = "3";
    card.FirstColorHex = "FF0000";
    card.Gradient = "Vert.";
    card.Message = "Hi\r\nthere";
    card.MessageWidth = "40";
    card.HorPerc = 12.5f;
    card.VertPerc = 0.5f;
    card.FromRight = 2;
    card.Align = "center";
    // Colour numbers hold red in the lowest byte, the reverse of the hex text: 0x0000FF is shown
    // as "FF0000" and must come back as 0x0000FF.
    card.FontColor = 0x0000FF;
    card.FontBGColor = -1;
    card.URLFGColorHex = "00FF00";
    CardMakerFields fields = CardFieldTexts(card);
    EXPECT_EQ(fields.HorPos, "12.5");
    EXPECT_EQ(fields.VertPos, ".5");
    EXPECT_EQ(fields.TextColor, "FF0000");
    EXPECT_EQ(fields.TextBG, "");
    EXPECT_EQ(fields.FromRight, "from right");

    fields.Width = "0";  // a width of no number keeps the card's
    CardSettingsValues back = card;
    // Changed away from the card's -1, so the -1 expected below can only come from collecting the
    // empty TextBG field.
    back.FontBGColor = 0;
    CollectCardFieldTexts(fields, back);
    EXPECT_EQ(back.WPerc, "90");
    // The numeric colour is worked out from the hex text while collecting; the card above set only
    // FirstColorHex. The second colour was never given and comes back as -1, the mark for no
    // colour.
    EXPECT_EQ(back.FirstColor, 0x0000FF);
    EXPECT_EQ(back.SecondColor, -1);
    EXPECT_EQ(back.FontBGColor, -1);
    EXPECT_EQ(back.FontColor, 0x0000FF);
    EXPECT_EQ(back.URLFGColor, 0x00FF00);
    EXPECT_EQ(back.HorPerc, 12.5f);
    EXPECT_EQ(back.FromRight, 2);
    EXPECT_EQ(back.FromBottom, 1);
    EXPECT_EQ(back.Gradient, "Vert.");
    EXPECT_EQ(back.Align, "center");
    EXPECT_EQ(back.Message, "Hi\r\nthere");
}
