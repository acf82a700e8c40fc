// The full-screen pop-up of a message: taking its block out of the text, the open button, the
// hidden division and the pop-up script, from the [FullScreen] settings. Builds natively too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "send/full_screen.h"

namespace {

// The [FullScreen] settings as they read from an empty settings file, with the defaults the page
// stores.
FullScreenLook FreshLook() {
    FullScreenLook l;
    l.FSFace = l.FSButtonFace = "Comic Sans MS";
    l.FSSize = l.FSButtonSize = 12;
    // 16777215 is 0xFFFFFF and 12632256 is 0xC0C0C0, which the expected lines show as #FFFFFF and
    // #C0C0C0.
    l.FSBackgroundColor = l.FSButtonTextColor = 16777215;
    l.FSButtonColor = 12632256;
    FillFullScreenDefaults(l);
    return l;
}

// Each line of a text with its CR LF, so that a failure shows the line that differs.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // The step uses end, set by the condition just before, to jump over the two characters CR LF.
    // A text that ends in CR LF therefore adds no empty last element.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    // A last line without CR LF gets a label, so it cannot compare equal to the same line properly
    // ended.
    if (at < text.size()) lines.push_back("(no CR LF) " + text.substr(at));
    return lines;
}

TEST(FullScreenBlock, TakenOnlyWithBothMarkersAndTrimmed) {
    struct Case {
        const char* name;
        std::string text;
        // An empty block still counts as taken, so the return value, not the block's content,
        // tells whether there was one. Only the first block is removed: the second pair of markers
        // stays in the text.
        bool taken;
        std::string left;   // the text afterwards
        // Blanks, line ends and the quotes around the block are trimmed off, while markup inside
        // it is kept. Of the line ends around the markers only the one before the start goes, so
        // "Hi" and "Bye" stay on separate lines.
        std::string block;
    } cases[] = {
        {"with the CR LF before it", "Hi\r\n[startfsbody]\r\n \"Big <b>view</b>\"\r\n\r\n[endfsbody]\r\nBye", true,
         "Hi\r\nBye", "Big <b>view</b>"},
        {"markers in any case", "a[StartFsBody]x[ENDFSBODY]b[startfsbody]y[endfsbody]", true,
         "ab[startfsbody]y[endfsbody]", "x"},
        {"start without end", "a\r\n[startfsbody]x", false, "a\r\n[startfsbody]x", ""},
        {"end before start", "[endfsbody]x[startfsbody]", false, "[endfsbody]x[startfsbody]", ""},
        {"empty block", "[startfsbody][endfsbody]", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text, block;
        EXPECT_EQ(TakeFullScreenBlock(text, block), c.taken);
        EXPECT_EQ(text, c.left);
        EXPECT_EQ(block, c.block);
    }
}

TEST(FullScreenSettings, EmptyPlacesAndCaptionsTakeTheirDefaultsButTheClosePlaceStaysEmpty) {
    FullScreenLook l;
    // One place is set beforehand to show that filling touches empty fields only: 25 must survive
    // while the distance from the top becomes 0.
    l.FSOpenFromLeft = "25";
    FillFullScreenDefaults(l);
    EXPECT_EQ(l.FSOpenLeftOrRight, "left");
    EXPECT_EQ(l.FSOpenTopOrBottom, "top");
    EXPECT_EQ(l.FSOpenFromLeft, "25");
    EXPECT_EQ(l.FSOpenFromTop, "0");
    EXPECT_EQ(l.FSOpenFromLeftPerc, "%");
    EXPECT_EQ(l.FSOpenFromTopPerc, "%");
    EXPECT_EQ(l.FSOpenText, "Open");
    EXPECT_EQ(l.FSCloseText, "Close");
    // The six strings joined are empty only if each one is, so a single comparison covers them
    // all. An empty close place later shows up as the two " :;" lines of the close button.
    EXPECT_EQ(l.FSCLOSELeftOrRight + l.FSCLOSEFromLeft + l.FSCLOSEFromLeftPerc + l.FSCLOSETopOrBottom +
                  l.FSCLOSEFromTop + l.FSCLOSEFromTopPerc,
              "");
}

// The style attribute opens on the first line and ends with the quote after z-index. The division
// "main" is left open here for FullScreenClosing to end, and popOpen is the sub that
// FullScreenScript defines.
TEST(FullScreenOpening, TheOpenButtonLineByLine) {
    EXPECT_EQ(LinesOf(FullScreenOpening(FreshLook())),
              (std::vector<std::string>{"<button id=\"OpenPopUp\" style=\"font:normal 12pt 'Comic Sans MS';",
                                        " color:#FFFFFF;", " background:#C0C0C0;",
                                        " border-right:#C0C0C0 3px outset;", " border-top:#C0C0C0 3px outset;",
                                        " border-left:#C0C0C0 3px outset;", " border-bottom:#C0C0C0 3px outset;",
                                        " position:absolute;", " left:0%;", " top:0%;", " cursor:hand;",
                                        " z-index:100\"", " onclick=popOpen()>", "Open", "</button>", "<br />",
                                        "<div id=main>"}));
}

TEST(FullScreenOpening, SettingsGoIntoThePageOnlyInTheirOwnForm) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets a
        // fresh look, so no change leaks into the next case.
        void (*change)(FullScreenLook&);
        std::vector<std::string> lines;  // lines that must be there
    } cases[] = {
        {"other side, blanks and case", [](FullScreenLook& l) {
             // Outer blanks and letter case are forgiven: " Right " and "PX" come out as "right"
             // and "px". The unit for the vertical distance is not set here, so it is the default
             // "%".
             l.FSOpenLeftOrRight = " Right ";
             l.FSOpenFromLeft = " 12.5 ";
             l.FSOpenFromLeftPerc = "PX";
             l.FSOpenTopOrBottom = "bottom";
             l.FSOpenFromTop = "-3";
         }, {" right:12.5px;", " bottom:-3%;"}},
        {"values that would leave the style", [](FullScreenLook& l) {
             // A value outside the accepted form is written as nothing. With side, number and unit
             // all refused, just " :;" is left of the line, and the number of lines stays the
             // same.
             l.FSOpenLeftOrRight = "left;background:url(x)";
             l.FSOpenFromLeft = "1;x:y";
             l.FSOpenFromLeftPerc = "em";
             l.FSOpenTopOrBottom = "middle";
             l.FSOpenFromTop = "1.2.3";
             l.FSOpenFromTopPerc = "%\"";
         }, {" :;", " :;"}},
        {"no colour number", [](FullScreenLook& l) {
             // One above 0xFFFFFF, the highest 24-bit colour, so no digits follow the "#".
             l.FSButtonTextColor = 0x1000000;
             // Red is the lowest byte of the number but comes first in the page, so the bytes swap
             // ends: FF 88 00 turns into #0088FF.
             l.FSButtonColor = 0xFF8800;  // blue 255, green 136, red 0
         }, {" color:#;", " background:#0088FF;", " border-right:#0088FF 3px outset;"}},
        {"bold italic, quotes off the face", [](FullScreenLook& l) {
             l.FSButtonBold = 1;
             l.FSButtonItalic = 1;
             l.FSButtonSize = 9;
             // The face stands in single quotes inside a double-quoted attribute, so a quote of
             // either kind would end one of them early. Both are removed; the semicolon may stay
             // within the quotes.
             l.FSButtonFace = "Ar'ial\";x";
         }, {"<button id=\"OpenPopUp\" style=\"font:bold italic 9pt 'Arial;x';"}},
        {"caption as text", [](FullScreenLook& l) { l.FSOpenText = "<b>Big & \"bold\"</b>"; },
         {"&lt;b&gt;Big &amp; &quot;bold&quot;&lt;/b&gt;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenLook l = FreshLook();
        c.change(l);
        const std::vector<std::string> lines = LinesOf(FullScreenOpening(l));
        // No setting may add or drop a line, whatever it holds; the count is the same as for the
        // untouched look.
        ASSERT_EQ(lines.size(), 17u);
        size_t from = 0;
        for (const std::string& want : c.lines) {
            // The search goes on after the previous match, so the wanted lines must appear in this
            // order, and the two equal " :;" entries need two separate lines.
            auto it = std::find(lines.begin() + from, lines.end(), want);
            // Must stop the test here: the next line would otherwise move the start past the end
            // of the vector.
            ASSERT_NE(it, lines.end()) << want;
            from = it - lines.begin() + 1;
        }
    }
}

// The first </div> ends the "main" division that the opening left open. The block goes in with its
// markup unescaped, in the division whose id the script reads to fill the pop-up.
TEST(FullScreenClosing, EndsTheMainDivisionAndHidesTheBlock) {
    EXPECT_EQ(FullScreenClosing("one<br />\r\ntwo"),
              "\r\n</div>\r\n<div id=PopUpScreen style=\"visibility:hidden\">\r\none<br />\r\ntwo</div>\r\n");
}

// With no tables and no movement, the script has neither DIM lines nor a scrolling sub. The
// pop-up's content is put together from PopupStyle, CloseButton and PopUpScreen by id, so these
// names must match the divisions written elsewhere in the page.
TEST(FullScreenScript, TheScriptBlockLineByLine) {
    FullScreenLook l = FreshLook();
    l.FSColor = 0x0000FF;  // red
    // Makes the pop-up's own text bold only; the close button takes its font from the button
    // settings and stays "normal".
    l.FSBold = 1;
    l.FSCloseText = "";    // an empty caption written as it is; the builder fills it first
    EXPECT_EQ(LinesOf(FullScreenScript(l, "text", {}, {})),
              (std::vector<std::string>{
                  "<!-- *** Start of Ostra Mail Full Screen *** -->",
                  "<img id=\"bkg\" style=\"visibility: hidden\" src=\"\">",
                  "<div id=CloseButton style=\"display:none\">",
                  "<button style=\"font:normal 12pt 'Comic Sans MS';",
                  " color:#FFFFFF;",
                  " background:#C0C0C0;",
                  " border-right:#C0C0C0 3px outset;",
                  " border-top:#C0C0C0 3px outset;",
                  " border-left:#C0C0C0 3px outset;",
                  " border-bottom:#C0C0C0 3px outset;",
                  " position:relative;",
                  " :;",
                  " :;",
                  " cursor:hand;",
                  " z-index:100\"",
                  " onclick=parent.Popup.hide()>",
                  "",
                  "</button>",
                  "<br />",
                  "</div>",
                  "<script type=\"text/vbscript\">",
                  "<!--",
                  "On Error Resume Next",
                  "Dim OffsetX, OffsetY, SizeX, SizeY, Popupbody",
                  "OffsetX=0",
                  "OffsetY=0",
                  "Set Popup=window.createPopup()",
                  "Set PopupBody=Popup.document.body",
                  "Set PopStyle=Popup.document.body.style",
                  "SizeX=window.parent.screen.availwidth",
                  "SizeY=window.parent.screen.availheight",
                  "PopStyle.overflow=\"auto\"",
                  "PopStyle.Color=\"#FF0000\"",
                  "PopStyle.backgroundColor=\"#FFFFFF\"",
                  "PopStyle.font=\"bold 12pt 'Comic Sans MS'\"",
                  "PopupBody.innerHtml=\"<div style='display:none'>\"+PopupStyle.innerHtml+\"</div>\"+"
                  "CloseButton.innerHTML+PopUpScreen.innerHtml",
                  "sub popOpen()",
                  "Popup.show OffsetX, OffsetY, SizeX, SizeY",
                  "End Sub",
                  "-->",
                  "</script>",
              }));
}

TEST(FullScreenScript, ThePopUpBackgroundComesFromEitherPicture) {
    struct Case {
        const char* stationery;
        // Either source is enough for the background line. With the theme's stationery the line is
        // expected although this image tag has an empty src.
        bool themeStationery;
        const char* img;
        bool background;
    } cases[] = {
        {"", false, "src=\"\">", false},
        {"c:\\pics", false, "src=\"\">", false},  // a folder: no picture
        {"", true, "src=\"\">", true},
        {"c:\\pics\\sky.jpg", false, "src=\"c:\\pics\\sky.jpg\">", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stationery);
        FullScreenLook l = FreshLook();
        l.FSStationery = c.stationery;
        BackgroundMovement m;
        m.stationery = c.themeStationery;
        const std::string script = FullScreenScript(l, "", {}, m);
        // Ending the search text with CR LF ties it to the whole rest of the line, so an
        // unexpected attribute after src would fail.
        EXPECT_NE(script.find(std::string("<img id=\"bkg\" style=\"visibility: hidden\" ") + c.img + "\r\n"),
                  std::string::npos);
        // Comparing two truth values checks that the line is there when wanted and absent when
        // not.
        EXPECT_EQ(script.find("\r\nPopupBody.background=bkg.src\r\n") != std::string::npos, c.background);
    }
}

TEST(FullScreenScript, TablesAndTheBackgroundMoveInThePopUp) {
    TableBackgrounds t;
    // A picture's number is the entry's position in this list, not its position among those found:
    // the second and third entries use TableBkg2 and TableBkg3 although the first gets no picture
    // line.
    t.entries = {{"FIT_QUOTES_NN1", "1", "q.jpg"}, {"FIT_ABCDEF_RN3", "3", "a.gif"}, {"FIT_ABC", "1", ""}};
    BackgroundMovement m{1, 2, true, 0, 0, 10, 10};
    // Names are looked for in any case and as mere character runs. FIT_ABC is not in the block as
    // a whole word, but it begins both longer names and so counts as present; FIT_QUOTES_NN1 does
    // not occur.
    const std::string block = "<table id=fit_abcdef_rn3\r\n>x</table> FIT_ABCD";
    struct Case {
        const char* name;
        // When neither this nor the background calls for movement, the timer and ScrollPU are left
        // out, but the variables and the picture lines remain.
        bool textHasTables;
        bool moves;
        std::string middle;  // from the first DIM to the end
    } cases[] = {
        {"background and tables", true, true,
         "DIM XPos, YPos\r\nDIM FIT_QUOTES_NN1H, FIT_QUOTES_NN1V\r\nDIM FIT_ABCDEF_RN3H, FIT_ABCDEF_RN3V\r\n"
         "DIM FIT_ABCH, FIT_ABCV\r\nXPos=0\r\nYPos=0\r\nFIT_QUOTES_NN1H=0\r\nFIT_QUOTES_NN1V=0\r\n"
         "FIT_ABCDEF_RN3H=0\r\nFIT_ABCDEF_RN3V=0\r\nFIT_ABCH=0\r\nFIT_ABCV=0\r\n@"
         "popupbody.all.FIT_ABCDEF_RN3.style.backgroundimage=\"URL(\"&TableBkg2.src&\")\"\r\n"
         "popupbody.all.FIT_ABC.style.backgroundimage=\"URL(\"&TableBkg3.src&\")\"\r\n"
         "SetInterval \"ScrollPU()\", 64\r\nend sub\r\nSub ScrollPU()\r\nOn Error Resume Next\r\n"
         "XPos=XPos-1\r\nYPos=YPos+1\r\npopupbody.style.backgroundPosition=XPos&\" \"&YPos\r\n"
         "FIT_QUOTES_NN1H=FIT_QUOTES_NN1H+1\r\nFIT_QUOTES_NN1V=FIT_QUOTES_NN1V+1\r\n"
         "PopupBody.all.FIT_QUOTES_NN1.style.backgroundPosition=FIT_QUOTES_NN1H&\" \"&FIT_QUOTES_NN1V\r\n"
         "FIT_ABCDEF_RN3H=FIT_ABCDEF_RN3H+3\r\n"
         "PopupBody.all.FIT_ABCDEF_RN3.style.backgroundPosition=FIT_ABCDEF_RN3H&\" \"&FIT_ABCDEF_RN3V\r\n"
         "PopupBody.all.FIT_ABC.style.backgroundPosition=FIT_ABCH&\" \"&FIT_ABCV\r\n"
         "End Sub\r\n-->\r\n</script>\r\n"},
        {"tables of the block only: pictures, no movement", false, false,
         "DIM FIT_QUOTES_NN1H, FIT_QUOTES_NN1V\r\nDIM FIT_ABCDEF_RN3H, FIT_ABCDEF_RN3V\r\n"
         "DIM FIT_ABCH, FIT_ABCV\r\nFIT_QUOTES_NN1H=0\r\nFIT_QUOTES_NN1V=0\r\n"
         "FIT_ABCDEF_RN3H=0\r\nFIT_ABCDEF_RN3V=0\r\nFIT_ABCH=0\r\nFIT_ABCV=0\r\n@"
         "popupbody.all.FIT_ABCDEF_RN3.style.backgroundimage=\"URL(\"&TableBkg2.src&\")\"\r\n"
         "popupbody.all.FIT_ABC.style.backgroundimage=\"URL(\"&TableBkg3.src&\")\"\r\n"
         "End Sub\r\n-->\r\n</script>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.textHasTables = c.textHasTables;
        // Works on a copy so that only the stationery flag differs between the cases.
        BackgroundMovement moving = m;
        moving.stationery = c.moves;
        const std::string script = FullScreenScript(FreshLook(), block, t, moving);
        // The capitals matter: the fixed part has its own "Dim" line earlier, which this search
        // must pass over.
        const size_t first = script.find("DIM ");
        ASSERT_NE(first, std::string::npos);
        // '@' stands for the fixed lines from "OffsetX=0" to "Popup.show ...".
        const size_t fixedStart = script.find("OffsetX=0"), fixedEnd = script.find("SizeY\r\n") + 7;
        std::string middle = script.substr(first);
        // Both positions were found in the whole script, so they are shifted by first to fit the
        // shortened string.
        middle.replace(fixedStart - first, fixedEnd - fixedStart, "@");
        EXPECT_EQ(middle, c.middle);
    }
}

TEST(FullScreenScript, ManyTablesAndPlacesTakeOnePass) {
    TableBackgrounds t;
    std::string block;
    for (int i = 0; i < 5000; ++i) {
        // The names have 1 to 200 letters, each length 25 times over. All of them begin the runs
        // of 250 letters in the block, so every place in it matches every name.
        t.entries.push_back({"FIT_" + std::string(i % 200 + 1, 'a'), "1", ""});
        block += "FIT_" + std::string(250, 'A') + " ";
    }
    // Doubling twice makes 20000 places of 255 characters, 5,100,000 in all; work that grows with
    // names times places would show in the time.
    for (int i = 0; i < 2; ++i) block += block;
    const auto start = std::chrono::steady_clock::now();
    const std::string script = FullScreenScript(FreshLook(), block, t, {});
    // The script keeps the spelling of the entry, small letters here, although the block has
    // capitals.
    EXPECT_NE(script.find("popupbody.all.FIT_" + std::string(200, 'a') + ".style"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
