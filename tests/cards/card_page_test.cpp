// The card page against golden files in tests/cards/golden/ over a table of cards. With
// OML_UPDATE_GOLDEN set in the environment a run writes them anew instead (read the diff!).
#include "cards/card_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/support/golden_files.h"

namespace {

// Stands in for the disk, so results don't depend on the machine. Lookups match the whole string
// exactly, and the "gone" files used below are absent on purpose of their notices.
const std::set<std::string> Existing = {
    "C:\\card\\bg.jpg",  "C:\\card\\tune.mid", "C:\\card\\bell.wav", "C:\\card\\cat.gif",
    "C:\\card\\dog.gif", "C:\\card\\bird.gif", "C:\\card\\fish.gif",
};

// Starts from the default card text read by the real reader, not from a bare CardSettingsValues,
// so the cases build on the defaults a read card has. The reader is told that no file exists.
CardSettingsValues EmptyCard() {
    CardSettingsValues card;
    CardReadPlace place;
    place.ProgramFolder = "C:\\OML\\";
    place.FileExists = [](const std::string&) { return false; };
    ReadCardText(DefaultCardFileText(), place, card);
    return card;
}

// Size, stacking order, frame colour and the moving values are the same for every picture. Still
// pictures carry moving values too, so IsMarquee is what tells the two kinds apart.
CardImageRecord PlacedImage(const char* path, int leftRight, int topBottom, float left, float top, int frameWidth,
                        int frameStyle, int marquee) {
    CardImageRecord r;
    r.Image = path;
    r.LeftRight = leftRight;
    r.TopBottom = topBottom;
    r.LeftPerc = left;
    r.TopPerc = top;
    r.Width = 100;
    r.Height = 75;
    r.ZIndex = 3;
    r.FrameWidth = frameWidth;
    r.FrameStyle = frameStyle;
    r.FrameColor = 255;
    r.IsMarquee = marquee;
    r.MarqueeWidth = 50;
    r.MarqueeBehavior = 1;
    r.MarqueeDirection = 1;
    r.MarqueeAmount = 6;
    r.MarqueeDelay = 85;
    return r;
}

void FourPictures(CardSettingsValues& c) {
    // Counts the fifth record as well: its file is missing, and the cases using this card expect
    // one notice for it. The spaces around fish.gif matter too, since the untrimmed path is not in
    // Existing and yet no notice is expected.
    c.Number = "5";
    c.Images = {PlacedImage("C:\\card\\cat.gif", 2, 1, 12.5f, 0, 0, 9, 0),   // still, from the right
                PlacedImage("C:\\card\\dog.gif", 1, 2, 5, 40.25f, 2, 5, 0),  // still, framed Double
                PlacedImage("C:\\card\\bird.gif", 1, 1, 20, 10, 0, 9, 1),    // moving
                PlacedImage(" C:\\card\\fish.gif ", 2, 2, .5f, 99, 3, 7, 1),  // moving, framed Groove
                PlacedImage("C:\\card\\gone.gif", 1, 1, 1, 1, 0, 9, 0)};
    // Index 3 is fish.gif. This replaces the behaviour and direction of 1 that PlacedImage gives,
    // so the two moving pictures differ.
    c.Images[3].MarqueeBehavior = 3;
    c.Images[3].MarqueeDirection = 3;
}

// Shared by the still, moving and preview text cases. Callers run it first and then set what
// differs, because it overwrites the fields it touches.
void TwoLineMessage(CardSettingsValues& c) {
    c.Message = "first\r\nsecond";
    c.FontFace = "Comic Sans MS";
    c.FontBold = 1;
    c.FontColor = 128;
    c.MessageWidth = "40";
    c.MessageHeight = "30";
    c.HorPerc = 10;
    c.VertPerc = 20.5f;
    c.FrameWidth = "2";
    c.FrameColor = "00FF00";
    c.FrameType = "solid";
    c.Align = "center";
}

// One row of the golden table: make changes a fresh empty card, full picks the full page or the
// preview, and notices lists the expected messages in their order.
struct PageCase {
    const char* golden;
    bool full;
    std::function<void(CardSettingsValues&)> make;
    std::vector<std::string> notices;
};

}  // namespace

TEST(CardPage, GoldenPages) {
    const PageCase cases[] = {
        {"empty.htm", true, [](CardSettingsValues&) {}, {}},
        {"equal_colours.htm", true,
         [](CardSettingsValues& c) { c.FirstColorHex = c.SecondColorHex = "D4D2CC"; }, {}},
        {"gradient_vert.htm", true,
         [](CardSettingsValues& c) {
             c.FirstColorHex = "000080";
             c.SecondColorHex = "D4D2CC";
             c.Gradient = "Vert.";
         },
         {}},
        {"gradient_hor.htm", true,
         [](CardSettingsValues& c) {
             c.FirstColorHex = "000080";
             // The same colour pair as in the vertical case, but with spaces around the second
             // code, so this page also fixes how an untrimmed code is handled.
             c.SecondColorHex = " D4D2CC ";
             c.Gradient = "Hor.";
         },
         {}},
        {"second_colour_only.htm", true, [](CardSettingsValues& c) { c.SecondColorHex = "FF0000"; }, {}},
        {"border.htm", true,
         [](CardSettingsValues& c) {
             c.BorderWidth = "6";
             c.BorderColor = "FF8800";
         },
         {}},
        {"pictures_full.htm", true, FourPictures, {"File C:\\card\\gone.gif not found."}},
        {"pictures_preview.htm", false, FourPictures, {"File C:\\card\\gone.gif not found."}},
        {"text_still.htm", true,
         [](CardSettingsValues& c) {
             TwoLineMessage(c);
             c.Opacity = "50";
             // White as a number, 0xFFFFFF; with all three bytes equal, the byte order has no
             // effect here. The moving case below keeps the same opacity but uses -1, no
             // background.
             c.FontBGColor = 16777215;
         },
         {}},
        {"text_moving_no_background.htm", true,
         [](CardSettingsValues& c) {
             TwoLineMessage(c);
             c.Opacity = "50";
             c.FontBGColor = -1;
             c.FontItalic = 1;
             c.FromRight = 2;
             c.FromBottom = 2;
             c.IsMarquee = 1;
             c.Behavior = 3;
             c.Direction = 4;
             c.Amount = 2;
             c.Delay = 90;
         },
         {}},
        {"text_preview.htm", false, TwoLineMessage, {}},
        {"url_mp3.htm", true,
         [](CardSettingsValues& c) {
             // Both the spaces and the upper-case ending are part of the input, since the kind of
             // link has to be told from the URL's text.
             c.URL = " http://example.net/song.MP3 ";
             c.URLHorPerc = 5;
             c.URLVertPerc = 7.5f;
         },
         {}},
        {"url_wav.htm", true,
         [](CardSettingsValues& c) {
             c.URL = "http://example.net/ring.wav";
             c.URLFGColorHex = "FF0000";
             c.URLFromRight = 1;
             c.URLFromBottom = 1;
         },
         {}},
        {"url_swf.htm", true, [](CardSettingsValues& c) { c.URL = "http://example.net/film.swf"; }, {}},
        {"url_ogg.htm", true, [](CardSettingsValues& c) { c.URL = "http://example.net/song.ogg"; }, {}},
        {"sounds_full.htm", true,
         [](CardSettingsValues& c) {
             c.Midi = "C:\\card\\tune.mid";
             c.MidiLoop = "3";
             c.WAV = "C:\\card\\bell.wav";
             c.BGFile = "C:\\card\\bg.jpg";
             c.WPerc = "80";
         },
         {}},
        {"sounds_preview.htm", false,
         [](CardSettingsValues& c) {
             c.Midi = "C:\\card\\tune.mid";
             c.WAV = "C:\\card\\bell.wav";
             c.FontSize = 12;
         },
         {}},
        {"sounds_preview_muted.htm", false,
         [](CardSettingsValues& c) {
             c.Midi = "C:\\card\\tune.mid";
             // Drops the WAV and sets the mute flag, so the preview of a card with a MIDI file is
             // fixed for the muted state as well.
             c.CardPreviewMuted = 1;
         },
         {}},
        {"missing_files.htm", true,
         [](CardSettingsValues& c) {
             c.Midi = "C:\\card\\gone.mid";
             c.WAV = "C:\\card\\gone.wav";
             c.BGFile = "C:\\card\\gone.jpg";
             c.Number = "1";
             // An empty path still counts as a picture and gives a notice, with two spaces where
             // the name would be. The expected list also fixes the order: MIDI, WAV, background,
             // then pictures.
             c.Images = {PlacedImage("", 1, 1, 0, 0, 0, 9, 0)};
         },
         {"File C:\\card\\gone.mid not found.", "File C:\\card\\gone.wav not found.",
          "File C:\\card\\gone.jpg not found.", "File  not found."}},
        {"hostile.htm", true,
         [](CardSettingsValues& c) {
             // Each text below carries characters that would end the place it is written into:
             // quotes for attributes, angle brackets for tags, semicolons and braces for styles.
             // The golden page records how each of them is written out.
             c.Message = "<script>alert(\"x\")</script> & \"quotes\"<br />next";
             c.FontFace = "Arial'; background:url(x)\"><b>";
             c.Align = "left\"><script>";
             c.FrameWidth = "2";
             c.FrameColor = "00FF00\"";
             c.FrameType = "solid";
             c.Opacity = "50);x:(";
             c.Padding = "5px\"";
             c.MessageWidth = "40\"";
             c.BorderWidth = "3";
             c.BorderColor = "red;}</style><script>";
             c.FirstColorHex = "00FF00\"><i>";
             c.URL = "http://x/\"><script>.mp3";
             c.URLFGColorHex = "12\"";
             c.BGFile = "C:\\card\\bg.jpg";
             c.WPerc = "80\" onload=\"x";
         },
         {}},
        // A shared card whose face tries to leave the font-family value by references and escapes.
        {"hostile_face.htm", true,
         [](CardSettingsValues& c) {
             // A browser resolves character references in an attribute before it reads the style,
             // so &#39; and &#59; would act as a quote and a semicolon there. \27 is the CSS
             // escape for the same quote, and the last reference lacks its semicolon, which
             // browsers accept too.
             c.FontFace = "x&#39;&#59;background:url(http://hostile.test/a.gif)&#59;x:expression(alert(1))&#59;"
                          "x:&apos;&quot;&gt;\\27&#59;color:red&#59;y:&#x27";
             c.Message = "Happy birthday";
         },
         {}},
    };
    for (const PageCase& pc : cases) {
        // A new card for each row, because both make and BuildCardPage may change it.
        CardSettingsValues card = EmptyCard();
        pc.make(card);
        CardPageRequest request;
        request.Full = pc.full;
        request.FileExists = [](const std::string& p) { return Existing.count(p) > 0; };
        CardPage page = BuildCardPage(card, request);
        ExpectGolden(pc.golden, page.Html);
        EXPECT_EQ(page.Notices, pc.notices) << pc.golden;
    }
}

TEST(CardPage, PreviewScaleAndButtonColours) {
    CardSettingsValues card = EmptyCard();
    card.FontSize = 12;
    card.Number = "1";
    card.Images = {PlacedImage("C:\\card\\cat.gif", 1, 1, 0, 0, 0, 9, 0)};
    card.URL = "http://example.net/a.wav";
    CardPageRequest request;
    request.FileExists = [](const std::string& p) { return Existing.count(p) > 0; };
    // The preview is built first, on a card whose button colours are still empty. The build writes
    // the filled-in colours back into the card, which the two checks after it rely on.
    request.Full = false;
    std::string preview = BuildCardPage(card, request).Html;
    EXPECT_NE(preview.find("font-size: 8pt;"), std::string::npos);       // 12 x 0.666 = 7.992
    EXPECT_NE(preview.find("width:67px; height:50px;"), std::string::npos);  // 66.6 and 49.95
    EXPECT_EQ(card.URLFGColorHex, "000000") << "the empty button colours are kept filled in";
    EXPECT_EQ(card.URLBGColorHex, "FFFFFF");
    // Building the full page from the same card shows that the preview scaled only its output: the
    // stored 12 points and 100 by 75 pixels are still there.
    request.Full = true;
    std::string full = BuildCardPage(card, request).Html;
    EXPECT_NE(full.find("font-size: 12pt;"), std::string::npos);
    EXPECT_NE(full.find("WIDTH:100px; height:75px;"), std::string::npos);
}

TEST(CardPage, IntroPage) { ExpectGolden("intro.htm", CardIntroPage()); }

// The face goes into the page's quoted font-family values as the browser will read it; what is left
// of a hostile one cannot end the value.
TEST(CardPage, TheFontFaceKeepsOnlyWhatAFontNameHolds) {
    // References are resolved first and unsuitable characters dropped afterwards. Letters, digits,
    // spaces, commas, hyphens, underscores and dots stay. So "x&#39color:red" becomes a quote
    // followed by "color:red" and ends as "xcolorred", while "\27" loses only its backslash and
    // leaves a plain 27. The reference &#233; turns into the single byte E9.
    const struct {
        const char* face;
        const char* written;
    } cases[] = {
        {"Comic Sans MS", "Comic Sans MS"},
        {"Tahoma, Verdana, sans-serif", "Tahoma, Verdana, sans-serif"},
        {"Franklin_Gothic Demi.2", "Franklin_Gothic Demi.2"},
        {"Caf&#233; Sans", "Caf\xE9 Sans"},
        {"Caf\xE9 Sans", "Caf\xE9 Sans"},
        {"x&#39;;background:expression(alert(1));", "xbackgroundexpressionalert1"},
        {"x&#x27;;color:red", "xcolorred"},
        {"x&apos;;color:red", "xcolorred"},
        {"x&#39color:red", "xcolorred"},
        {"x&quot;&gt;&lt;b&gt;", "xb"},
        {"x\\27;color:red", "x27colorred"},
        {"x';color:red\"><b>", "xcolorredb"},
        {"x&#10;y&#0;z", "xyz"},
        {"  Arial  ", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CardSettingsValues card = EmptyCard();
        card.FontFace = c.face;
        // A message is needed for the page to have a text box, whose style holds the second
        // font-family value looked for below.
        card.Message = "Hello";
        CardPageRequest request;
        request.FileExists = [](const std::string&) { return false; };
        const std::string html = BuildCardPage(card, request).Html;
        // Both quotes are part of the search text, so a match means the value ends right after the
        // expected name, with nothing left over inside it.
        const std::string value = std::string("font-family:'") + c.written + "'";
        const size_t body = html.find(value);
        // Must stop here when nothing is found: npos plus one wraps to 0, and the next search
        // would start over from the beginning.
        ASSERT_NE(body, std::string::npos) << html;
        EXPECT_NE(html.find(value, body + 1), std::string::npos) << "the text box's value";
    }
}
