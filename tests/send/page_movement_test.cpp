// The "FIT_" table list, its hidden pictures and the page script that moves the stationery and
// the tables. Builds natively too.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "send/page_movement.h"

namespace {

// Pictures that exist, for the file check.
const std::set<std::string> Existing = {"c:\\p\\a.gif", "c:\\p\\b.gif", "c:\\p\\quote.jpg"};
// Compares exactly and knows lower case paths only, so an upper case path is found just when the
// code under test has lowered it first.
bool Exists(const std::string& path) { return Existing.count(path) > 0; }

// Puts a whole list into one line, such as "text; FIT_X|1|", so a failed comparison shows every
// entry at once. "block;" means that the text itself holds no tables.
std::string Describe(const TableBackgrounds& t) {
    std::string s = t.textHasTables ? "text;" : "block;";
    for (const TableBackground& e : t.entries) s += " " + e.id + "|" + e.step + "|" + e.picture;
    return s;
}

TEST(TableBackgroundList, IdsStepsAndPicturesOfTheText) {
    // The step is read from the 14th character of the id on: FIT_ABCDEF_RN3 gives 3 and
    // FIT_ABCDEF_UU12 gives 12. FIT_ABCDEF_R3 has 13 characters and falls back to 1, as does a
    // step that is no number. An id ends at a blank, a line break or '>', so a quoted id keeps its
    // quote and is dropped, since ids become bare names in the script. A missing picture leaves
    // the entry in place with an empty path.
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
        std::string expected;
    } cases[] = {
        {"code R with step 3", "<table id=FIT_ABCDEF_RN3 background=\"c:\\p\\a.gif\">", "",
         "text; FIT_ABCDEF_RN3|3|c:\\p\\a.gif"},
        {"one code letter: no 14th character, step 1", "<table id=FIT_ABCDEF_R3 background=\"c:\\p\\a.gif\">", "",
         "text; FIT_ABCDEF_R3|1|c:\\p\\a.gif"},
        {"step that is no number", "<table id=FIT_ABCDEF_NNx>", "", "text; FIT_ABCDEF_NNx|1|"},
        {"missing picture", "<table id=FIT_ABCDEF_DD2 background=\"c:\\p\\gone.gif\">", "",
         "text; FIT_ABCDEF_DD2|2|"},
        {"picture only inside the tag", "<table id=FIT_ABCDEF_NN1 width=3> background=\"c:\\p\\a.gif\">", "",
         "text; FIT_ABCDEF_NN1|1|"},
        {"id up to a line break", "<table id=fit_abcdef_lu2\r\nbackground=\"c:\\p\\b.gif\">", "",
         "text; fit_abcdef_lu2|2|c:\\p\\b.gif"},
        {"id ending at the tag", "<table id=FIT_ABCDEF_UU12>x", "", "text; FIT_ABCDEF_UU12|12|"},
        {"no closing '>' ends the scan", "<table id=FIT_ABCDEF_NN1 <table id=FIT_ABCDEF_RR1", "", "block;"},
        {"quoted id is script-unsafe", "<table id=\"FIT_ABCDEF_RR1\">", "", "block;"},
        {"id with other characters", "<table id=FIT_A\");alert(1);(\"x background=\"c:\\p\\a.gif\">"
                                     "<table id=FIT_A-B>",
         "", "block;"},
        {"bare FIT_", "<p>FIT_ ></p>", "", "block;"},
        {"quotation box first and never moving", "[quote]old[unquote]<table id=FIT_X>", "c:\\p\\quote.jpg",
         "text; FIT_QUOTES_NN1|1|c:\\p\\quote.jpg FIT_X|1|"},
        {"no quotation box without [UNQUOTE] after [QUOTE]", "[UNQUOTE]old[QUOTE]", "c:\\p\\quote.jpg", "block;"},
        {"no quotation box without its picture", "[QUOTE]old[UNQUOTE]", "", "block;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty second argument means that there is no full-screen block, so the entries come
        // from the text and the quotation box alone.
        EXPECT_EQ(Describe(TableBackgroundPictures(c.text, "", c.quoted, Exists)), c.expected);
    }
}

TEST(TableBackgroundList, TablesOfTheFullScreenBlockComeAfterThoseOfTheText) {
    // The block is read by other rules than the text. A picture counts on a line before the one
    // with '>', and an id on the last line is not taken. The search resumes at '>', which is why
    // FIT_TWO is passed over and FIT_THREE is found.
    struct Case {
        const char* name;
        std::string block;
        std::string expected;
    } cases[] = {
        {"picture on a later line, lower case, quotes and blanks off",
         "<table id=FIT_BLOCKS_RD2 width=9\r\nbackground= \"C:\\P\\B.GIF\" \r\n>", " FIT_BLOCKS_RD2|2|c:\\p\\b.gif"},
        {"picture on the line of '>' is not taken", "<table id=FIT_BLOCKS_NN1\r\nbackground=\"c:\\p\\b.gif\">\r\n",
         " FIT_BLOCKS_NN1|1|"},
        {"an id on the last line ends the scan", "<table id=FIT_FIRST\r\n>\r\n<table id=FIT_LAST>",
         " FIT_FIRST|1|"},
        {"the next search starts at '>'", "<table id=FIT_ONE\r\nx=FIT_TWO\r\n>FIT_THREE\r\n", " FIT_ONE|1| FIT_THREE|1|"},
        {"unsafe id left out, the scan goes on", "<table id=\"FIT_Q\"\r\n>\r\nFIT_OK\r\n", " FIT_OK|1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is the same each time, so every result starts with FIT_TEXT and the rest comes
        // from the block.
        EXPECT_EQ(Describe(TableBackgroundPictures("<table id=FIT_TEXT>", c.block, "", Exists)),
                  "text; FIT_TEXT|1|" + c.expected);
        // Tables of the block alone do not make the text hold tables.
        EXPECT_FALSE(TableBackgroundPictures("", c.block, "", Exists).textHasTables);
    }
}

TEST(TableBackgroundList, LongHostileTextsTakeOnePass) {
    // 20,000 ids in a single tag, each followed by a quote that opens a value, about 449,000
    // characters. Searching to the end of the tag again for each id would take billions of steps.
    const std::string tags = [] {
        std::string s = "<table ";
        for (int i = 0; i < 20000; ++i) s += "FIT_X" + std::to_string(i) + " background=\"";
        return s + ">";
    }();
    // Further bad shapes: many ids with the only '>' at the very end, and two million characters
    // of "FIT_" without any '>' or inside one tag.
    const std::string cases[] = {
        [] { std::string s; for (int i = 0; i < 50000; ++i) s += "FIT_a\r\n"; return s + ">"; }(),
        [] { std::string s; for (int i = 0; i < 500000; ++i) s += "FIT_"; return s; }(),
        [] { std::string s = "<"; for (int i = 0; i < 500000; ++i) s += "FIT_"; return s + ">"; }(),
        tags,
    };
    const auto start = std::chrono::steady_clock::now();
    // Each text goes in as the text and as the block, so both ways of reading are timed.
    for (const std::string& text : cases) TableBackgroundPictures(text, text, "", Exists);
    // Speed must not come from giving up early: every one of the 20,000 ids has to be in the list.
    EXPECT_EQ(TableBackgroundPictures(tags, "", "", Exists).entries.size(), 20000u);
    // A wide limit, meant to catch time that grows with the square of the length and not a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(TableBackgroundList, HiddenPicturesOneLineEach) {
    TableBackgrounds t;
    EXPECT_EQ(HiddenTablePictures(t), "");
    // An entry without a picture still gets its image tag with an empty source. The script finds
    // pictures by number (TableBkg1, TableBkg2), so leaving one out would shift those behind it.
    t.entries = {{"FIT_QUOTES_NN1", "1", "c:\\p\\quote.jpg"}, {"FIT_X", "1", ""}};
    EXPECT_EQ(HiddenTablePictures(t),
              "<!-- *** Start of Ostra Mail Table Background Images *** -->\r\n"
              "<img id=\"TableBkg1\" src=\"c:\\p\\quote.jpg\" style=\"left:-2000px; top:-2000px; position:absolute\">\r\n"
              "<img id=\"TableBkg2\" src=\"\" style=\"left:-2000px; top:-2000px; position:absolute\">\r\n"
              "<!-- *** End of Ostra Mail Table Background Images *** -->\r\n");
}

// The end of every script. A click flips ScrollSwitch, and MoveBG leaves at once while it is 1, so
// clicking pauses and resumes. Scripts for tables alone never set it, which works because an unset
// VBScript variable equals 0.
const char* const ClickToggle =
    "Sub Document_onclick()\r\nIF ScrollSwitch = 0 THEN\r\n  ScrollSwitch = 1\r\nELSE\r\n  ScrollSwitch = 0\r\n"
    "END IF\r\nEND SUB\r\n-->\r\n</script>\r\n";

TEST(PageMovementScript, NothingToMoveWritesNoScript) {
    BackgroundMovement m;
    // Stationery and a direction are both needed. Each half of this test sets one without the
    // other, and the script stays empty.
    m.moveHorizontal = 2;  // but no stationery
    EXPECT_EQ(PageMovementScript(m, {}), "");
    m = {};
    m.stationery = true;
    EXPECT_EQ(PageMovementScript(m, {}), "");
}

TEST(PageMovementScript, TheStationeryDriftsFromWhereItStands) {
    // Direction 1 subtracts, 2 adds, and 0 writes no step line. A left or top of 0 starts at 0,
    // and any other value here starts at the far edge: left 100 with a picture 200 wide gives
    // wW-200. The 100 itself does not appear in the script.
    struct Case {
        int horizontal, vertical;
        long left, top;
        const char* start;
        const char* step;
    } cases[] = {
        {2, 0, 100, 0, "HPos=wW-200\r\nVPos=0\r\n", "HPos=HPos+1\r\n"},
        {1, 1, 0, 50, "HPos=0\r\nVPos=wH-80\r\n", "HPos=HPos-1\r\nVPos=VPos-1\r\n"},
        {0, 2, 0, 0, "HPos=0\r\nVPos=0\r\n", "VPos=VPos+1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The last two values are the picture's width and height, 200 and 80, which return in the
        // start lines.
        BackgroundMovement m{c.horizontal, c.vertical, true, c.left, c.top, 200, 80};
        // The whole script is compared, so order and line breaks count as well. The interval of
        // 128 milliseconds makes about eight steps a second.
        EXPECT_EQ(PageMovementScript(m, {}),
                  std::string("<script type=\"text/vbscript\">\r\n<!--\r\nDIM w, HPos, VPos, wW, wH, ScrollSwitch\r\n"
                              "Set w=document.body\r\nwW=w.clientWidth\r\nwH=w.offsetHeight\r\n") +
                      c.start +
                      "ScrollSwitch=0\r\nSUB Window_OnLoad()\r\nOn Error Resume Next\r\n"
                      "SetInterval \"MoveBG()\", 128\r\nEnd Sub\r\nSub MoveBG()\r\nOn Error Resume Next\r\n"
                      "IF ScrollSwitch = 1 THEN\r\n  EXIT SUB\r\nEND IF\r\n" +
                      c.step + "document.body.style.backgroundPosition=HPos&\" \"&VPos\r\nEnd Sub\r\n" + ClickToggle);
    }
}

TEST(PageMovementScript, TablesGetTheirPicturesAndMoveByTheirCode) {
    TableBackgrounds t;
    // The two letters before the step give the directions. RN3 goes right by 3 and stays level, LU
    // goes left and up by 1, and NN1 stands still. Each id becomes two script variables by adding
    // H and V. A table that stands still gets its variables and its picture, but no lines in
    // MoveBG.
    t.entries = {{"FIT_QUOTES_NN1", "1", "q.jpg"}, {"FIT_ABCDEF_RN3", "3", "a.gif"}, {"FIT_ABCDEF_LU", "1", ""}};
    t.textHasTables = true;
    EXPECT_EQ(PageMovementScript({}, t),
              "<script type=\"text/vbscript\">\r\n<!--\r\n"
              "DIM FIT_QUOTES_NN1H, FIT_QUOTES_NN1V\r\nDIM FIT_ABCDEF_RN3H, FIT_ABCDEF_RN3V\r\n"
              "DIM FIT_ABCDEF_LUH, FIT_ABCDEF_LUV\r\n"
              "FIT_QUOTES_NN1H=0\r\nFIT_QUOTES_NN1V=0\r\nFIT_ABCDEF_RN3H=0\r\nFIT_ABCDEF_RN3V=0\r\n"
              "FIT_ABCDEF_LUH=0\r\nFIT_ABCDEF_LUV=0\r\n"
              "SUB Window_OnLoad()\r\nOn Error Resume Next\r\n"
              "FIT_QUOTES_NN1.style.backgroundimage=\"URL(\"&TableBkg1.src&\")\"\r\n"
              "FIT_ABCDEF_RN3.style.backgroundimage=\"URL(\"&TableBkg2.src&\")\"\r\n"
              "FIT_ABCDEF_LU.style.backgroundimage=\"URL(\"&TableBkg3.src&\")\"\r\n"
              "SetInterval \"MoveBG()\", 128\r\nEnd Sub\r\nSub MoveBG()\r\nOn Error Resume Next\r\n"
              "IF ScrollSwitch = 1 THEN\r\n  EXIT SUB\r\nEND IF\r\n"
              "FIT_ABCDEF_RN3H=FIT_ABCDEF_RN3H+3\r\n"
              "FIT_ABCDEF_RN3.style.backgroundposition=FIT_ABCDEF_RN3H&\" \"&FIT_ABCDEF_RN3V\r\n"
              "FIT_ABCDEF_LUH=FIT_ABCDEF_LUH-1\r\nFIT_ABCDEF_LUV=FIT_ABCDEF_LUV-1\r\n"
              "FIT_ABCDEF_LU.style.backgroundposition=FIT_ABCDEF_LUH&\" \"&FIT_ABCDEF_LUV\r\n"
              "End Sub\r\n" +
                  std::string(ClickToggle));

    // The quotation box alone: its picture goes on at load, nothing moves.
    t.entries.resize(1);
    // With this flag off the expected script has no variables, no timer and no MoveBG, although
    // the list still holds an entry.
    t.textHasTables = false;
    EXPECT_EQ(PageMovementScript({}, t),
              "<script type=\"text/vbscript\">\r\n<!--\r\nSUB Window_OnLoad()\r\nOn Error Resume Next\r\n"
              "FIT_QUOTES_NN1.style.backgroundimage=\"URL(\"&TableBkg1.src&\")\"\r\nEnd Sub\r\n" +
                  std::string(ClickToggle));
}

TEST(PageMovementScript, ThePopUpMovesEveryTableAndNNDiagonally) {
    TableBackgrounds t;
    // In the page script NN stands still, but here it moves right and down by its step. DR2 adds 2
    // to both values. Each table gives three lines without line breaks, and its style is reached
    // through PopupBody.all, not by the bare id.
    t.entries = {{"FIT_QUOTES_NN1", "1", ""}, {"FIT_ABCDEF_DR2", "2", ""}};
    EXPECT_EQ(PopupTableMovementLines(t),
              (std::vector<std::string>{
                  "FIT_QUOTES_NN1H=FIT_QUOTES_NN1H+1", "FIT_QUOTES_NN1V=FIT_QUOTES_NN1V+1",
                  "PopupBody.all.FIT_QUOTES_NN1.style.backgroundPosition=FIT_QUOTES_NN1H&\" \"&FIT_QUOTES_NN1V",
                  "FIT_ABCDEF_DR2H=FIT_ABCDEF_DR2H+2", "FIT_ABCDEF_DR2V=FIT_ABCDEF_DR2V+2",
                  "PopupBody.all.FIT_ABCDEF_DR2.style.backgroundPosition=FIT_ABCDEF_DR2H&\" \"&FIT_ABCDEF_DR2V"}));
}

}  // namespace
