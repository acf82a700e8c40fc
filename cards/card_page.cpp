/*
 * Turns a card's settings into page text. BuildCardPage writes the head, chooses the body's
 * colours, then hands one shared line buffer to a writer per part: sounds, background, pictures,
 * text box and Play button, in that order. A sound or picture file that is missing is left out and
 * noted in the result while the rest goes on. Texts from the card pass through small checkers
 * first, which replace what does not fit by a default. The settings are only read, except that a
 * Play button's empty colour texts are filled in.
 */
#include "cards/card_page.h"

#include <cmath>

#include "decode/html_sanitiser.h"
#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/path_parts.h"

namespace {

constexpr const char* GeneratorAddress = "http://www.ostramail.com";
// Applied to the pictures' pixel sizes and frame widths and to font sizes. Positions and sizes in
// percent are written unscaled, since they follow the window by themselves.
constexpr float PreviewScale = 0.666f;

class PageLines {
public:
    void Line(const std::string& text) { html_.append(text).append("\r\n"); }
    void Empty() { html_.append("\r\n"); }
    // Hands out the buffer itself, for text built from pieces that must not each get a line end,
    // and for moving the finished page out.
    std::string& Text() { return html_; }

private:
    std::string html_;
};

std::string Attr(const std::string& text) { return ansi::EscapeHtml(text, true); }

// The code is expected without a "#", as the page text puts that in itself; "#FF00" has six
// characters but fails at the first one.
bool IsSixHex(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (ansi::HexValue(c) < 0) return false;
    return true;
}

// Digits with at most one point, an optional minus ahead.
bool IsPlainNumber(const std::string& text) {
    // A lone "-" or "." passes the loop but has no digit, so the last test refuses it. ".5", "5."
    // and "-3" are numbers; "1.2.3" fails at its second point and "+5" at its sign.
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t digits = 0, points = 0;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

// Gives back the trimmed text as typed, not a rewritten number, so "007" stays "007". The fallback
// is not checked; callers pass "" to learn that there is no usable number and then leave the style
// out.
std::string NumberOr(const std::string& text, const char* otherwise) {
    std::string t = ansi::Trim(text);
    return IsPlainNumber(t) ? t : std::string(otherwise);
}

// Case is ignored in the comparison, but the card's own spelling is returned: "LEFT" stays "LEFT".
// Callers that compare the result must therefore ignore case too.
std::string OneOf(const std::string& text, std::initializer_list<const char*> allowed, const char* otherwise) {
    std::string t = ansi::Trim(text);
    for (const char* a : allowed)
        if (ansi::EqualsNoCase(t, a)) return t;
    return otherwise;
}

// The face inside the quoted font-family value of a style attribute. The browser reads the
// attribute's character references before the style, so the face is read that way first; then
// only what font names are made of stays: letters (the code page's too), digits, blanks, hyphens,
// underscores, points and the commas of a list. No quote, backslash or semicolon is left to end
// the value.
std::string FontFaceText(const std::string& face) {
    std::string out;
    for (char c : ReadCharacterReferences(face)) {
        // Plain char may be signed, and then a code page letter is negative and would fail the
        // test against 0x80. Example: "Arial'; x:y" comes out as "Arial xy".
        const unsigned char u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 0x80 ||
            c == ' ' || c == '-' || c == '_' || c == '.' || c == ',')
            out += c;
    }
    return ansi::Trim(out);
}

// Multiplies in double and rounds to the nearest whole number, halves to the even one in the
// default rounding mode. At 0.666 a width of 100 becomes 67 and a 14 point font 9; at 1.0 the
// value is unchanged. The limits are tested before the cast because casting a double outside int's
// range is undefined.
int Scaled(float s, int v) {
    double r = std::nearbyint(static_cast<double>(s) * v);
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

std::string Message(const std::string& message, const char* lineBreak) {
    // A "<br />" typed in the text is a line break too, as the card file has it.
    std::string text = ansi::ReplaceAll(message, "<br />", "\r\n");
    // Escaping has to come after the replacement above, or a typed "<br />" would already be
    // turned into visible text. It also has to come before the loop, or the line breaks put in
    // there would be escaped.
    text = ansi::EscapeHtml(text, true);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair counts as one break, while a lone CR or a lone LF counts as one each.
            // "a", CR, LF, "b" gives "a<br />b" when lineBreak is "<br />".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += lineBreak;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Numbers count from 1: 1 is "Outset", 8 "Solid", 9 "None". Any other number gives an empty word,
// so the table is not read outside its bounds.
const char* FrameStyleWord(int style) {
    static const char* const words[] = {"Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "Solid", "None"};
    return style >= 1 && style <= 9 ? words[style - 1] : "";
}

// The nth word counted from 1, or "" when n is outside the list. The card's behaviours and
// directions are numbered this way, so the order of the words in each call is part of the card's
// format.
const char* Pick(int n, std::initializer_list<const char*> words) {
    return n >= 1 && n <= static_cast<int>(words.size()) ? *(words.begin() + (n - 1)) : "";
}

// Holds references into the settings, not copies, so it must not outlive them; it is made just for
// the one call.
struct Sound {
    const std::string& path;
    const std::string& loop;
    const char* comment;
};

void WriteSound(PageLines& page, CardPage& result, const Sound& sound, bool full, bool muted,
                const CardPageRequest& request) {
    // A path without a point means that no sound is chosen, so it is skipped without a notice.
    if (sound.path.find('.') == std::string::npos) return;
    // Asked before the muted test, so a missing file is reported even in a muted preview, where no
    // sound would be written anyway.
    if (!request.FileExists(sound.path)) {
        result.Notices.push_back("File " + sound.path + " not found.");
        return;
    }
    std::string line = "<bgsound src=\"" + Attr(sound.path) + "\" volume=\"-100\" loop=\"" + NumberOr(sound.loop, "1") + "\">";
    // Muting concerns the preview alone; the full page gets its sound whatever the setting says.
    if (full) {
        page.Empty();
        page.Line(std::string("<!---- ") + sound.comment + ": " + Attr(FileNameFromPath(sound.path)) + " -->");
        page.Line(line);
    } else if (!muted) {
        page.Line(line);
    }
}

// Writes one picture in one of eight forms: preview or full, plain or framed, still or in a
// marquee. The common pieces are built first and then joined by the branches, so a change to a
// piece reaches several forms.
void WritePicture(PageLines& page, CardPage& result, int n, const CardImageRecord& r, float s, bool full,
                  const CardPageRequest& request) {
    const std::string path = ansi::Trim(r.Image);
    if (!request.FileExists(path)) {
        result.Notices.push_back("File " + path + " not found.");
        return;
    }
    const std::string p = Attr(path);
    const std::string name = Attr(FileNameFromPath(path));
    // Only 2 means right or bottom; every other value falls back to left or top.
    const std::string side = r.LeftRight == 2 ? "right" : "left";
    const std::string vside = r.TopBottom == 2 ? "bottom" : "top";
    // The preview labels a picture with its number, such as "[ 3 ]" for the third, while the full
    // page leaves the alt text empty.
    const std::string alt = "[ " + std::to_string(n) + " ]";
    const std::string left = CardPercentText(r.LeftPerc), top = CardPercentText(r.TopPerc);
    const std::string z = std::to_string(r.ZIndex);
    const std::string w = std::to_string(Scaled(s, r.Width)), h = std::to_string(Scaled(s, r.Height));
    // Ends inside an open style attribute. The caller adds the position, and tableEnd then closes
    // the attribute and opens the single cell. The three must be joined in that order.
    const std::string tableStart = "<table width=\"" + w + "px\" height=\"" + h + "px\" border=\"" +
                                   std::to_string(Scaled(s, r.FrameWidth)) +
                                   "px\" cellpadding=\"0px\" cellspacing=\"0px\" style=\"border-style:" +
                                   FrameStyleWord(r.FrameStyle) + "; ";
    const std::string tableEnd = "; border-color:#" + ColorToHex(r.FrameColor) + "; z-index:" + z + "\"><tr><td>";
    const std::string fillImage = "<img src=\"" + p + "\" border=0 alt=\"\" style=\"left:0px; top:0px; width:100%; height:100%\">";
    // Tests the stored width, not the scaled one, so the choice between table and bare image is
    // the same in preview and full page.
    const bool framed = r.FrameWidth != 0;

    if (!r.IsMarquee) {
        // The percentage is measured from the chosen edge: side "right" with 10 puts the picture
        // 10% in from the right.
        const std::string placed = side + ":" + left + "%; " + vside + ":" + top + "%; ";
        const std::string table = tableStart + placed + "position:absolute" + tableEnd;
        if (!full && !framed) {
            page.Line("<img src=\"" + p + "\" border=0 alt=\"" + alt + "\" style=\"" + placed + "width:" + w +
                      "px; height:" + h + "px; position:absolute; z-index:" + z + "\">");
        } else if (!full) {
            page.Empty();
            page.Line(table + "<img src=\"" + p + "\" border=\"0\" alt=\"" + alt + "\" width=\"" + w + "px\" height=\"" + h +
                      "px\"></td></tr></table>");
        } else if (!framed) {
            page.Empty();
            page.Line("<!---- IMAGE: " + name + " -->");
            // The unscaled size is used directly here; this branch runs for the full page, where
            // the scale is 1.0 and w and h hold the same numbers.
            page.Line("<img src=\"" + p + "\" border=0 alt=\"\" style=\"" + placed + "WIDTH:" + std::to_string(r.Width) +
                      "px; height:" + std::to_string(r.Height) + "px; position:absolute; z-index:" + z + "\">");
        } else {
            page.Empty();
            page.Line("<!---- FRAMED IMAGE: " + name + " -->");
            page.Line(table + fillImage + "</td></tr></table>");
        }
        return;
    }

    // The marquee takes over the position, so what moves inside it is placed at 0%. Each direction
    // word brings the start of its own size attribute: 1 and 2 open a width, 3 and 4 a height.
    // Direction 3 with MarqueeWidth 50 gives direction="up" height="50%".
    const std::string marquee = "<marquee style=\"" + vside + ":" + top + "%; " + side + ":" + left +
                                "%; position:absolute; z-index:" + z + "\" behavior=" +
                                Pick(r.MarqueeBehavior, {"\"scroll\"", "\"slide\"", "\"alternate\""}) + " direction=" +
                                Pick(r.MarqueeDirection, {"\"left\" width=\"", "\"right\" width=\"", "\"up\" height=\"",
                                                          "\"down\" height=\""}) +
                                std::to_string(r.MarqueeWidth) + "%\" scrollamount=\"" + std::to_string(r.MarqueeAmount) +
                                "\" scrolldelay=\"" + std::to_string(r.MarqueeDelay) + "\">";
    // Closes the marquee itself, so it is joined directly to the opening tag. The framed branches
    // do not use it and write the closing tag after their table.
    const std::string movingImage = "<img src=\"" + p + "\" border=\"0\" alt=\"" + (full ? std::string() : alt) +
                                    "\" style=\"left:0%; top:0%; width:" + w + "px; height:" + h + "px; z-index:" + z +
                                    "\"></marquee>";
    const std::string table = tableStart + "left:0%; top:0%; position:relative" + tableEnd;
    if (!full && !framed) {
        page.Line(marquee + movingImage);
    } else if (!full) {
        page.Line(marquee);
        page.Line(table + "<img src=\"" + p + "\" border=\"0\" alt=\"" + alt + "\" style=\"left:0%; top:0%; width:" + w +
                  "px; height:" + h + "px; z-index:" + z + "\"></td></tr></table></marquee>");
    } else if (!framed) {
        page.Empty();
        page.Line("<!---- MARQUEE WITH IMAGE: " + name + " -->");
        page.Line(marquee + movingImage);
    } else {
        page.Empty();
        page.Line("<!---- MARQUEE WITH FRAMED IMAGE: " + name + " -->");
        page.Line(marquee);
        page.Line(table + fillImage + "</td></tr></table></marquee>");
    }
}

void WriteTextBox(PageLines& page, const CardSettingsValues& c, float s) {
    page.Empty();
    page.Line("<!---- START OMTEXT -->");
    // Most of the box is one long style attribute, so its pieces are appended to the buffer
    // directly. The reference is to the page's own string, so later Line calls continue after this
    // text.
    std::string& out = page.Text();
    // The face stands between single quotes inside a double-quoted attribute, which is why it goes
    // through FontFaceText instead of plain escaping. Of the box's measures only the font size is
    // scaled; padding and frame width are the same in preview and full page.
    out += "<div id=omtext style=\" font-family:'" + FontFaceText(c.FontFace) + "'; font-size:" +
           std::to_string(Scaled(s, c.FontSize)) + "pt; font-weight:";
    out += c.FontBold ? "bold; font-style:" : "normal; font-style:";
    out += c.FontItalic ? "italic; " : "normal; ";
    const std::string opacity = NumberOr(c.Opacity, "");
    // A background colour of -1 stands for no background. Then neither the opacity filter nor the
    // background is written, and the text stands on the card without a box.
    if (!opacity.empty() && c.FontBGColor != -1) out += "filter:alpha(opacity=" + opacity + ",style=0); ";
    out += " position:absolute; overflow-y:auto; color:#" + ColorToHex(c.FontColor) + "; ";
    const std::string height = NumberOr(c.MessageHeight, ""), width = NumberOr(c.MessageWidth, "");
    // An unusable height or width is left out altogether instead of getting a default, so the
    // browser sizes the box in that direction.
    if (!height.empty()) out += "height:" + height + "%;";
    if (!width.empty()) out += "width:" + width + "%;";
    out += c.FromRight == 2 ? " right:" : " left:";
    out += CardPercentText(c.HorPerc) + "%; ";
    out += c.FromBottom == 2 ? "bottom:" : "top:";
    out += CardPercentText(c.VertPerc) + "%; padding:" + NumberOr(c.Padding, "20") + "px; ";
    if (c.FontBGColor != -1) out += "background:#" + ColorToHex(c.FontBGColor) + "; ";
    const std::string frameWidth = ansi::Trim(c.FrameWidth), frameColor = ansi::Trim(c.FrameColor);
    const std::string frameType = OneOf(c.FrameType, {"None", "solid", "dashed", "dotted", "double", "groove", "ridge",
                                                      "inset", "outset"}, "None");
    // The frame needs a number, a six-digit colour and a style other than "None" all together. If
    // one fails, the box gets "border:0px", not a partly defined frame.
    if (IsPlainNumber(frameWidth) && IsSixHex(frameColor) && !ansi::EqualsNoCase(frameType, "None"))
        out += "border:" + frameWidth + "px; border-style:" + frameType + "; border-color:#" + frameColor + "; ";
    else
        out += "border:0px; ";
    out += "text-align:" + OneOf(c.Align, {"left", "center", "right"}, "left") + "\">\r\n";
    if (!c.IsMarquee) {
        // Standing text keeps its line breaks. In the marquee below each break becomes two blanks
        // instead, so that the message is not split into lines: "a", CR, LF, "b" becomes "a  b".
        out += "\r\n" + Message(c.Message, "<br />");
    } else {
        out += std::string("<marquee style=\"top:0px; left:0px; position:Relative\" behavior=") +
               Pick(c.Behavior, {"scroll", "slide", "alternate"}) + " direction=" +
               Pick(c.Direction, {"left width=100%", "right width=100%", "up height=100%", "down height=100%"}) +
               " scrollamount=" + std::to_string(c.Amount) + " scrolldelay=" + std::to_string(c.Delay) + ">";
        out += "\r\n\r\n" + Message(c.Message, "  ") + "\r\n\r\n</marquee>";
    }
    out += "\r\n</div>\r\n<!---- END OMTEXT -->\r\n";

    const ScrollbarPartColors& b = c.Scrollbar;
    page.Empty();
    // Opens the script and the sub that runs on load; the scroll bar lines that follow become its
    // body. The resize sub written after them calls the load sub again, so the same lines also run
    // whenever the window changes size. The order of the three groups matters, since together they
    // form one script.
    for (const char* line : {"<!---- SCRIPT -->", "<script language=vbscript>", "option explicit", "setLocale(\"en-au\")",
                             "sub Window_OnLoad()", "on error resume next"})
        page.Line(line);
    for (const std::string& line : TextBoxScrollbarScriptLines(b)) page.Line(line);
    for (const char* line : {"end sub", "sub window_onresize()", "Window_OnLoad", "end sub", "</script>"}) page.Line(line);
}

void WritePlayButton(PageLines& page, CardSettingsValues& c) {
    const std::string url = ansi::Trim(c.URL);
    // The last four characters decide the kind of player, without regard to case: "song.MP3" gives
    // ".MP3". A shorter link is compared whole, and one that ends in anything after the extension
    // matches no kind.
    std::string ending = url.size() >= 4 ? url.substr(url.size() - 4) : url;
    // One row per playable ending. The button's name stands both in tag and in name, and the two
    // must be the same text, because the script finds the button by it. For rows with movie set,
    // obj must be "WMVPlayer", since the resizing lines below use that name literally.
    struct Kind {
        const char *ending, *btn, *tag, *name, *sub, *obj, *kind, *position;
        bool movie;
    };
    static const Kind kinds[] = {
        {".mp3", "MP3 BUTTON", "<input type=\"button\" name=\"omcMP3button\" style=", "omcMP3button", "playMP3",
         "MP3Player", "MP3", "position:absolute; right:2%; top:2%", false},
        {".wav", "WAV BUTTON", "<input type=\"button\" name=\"omcwavbutton\" style=", "omcwavbutton", "playwav",
         "WAVPlayer", "WAV", "position:absolute; right:2%; top:2%", false},
        {".wmv", "WMV MOVIE BUTTON", "<INPUT TYPE=\"button\" name=\"omcwmvbutton\" STYLE=", "omcwmvbutton", "playwmv",
         "WMVPlayer", "WMV", "position:absolute; left:30%; top:25%", true},
        {".swf", "WMV MOVIE BUTTON", "<INPUT TYPE=\"button\" name=\"omcwmvbutton\" STYLE=", "omcwmvbutton", "playwmv",
         "WMVPlayer", "WMV", "position:absolute; left:30%; top:25%", true},
    };
    const Kind* k = nullptr;
    for (const Kind& candidate : kinds)
        if (ansi::EqualsNoCase(ending, candidate.ending)) k = &candidate;
    // Leaves before the colours are touched, so a link of another kind writes nothing and changes
    // nothing in the settings.
    if (!k) return;
    // Written back into the caller's settings, which is why they are not passed as const. A text
    // that is filled but is no colour code stays as it is in the settings; only the page gets the
    // default for it.
    if (ansi::Trim(c.URLFGColorHex).empty()) c.URLFGColorHex = "000000";
    if (ansi::Trim(c.URLBGColorHex).empty()) c.URLBGColorHex = "FFFFFF";
    const std::string fg = IsSixHex(c.URLFGColorHex) ? c.URLFGColorHex : "000000";
    const std::string bg = IsSixHex(c.URLBGColorHex) ? c.URLBGColorHex : "FFFFFF";
    const std::string name = k->name;
    page.Empty();
    page.Line(std::string("<!---- ") + k->btn + " -->");
    // Here 0 means top or left and every other value bottom or right, unlike the pictures and the
    // text box, where 2 is the value that switches.
    page.Line(std::string(k->tag) + "\"font-size:8pt; color:#" + fg + "; background:#" + bg + "; " +
              (c.URLFromBottom == 0 ? "top" : "bottom") + ":" + CardPercentText(c.URLVertPerc) + "%; " +
              (c.URLFromRight == 0 ? "left" : "right") + ":" + CardPercentText(c.URLHorPerc) +
              "%; position:absolute\" value=\"Play\" onclick=\"" + k->sub + "()\">");
    page.Empty();
    page.Line(std::string("<!---- ") + k->kind + " SCRIPT -->");
    page.Line("<script type=\"text/vbscript\">");
    page.Line(std::string("sub ") + k->sub + "()");
    page.Line("on error resume next");
    // The button's own caption is the state: "Play" means stopped. A click changes the caption and
    // starts or stops the player, so the initial caption in the tag must match this test.
    page.Line("if " + name + ".value=\"Play\" then");
    page.Line(" " + name + ".value=\"Stop\"");
    // A movie's player is 1 pixel in size until it plays. The script enlarges it to 40% by 55% on
    // Play and shrinks it back on Stop; a sound's player stays at 1 pixel.
    if (k->movie) {
        page.Line(" document.WMVPlayer.width=\"40%\"");
        page.Line(" document.WMVPlayer.height=\"55%\"");
    }
    page.Line(std::string(" document.") + k->obj + ".Controls.Play()");
    page.Line("else");
    page.Line(" " + name + ".value=\"Play\"");
    if (k->movie) {
        page.Line(" document.WMVPlayer.width=\"1px\"");
        page.Line(" document.WMVPlayer.height=\"1px\"");
    }
    page.Line(std::string(" document.") + k->obj + ".Controls.Stop()");
    page.Line("end if");
    page.Line("end sub");
    page.Line("</script>");
    page.Line(std::string("<object id=\"") + k->obj + "\" width=\"1px\" height=\"1px\" style=\"" + k->position +
              "\" classid=\"CLSID:6BF52A52-394A-11d3-B153-00C04F79FAA6\" type=\"application/x-oleobject\">");
    page.Line("<param name=\"URL\" value=\"" + Attr(url) + "\">");
    page.Line("<param name=\"SendPlayStateChangeEvents\" value=\"True\">");
    // The player waits for the button; starting by itself would leave the caption at "Play" while
    // it runs.
    page.Line("<param name=\"AutoStart\" value=\"False\">");
    page.Line("<param name=\"uiMode\" value=\"Mini\">");
    page.Line("<param name=\"PlayCount\" value=\"1\">");
    page.Line("</object>");
}

}  // namespace

CardPage BuildCardPage(CardSettingsValues& c, const CardPageRequest& request) {
    CardPage result;
    PageLines page;
    const bool full = request.Full;
    const float s = full ? 1.0f : PreviewScale;
    const std::string fontFace = FontFaceText(c.FontFace);
    const std::string fontSize = std::to_string(Scaled(s, c.FontSize));

    page.Line("<html>");
    page.Line("<head>");
    page.Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    page.Line(std::string("<meta CONTENT = \"Created using Ostra Mail Greeting Card Maker - ") + GeneratorAddress +
              "\" NAME=\"OriginalGenerator\">");
    const std::string borderWidth = NumberOr(c.BorderWidth, "0"), borderColor = ansi::Trim(c.BorderColor);
    // Drawn only when the width is above 0 and the colour is a six-digit code; "abc" becomes "0"
    // and so gives no border. The width is not reduced in the preview.
    if (CardNumber(borderWidth) > 0 && IsSixHex(borderColor)) {
        page.Line("<style type=\"text/css\"> body {");
        for (const char* edge : {"left", "top", "right"})
            page.Line(std::string("  border-") + edge + ":#" + borderColor + " ridge " + borderWidth + "px;");
        // The bottom edge is written apart from the loop because its line also closes the rule's
        // brace.
        page.Line("  border-bottom:#" + borderColor + " ridge " + borderWidth + "px;}");
        page.Line("</style>");
    }
    page.Line("</head>");
    page.Line("<!---- BODY PART -->");

    std::string a = ansi::Trim(c.FirstColorHex), b = ansi::Trim(c.SecondColorHex);
    // A code that does not fit is treated like an empty one, so the tests below need to look only
    // for emptiness.
    if (!a.empty() && !IsSixHex(a)) a.clear();
    if (!b.empty() && !IsSixHex(b)) b.clear();
    // A gradient needs two codes that differ as texts; case counts in this comparison. Otherwise
    // the body gets one plain colour: the first, else the second, else white. With an empty first
    // and "00FF00" as second the card is plain green.
    if (!a.empty() && !b.empty() && a != b) {
        page.Line("<body scroll=\"no\" style=\"filter: progid:DXImageTransform.Microsoft.Gradient(startColorstr=#" + a +
                  ",endColorstr=#" + b + ",GradientType=" + (c.Gradient == "Vert." ? "0" : "1") +
                  ",enabled=1); font-weight:normal; font-size: " + fontSize +
                  "pt; font-style:normal; font-family:'" + fontFace + "'\">");
    } else {
        const std::string color = !a.empty() ? a : !b.empty() ? b : "FFFFFF";
        page.Line("<body bgcolor=#" + color + " scroll=\"no\" style=\"font-weight:normal; font-size: " + fontSize +
                  "pt; COLOR:#000000; font-style:normal; font-family:'" + fontFace + "'\">");
    }

    WriteSound(page, result, {c.Midi, c.MidiLoop, "MIDI FILE"}, full, c.CardPreviewMuted != 0, request);
    WriteSound(page, result, {c.WAV, c.WAVLoop, "SOUND FILE"}, full, c.CardPreviewMuted != 0, request);

    // As with the sounds, a name without a point means no background and brings no notice.
    if (c.BGFile.find('.') != std::string::npos) {
        if (!request.FileExists(c.BGFile)) {
            result.Notices.push_back("File " + c.BGFile + " not found.");
        } else {
            page.Empty();
            page.Line("<!---- BACKGROUND IMAGE: " + Attr(FileNameFromPath(c.BGFile)) + " -->");
            // The low z-index keeps the image behind the other parts. Each unusable percentage
            // gets its own default: 0 for left and top, 103 for width and 107 for height, so that
            // the image reaches past the window's edges.
            page.Line("<img style=\"z-index:-99; left:" + NumberOr(c.LPerc, "0") + "%; top:" + NumberOr(c.TPerc, "0") +
                      "%; width:" + NumberOr(c.WPerc, "103") + "%; position: absolute; height:" +
                      NumberOr(c.HPerc, "107") + "%\" src=\"" + Attr(c.BGFile) + "\" />");
        }
    }

    // The count and the list are separate in the settings, so the loop stops at the smaller of the
    // two: a count of 5 with 3 records writes 3 pictures. Pictures are numbered from 1, hence the
    // n - 1.
    const int count = CardPictureCount(c);
    for (int n = 1; n <= count && static_cast<size_t>(n) <= c.Images.size(); ++n)
        WritePicture(page, result, n, c.Images[static_cast<size_t>(n - 1)], s, full, request);

    // The message is tested untrimmed, so one made only of blanks still gets its box; a link of
    // blanks gets no button.
    if (!c.Message.empty()) WriteTextBox(page, c, s);
    if (!ansi::Trim(c.URL).empty()) WritePlayButton(page, c);

    page.Line("</body>");
    page.Line("</html>");
    // Moves the text out instead of copying it and leaves the buffer unusable for more lines, so
    // it must stay the last step.
    result.Html = std::move(page.Text());
    return result;
}

// Joins fixed lines with CR LF, as PageLines does. Nothing from a card goes in and nothing is
// escaped, so each line has to be ready markup.
std::string CardIntroPage() {
    static const char* const lines[] = {
        "<html>",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta CONTENT = \"Created using FREEWARE Ostra Mail VOVU - http://www.ostramail.com\" NAME=\"OriginalGenerator\">",
        "</head>",
        "<body scroll=\"no\" style=\"filter: progid:DXImageTransform.Microsoft.Gradient(startColorstr=#FFFFFF,endColorstr=#87CEFA,GradientType=0,enabled=1); font-weight:normal; font-size: 9pt; color:#000000; margin-right:50px; font-style:normal; font-family:'Arial'\">",
        "<center>",
        "<b>Ostra Mail Greeting Card Maker</b></center><br />",
        "<ul type=\"square\"><li>First select a background image. The recommended minimum size is 800x600 pixels.</li>",
        "<li>The image will be stretched or contracted to fit any window size.</li>",
        "<li>Should you choose NOT to have your background picture fill the screen, you can use the background colors to have a solid surrounding color or a gradient color combination bordering your image.</li>",
        "<li>Next add pictures (small jpgs, gifs or animations) and move them using the compass buttons (or set a defined location in the placement fields). Borders (with your color choice) can be added as well, if you desire.</li>",
        "<li>You can add a text box. In this area, you can set your text box size, scroll bar colors, and a background border color and style. Move your text box using the compass OR by defining the location in the fields provided. The opacity of this box can be set or eliminate the background color to have text without a box.</li>",
        "<li>In the URL box you can link to an .MP3, .WAV, .SWF or a .WMV file stored at a web site. Move it around with the compass buttons. Colors for your player can also be defined.</li>",
        "<li>Not linking music etc to a site? Choose a midi or wav file (if you want one) from your music folder.</li>",
        "<li>The Marquee features are available for any of the added pictures.</li>",
        "<li>When working on moving, borders or marquee of an item, be sure to first <b>HIGHLIGHT</b> that item.</li>",
        "<li>If you want a border surrounding your entire card, fill in those fields with a color and size.</li>",
        "<li>Last but not least...When you type a value in any box, <u>press the TAB key to leave the box and update the screen.</u></li></ul>",
        "<center>Have fun!</center>",
        "</body>",
        "</html>",
    };
    std::string out;
    for (const char* line : lines) out.append(line).append("\r\n");
    return out;
}
