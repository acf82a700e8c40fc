// The one-image page against golden files in tests/cards/golden/ over a table of settings. With
// OML_UPDATE_GOLDEN set in the environment a run writes them anew instead (read the diff!).
#include "cards/wizard_image_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/support/golden_files.h"

namespace {

// The pictures that exist, with their sizes.
const std::map<std::string, std::pair<std::string, std::string>> Pictures = {
    {"C:\\pics\\f0.jpg", {"640", "480"}}, {"C:\\pics\\f2.jpg", {"20", "30"}},  {"C:\\pics\\f4.gif", {"64", "64"}},
    {"C:\\pics\\f5.png", {"50", "40"}},   {"C:\\pics\\box.jpg", {"100", "80"}}, {"C:\\pics\\main.jpg", {"300", "200"}},
    {"C:\\pics\\tune.mid", {"0", "0"}},   {"C:\\my \"pics\"\\a&b.jpg", {"10", "10"}},
};

// Common starting point that each case then changes. File entries stay unset, so a page shows no
// picture until a case names one. Opacity, TTime and VTime hold valid numbers here, which lets a
// case break just one of them and leave the others out of the result.
WizardSettingsValues Base() {
    WizardSettingsValues w;
    w.MessageColor = "000000";
    w.Placement = "Vertical - Image Top";
    w.Opacity = "100";
    w.TTime = "5";
    w.VTime = "4";
    w.SlideShow = "0";
    w.WEBPage = "0";
    for (int n = 0; n < WizardSlots; ++n) {
        w.Width[n] = "2";
        w.Padding[n] = "4";
        w.Style[n] = "Solid";
        w.Scroll[n] = "No scroll";
        w.Color[n] = 0x0000FF;  // red
    }
    // Has to come after the loop, which has just written "Solid" here. In this slot Style holds a
    // transition instead of a border, and the four leading blanks are part of the list entry's
    // text.
    w.Style[MainPictureSlot] = "    No Transition";
    return w;
}

// Stands in for the disk and the picture reader: existence and size are answered from Pictures, so
// the pages do not depend on real files. The colours are distinct where they could be confused,
// such as the QuickFace and QuickBase greys.
WizardPageInput Input() {
    WizardPageInput in;
    in.PageColors.Quick = 1;
    in.PageColors.QuickFace = 0xC0C0C0;
    in.PageColors.QuickBase = 0x808080;
    in.TextboxColors.Arrow = 0x000001;
    in.TextboxColors.TransColor = "FF00FF";
    in.TextBoxFace = "Arial";
    in.TextBoxSize = 14;
    in.FileExists = [](const std::string& p) { return Pictures.count(p) > 0; };
    in.PictureSize = [](const std::string& p, std::string& w, std::string& h) {
        // at() throws for a path that is not in Pictures, so the size may be asked only for a file
        // that FileExists has confirmed. A builder that measures a missing picture ends the test
        // with an exception.
        w = Pictures.at(p).first;
        h = Pictures.at(p).second;
    };
    // Returns the path unchanged, so the golden pages carry full paths. A later test swaps this
    // function for one that gives bare names.
    in.Source = [](const std::string& p) { return p; };
    return in;
}

}  // namespace

TEST(WizardImagePage, GoldenPagesOverSettings) {
    struct PageCase {
        const char* golden;
        // Changes a fresh pair of settings and input in place, so a case lists only what differs
        // from Base and Input.
        std::function<void(WizardSettingsValues&, WizardPageInput&)> make;
    };
    const PageCase cases[] = {
        {"wizard_image_empty.htm", [](WizardSettingsValues&, WizardPageInput&) {}},
        {"wizard_image_slot4.htm",
         [](WizardSettingsValues& w, WizardPageInput&) {
             w.File[4] = "C:\\pics\\f4.gif";
             // This path is not in Pictures, so the slot is filled in the settings while its file
             // does not exist. It sits beside slot 4, whose file does.
             w.File[3] = "C:\\pics\\missing.jpg";
             w.Message = "Two\r\nlines";
         }},
        {"wizard_image_slots2and5.htm",
         [](WizardSettingsValues& w, WizardPageInput&) {
             w.File[2] = "C:\\pics\\f2.jpg";
             w.File[5] = "C:\\pics\\f5.png";
             w.Scroll[5] = "Down-Right";
             w.Scroll[2] = "Up";
             w.Opacity = "50";
         }},
        {"wizard_image_top_transition.htm",
         [](WizardSettingsValues& w, WizardPageInput& in) {
             w.File[MainPictureSlot] = "C:\\pics\\main.jpg";
             w.File[TextBoxSlot] = "C:\\pics\\box.jpg";
             w.File[SoundSlot] = "C:\\pics\\tune.mid";
             w.Style[MainPictureSlot] = "23  Completely Random";
             w.TTime = "3";
             w.Message = "Hello";
             in.PageColors.Quick = 0;
             in.PageColors.Face = 0x112233;
             in.TextboxColors.Transparent = 1;
             in.FrameColorText = "FF8800";
             w.Style[0] = "Ridge";
             w.Width[0] = "3";
             in.TextBoxBold = in.TextBoxItalic = true;
         }},
        {"wizard_image_right_none.htm",
         [](WizardSettingsValues& w, WizardPageInput&) {
             w.File[MainPictureSlot] = "C:\\pics\\main.jpg";
             w.File[0] = "C:\\pics\\f0.jpg";
             w.Placement = "Horizontal - Image Right";
             w.Opacity = "0";
         }},
        {"wizard_image_bottom_left.htm",
         [](WizardSettingsValues& w, WizardPageInput&) {
             w.File[MainPictureSlot] = "C:\\pics\\main.jpg";
             w.Placement = "Horizontal - Image Left";
             w.Style[MainPictureSlot] = " 7  Wipe LEFT";
             // An empty opacity is a different case from "0" above and from the "100" that Base
             // sets.
             w.Opacity = "";
         }},
        // Typed and stored values that would break out of the markup or the script.
        {"wizard_image_hostile.htm",
         [](WizardSettingsValues& w, WizardPageInput& in) {
             // The name holds quotes and an ampersand but is listed in Pictures, so it passes the
             // existence check and gets as far as the markup.
             w.File[MainPictureSlot] = "C:\\my \"pics\"\\a&b.jpg";
             w.Placement = "Vertical - Image Bottom";
             // Mixes markup characters with two kinds of line break, a CR LF pair and a lone CR.
             w.Message = "<script>alert(1)</script> & \"q\"\r\nnext\rline";
             w.MessageColor = "red;background:url(x)";
             w.Width[TextBoxSlot] = "1px;x:expression(alert(1))";
             w.Padding[TextBoxSlot] = "-3";
             w.Style[TextBoxSlot] = "solid;color:red";
             // Starts with a usable number and then goes on to a new script line, so it matters
             // how much of the text is taken as the transition.
             w.Style[MainPictureSlot] = "9\r\nmsgbox 1";
             w.TTime = "1):msgbox(2";
             w.Opacity = "50\"><script>";
             // Six characters long like a colour code, but the sixth is a quote and not a hex
             // digit, so a check of the length alone would let it through.
             in.FrameColorText = "12345\"";
             in.TextboxColors.Transparent = 1;
             in.TextboxColors.TransColor = "')\"x";
             in.TextBoxFace = "x&#59;background:url(a)\"'<>";
         }},
    };
    for (const PageCase& pc : cases) {
        // Built anew for each case. Sharing one pair would carry file names and colours from one
        // golden page into the next.
        WizardSettingsValues w = Base();
        WizardPageInput in = Input();
        pc.make(w, in);
        ExpectGolden(pc.golden, BuildImagePage(w, in));
    }
}

// WEBPage stays "0" here: the names in the page change through Source alone. The test pins which
// files are asked for, in what order, and that the answer is what ends up in the page.
TEST(WizardImagePage, WebPageModeNamesEveryFileByTheNameItIsGiven) {
    WizardSettingsValues w = Base();
    w.File[0] = "C:\\pics\\f0.jpg";
    w.File[SoundSlot] = "C:\\pics\\tune.mid";
    w.File[MainPictureSlot] = "C:\\pics\\main.jpg";
    w.File[5] = "C:\\pics\\gone.jpg";
    WizardPageInput in = Input();
    std::vector<std::string> asked;
    // Notes the path, then returns what follows the last backslash. For "C:\pics\main.jpg" that
    // backslash is at index 7, so the name starts at 8 and is "main.jpg".
    in.Source = [&](const std::string& p) {
        asked.push_back(p);
        return p.substr(p.rfind('\\') + 1);
    };
    const std::string page = BuildImagePage(w, in);
    // The sound comes first, then the frame picture, then the main picture, each asked for once.
    // gone.jpg is in the settings but not in Pictures, so Source must not be called for it. In a
    // web folder such a call would mean a copy of a missing file.
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\pics\\tune.mid", "C:\\pics\\f0.jpg", "C:\\pics\\main.jpg"}));
    EXPECT_EQ(page.find("C:\\pics"), std::string::npos);
    EXPECT_NE(page.find("<bgsound src=\"tune.mid\" volume=-100>\r\n"), std::string::npos);
    EXPECT_NE(page.find("src=\"main.jpg\">\r\n"), std::string::npos);
}

// Only empty entries are filled: the "7" stays, while slot 12, the last one, and a padding show
// that both arrays are covered.
TEST(WizardImagePage, EmptyWidthsAndPaddingsBecomeZeroInTheSettings) {
    WizardSettingsValues w;
    w.Width[3] = "7";
    FillEmptyWidthsAndPaddings(w);
    EXPECT_EQ(w.Width[3], "7");
    EXPECT_EQ(w.Width[12], "0");
    EXPECT_EQ(w.Padding[0], "0");
}

TEST(WizardSlideShowPage, GoldenPagesOverSettings) {
    const std::vector<std::string> three = {"C:\\pics\\main.jpg", "C:\\pics\\f2.jpg", "C:\\pics\\f5.png"};
    struct PageCase {
        const char* golden;
        std::vector<std::string> slides;
        // Works as in the one-image test. The slides are a list of their own and do not come from
        // the File slots.
        std::function<void(WizardSettingsValues&, WizardPageInput&)> make;
    };
    const PageCase cases[] = {
        {"wizard_slides_fade.htm", three,
         [](WizardSettingsValues& w, WizardPageInput&) {
             w.Style[MainPictureSlot] = "Fade";
             w.File[3] = "C:\\pics\\f4.gif";
             w.Scroll[3] = "Left";
             w.Message = "Slides";
         }},
        {"wizard_slides_one_text_first.htm", {"C:\\pics\\main.jpg"},
         [](WizardSettingsValues& w, WizardPageInput&) {
             // Blanks on both sides, unlike the table entry, which has them only in front.
             w.Style[MainPictureSlot] = "  Iris - Star  ";
             w.Placement = "Horizontal - Image Right";
             w.TTime = "1.5";
         }},
        // A seeded draw: each wipe line's style and motion come from the generator in turn.
        {"wizard_slides_gradient.htm", {"C:\\pics\\main.jpg", "C:\\pics\\box.jpg"},
         [](WizardSettingsValues& w, WizardPageInput&) { w.Style[MainPictureSlot] = "Wipe - Gradient"; }},
        {"wizard_slides_unknown.htm", {"C:\\pics\\main.jpg", "C:\\pics\\gone.jpg"},
         [](WizardSettingsValues& w, WizardPageInput&) {
             // Close to a list entry but in lower case and with markup behind it, so it matches
             // none. The second slide is missing from Pictures, and neither time is a number.
             w.Style[MainPictureSlot] = "wipe - gradient\"><script>";
             w.VTime = "x";
             w.TTime = "";
         }},
    };
    for (const PageCase& pc : cases) {
        WizardSettingsValues w = Base();
        WizardPageInput in = Input();
        pc.make(w, in);
        unsigned draw = 0;
        // A fixed sequence in place of chance: the draws give 7, 14 and 21, whose remainders by 3
        // are 1, 2 and 0, so the answers run false, false, true and repeat. The counter restarts
        // for each case, which keeps a golden page independent of the cases before it.
        const auto coin = [&draw] { return (++draw * 7) % 3 == 0; };
        ExpectGolden(pc.golden, BuildSlideShowPage(w, in, pc.slides, coin));
    }
}

// The timer is the sum of both times in milliseconds: "1.5" and "4" give 5500. Text that is empty
// or no number counts as 5 for TTime and 4 for VTime, so " 2 " with "abc" gives 6000. With two
// slides the first sub arms the second and the second arms the first, which closes the loop.
TEST(WizardSlideShowPage, IntervalsAndTheLoopOfSubs) {
    struct Row {
        const char *ttime, *vtime, *timer;
    };
    const Row rows[] = {{"5", "4", ",9000"}, {"1.5", "4", ",5500"}, {"", "", ",9000"}, {" 2 ", "abc", ",6000"}};
    for (const Row& r : rows) {
        WizardSettingsValues w = Base();
        w.TTime = r.ttime;
        w.VTime = r.vtime;
        w.Style[MainPictureSlot] = "Fade";
        const std::string page = BuildSlideShowPage(w, Input(), {"C:\\pics\\main.jpg", "C:\\pics\\f2.jpg"}, nullptr);
        EXPECT_NE(page.find("SetTimeOut \"om_slideshow2\"" + std::string(r.timer) + "\r\nend sub"), std::string::npos)
            << r.ttime;
        EXPECT_NE(page.find("SetTimeOut \"om_slideshow1\"" + std::string(r.timer) + "\r\nend sub"), std::string::npos);
    }
    // One slide hides and shows itself and re-arms its own timer.
    WizardSettingsValues w = Base();
    const std::string one = BuildSlideShowPage(w, Input(), {"C:\\pics\\f2.jpg"}, nullptr);
    EXPECT_NE(one.find("sub om_slideshow1()\r\nClearTimeout\r\nom_image1.filters(0).Apply()\r\n"
                       "om_image1.style.visibility=\"hidden\"\r\nom_image1.filters(0).play(5)\r\n"
                       "om_image1.filters(0).Apply()\r\nom_image1.style.visibility=\"visible\"\r\n"
                       "om_image1.filters(0).play(5)\r\nSetTimeOut \"om_slideshow1\",9000\r\nend sub\r\n"),
              std::string::npos);
    // The page also holds a call with 1000 for the same sub, apart from the 9000 with which the
    // sub re-arms itself.
    EXPECT_NE(one.find("SetTimeOut \"om_slideshow1\",1000\r\n"), std::string::npos);
}
