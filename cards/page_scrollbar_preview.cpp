/*
 * Gives the quick colours two forms: an HTML page whose style rule colours the body's scroll bar,
 * and seven part colours worked out by integer arithmetic for drawing the bar without a browser.
 * Both are computed from the arguments alone and touch no file or shared state.
 */
#include "cards/page_scrollbar_preview.h"

#include "toolkit/color_text.h"

std::string PageScrollbarPreviewText(int quickFace, int quickBase) {
    const std::string lines[] = {
        "<html><head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<STYLE TYPE=\"text/css\"> body {",
        "SCROLLBAR-FACE-COLOR:#" + ColorToHex(static_cast<uint32_t>(quickFace)) + ";",
        "SCROLLBAR-BASE-COLOR:#" + ColorToHex(static_cast<uint32_t>(quickBase)) + "}</STYLE>",
        "</head>",
        "<body scroll=\"yes\" style=\"margin-left:0px; margin-top:0px\">",
        "<br><span style=\"font-family:Trebuchet MS;  font-size:16pt;  color:#C0C0C0;  font-weight:bold; "
        "font-style:italic; text-align:Center; width:100%\">QUICK...</span><br><br><br><br><br>",
        "</BODY>",
        "</HTML>",
    };
    std::string out;
    for (const std::string& line : lines) out.append(line).append("\r\n");
    return out;
}

namespace {

// Each of the three channels of a colour number (red in the low byte) as f(channel).
template <class F>
int EachChannel(int color, F f) {
    // Each result is masked to eight bits before it is shifted back, so a channel cannot spill
    // into its neighbour.
    int out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= (f((color >> shift) & 0xFF) & 0xFF) << shift;
    return out;
}

// Half way to white: a channel of 192 gives (192 + 255) / 2 = 223, and 255 stays 255.
int Lighter(int color) { return EachChannel(color, [](int c) { return (c + 255) / 2; }); }
// A channel of 192 gives 128 with two thirds and 64 with one, the shadow and dark shadow of a
// C0C0C0 base.
int Darker(int color, int thirds) { return EachChannel(color, [thirds](int c) { return c * thirds / 3; }); }

}  // namespace

ScrollbarPartColors QuickScrollbarParts(int quickFace, int quickBase) {
    ScrollbarPartColors p;
    p.Arrow = 0;
    p.Light3D = quickFace;
    p.HiLight = Lighter(quickFace);
    p.Face = quickFace;
    p.Shadow = Darker(quickBase, 2);
    p.DarkShadow = Darker(quickBase, 1);
    p.Track = Lighter(quickBase);
    return p;
}
