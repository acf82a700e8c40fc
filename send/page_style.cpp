/*
 * Builds the opening HTML of a themed page from the plain values of a PageStyle: the head lines,
 * the body start tag and a background sound tag. The functions keep no state and call one another
 * for nothing, so a change to one leaves the others alone. Colours go through ColorToHex and
 * numeric text fields through Num or RecordNumber, while the other texts are written as they
 * stand.
 */
#include "send/page_style.h"

#include "base/record_line.h"
#include "toolkit/color_text.h"

namespace {

// Going through a number and back gives the style rule a plain number, however the field was
// spelled.
std::string Num(const std::string& text) { return std::to_string(RecordNumber(text)); }

}  // namespace

std::vector<std::string> PageHeadLines(const PageStyle& s, const std::vector<std::string>& extraHead) {
    std::vector<std::string> lines = {
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta name=\"generator\" content=\"" + s.generator + "\">",
    };
    lines.insert(lines.end(), extraHead.begin(), extraHead.end());
    lines.push_back("<style type=\"text/css\"> body {");
    const ScrollbarColorSet& b = s.scrollbar;
    std::string open;  // the last property, still without its end
    // Quick mode writes only the face and base colours and leaves the other scroll-bar parts to
    // the browser. In both branches the last property waits in `open`, because its ending depends
    // on the border below.
    if (b.Quick != 0) {
        lines.push_back(" scrollbar-face-color:#" + ColorToHex(b.QuickFace) + ";");
        open = " scrollbar-base-color:#" + ColorToHex(b.QuickBase);
    } else {
        lines.push_back(" scrollbar-arrow-color:#" + ColorToHex(b.Arrow) + ";");
        lines.push_back(" scrollbar-face-color:#" + ColorToHex(b.Face) + ";");
        lines.push_back(" scrollbar-highlight-color:#" + ColorToHex(b.HiLight) + ";");
        lines.push_back(" scrollbar-3dlight-color:#" + ColorToHex(b.Light3D) + ";");
        lines.push_back(" scrollbar-shadow-color:#" + ColorToHex(b.Shadow) + ";");
        lines.push_back(" scrollbar-darkshadow-color:#" + ColorToHex(b.DarkShadow) + ";");
        open = " scrollbar-track-color:#" + ColorToHex(b.Track);
    }
    const long width = RecordNumber(s.borderWidth);
    // Without a border the waiting property also closes the rule. With one it ends in ";" and the
    // closing brace moves to the border-bottom line.
    if (width < 1) {
        lines.push_back(open + "}</style>");
    } else {
        lines.push_back(open + ";");
        const std::string tail = ColorToHex(s.borderColor) + " ridge " + std::to_string(width) + "px;";
        lines.push_back(" border-left:#" + tail);
        lines.push_back(" border-top:#" + tail);
        lines.push_back(" border-right:#" + tail);
        lines.push_back(" border-bottom:#" + tail + "}");
        lines.push_back("</style>");
    }
    lines.push_back("</head>");
    return lines;
}

std::string BodyStartLine(const PageStyle& s) {
    std::string line = "<body bgcolor=#" + ColorToHex(s.backGroundColor) + " link=#" + ColorToHex(s.color) + " vlink=#" + ColorToHex(s.color);
    // Every value but "1", the empty one included, turns scrolling off.
    if (s.viewScrollBar != "1") line += " scroll=\"no\"";
    if (!s.stationery.empty()) line += " background=\"" + s.stationery + "\"";
    line += " Style=\"BACKGROUND-POSITION: " + Num(s.percentLeft) + "% " + Num(s.percentTop) + "%;";
    line += " MARGIN-TOP:" + Num(s.marginTop) + "px;";
    line += std::string(" FONT-WEIGHT:") + (s.bold ? "bold;" : "normal;");
    // The blank stands in for a minus sign: 12 gives "FONT-SIZE: 12pt;" and -12 gives
    // "FONT-SIZE:-12pt;".
    line += " FONT-SIZE:" + std::string(s.size >= 0 ? " " : "") + std::to_string(s.size) + "pt;";
    line += std::string(" BACKGROUND-ATTACHMENT:") + (s.fixed == "1" ? "fixed;" : "scroll;");
    line += " MARGIN-LEFT:" + Num(s.marginLeft) + "px;";
    line += " COLOR:#" + ColorToHex(s.color) + ";";
    line += " MARGIN-RIGHT:" + Num(s.marginRight) + "px;";
    const char* repeat = s.placement == "1"   ? "repeat-y;"
                         : s.placement == "2" ? "repeat-x;"
                         : s.placement == "4" ? "no-repeat;"
                                              : "repeat-xy;";
    line += std::string(" BACKGROUND-REPEAT:") + repeat;
    line += std::string(" FONT-STYLE:") + (s.italic ? "italic;" : "normal;");
    // Single quotes surround the face because the Style attribute itself is held in double quotes.
    line += " FONT-FAMILY:'" + s.face + "'\">";
    return line;
}

std::string BackgroundSoundLine(const std::string& file, long loops) {
    return "<bgsound balance=\"0\" src=\"" + file + "\" volume=\"0\" loop=\"" + std::to_string(loops) + "\">";
}
