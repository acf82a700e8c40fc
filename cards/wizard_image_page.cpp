/*
 * Writes a whole web page as text, either for one picture or for a slide show. The markup comes
 * first: background pictures parked off screen, nested frame tables, then the text box and the
 * picture box in the order the placement asks for. A script follows that sets backgrounds,
 * scroll-bar colours, drifting and transitions once the page is loaded. Both entry functions share
 * one builder, which takes a slide vector as the sign for a slide show. The script finds elements
 * by the ids given in the markup, so the two halves must be changed together.
 */
#include "cards/wizard_image_page.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "cards/wizard_options.h"
#include "toolkit/color_text.h"

namespace {

constexpr int FrameSlots = 10;  // 0 to 9

// The slide transitions' names and the filters they select.
constexpr std::pair<std::string_view, std::string_view> SlideTransitionTable[] = {
    {"Wipe - Gradient", "Wipe"},
    {"Wipe - Clock", "RadialWipe(wipeStyle='clock')"},
    {"Wipe - Wedge", "RadialWipe(wipeStyle='wedge')"},
    {"Wipe - Radial", "RadialWipe(wipeStyle='radial')"},
    {"Pixelate", "Pixelate(MaxSquare=50, Duration=1, Enabled=false)"},
    {"Wheel", "Wheel(spokes=20)"},
    {"Barn - Horizontal In", "Barn(orientation=horizontal, motion=in)"},
    {"Barn - Horizontal Out", "Barn(orientation=horizontal, motion=out)"},
    {"Barn - Vertical In", "Barn(orientation=vertical, motion=in)"},
    {"Barn - Vertical Out", "Barn(orientation=vertical, motion=out)"},
    {"Blinds - Horizontal", "Blinds(bands=10,  direction='down')"},
    {"Blinds - Vertical", "Blinds(bands=10,  direction='right')"},
    {"Checkerboard - Horizontal", "Checkerboard(squaresX=12, squaresY=8, direction='down', duration=1)"},
    {"Checkerboard - Vertical", "Checkerboard(squaresX=12, squaresY=8, direction='right', duration=1)"},
    {"Fade", "Fade(duration=1.0,overlap=1.0)"},
    {"Inset", "Inset()"},
    {"Iris - Diamond", "Iris(irisStyle='DIAMOND', motion='out')"},
    {"Iris - Circle", "Iris(irisStyle='CIRCLE', motion='out')"},
    {"Iris - Cross", "Iris(irisStyle='CROSS', motion='out')"},
    {"Iris - Plus", "Iris(irisStyle='PLUS', motion='out')"},
    {"Iris - Square", "Iris(irisStyle='SQUARE', motion='out')"},
    {"Iris - Star", "Iris(irisStyle='STAR', motion='out')"},
    {"Bars - Vertical", "RandomBars(orientation='vertical')"},
    {"Bars - Horizontal", "RandomBars(orientation='horizontal')"},
    {"Random Dissolve", "RandomDissolve()"},
    {"Slide - Hide", "Slide(slideStyle='hide', bands=15)"},
    {"Slide - Push", "Slide(slideStyle='push', bands=15)"},
    {"Slide - Swap", "Slide(slideStyle='swap', bands=15)"},
    {"Spiral", "Spiral(GridSizeX=32, GridSizeY=32)"},
    {"Stretch - Push", "Stretch(stretchStyle='push')"},
    {"Stretch - Spin", "Stretch(stretchStyle='spin')"},
    {"Stretch - Hide", "Stretch(stretchStyle='hide')"},
    {"Strips - LeftUp", "Strips(Duration=1, Motion='leftup')"},
    {"Strips - LeftDown", "Strips(Duration=1, Motion='leftdown')"},
    {"Strips - RightUp", "Strips(Duration=1, Motion='rightup')"},
    {"Strips - RightDown", "Strips(Duration=1, Motion='rightdown')"},
    {"ZigZag", "zigzag(GridSizeX=16, GridSizeY=16)"},
};

void Line(std::string& page, const std::string& text) { page.append(text).append("\r\n"); }

// What the page helpers share: the inputs, the slots whose files exist and the text written so
// far. Settings and input are held by reference and must outlive it.
struct ImagePage {
    const WizardSettingsValues& w;
    const WizardPageInput& in;
    // Filled once at the start of BuildPage, so later steps agree on which slots take part even if
    // a file vanishes meanwhile.
    bool has[WizardSlots] = {};
    std::string src[WizardSlots];
    std::string page;

    std::string Width(int n) const { return PageNumber(w.Width[n], "0"); }
    std::string Padding(int n) const { return PageNumber(w.Padding[n], "0"); }
    std::string Style(int n) const { return PageBorderStyle(w.Style[n], n == 0); }
    std::string Border(int n) const {
        // Without the # of the colour, which the next line puts before each side: a side reads
        // like FF0000 2px solid.
        const std::string side = ColorToHex(w.Color[n]) + " " + Width(n) + "px " + Style(n);
        return "border-left:#" + side + "; border-top:#" + side + "; border-right:#" + side + "; border-bottom:#" + side;
    }
    std::string Source(int n) {
        // Worked out at first use and kept, since a slot's source can be needed more than once. It
        // is escaped because it ends up inside a quoted src attribute.
        if (src[n].empty()) src[n] = HtmlEscape(in.Source ? in.Source(w.File[n]) : w.File[n]);
        return src[n];
    }
};

// Stops at the first character that is no digit, so 12.5 gives 12, and a text without a number
// gives 0.
long NumberIn(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Writes the table with the message. Its size depends on the picture beside it, whose width and
// height come in as pw and ph.
void TextBox(ImagePage& p, bool picture, const std::string& pw, const std::string& ph, bool slides) {
    const WizardSettingsValues& w = p.w;
    // Padding and border count on both sides: a padding of 5 and a border of 2 give 14.
    const long edges = 2 * NumberIn(p.Padding(TextBoxSlot)) + 2 * NumberIn(p.Width(TextBoxSlot));
    const bool vertical = w.Placement.find("Vertical") != std::string::npos;
    std::string size;
    // Alone, the box takes 80 percent of its cell. Next to a picture it matches the picture's
    // height, so 200 with edges of 14 gives 214px; above or below one it matches the width and is
    // 300px high.
    if (!picture) size = " width=80%  height=80% ";
    else if (!vertical) size = " width=100% height=" + std::to_string(edges + NumberIn(ph)) + "px ";
    else size = " width=" + std::to_string(edges + NumberIn(pw)) + "px height=300px ";
    // The filter is written for 1 to 99 only. Both 0 and 100 leave it out, so a 0 shows the box in
    // full rather than hiding it.
    const long opacity = NumberIn(PageNumber(w.Opacity, "100"));
    const std::string alpha =
        opacity > 0 && opacity < 100 ? "filter:Alpha(Opacity=" + std::to_string(opacity) + "); " : "";
    // The 10 in this fixed id is the number of TextBoxSlot: the loops in BuildPage build the same
    // name from the slot number.
    Line(p.page, std::string("<table id=omtable10  cellspacing=20 cellpadding=") + (slides ? "0" : "20") + size + "align=center style=\"" + alpha +
                     p.Border(TextBoxSlot) + "\">");
    Line(p.page, "<tr>");
    Line(p.page, "<td align=center valign=middle>");
    Line(p.page, "<div id=omtext style=\"width:100%; height:100%; color:#" + PageHexColor(w.MessageColor, "000000") +
                     "; padding:20px" + (slides ? "; " : " ; ") + "text-align:center; overflow-y:scroll; font-family:" +
                     PageFontFace(p.in.TextBoxFace) + "; font-size:" + std::to_string(p.in.TextBoxSize) +
                     "pt; font-weight:" + (p.in.TextBoxBold ? "bold; " : "normal; ") +
                     "font-style:" + (p.in.TextBoxItalic ? "italic" : "normal") + "\">");
    // A message of blanks and line ends counts as none and gets the placeholder between its two
    // markers.
    if (w.Message.find_first_not_of(" \t\r\n") == std::string::npos) {
        Line(p.page, "<!-- OM TEXT START -->");
        Line(p.page, "YOUR TEXT HERE");
        Line(p.page, "<!-- OM TEXT END -->");
        Line(p.page, "");
    } else {
        Line(p.page, PageMessageLine(w.Message));
    }
    for (const char* l : {"</div>", "</td>", "</tr>", "</table>"}) Line(p.page, l);
}

// Writes the table with the single picture. It takes padding and border from the text box's slot,
// so that both boxes look alike.
void ImageBox(ImagePage& p, const std::string& pw, const std::string& ph) {
    Line(p.page, "<table id=omtable13 cellspacing=0 cellpadding=" + p.Padding(TextBoxSlot) + " width=" + pw +
                     "px height=" + ph + "px align=center valign=middle style=\"" + p.Border(TextBoxSlot) + "\">");
    Line(p.page, "<tr>");
    Line(p.page, "<td align=center valign=middle>");
    // The picture starts hidden with a filter already attached; the script makes it visible,
    // through the transition if there is one.
    Line(p.page, "<img id=omimage style=\"filter: revealtrans; visibility:hidden; width:" + pw + "px; height:" + ph +
                     "px\" src=\"" + p.Source(MainPictureSlot) + "\">");
    for (const char* l : {"</td>", "</tr>", "</table>"}) Line(p.page, l);
}

void SlidesBox(ImagePage& p, const std::vector<std::string>& slides, const std::string& pw, const std::string& ph) {
    Line(p.page, "<table id=omtable13  cellspacing=0 cellpadding=" + p.Padding(TextBoxSlot) + " width=" + pw +
                     "px height=" + ph + "px align=center valign=middle style=\"" + p.Border(TextBoxSlot) + "\">");
    Line(p.page, "<tr>");
    Line(p.page, "<td align=center valign=middle>");
    Line(p.page, "<div style=\"top:0px; position:relative\" align=center>");
    // The slides lie on top of each other: the first is placed relative and so gives the
    // surrounding div its size, the others are absolute at its corner. All are drawn in the one
    // size passed in. Their ids count from 1, as the script's subs do.
    for (size_t n = 1; n <= slides.size(); ++n) {
        const std::string& path = slides[n - 1];
        const std::string src = HtmlEscape(p.in.Source ? p.in.Source(path) : path);
        Line(p.page, "<img id=om_image" + std::to_string(n) + " style=\"visibility:hidden; left:0px; top:0px; position:" +
                         (n == 1 ? "relative" : "absolute") + "; width:" + pw + "px; height:" + ph + "px\" src=\"" +
                         src + "\">");
    }
    for (const char* l : {"</div>", "</td>", "</tr>", "</table>"}) Line(p.page, l);
}

// The step lines of a drifting slot.
void DriftLines(std::string& page, int j, const std::string& scroll) {
    // These names must match the counters that BuildPage declares. For slot 3 and Up-Left the
    // lines are om3x=om3x-1 and om3y=om3y-1; a direction not listed writes nothing and the
    // background stays still.
    const std::string x = "om" + std::to_string(j) + "x", y = "om" + std::to_string(j) + "y";
    const std::string left = x + "=" + x + "-1", right = x + "=" + x + "+1";
    const std::string up = y + "=" + y + "-1", down = y + "=" + y + "+1";
    if (scroll == "Up") Line(page, up);
    else if (scroll == "Down") Line(page, down);
    else if (scroll == "Left") Line(page, left);
    else if (scroll == "Right") Line(page, right);
    else if (scroll == "Up-Left") Line(page, left), Line(page, up);
    else if (scroll == "Up-Right") Line(page, right), Line(page, up);
    else if (scroll == "Down-Left") Line(page, left), Line(page, down);
    else if (scroll == "Down-Right") Line(page, right), Line(page, down);
}

// Blanks around the name are ignored, but the rest must match exactly, case included. An unknown
// name gives an empty view; a found one points into the constant table and stays valid.
std::string_view SlideFilter(std::string_view style) {
    while (!style.empty() && style.front() == ' ') style.remove_prefix(1);
    while (!style.empty() && style.back() == ' ') style.remove_suffix(1);
    for (const auto& [name, filter] : SlideTransitionTable)
        if (name == style) return filter;
    return {};
}

// The one-image page, or with `slides` the slide show.
std::string BuildPage(const WizardSettingsValues& w, const WizardPageInput& in, const std::vector<std::string>* slides,
                      const std::function<bool()>& coin) {
    ImagePage p{w, in};
    // A slot takes part when it has a file name and the callback confirms the file. Without a
    // callback no slot does.
    for (int n = 0; n < WizardSlots; ++n) p.has[n] = !w.File[n].empty() && in.FileExists && in.FileExists(w.File[n]);
    // The box helpers append to this same string, so the order of calls is the order of the page.
    std::string& page = p.page;

    AppendWizardPageHead(page, w, in);
    if (p.has[SoundSlot]) Line(page, "<bgsound src=\"" + p.Source(SoundSlot) + "\" volume=-100>");
    std::string pw[WizardSlots], ph[WizardSlots];
    // Runs over the frame slots and the text box's slot. Their pictures are placed 2000 pixels off
    // the page, so that the browser loads them and the script can use their src as table
    // backgrounds.
    for (int j = 0; j <= TextBoxSlot; ++j) {
        if (!p.has[j]) continue;
        if (in.PictureSize) in.PictureSize(w.File[j], pw[j], ph[j]);
        // Turns a size that is missing, or was never asked for, into 0.
        pw[j] = PageNumber(pw[j], "0"), ph[j] = PageNumber(ph[j], "0");
        Line(page, "<img id=omimage" + std::to_string(j) + " style=\"left:-2000px; top:-2000px; position:absolute; width:" +
                       pw[j] + "px; height:" + ph[j] + "px\" src=\"" + p.Source(j) + "\">");
    }

    // outer is the first frame slot with a picture, frames the number of tables opened. With
    // pictures in slots 2 and 5 they end as 2 and 2.
    int outer = -1, frames = 0;
    for (int f = 0; f < FrameSlots; ++f) {
        if (!p.has[f]) continue;
        ++frames;
        const std::string k = std::to_string(f);
        // The first frame covers the whole window behind the rest and has no border. Later ones
        // are nested in the cell left open by the one before, and all stay open until both boxes
        // are written.
        if (outer < 0) {
            outer = f;
            Line(page, "<table id=omtable" + k +
                           " style=\"top:0px; left:0px; width:100%; height:100%; position:absolute; z-index:-5\" "
                           "cellspacing=0 cellpadding=" + p.Padding(f) + " align=center border=0>");
            Line(page, "<tr>");
            Line(page, "<td align=middle>");
        } else {
            Line(page, "<table id=omtable" + k + " cellspacing=0 cellpadding=" + p.Padding(f) +
                           " width=100% height=100% align=center style=\"" + p.Border(f) + "\">");
            Line(page, "<tr>");
            Line(page, "<td align=center>");
        }
    }
    // Without frames a plain table takes their place, so the boxes have a cell to stand in; it is
    // closed as one table below.
    if (outer < 0) {
        Line(page, "<table id=empty cellspacing=0 cellpadding=" + p.Padding(TextBoxSlot) +
                       " border=0 width=100% height=100%>");
        Line(page, "<tr>");
        Line(page, "<td>");
    }

    // A slide show counts as having a picture even when its list is empty, so its text box is
    // sized to match.
    const bool picture = slides ? true : p.has[MainPictureSlot];
    std::string mw, mh;
    // The first slide's size is used for the whole show.
    const std::string sized = slides ? (slides->empty() ? std::string() : slides->front()) : w.File[MainPictureSlot];
    // The single picture's file was checked when has was filled; a first slide has not been
    // checked yet, so that is done here.
    if (picture && in.PictureSize && (!slides || (!sized.empty() && in.FileExists && in.FileExists(sized))))
        in.PictureSize(sized, mw, mh);
    mw = PageNumber(mw, "0"), mh = PageNumber(mh, "0");
    // Searched as part of the text, so any placement naming Top or Left puts the picture first;
    // all others begin with the text.
    const bool pictureFirst =
        w.Placement.find("Top") != std::string::npos || w.Placement.find("Left") != std::string::npos;
    // Box 0 goes into the cell that is already open. Box 1 closes it and opens another, beside it
    // or, for a vertical placement, in a new row.
    for (int box = 0; box < 2; ++box) {
        if (box == 1) {
            Line(page, "</td>");
            if (w.Placement.find("Vertical") != std::string::npos) Line(page, "</tr>"), Line(page, "<tr>");
            Line(page, "<td align=center valign=middle>");
        }
        // True for box 0 when the picture comes first and for box 1 when it does not. If there is
        // no picture, its cell stays empty.
        if ((box == 0) == pictureFirst) {
            if (slides) SlidesBox(p, *slides, mw, mh);
            else if (picture) ImageBox(p, mw, mh);
        } else {
            TextBox(p, picture, mw, mh, slides != nullptr);
        }
    }
    for (int i = 0; i < (outer < 0 ? 1 : frames); ++i)
        for (const char* l : {"</td>", "</tr>", "</table>"}) Line(page, l);

    for (const char* l : {"<script language=vbscript>", "option explicit", "setLocale(\"en-au\")", "dim om", "dim sizex",
                          "dim sizey"})
        Line(page, l);
    // option explicit makes undeclared names an error, so each counter needs its dim before it is
    // used.
    for (int j = 0; j <= TextBoxSlot; ++j)
        if (p.has[j]) Line(page, "dim om" + std::to_string(j) + "x"), Line(page, "dim om" + std::to_string(j) + "y");
    // Set outside Window_OnLoad, which runs again at each resize; the drift therefore goes on from
    // where it was.
    for (int j = 0; j <= TextBoxSlot; ++j)
        if (p.has[j]) Line(page, "om" + std::to_string(j) + "x=0"), Line(page, "om" + std::to_string(j) + "y=0");
    const size_t count = slides ? slides->size() : 0;
    const std::string filter(slides ? SlideFilter(w.Style[MainPictureSlot]) : std::string_view());
    // Runs while the page loads, so the filters exist before a timed sub asks for filters(0).
    for (size_t n = 1; n <= count; ++n)
        Line(page, "om_image" + std::to_string(n) + ".style.filter=\"progid:DXImageTransform.Microsoft." + filter + "\"");
    // A statement that fails, such as one on an element the browser does not support, is skipped
    // and the rest of the sub still runs.
    for (const char* l : {"sub Window_OnLoad()", "on error resume next", "sizex=document.body.clientwidth",
                          "sizey=document.body.clientheight"})
        Line(page, l);
    if (slides) {
        for (size_t n = 1; n <= count; ++n) Line(page, "om_image" + std::to_string(n) + ".style.visibility=\"hidden\"");
        Line(page, "sizex=document.body.clientwidth");
        Line(page, "sizey=document.body.clientheight");
    }
    // Replaces the percentages of the outermost frame by the measured size of the window, taken
    // anew after a resize.
    if (outer >= 0) {
        const std::string t = "omtable" + std::to_string(outer) + ".style.";
        Line(page, t + "top=0");
        Line(page, t + "left=0");
        Line(page, t + "width=sizex");
        Line(page, t + "height=sizey");
    }
    for (int j = 0; j <= TextBoxSlot; ++j)
        if (p.has[j])
            Line(page, "omtable" + std::to_string(j) + ".style.backgroundimage=\"URL(\"&omimage" + std::to_string(j) +
                           ".src&\")\"");
    // The picture box shares the text box's background. The 10 in omimage10 is again the number of
    // TextBoxSlot.
    if (p.has[TextBoxSlot]) Line(page, "omtable13.style.backgroundimage=\"URL(\"&omimage10.src&\")\"");
    const TextboxScrollbarColorSet& tb = in.TextboxColors;
    if (tb.Transparent != 0)
        Line(page, "omtext.style.filter=\"progid:DXImageTransform.Microsoft.Chroma(color='" +
                       PageHexColor(tb.TransColor, "FF00FF") + "')\"");
    for (const std::string& line : TextBoxScrollbarScriptLines(tb)) Line(page, line);
    Line(page, "document.body.style.overflowx=\"hidden\"");
    // Starts with the last slide's sub, because that one brings in the first slide: with three
    // slides om_slideshow3 runs after a second and shows om_image1.
    if (slides) Line(page, "SetTimeOut \"om_slideshow" + std::to_string(count) + "\",1000");
    if (!slides && picture) {
        // A negative number means no transition, and the picture is simply made visible. Otherwise
        // Apply must come before the change and play after it, as the filter blends from the state
        // held by Apply.
        const int transition = RevealTransitionNumber(w.Style[MainPictureSlot]);
        if (transition >= 0) {
            Line(page, "omimage.filters(0).Apply()");
            Line(page, "omimage.filters(0).transition=" + std::to_string(transition));
        }
        Line(page, "omimage.style.height=\"100%\"");
        Line(page, "omimage.style.visibility=\"visible\"");
        if (transition >= 0) Line(page, "omimage.filters(0).play(" + PageSeconds(w.TTime, "5") + ")");
    }

    bool drifting[WizardSlots] = {};
    bool anyDrift = false;
    // The inner assignment marks the slot while the outer one notes whether any slot drifts; if
    // none does, no timer is written.
    for (int j = 0; j <= TextBoxSlot; ++j) anyDrift |= drifting[j] = p.has[j] && w.Scroll[j] != "No scroll";
    Line(page, "end sub");
    if (anyDrift) {
        // Stands after the end of Window_OnLoad, so the timer is started once and not again at
        // each resize.
        Line(page, "om=setinterval(\"scrollbg\",255)");
        Line(page, "sub scrollbg()");
        // All counters are stepped first, then the positions are set from them.
        for (int j = 0; j <= TextBoxSlot; ++j)
            if (drifting[j]) DriftLines(page, j, w.Scroll[j]);
        for (int j = 0; j <= TextBoxSlot; ++j)
            if (drifting[j])
                Line(page, "omtable" + std::to_string(j) + ".style.backgroundposition=om" + std::to_string(j) +
                               "x&\" \"&om" + std::to_string(j) + "y");
        Line(page, "end sub");
    }
    // VBScript ignores case in names, so this calls Window_OnLoad and fits the page to the new
    // size.
    for (const char* l : {"sub window_onresize()", "Window_Onload", "end sub"}) Line(page, l);
    if (slides) {
        const std::string t = PageSeconds(w.TTime, "5");
        // Time from one change to the next, in milliseconds: the viewing time plus the transition
        // itself. With the defaults of 4 and 5 seconds it is 9000; rounding keeps fractions of a
        // second from giving an odd value.
        const long long interval =
            std::llround((std::strtod(PageSeconds(w.VTime, "4").c_str(), nullptr) + std::strtod(t.c_str(), nullptr)) * 1000);
        const bool gradient = SlideFilter(w.Style[MainPictureSlot]) == "Wipe";
        for (size_t n = 1; n <= count; ++n) {
            // The slide leaving and the one coming in; the last wraps round, so for n = 3 of 3 the
            // next is 1. Here in hides the page input of the same name.
            const std::string out = "om_image" + std::to_string(n), in = "om_image" + std::to_string(n % count + 1);
            // Freezes the image's present look before its visibility changes. For the gradient
            // wipe it also picks a style and a direction by coin, which fixes them in the page as
            // it is written, not at viewing time.
            auto apply = [&](const std::string& img) {
                Line(page, img + ".filters(0).Apply()");
                if (!gradient) return;
                Line(page, img + ".filters(0).GradientSize=1.0");
                Line(page, img + ".filters(0).wipeStyle=" + (coin() ? "1" : "0"));
                Line(page, img + ".filters(0).motion=" + (coin() ? "\"reverse\"" : "\"forward\""));
            };
            Line(page, "sub om_slideshow" + std::to_string(n) + "()");
            Line(page, "ClearTimeout");
            // Both slides go through the same order of Apply, visibility and play; with Apply
            // after the change there would be nothing to blend from.
            apply(out);
            Line(page, out + ".style.visibility=\"hidden\"");
            Line(page, out + ".filters(0).play(" + t + ")");
            apply(in);
            Line(page, in + ".style.visibility=\"visible\"");
            Line(page, in + ".filters(0).play(" + t + ")");
            // Each sub starts the next one, and the last starts the first, so the show runs round
            // without end.
            Line(page, "SetTimeOut \"om_slideshow" + std::to_string(n % count + 1) + "\"," + std::to_string(interval));
            Line(page, "end sub");
        }
    }
    for (const char* l : {"</script>", "</body>", "</html>"}) Line(page, l);
    return page;
}

}  // namespace

std::string BuildImagePage(const WizardSettingsValues& w, const WizardPageInput& in) {
    // No coin is needed, as it is tossed only inside the loop over slides.
    return BuildPage(w, in, nullptr, nullptr);
}

std::string BuildSlideShowPage(const WizardSettingsValues& w, const WizardPageInput& in,
                               const std::vector<std::string>& slides, const std::function<bool()>& coin) {
    // Without a coin the answer is always false, giving wipeStyle 0 and forward, so the same input
    // gives the same choices each time.
    return BuildPage(w, in, &slides, coin ? coin : [] { return false; });
}
