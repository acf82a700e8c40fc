/*
 * Turns a set of colours and a font size into the text of a CSS style sheet, built line by line
 * with CR LF endings. A size arrives as text, is read by FontSizeNumber, and is written back by
 * FontSizeText after any arithmetic. Only TidyHelpFontSize enforces the range of 9 to 24;
 * HelpStyleSheet takes the size as it comes, so typed input has to be tidied before it gets there.
 */
#include "accessories/help_style.h"

#include <cstdio>

#include "text/text_util.h"

namespace {

// Point sizes fixed for each set, which do not follow the user's font size. They are kept as text
// because they are only joined into the sheet.
struct SetSizes {
    const char* topBorder;
    const char* title;
    const char* topLink;
    const char* smallText;
};

std::string Font(const char* name) { return std::string(" font-family:\"") + name + "\";"; }

// The ten lines a:link, a:active and a:visited share.
void AddLinkLines(std::string& css, const std::string& s, const std::string& text) {
    // The plain literals are wrapped in std::string because a braced list in a range-for must have
    // a single element type.
    for (const std::string& line :
         {std::string(" text-decoration:underline;"), std::string(" text-align:left;"), " font-size:" + s + "pt;",
          Font("Trebuchet MS"), std::string(" font-weight:normal;"), std::string(" font-style:normal;"),
          std::string(" margin-left:0px;"), std::string(" margin-right:0px;"), std::string(" margin-top:100px;"),
          " color:#" + text + ";"})
        css += line + "\r\n";
}

}  // namespace

// Reads an optional sign, digits and a fraction, and stops at the first other character: "12.5pt"
// gives 12.5, "10,5" gives 10 and "abc" gives 0. The decimal sign is a point whatever the locale.
double FontSizeNumber(const std::string& text) {
    const std::string t = ansi::Trim(text);
    size_t i = 0;
    double value = 0;
    bool negative = false;
    // The index moves past the sign in both cases; only a minus sets the flag.
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) value = value * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        double place = 0.1;
        // Each digit counts a tenth of the one before: "10.25" adds 2 * 0.1 and then 5 * 0.01.
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, place /= 10) value += (t[i] - '0') * place;
    }
    return negative ? -value : value;
}

std::string FontSizeText(double points) {
    char text[32];
    // Six significant digits without trailing zeros: 12.0 becomes "12" and 12.50 becomes "12.5".
    // This also hides the small rounding errors of the fraction loop.
    std::snprintf(text, sizeof text, "%.6g", points);
    return text;
}

std::string TidyHelpFontSize(const std::string& typed) {
    // Blank text means the default of 12, while text without a number reads as 0 and is raised to
    // "9". A typed 30 becomes "24".
    if (ansi::Trim(typed).empty()) return "12";
    const double size = FontSizeNumber(typed);
    if (size < 9) return "9";
    if (size > 24) return "24";
    return FontSizeText(size);
}

HelpStyleValues DefaultHelpColors(const std::string& fontSize) {
    // The values are matched by position, so they must keep the member order of HelpStyleValues.
    // Colours carry no "#", because the style sheet adds it.
    return {"004482", "F0F8FF", "FF0000", "FFFFFF", "92C5F7", fontSize};
}

std::string HelpStyleSheet(const HelpStyleValues& v, HelpSizeSet set) {
    const bool small = set == HelpSizeSet::Small;
    const double size = FontSizeNumber(v.FontSize);
    const std::string fontSize = FontSizeText(size);
    // The small set writes body text 2 points below the chosen size and big text at that size: 12
    // gives 10 and 12. The other set gives 12 and a fixed 14.
    const std::string s = small ? FontSizeText(size - 2) : fontSize;
    const SetSizes sizes = small ? SetSizes{"11", "13", "7", "8"} : SetSizes{"14", "16", "10", "11"};
    const std::string bigText = small ? fontSize : "14";
    // Runs from the top bar's colour to the background colour. It has no closing semicolon, so it
    // must stay the last declaration of a rule, as in .topborder and .index.
    const std::string gradient = " filter: progid:DXImageTransform.Microsoft.Gradient(StartColorstr=#" + v.TOPBARColor +
                                 ", EndColorstr=#" + v.BGColor + ", GradientType=1, enabled=1)";
    const std::string trebuchet = Font("Trebuchet MS");

    std::string css;
    auto lines = [&css](std::initializer_list<std::string> list) {
        for (const std::string& line : list) css += line + "\r\n";
    };
    lines({"body {", " scrollbar-arrow-color:#" + v.BGColor + ";", " scrollbar-face-color:#" + v.SCRBARColor + ";",
           " scrollbar-highlight-color:#FFFFFF;", " scrollbar-3dlight-color:#D4D2CC;",
           " scrollbar-shadow-color:#848284;", " scrollbar-darkshadow-color:#444244;",
           " scrollbar-track-color:#" + v.BGColor + ";", " text-align:justify;", " font-size:" + s + "pt;", trebuchet,
           " font-weight:normal;", " font-style:normal;", " margin-left:50px;", " margin-right:50px;",
           " margin-top:100px; ", " color:#" + v.TextColor + ";", " background-color:#" + v.BGColor + ";", "}"});
    for (const char* selector : {"a:link{", "a:active{", "a:visited{"}) {
        lines({selector});
        AddLinkLines(css, s, v.TextColor);
        lines({"}"});
    }
    // Weighs the same in CSS as the three link rules above, so it takes effect only because it
    // comes after them.
    lines({"a:hover {", "  color:#" + v.LinkColor + ";", "  font-style:Italic", "}"});
    lines({".topborder {", " width: 100%;", " height:15px;", " padding:4px;", " position:absolute;", " top: 2%;",
           " left:50px;", trebuchet, std::string(" font-size:") + sizes.topBorder + "pt;", " font-weight:normal;",
           " font-style:normal;", gradient, "}"});
    lines({".title {", " width: 100%;", " height:15px;", " padding:10px;", " position:absolute;", " top: 5%;",
           " left:0px;", trebuchet, std::string(" font-size:") + sizes.title + "pt;", " font-weight:normal;",
           " font-style:normal;", "}"});
    lines({".index {", " width: 100%;", " height:15px;", " padding:4px;", " position:absolute;", " top: 2%;",
           " left:0px;", trebuchet, " font-size:" + s + "pt;", " font-weight:normal;", " font-style:normal;", gradient,
           "}"});
    lines({".toplink {", " width: 250px;", " position:absolute;", " top: 3%;", " right:30px;", trebuchet,
           std::string(" font-size:") + sizes.topLink + "pt;", " font-weight:normal;", " font-style:normal;",
           " text-align:right;", "}"});
    lines({".smalltext {", trebuchet, std::string(" font-size:") + sizes.smallText + "pt;", " FONT-weight:normal;",
           " font-style:normal;", " TEXT-align:LEFT;", "}"});
    lines({".bigtext {", trebuchet, " font-size:" + bigText + "pt;", " font-weight:bold;", " font-style:normal;",
           " text-align:left;", "}"});
    lines({".linktext {", Font("Courier New"), " font-size:" + s + "pt;", " font-weight:bold;", " font-style:normal;",
           " text-align:left;", "}"});
    // The red is fixed here and does not come from the colours passed in.
    lines({".redtext {", trebuchet, " font-size:" + s + "pt;", " font-weight:normal;", " font-style:normal;",
           " text-align:left;", " color:#FF0000;", "}"});
    lines({".normal {", trebuchet, " font-size:" + s + "pt;", " font-weight:normal;", " font-style:normal;",
           " text-align:left;", " color:#" + v.TextColor + ";", "}"});
    return css;
}
