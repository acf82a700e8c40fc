/*
 * Compares the HTML, style and script text produced for pictures, thumbnails, pop-ups and smileys
 * with exact strings, so a changed space or line end counts as a change of behaviour. A picture
 * record is filled, tidied once by TidyCollectedPicture and then rendered; the element cases alter
 * the record after tidying, so their values reach the renderer as written. Pop-up records go to
 * LightboxMarkup without a tidying call, and bad values are replaced during rendering. Thumbnails
 * and pop-ups carry a two-digit number that ties their ids, class names and script names together,
 * and FreeMarkupNumber finds the next one by searching existing text.
 */
#include "compose/picture_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The record as the dialog hands it over with its start values and a 640 x 480 picture.
PicturePropertiesRecord StartValues() {
    PicturePropertiesRecord p;
    p.File = "C:\\pics\\sea.png";
    p.Width = "640";
    p.Height = "480";
    p.LeftSide = "left";
    // The leading blanks belong to the list entry; tidying trims them before the element is built.
    p.Transition = "     No Transition";
    // Tidying turns the unset mouse-over text into a pair of quotes, which is the alt="" that the
    // expected elements contain.
    TidyCollectedPicture(p);
    return p;
}

TEST(PictureMarkup, ThePictureElementByPlacementTransitionAndFlips) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(PicturePropertiesRecord&);
        std::string expected;
    };
    // Holds the beginning shared by the cases that keep size and border. Cases with another
    // border, centered placement or unknown size spell out the whole element, because centering
    // also puts two blanks before border.
    const std::string img = "<img src=\"C:\\pics\\sea.png\" width=640px height=480px border=0 alt=\"\"";
    const Case cases[] = {
        {"start values", [](PicturePropertiesRecord&) {},
         img + " style=\" left:0px; top:0px; position:relative; z-index:-1\">"},
        {"blend with both flips",
         [](PicturePropertiesRecord& p) {
             // A leading dash selects blendTrans, which carries no number; an entry that begins
             // with a number selects revealTrans and passes that number on, as 12 does in the next
             // case.
             p.Transition = "-  Blend Transition";
             // With a transition the flips share its filter list and come first, after z-index.
             // Without one, as in the later flip case, the filter opens the style.
             p.HorizontalFlip = p.VerticalFlip = 1;
         },
         img + " style=\" left:0px; top:0px; position:relative; z-index:-1;  filter: fliph flipv blendTrans(Duration=5);"
               " visibility: hidden\" onload=\"filters.blendTrans.Apply(); style.visibility='visible';"
               " filters.blendTrans.Play();\">"},
        {"reveal transition 12",
         [](PicturePropertiesRecord& p) { p.Transition = "12  RANDOM Dissolve"; },
         img + " style=\" left:0px; top:0px; position:relative; z-index:-1;  filter: revealTrans(Duration=5, Transition=12);"
               " visibility: hidden\" onload=\"filters.revealTrans.Apply(); style.visibility='visible';"
               " filters.revealTrans.Play()\">"},
        {"one flip without transition, bottom right absolute",
         [](PicturePropertiesRecord& p) {
             p.VerticalFlip = 1;
             // The side names choose the property and the distances fill it: the untouched 0
             // becomes right:0px, and 5 with the unit % becomes bottom:5%. The position is written
             // in lower case.
             p.LeftSide = "right";
             p.TopSide = "bottom";
             p.FromTop = "5";
             p.TopUnit = "%";
             p.Position = "Absolute";
         },
         img + " style=\" filter:flipv; right:0px; bottom:5%; position:absolute; z-index:-1\">"},
        {"left, always named top and left",
         [](PicturePropertiesRecord& p) {
             p.Placement = "Left";
             p.MarginRight = "20";
             // A floated picture ignores this choice of side: the 3 still comes out as left:3px.
             p.LeftSide = "right";
             p.FromLeft = "3";
         },
         img + " style=\" float:left; margin-left:0px; margin-right:20px; top:0px; left:3px; position:relative; z-index:-1\">"},
        {"right with border",
         [](PicturePropertiesRecord& p) {
             p.Placement = "Right";
             p.BorderWidth = "2";
         },
         "<img src=\"C:\\pics\\sea.png\" width=640px height=480px border=2 alt=\"\" style=\" float:right; margin-left:0px;"
         " margin-right:0px; top:0px; left:0px; position:relative; z-index:-1\">"},
        {"center", [](PicturePropertiesRecord& p) { p.Placement = "Center"; },
         "<center><img src=\"C:\\pics\\sea.png\" width=640px height=480px  border=0 alt=\"\" style= \" z-index:-1\"></center>"},
        {"center with a transition",
         [](PicturePropertiesRecord& p) {
             p.Placement = "Center";
             // Number 0 is a real transition and must not be taken for "none". The centered form
             // writes z-index before the filter and leaves out the position and offsets.
             p.Transition = "0  Box IN";
         },
         "<center><img src=\"C:\\pics\\sea.png\" width=640px height=480px  border=0 alt=\"\" style=\"z-index:-1; filter:"
         " revealTrans(Duration=5, Transition=0); visibility: hidden\" onload=\"filters.revealTrans.Apply();"
         " style.visibility='visible'; filters.revealTrans.Play()\"></center> "},
        {"unknown size: no width and height",
         [](PicturePropertiesRecord& p) { p.Height = "0"; },
         "<img src=\"C:\\pics\\sea.png\" border=0 alt=\"\" style=\" left:0px; top:0px; position:relative; z-index:-1\">"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh record, so no change leaks into the next one.
        PicturePropertiesRecord p = StartValues();
        c.change(p);
        EXPECT_EQ(PictureElement(p), c.expected) << c.name;
    }
}

TEST(PictureMarkup, CollectedFieldsFallBackAndTheMouseOverTextIsQuotedAndEscaped) {
    PicturePropertiesRecord p;
    p.FromLeft = " ";
    // A number followed by other characters is rejected as a whole and becomes 0; the 4 is not
    // kept.
    p.FromTop = "4x";
    p.MarginLeft = "";
    p.BorderWidth = " 3 ";
    p.ZIndex = "";
    // Double quotes inside the text are dropped, since they would end the attribute early; the
    // angle brackets and the ampersand are escaped, and then one outer pair of quotes is added.
    p.MouseOverText = "say \"hi\" <b>&";
    // Only the outer blanks go. The two blanks after the dash are part of the entry and stay.
    p.Transition = "  -  Blend Transition ";
    TidyCollectedPicture(p);
    EXPECT_EQ(p.FromLeft, "0");
    EXPECT_EQ(p.FromTop, "0");
    EXPECT_EQ(p.MarginLeft, "0");
    EXPECT_EQ(p.BorderWidth, "3");
    EXPECT_EQ(p.ZIndex, "1");  // a blank Z-Index, unlike the start value -1
    EXPECT_EQ(p.MouseOverText, "\"say hi &lt;b&gt;&amp;\"");
    EXPECT_EQ(p.Transition, "-  Blend Transition");
    // The second value begins with a valid digit, so it shows that the whole field must be a
    // number; otherwise its tail would add a declaration to the style.
    for (const char* z : {"x", "1;position:fixed"}) {
        p.ZIndex = z;
        TidyCollectedPicture(p);
        EXPECT_EQ(p.ZIndex, "1") << z;
    }
    p.MouseOverText.clear();
    TidyCollectedPicture(p);
    EXPECT_EQ(p.MouseOverText, "\"\"");
}

// Left and Right put 20 on the side facing the text when the margins are 0/0 or the other
// placement's 20. Own values such as 5/5 survive these two, while Center and Default end at 0/0.
TEST(PictureMarkup, PlacementSetsUntouchedMarginsOnly) {
    struct Case {
        const char* placement;
        const char* left;
        const char* right;
        const char* newLeft;
        const char* newRight;
    };
    const Case cases[] = {
        {"Left", "20", "0", "0", "20"},  // Left after Right
        {"Left", "0", "0", "0", "20"},     {"Right", "0", "20", "20", "0"}, {"Right", "0", "0", "20", "0"},
        {"Left", "5", "5", "5", "5"},      {"Right", "5", "5", "5", "5"},   {"Center", "5", "5", "0", "0"},
        {"Default", "0", "20", "0", "0"},
    };
    for (const Case& c : cases) {
        std::string left = c.left, right = c.right;
        // Both margins are changed in place, so each case works on its own copies.
        PlacementMargins(c.placement, left, right);
        EXPECT_EQ(left + "/" + right, std::string(c.newLeft) + "/" + c.newRight) << c.placement << " " << c.left << "/" << c.right;
    }
}

// The search ignores case and fills gaps: with only 02 in the text the answer is 1. Numbers behind
// another stem do not count.
TEST(PictureMarkup, NumbersAreTheFirstFreeUpToNinetyNine) {
    EXPECT_EQ(FreeMarkupNumber("plain text", "om_thumb"), 1);
    EXPECT_EQ(FreeMarkupNumber("<img id=\"OM_THUMB01\">", "om_thumb"), 2);
    EXPECT_EQ(FreeMarkupNumber("om_thumb02", "om_thumb"), 1);
    EXPECT_EQ(FreeMarkupNumber("lightbox01 om_thumb02", "lightbox"), 2);
    std::string all;
    for (int n = 1; n <= 99; ++n) all += "lightbox" + TwoDigits(n) + " ";
    // With 01 to 99 all taken the result is 0, which callers must treat as "no number left".
    EXPECT_EQ(FreeMarkupNumber(all, "lightbox"), 0);
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(42), "42");
}

TEST(PictureMarkup, ThumbnailsShowATenthOfAWidePictureAndTheScriptSwitchesBack) {
    PicturePropertiesRecord p = StartValues();
    // A tenth of 640 x 480 gives 64 x 48. The id, the click handler and the script's names all
    // carry the same 01, so element and script must be made with the same number.
    EXPECT_EQ(ThumbnailElement(p, "C:\\a.png", 1),
              "<img id=\"om_thumb01\" onclick=om_thumbnail01() src=\"C:\\a.png\" alt=\"Click me\" style=\"width:64px;"
              " height:48px; border:0px solid black; left:0px; top:0px; position:relative; z-index:+1\" />");
    EXPECT_EQ(ThumbnailScript(p, 1),
              "\r\n\r\n<!-- OM Thumbnail Script -->\r\n"
              "<script language=vbscript>\r\noption explicit\r\nsetLocale(\"en-au\")\r\ndim om_thumbswitch01\r\n"
              "sub om_thumbnail01\r\nif om_thumbswitch01 = 0 then\r\n om_thumbswitch01=1\r\n"
              " om_thumb01.style.width=\"640px\"\r\n om_thumb01.style.height=\"480px\"\r\n"
              " om_thumb01.style.border=\"0px solid black\"\r\n om_thumb01.style.position=\"absolute\"\r\n"
              " om_thumb01.style.zIndex=\"+2\"\r\nelse\r\n om_thumbswitch01=0\r\n"
              " om_thumb01.style.width=\"64px\"\r\n om_thumb01.style.height=\"48px\"\r\n"
              " om_thumb01.style.border=\"0px solid black\"\r\n om_thumb01.style.position=\"relative\"\r\n"
              " om_thumb01.style.zIndex=\"+1\"\r\nend if\r\nend sub\r\n</script>\r\n");
    // A narrow picture keeps its size in both states; the second has no comment line; a border
    // shows 1 pixel small and its own width large.
    p.Width = "80";
    // The height alone is large here; 600 is still not reduced, because the width of 80 decides.
    p.Height = "600";
    p.BorderWidth = "3";
    const std::string element = ThumbnailElement(p, "C:\\b.gif", 2);
    EXPECT_NE(element.find("id=\"om_thumb02\" onclick=om_thumbnail02()"), std::string::npos);
    EXPECT_NE(element.find("width:80px; height:600px; border:1px solid black;"), std::string::npos);
    const std::string script = ThumbnailScript(p, 2);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(script.rfind("\r\n<script language=vbscript>\r\n", 0), 0u);
    EXPECT_NE(script.find(" om_thumb02.style.width=\"80px\"\r\n om_thumb02.style.height=\"600px\"\r\n"
                          " om_thumb02.style.border=\"3px solid black\"\r\n om_thumb02.style.position=\"absolute\""),
              std::string::npos);
    EXPECT_NE(script.find(" om_thumb02.style.width=\"80px\"\r\n om_thumb02.style.height=\"600px\"\r\n"
                          " om_thumb02.style.border=\"1px solid black\"\r\n om_thumb02.style.position=\"relative\""),
              std::string::npos);
}

TEST(PictureMarkup, ThePopUpBoxSizeBorderAndFace) {
    LightboxPropertiesRecord l;
    l.Border = "Solid";
    // The box adds 40 to the picture's 400 for a width of 440. Its height is 300 + 40 less one
    // caption height of 19, which gives 321.
    const std::string plain = LightboxMarkup(l, "C:\\p.png", 400, 300, 19, false, 1);
    EXPECT_EQ(plain.rfind("\r\n<!-- Start of Lightbox01 -->\r\n<style type=\"text/css\">\r\n.om_overlay01 {\r\n", 0), 0u);
    EXPECT_NE(plain.find(" position: absolute;\r\n top: 10%;\r\n left: 10%;\r\n width: 440px;\r\n height: 321px;\r\n"
                         " padding: 10px;\r\n border: 10px solid #FFA500;\r\n background-color: #FFFFFF;\r\n z-index:1002;}"),
              std::string::npos);
    EXPECT_NE(plain.find(" background-color: #000000;\r\n filter: alpha(opacity=50);\r\n"), std::string::npos);
    EXPECT_NE(plain.find("<span style=\"font-family:Arial; font-size:8pt; font-weight:normal\">View</span></button>"),
              std::string::npos);
    EXPECT_NE(plain.find("<center><!-- Description here --></center></div><div id=\"fade01\" class=\"om_overlay01\"></div>"
                         "\r\n<!-- End of Lightbox01 -->\r\n\r\n"),
              std::string::npos);

    // With a description the box is 1.6 captions shorter, rounded: 340 - 30.4.
    l.Description = "Me & <you>";
    // The flag passed as true below makes this a picture path for the button; with false the same
    // field is written as escaped text.
    l.ButtonText = "C:\\pics\\btn.gif";
    const std::string described = LightboxMarkup(l, "C:\\p.png", 400, 300, 19, true, 2);
    EXPECT_NE(described.find(" height: 310px;\r\n"), std::string::npos);
    EXPECT_NE(described.find("<center>Me &amp; &lt;you&gt;</center></div>"), std::string::npos);
    EXPECT_NE(described.find("<img src=\"C:\\pics\\btn.gif\" border=\"0\"></button><div id=\"light02\" class=\"om_content02\">"),
              std::string::npos);

    // "None" forces width 0; width 0 writes "none"; numbers that are no numbers take their start values.
    struct Case {
        const char* border;
        const char* width;
        const char* expected;
    };
    // An unreadable border width counts as 0 in this table, so Dotted with "x" also ends as
    // "none".
    for (const Case& c : {Case{"None", "10", " border: 0px none #FFA500;"}, Case{"Dotted", "0", " border: 0px none #FFA500;"},
                          Case{"Dotted", "x", " border: 0px none #FFA500;"},
                          Case{"Dotted", "4", " border: 4px dotted #FFA500;"}}) {
        LightboxPropertiesRecord b;
        b.Border = c.border;
        b.BorderWidth = c.width;
        EXPECT_NE(LightboxMarkup(b, "p", 10, 10, 19, false, 1).find(c.expected), std::string::npos) << c.border << c.width;
    }
    LightboxPropertiesRecord odd;
    odd.Border = "Solid";
    odd.ButtonText = "<b>Look</b>";
    // This value would close the style rule if it were copied; the box falls back to 10% instead.
    odd.LeftRightNum = "5;}";
    odd.Opacity = "";
    // G is no hexadecimal digit, so the whole colour is replaced by the start colour.
    odd.BorderColor = "12G";
    const std::string oddText = LightboxMarkup(odd, "p", 10, 10, 19, false, 3);
    EXPECT_NE(oddText.find(">&lt;b&gt;Look&lt;/b&gt;</span>"), std::string::npos);
    EXPECT_NE(oddText.find(" left: 10%;\r\n"), std::string::npos);
    EXPECT_NE(oddText.find("alpha(opacity=50)"), std::string::npos);
    EXPECT_NE(oddText.find(" border: 10px solid #FFA500;"), std::string::npos);
}

TEST(PictureMarkup, TwoPopUpsKeepTheirIdsApart) {
    LightboxPropertiesRecord l;
    // Joins two pop-ups as they would stand in one message, where equal ids would make both
    // buttons open the same box.
    const std::string text = LightboxMarkup(l, "a", 1, 1, 19, false, 1) + LightboxMarkup(l, "b", 1, 1, 19, false, 2);
    for (const char* id : {"id=\"light01\"", "id=\"fade01\"", "id=\"light02\"", "id=\"fade02\"", "class=\"om_content01\"",
                           "class=\"om_content02\"", "getElementById('light02')", "getElementById ('fade01')"})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    // The numbers are found in the "Lightbox01" and "Lightbox02" comments around each block, so
    // those comments must stay in the markup.
    EXPECT_EQ(FreeMarkupNumber(text, "lightbox"), 3);
}

TEST(PictureMarkup, TheSmileyIsAPlainElementAlignedToTheTop) {
    EXPECT_EQ(SmileyElement("C:\\s\\grin.gif"), "<img src=\"C:\\s\\grin.gif\" border=\"0\" alt=\"\" align=\"top\">");
}

}  // namespace
