/*
 * Builds the HTML for pictures, thumbnails, pop-up pictures and smileys as plain strings, from
 * records that hold the dialog values as text. TidyCollectedPicture should run on a record before
 * PictureElement, which puts the numbers and the quoted alt text straight into the tag.
 * FreeMarkupNumber finds an unused number in a text, and that number, written with two digits,
 * ties together the ids, function names and style classes of one insertion. The number helpers
 * turn unusable text into a fallback, so the size arithmetic runs on zero rather than failing.
 */
#include "compose/picture_markup.h"

#include <cmath>
#include <cstdlib>

#include "compose/format_markup.h"
#include "text/text_util.h"

// The item text doubles as data for PictureElement, which reads the filter number from the first
// two characters after trimming. It recognises the first item by the words No Transition and the
// second by its hyphen, so no other item may contain either.
const char* const TransitionList[26] = {
    "     No Transition",         "  -  Blend Transition",     "  0  Box IN",
    "  1  Box OUT",               "  2  Circle IN",            "  3  Circle OUT",
    "  4  Wipe Up",               "  5  Wipe Down",            "  6  Wipe RIGHT",
    "  7  Wipe LEFT",             "  8  Vertical Blinds",      "  9  Horizontal Blinds",
    "10  Checkerboard Across",    "11  Checkerboard Down",     "12  RANDOM Dissolve",
    "13  Split Vertical IN",      "14  Split Vertical OUT",    "15  Split Horizontal IN",
    "16  Split Horizontal OUT",   "17  Strips LEFT Down",      "18  Strips LEFT Up",
    "19  Strips RIGHT Down",      "20  Strips RIGHT Up",       "21  RANDOM Bars Horizontal",
    "22  RANDOM Bars Vertical",   "23  Completely Random",
};

namespace {

const std::string Q = "\"";

// Gives 0 for text that is no whole number, so a usable size can be tested with one comparison
// against zero. strtol clamps a number that is too large instead of throwing.
long Value(std::string_view text) { return IsWholeNumber(text) ? std::strtol(ansi::Trim(text).c_str(), nullptr, 10) : 0; }

// A number field as the markup takes it: trimmed, or `blank` when it is empty or no number.
std::string NumberOr(std::string_view text, const char* blank) {
    return IsWholeNumber(text) ? ansi::Trim(text) : std::string(blank);
}

// Above zero as a whole number, else "0".
std::string PositiveOrZero(std::string_view text) { return Value(text) > 0 ? ansi::Trim(text) : "0"; }

// Six hex digits, else the start value.
std::string ColorOr(std::string_view text, const char* start) {
    std::string code = ansi::Upper(ansi::RemoveChars(ansi::Trim(text), "#"));
    // Short codes are filled with zeros on the right and long ones cut: "#f0" becomes F00000.
    code = (code + "000000").substr(0, 6);
    // Emptiness is tested on the original text, because the padding has already turned an empty
    // code into 000000, which would pass as valid hex and hide the start value.
    if (ansi::Trim(text).empty() || code.find_first_not_of("0123456789ABCDEF") != std::string::npos) return start;
    return code;
}

}  // namespace

int FreeMarkupNumber(std::string_view text, std::string_view prefix) {
    // Both sides are lowered because the prefix may differ in case from the markup: "lightbox" has
    // to find "Lightbox01".
    const std::string lower = ansi::Lower(text);
    const std::string p = ansi::Lower(prefix);
    // Gaps are filled first: a text holding 01 and 03 gets 2. This is a plain substring search, so
    // a match in ordinary text also counts as taken.
    for (int n = 1; n <= LastMarkupNumber; ++n)
        if (lower.find(p + TwoDigits(n)) == std::string::npos) return n;
    return 0;
}

std::string TwoDigits(int number) {
    // The leading zero guarantees substr at least two characters: 7 becomes "07", 12 becomes "012"
    // and then "12". A number above 99 would lose its front digits, 100 giving "00", so callers
    // must stay within LastMarkupNumber.
    const std::string digits = "0" + std::to_string(number);
    return digits.substr(digits.size() - 2);
}

void TidyCollectedPicture(PicturePropertiesRecord& p) {
    p.Transition = ansi::Trim(p.Transition);
    for (std::string* field : {&p.FromLeft, &p.FromTop, &p.MarginLeft, &p.MarginRight, &p.BorderWidth})
        *field = NumberOr(*field, "0");
    p.ZIndex = NumberOr(p.ZIndex, "1");
    // PictureElement writes alt= without quotes of its own and relies on the pair added here.
    // Quotes in the typed text are dropped first, so none can end the attribute early, and an
    // empty text still leaves a valid empty pair.
    p.MouseOverText = Q + ansi::EscapeHtml(ansi::RemoveChars(p.MouseOverText, "\""), false) + Q;
}

void PlacementMargins(std::string_view placement, std::string& left, std::string& right) {
    const std::string l = ansi::Trim(left), r = ansi::Trim(right);
    if (placement == "Default" || placement == "Center") {
        left = right = "0";
    } else if (placement == "Left") {
        // A picture floated left needs its gap on the right. Besides the untouched 0/0, the pair
        // that Right sets is replaced, so switching from Right to Left moves the gap from 20/0 to
        // 0/20. Margins typed by hand, such as 5/10, stay.
        if ((l == "0" && r == "0") || (l == "20" && r == "0")) left = "0", right = "20";
    } else if (placement == "Right") {
        if ((l == "0" && r == "0") || (l == "0" && r == "20")) left = "20", right = "0";
    }
}

std::string PictureElement(const PicturePropertiesRecord& p) {
    const std::string flips = std::string(p.HorizontalFlip ? " fliph" : "") + (p.VerticalFlip ? " flipv" : "");
    std::string t;
    const bool none = p.Transition.empty() || p.Transition.find("No Transition") != std::string::npos;
    if (!none && p.Transition.find('-') != std::string::npos) {
        // With a transition, t finishes the tag itself: it closes the style attribute, adds onload
        // and ends with the bracket. The picture starts hidden and the handler shows it between
        // Apply and Play, which gives the filter a change to animate.
        t = " filter:" + flips + " blendTrans(Duration=5); visibility: hidden" + Q + " onload=" + Q +
            "filters.blendTrans.Apply(); style.visibility='visible'; filters.blendTrans.Play();" + Q + ">";
    } else if (!none) {
        // "0  Box IN" is cut to "0 " and trimmed to "0"; "23  Completely Random" gives "23".
        const std::string n = ansi::Trim(ansi::Trim(p.Transition).substr(0, 2));
        t = " filter:" + flips + " revealTrans(Duration=5, Transition=" + n + "); visibility: hidden" + Q + " onload=" +
            Q + "filters.revealTrans.Apply(); style.visibility='visible'; filters.revealTrans.Play()" + Q + ">";
    }
    // Both sizes must be above zero; otherwise neither is written and the browser uses the
    // picture's own size.
    const std::string s = Value(p.Width) > 0 && Value(p.Height) > 0
                              ? " width=" + ansi::Trim(p.Width) + "px height=" + ansi::Trim(p.Height) + "px"
                              : "";
    std::string f;
    // With a transition the flips are already inside t, and a second filter declaration in the
    // same style would override the first. substr(1) drops the leading blank, so both flips give "
    // filter:fliph flipv;".
    if (t.empty() && !flips.empty()) f = " filter:" + flips.substr(1) + ";";
    const std::string e = t.empty() ? Q + ">" : "; " + t;
    const std::string tail = " border=" + ansi::Trim(p.BorderWidth) + " alt=" + ansi::Trim(p.MouseOverText);
    const std::string h = "<img src=" + Q + p.File + Q + s + tail;
    const std::string position = " position:" + ansi::Lower(ansi::Trim(p.Position)) + ";";
    const std::string zIndex = ansi::Trim(p.ZIndex);
    const std::string fromLeft = ansi::Trim(p.FromLeft) + ansi::Trim(p.LeftUnit) + ";";
    const std::string fromTop = ansi::Trim(p.FromTop) + ansi::Trim(p.TopUnit) + ";";
    // A floated picture is offset from left and top whatever sides the record names; LeftSide and
    // TopSide count in the last form below.
    if (p.Placement == "Left" || p.Placement == "Right") {
        return h + " style=" + Q + f + " float:" + ansi::Lower(p.Placement) + "; margin-left:" + ansi::Trim(p.MarginLeft) +
               "px; margin-right:" + ansi::Trim(p.MarginRight) + "px; top:" + fromTop + " left:" + fromLeft + position +
               " z-index:" + zIndex + e;
    }
    // A centred picture takes no position, offsets or margins, just the z-index and the filters.
    if (p.Placement == "Center") {
        const std::string head = "<img src=" + Q + p.File + Q + s + (s.empty() ? "" : " ") + tail;
        if (t.empty()) return "<center>" + head + " style= " + Q + f + " z-index:" + zIndex + Q + "></center>";
        // The separator already supplies the blank that t begins with, so substr(1) removes it.
        return "<center>" + head + " style=" + Q + "z-index:" + zIndex + "; " + t.substr(1) + "</center> ";
    }
    return h + " style=" + Q + f + " " + ansi::Trim(p.LeftSide) + ":" + fromLeft + " " + ansi::Trim(p.TopSide) + ":" +
           fromTop + position + " z-index:" + zIndex + e;
}

namespace {
// Width, height and border of the small picture as digits without a unit; the builders add px.
struct ThumbSize {
    std::string w, h, b;
};
ThumbSize SmallSize(const PicturePropertiesRecord& p) {
    ThumbSize size{ansi::Trim(p.Width), ansi::Trim(p.Height), Value(p.BorderWidth) > 0 ? "1" : "0"};
    // The width alone decides. From 100 up both sides are divided by ten in whole numbers: 640 by
    // 480 becomes 64 by 48, and 105 by 75 becomes 10 by 7. A narrower picture keeps its size.
    if (Value(p.Width) > 99) {
        size.w = std::to_string(Value(p.Width) / 10);
        size.h = std::to_string(Value(p.Height) / 10);
    }
    return size;
}
}  // namespace

// nn must be the number given to ThumbnailScript, which addresses this id and defines the routine
// named in onclick.
std::string ThumbnailElement(const PicturePropertiesRecord& p, const std::string& path, int nn) {
    const std::string n = TwoDigits(nn);
    const ThumbSize small = SmallSize(p);
    return "<img id=" + Q + "om_thumb" + n + Q + " onclick=om_thumbnail" + n + "() src=" + Q + path + Q + " alt=" + Q +
           "Click me" + Q + " style=" + Q + "width:" + small.w + "px; height:" + small.h + "px; border:" + small.b +
           "px solid black; left:0px; top:0px; position:relative; z-index:+1" + Q + " />";
}

// The small state comes from SmallSize, as in ThumbnailElement, so a second click returns the
// picture to the size and border it was inserted with.
std::string ThumbnailScript(const PicturePropertiesRecord& p, int nn) {
    const std::string n = TwoDigits(nn);
    const ThumbSize small = SmallSize(p);
    const std::string thumb = " om_thumb" + n + ".style.";
    auto state = [&](const std::string& w, const std::string& h, const std::string& b, const char* position,
                     const char* z) {
        return thumb + "width=" + Q + w + "px" + Q + "\r\n" + thumb + "height=" + Q + h + "px" + Q + "\r\n" + thumb +
               "border=" + Q + b + "px solid black" + Q + "\r\n" + thumb + "position=" + Q + position + Q + "\r\n" +
               thumb + "zIndex=" + Q + z + Q + "\r\n";
    };
    std::string out = nn == 1 ? "\r\n\r\n<!-- OM Thumbnail Script -->" : "";
    out += "\r\n<script language=vbscript>\r\noption explicit\r\nsetLocale(" + Q + "en-au" + Q + ")\r\n";
    // The switch variable has no value before the first click. VBScript treats an empty variable
    // as equal to 0, so that click enlarges the picture. The dim is required by option explicit.
    out += "dim om_thumbswitch" + n + "\r\nsub om_thumbnail" + n + "\r\nif om_thumbswitch" + n + " = 0 then\r\n";
    out += " om_thumbswitch" + n + "=1\r\n";
    // The absolute position takes the large picture out of the text flow, and +2 puts it above
    // other thumbnails, which rest at +1.
    out += state(ansi::Trim(p.Width), ansi::Trim(p.Height), ansi::Trim(p.BorderWidth), "absolute", "+2");
    out += "else\r\n om_thumbswitch" + n + "=0\r\n";
    out += state(small.w, small.h, small.b, "relative", "+1");
    out += "end if\r\nend sub\r\n</script>\r\n";
    return out;
}

std::string LightboxMarkup(const LightboxPropertiesRecord& l, const std::string& picturePath, int width, int height,
                           int captionHeight, bool buttonIsPicture, int nn) {
    const std::string n = TwoDigits(nn);
    const std::string buttonText = ansi::Trim(l.ButtonText).empty() ? "View" : l.ButtonText;
    std::string borderWidth = PositiveOrZero(l.BorderWidth);
    const std::string padding = PositiveOrZero(l.Padding);
    std::string border = ansi::Lower(ansi::Trim(l.Border));
    // A border of none and a width of 0 are made to agree before bw is read, so an invisible
    // border adds nothing to the box size.
    if (border == "none") borderWidth = "0";
    if (borderWidth == "0") border = "none";
    const long bw = Value(borderWidth), pad = Value(padding);
    const bool described = !ansi::Trim(l.Description).empty();
    // With border 10, padding 10, picture height 300 and caption height 20, base is 20 + 300 + 20
    // = 340. The box is then 320 high without a description and 340 - 32 = 308 with one, rounded
    // to whole pixels.
    const long base = 2 * bw + height + 2 * pad;
    const long boxHeight = described ? std::lround(static_cast<double>(base) - 1.6 * captionHeight) : base - captionHeight;
    const std::string opacity = NumberOr(l.Opacity, "50");
    const std::string id = "document.getElementById('";
    const std::string fade = id + "fade" + n + "')";

    // A search with the prefix "lightbox" finds earlier pop-ups by these start and end comments,
    // since the ids and classes do not contain that word. With other wording the same number would
    // be handed out twice.
    std::string out = "\r\n<!-- Start of Lightbox" + n + " -->\r\n<style type=" + Q + "text/css" + Q + ">\r\n";
    out += ".om_overlay" + n + " {\r\n display: none;\r\n position: absolute;\r\n top: 0%;\r\n left: 0%;\r\n width: 0px;\r\n"
           " height: 0px;\r\n background-color: #" + ColorOr(l.OverlayColor, "000000") + ";\r\n filter: alpha(opacity=" +
           opacity + ");\r\n z-index:1001;}\r\n";
    // z-index 1002 keeps the box above the overlay's 1001. The width is summed like base: a
    // picture 400 wide with border and padding 10 gives 440px.
    out += ".om_content" + n + " {\r\n display: none;\r\n position: " + ansi::Lower(ansi::Trim(l.Position)) + ";\r\n " +
           ansi::Trim(l.TopBottom) + ": " + NumberOr(l.TopBottomNum, "10") + ansi::Trim(l.TopBottomSrt) + ";\r\n " +
           ansi::Trim(l.LeftRight) + ": " + NumberOr(l.LeftRightNum, "10") + ansi::Trim(l.LeftRightSrt) + ";\r\n width: " +
           std::to_string(2 * bw + width + 2 * pad) + "px;\r\n height: " + std::to_string(boxHeight) + "px;\r\n padding: " +
           padding + "px;\r\n border: " + borderWidth + "px " + border + " #" + ColorOr(l.BorderColor, "FFA500") +
           ";\r\n background-color: #" + ColorOr(l.PaddingColor, "FFFFFF") + ";\r\n z-index:1002;}\r\n";
    // The click shows the box, then stretches the overlay from its zero size to the larger of the
    // page's scroll size and the window size in each direction, so it covers long and short pages
    // alike.
    out += "</style><button style=" + Q + "cursor:hand" + Q + " onclick = " + Q + id + "light" + n +
           "').style.display='block'; if (document.body.scrollWidth > document.body.clientWidth) {" + fade +
           ".style.width= document.body.scrollWidth} else {" + fade +
           ".style.width= document.body.clientWidth}; if (document.body.scrollHeight > document.body.clientHeight) {" +
           fade + ".style.height= document.body.scrollHeight} else {" + fade +
           ".style.height= document.body.clientHeight}; " + fade + ".style.display='block'" + Q + ">";
    if (buttonIsPicture)
        out += "<img src=" + Q + buttonText + Q + " border=" + Q + "0" + Q + ">";
    else
        out += "<span style=" + Q + "font-family:Arial; font-size:8pt; font-weight:normal" + Q + ">" +
               ansi::EscapeHtml(buttonText, false) + "</span>";
    out += "</button>";
    out += "<div id=" + Q + "light" + n + Q + " class=" + Q + "om_content" + n + Q + ">";
    // The X hides both elements; hiding the box alone would leave the overlay lying over the page.
    out += "<div style=" + Q + "text-align:right" + Q + "><button style=" + Q + "cursor:hand" + Q + " onclick = " + Q + id +
           "light" + n + "').style.display='none'; document.getElementById ('fade" + n + "').style.display='none'" + Q +
           "><span style=" + Q + "color:#FFFFFF; background-color:#FF0000; font-weight:bold; font-style:normal;" + Q +
           ">&nbsp;X&nbsp;</span></button></div>";
    // 100% ties the picture to the box, so the sums above decide how large it appears.
    out += "<img src=" + Q + picturePath + Q + " width=" + Q + "100%" + Q + " height=" + Q + "100%" + Q + " border=" + Q +
           "0" + Q + " alt=" + Q + Q + ">";
    out += described ? "<center>" + ansi::EscapeHtml(l.Description, false) + "</center></div>"
                     : "<center><!-- Description here --></center></div>";
    out += "<div id=" + Q + "fade" + n + Q + " class=" + Q + "om_overlay" + n + Q + "></div>\r\n";
    out += "<!-- End of Lightbox" + n + " -->\r\n\r\n";
    return out;
}

// The path is written as given, so it must contain no double quote.
std::string SmileyElement(const std::string& path) {
    return "<img src=" + Q + path + Q + " border=" + Q + "0" + Q + " alt=" + Q + Q + " align=" + Q + "top" + Q + ">";
}
